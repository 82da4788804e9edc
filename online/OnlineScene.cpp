/*
 * Builds the nodes of the online windows and wires them to the behaviours that run them.
 * BuildOnline creates PlayNANOOExample and PlayFabLogin first, then passes them to the window
 * builders, which store node and label pointers in their fields and give the buttons lambdas that
 * call their methods. The builders mostly lay out and connect; labels with empty text are left for
 * the behaviours to fill. Button lambdas hold plain pointers to behaviours or windows, so those
 * must live as long as the buttons. Several behaviours' fields rely on child order, so the order
 * of the AddChild and AddText calls matters.
 */
#include "online/OnlineScene.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "online/PlayFabLogin.h"
#include "online/PlayNANOOExample.h"
#include "online/PostBoxManager.h"
#include "online/RankingPage.h"
#include "online/WindowKit.h"
#include "platform/Links.h"
#include "platform/Services.h"
#include "shell/HomeMenu.h"
#include "shell/RedDotManager.h"
#include "shell/SceneParts.h"

namespace online {
namespace {

constexpr float kPvpHeight = 1040.0f;
// Row i has its middle at 205 - 112 * i, so five rows sit at 205, 93, -19, -131 and -243.
constexpr float kRowsTop = 205.0f;
constexpr float kRowStep = 112.0f;
// Centred on kListY, the list reaches from 270 down to -210, between the tabs at 320 and the
// player's own row at -290.
constexpr engine::Vec2 kListSize{560.0f, 480.0f};
constexpr float kListY = 30.0f;

// The weekly brackets and the season, as the server grants them.
constexpr std::array<std::pair<const char*, const char*>, 9> kRewardTable = {{
    {"1위", "다이아 1200"},
    {"2위", "다이아 960"},
    {"3위", "다이아 640"},
    {"4 - 10위", "다이아 500"},
    {"11 - 30위", "다이아 400"},
    {"31 - 50위", "다이아 300"},
    {"51 - 100위", "다이아 200"},
    {"101위 이하", "다이아 100"},
    {"시즌 종료", "다이아 150"},
}};

// A scrolled list: the node with the viewport, and its child 0, the container of the cards.
engine::Node& AddList(engine::Node& view, engine::Vec2 size, engine::ScrollArea** scroll) {
  // Hands back two things: the scroll area through the pointer and the container as the result.
  // The view must have no children yet, or the container would not be child 0.
  auto& area = view.AddComponent<engine::ScrollArea>();
  area.viewportSize = size;
  *scroll = &area;
  // Named after its view, so "PostList" gets "PostListContent".
  engine::Node& content = view.AddChild(view.name() + "Content");
  // The first card's middle sits half a card below the top of the list.
  content.transform.localPosition.y = (size.y - PlayFabLogin::kCardHeight) / 2.0f;
  return content;
}

// A text input with its label: the label shows what was typed, or the hint.
engine::TextInput& AddInput(engine::Node& parent, std::string name, std::string hint, float y,
                            std::size_t limit) {
  engine::Node& field = parent.AddChild(std::move(name));
  field.transform.localPosition = {0.0f, y, 1.0f};
  field.transform.localScale = {1.0f, 1.0f};
  field.AddComponent<engine::Image>().sprite = "ui_input_field";
  field.AddComponent<engine::Button>();  // a tap starts typing into it
  auto& input = field.AddComponent<engine::TextInput>();
  // The limit comes from the caller, since a coupon, an account id and a name differ in length.
  input.characterLimit = limit;
  engine::TextLabel& shown =
      AddText(field, field.name() + "Text", hint, 30.0f, {0.0f, 0.0f, 0.1f}, kMutedInk);
  shown.maxWidth = 500.0f;
  engine::TextLabel* label = &shown;
  // The listener outlives this function, so it copies the hint and the label's pointer. The label
  // hangs under the same field node as the input. Clearing the text brings back the hint in its
  // muted colour.
  input.onValueChanged.AddListener([label, hint](const std::string& text) {
    label->text = text.empty() ? hint : text;
    label->colour = text.empty() ? kMutedInk : kInk;
  });
  return input;
}

// Fills the pointers PlayFabLogin uses to switch views and show results. All of its views are
// built at once, and only the fight view is left active here, matching tab 0.
void BuildPvpWindow(engine::Node& canvas, PlayFabLogin& pvp) {
  engine::Node& window = AddWindow(canvas, "pvppoup", kPvpHeight, "PVP 대전");
  pvp.pvppoup = &window;
  engine::Node& ticket = window.AddChild("PvpTicketIcon");
  ticket.AddComponent<engine::Image>().sprite = "icon_ticket";
  // The tickets in the header band, right of the title.
  constexpr float kBandY = kPvpHeight / 2.0f - 73.0f;
  // The band lies at 1040 / 2 - 73 = 447 above the window's middle.
  ticket.transform.localPosition = {150.0f, kBandY, 1.0f};
  ticket.transform.localScale = {0.3f, 0.3f};
  pvp.pvpTicket = &AddText(window, "pvpTicket", "0", 28.0f, {180.0f, kBandY, 1.0f});
  // Left-aligned from x 180, so a longer count grows away from the icon at 150.
  pvp.pvpTicket->alignment = engine::TextAlign::Left;

  // Each entry pairs a tab with the index Tap_Click receives and the field that will hold its
  // highlight node. The index also places the tab: 0, 1 and 2 land at x -190, 0 and 190.
  const struct {
    const char* button;
    const char* highlight;
    const char* caption;
    int index;
    engine::Node** field;
  } kTabs[] = {{"FightTab", "TAB_Fight", "대전", 0, &pvp.TAB_Fight},
               {"PvpRankingTab", "TAB_Ranking", "랭킹", 1, &pvp.TAB_Ranking},
               {"RewardTab", "TAB_Reword", "보상", 2, &pvp.TAB_Reword}};
  for (const auto& tab : kTabs) {
    PlayFabLogin* target = &pvp;
    // Copied for the lambda, which runs long after the loop's own variables are gone.
    const int index = tab.index;
    const shell::Tab made =
        shell::AddTab(window, tab.button, tab.highlight,
                      {190.0f * static_cast<float>(tab.index - 1), 320.0f, 1.0f}, 0.9f,
                      [target, index] { target->Tap_Click(index); });
    *tab.field = made.highlight;
    AddText(*made.button, std::string(tab.button) + "Text", tab.caption, 30.0f, {0.0f, 6.0f, 0.2f})
        .maxWidth = 160.0f;
  }

  // Fight: child 0 the five opponents near the player's rating.
  engine::Node& fight = window.AddChild("View_Fight");
  fight.transform.localPosition.z = 1.0f;
  pvp.View_Fight = &fight;
  // Added before the status label so that it stays child 0 of the fight view.
  engine::Node& list = fight.AddChild("OpponentList");
  for (std::size_t i = 0; i < PlayFabLogin::kRows; ++i) {
    engine::Node& row = list.AddChild("Opponent" + std::to_string(i));
    row.transform.localPosition = {0.0f, kRowsTop - kRowStep * static_cast<float>(i), 0.0f};
    row.AddComponent<engine::Image>().sprite = "ranking_card";
    engine::TextLabel& tier = AddText(row, "Tier", {}, 30.0f, {-215.0f, 0.0f, 0.1f});
    tier.maxWidth = 100.0f;
    engine::TextLabel& name = AddText(row, "Name", {}, 30.0f, {-150.0f, 12.0f, 0.1f});
    name.alignment = engine::TextAlign::Left;
    name.maxWidth = 260.0f;
    engine::TextLabel& matt =
        AddText(row, "Mattzip", {}, 24.0f, {-150.0f, -24.0f, 0.1f}, kMutedInk);
    matt.alignment = engine::TextAlign::Left;
    matt.maxWidth = 260.0f;
    PlayFabLogin* target = &pvp;
    // The button reports the same index under which the row and its labels are stored below, so a
    // tap on row 2 refers to rows[2], tierText[2] and userName[2].
    const int index = static_cast<int>(i);
    AddTextButton(row, "EnterBtn" + std::to_string(i), "도전", kConfirmSprite, {200.0f, 0.0f, 0.1f},
                  0.45f, [target, index] { target->ClickedEnterBtn(index); });
    // Rows start hidden because their labels are still empty; otherwise blank cards with a live
    // button would show.
    row.SetActive(false);
    pvp.rows[i] = &row;
    pvp.tierText[i] = &tier;
    pvp.userName[i] = &name;
    pvp.userMattzip[i] = &matt;
  }
  pvp.fightStatus = &AddText(fight, "FightStatus", {}, 30.0f, {0.0f, -80.0f, 0.2f});

  // Ranking: child 0 the list of the top 100; the player's own row below it.
  engine::ScrollArea* scroll = nullptr;
  engine::Node& ranking = window.AddChild("View_Ranking");
  ranking.transform.localPosition = {0.0f, kListY, 1.0f};
  // Called before anything else is added to the view, which makes the card container its child 0.
  AddList(ranking, kListSize, &scroll);
  pvp.View_Ranking = &ranking;
  pvp.rankingScroll = scroll;
  ranking.SetActive(false);
  // A child of the window rather than of the ranking view, so it does not scroll with the list. It
  // also has to be shown and hidden separately from that view.
  engine::Node& own = window.AddChild("View_Ranking_Child");
  own.transform.localPosition = {0.0f, -290.0f, 1.0f};
  own.AddComponent<engine::Image>().sprite = "ranking_card";
  engine::Node& box = own.AddChild("myRankingBox");
  box.transform.localPosition.z = 0.1f;
  // The order of these three matters: rank, name and tier become children 0, 1 and 2 of the box.
  AddText(box, "MyRank", "-", 30.0f, {-222.0f, 0.0f, 0.0f});
  AddText(box, "MyName", {}, 30.0f, {-165.0f, 0.0f, 0.0f}).alignment = engine::TextAlign::Left;
  AddText(box, "MyTier", {}, 30.0f, {250.0f, 0.0f, 0.0f}).alignment = engine::TextAlign::Right;
  // Child 1 is the name. Starting at x -165 with a width of 250, it ends at 85 and leaves room for
  // the tier, which is right-aligned to x 250.
  box.GetChild(1)->GetComponent<engine::TextLabel>()->maxWidth = 250.0f;
  pvp.myRankingBox = &box;
  pvp.View_Ranking_Child = &own;
  own.SetActive(false);

  // Reward: what each weekly bracket and the season's end pay.
  engine::Node& reward = window.AddChild("View_Reword");
  reward.transform.localPosition.z = 1.0f;
  AddText(reward, "RewardCaption", "매주 월요일 순위에 따라 우편으로 지급됩니다.", 26.0f,
          {0.0f, 240.0f, 0.0f}, kMutedInk)
      .maxWidth = 560.0f;
  for (std::size_t i = 0; i < kRewardTable.size(); ++i) {
    // Nine rows 52 apart run from 180 down to 180 - 52 * 8 = -236. Adding a bracket to the table
    // moves the last row down by another 52, towards the close button.
    const float y = 180.0f - 52.0f * static_cast<float>(i);
    AddText(reward, "RewardRank" + std::to_string(i), kRewardTable[i].first, 30.0f,
            {-120.0f, y, 0.0f});
    AddText(reward, "RewardPay" + std::to_string(i), kRewardTable[i].second, 30.0f,
            {130.0f, y, 0.0f});
  }
  pvp.View_Reword = &reward;
  reward.SetActive(false);

  PlayFabLogin* target = &pvp;
  AddTextButton(window, "PvpCloseBtn", "닫기", kCloseSprite, {0.0f, BottomRowY(kPvpHeight), 1.0f},
                0.8f, [target] { target->ClosePopUP(); });
}

// Splits the mailbox between two behaviours: PostBoxManager sits on the window and holds the list,
// while PlayNANOOExample holds the window, the status line and the close action.
void BuildMailbox(engine::Node& canvas, PlayNANOOExample& nanoo) {
  constexpr float kHeight = 1000.0f;
  // The template is registered with the game, not with this window, and before the manager that
  // works with the cards is added.
  RegisterPostCartTemplate(canvas.game());
  engine::Node& window = AddWindow(canvas, "PostBox", kHeight, "우편함");
  nanoo.mailboxWindow = &window;
  auto& box = window.AddBehaviour<PostBoxManager>();
  engine::Node& view = window.AddChild("PostList");
  view.transform.localPosition = {0.0f, 20.0f, 1.0f};
  constexpr engine::Vec2 kSize{560.0f, 640.0f};
  // One call fills both fields: scroll through the pointer and Moderpos with the returned
  // container. With a height of 640 around y 20 the list ends at -300, just above the hint at
  // -330.
  box.Moderpos = &AddList(view, kSize, &box.scroll);
  nanoo.postBoxManager = &box;
  nanoo.mailboxStatus = &AddText(window, "PostStatus", {}, 30.0f, {0.0f, 20.0f, 0.5f});
  AddText(window, "PostHint", "우편을 누르면 받습니다.", 24.0f, {0.0f, -330.0f, 1.0f}, kMutedInk);
  PlayNANOOExample* target = &nanoo;
  AddTextButton(window, "PostCloseBtn", "닫기", kCloseSprite, {0.0f, BottomRowY(kHeight), 1.0f},
                0.8f, [target] { target->ClosePostbox(); });
}

// Keeps a pointer to the input in InputText, because the use button passes no text: Coupon is
// called without arguments.
void BuildCoupon(engine::Node& canvas, PlayNANOOExample& nanoo) {
  constexpr float kHeight = 620.0f;
  engine::Node& window = AddWindow(canvas, "CouponPop", kHeight, "쿠폰");
  nanoo.couponWindow = &window;
  AddText(window, "CouponHint", "쿠폰 번호를 입력하세요.", 28.0f, {0.0f, 120.0f, 1.0f}, kMutedInk);
  nanoo.InputText = &AddInput(window, "CouponInput", "쿠폰 번호", 20.0f, 64);
  PlayNANOOExample* target = &nanoo;
  const float y = BottomRowY(kHeight);
  AddTextButton(window, "CouponUseBtn", "사용", kConfirmSprite, {-140.0f, y, 1.0f}, 0.75f,
                [target] { target->Coupon(); });
  AddTextButton(window, "CouponCloseBtn", "닫기", kCloseSprite, {140.0f, y, 1.0f}, 0.75f,
                [target] { target->CloseCoupon(); });
}

// Builds two windows: the cloud menu with save, load and check, and the question that can come
// before a load. Both are driven by PlayNANOOExample, which keeps a pointer to each.
void BuildCloud(engine::Node& canvas, PlayNANOOExample& nanoo) {
  constexpr float kHeight = 760.0f;
  engine::Node& window = AddWindow(canvas, "CloudPop", kHeight, "클라우드 저장");
  nanoo.cloudWindow = &window;
  engine::TextLabel& about = AddText(
      window, "CloudAbout", "진행 상황을 서버에 저장하고\n다른 기기에서 불러올 수 있습니다.", 28.0f,
      {0.0f, 190.0f, 1.0f}, kMutedInk);
  about.maxWidth = 560.0f;
  PlayNANOOExample* target = &nanoo;
  AddTextButton(window, "StorageSaveBtn", "저장하기", kActionSprite, {0.0f, 70.0f, 1.0f}, 0.85f,
                [target] { target->StorageSave(); });
  AddTextButton(window, "StorageLoadBtn", "불러오기", kActionSprite, {0.0f, -40.0f, 1.0f}, 0.85f,
                [target] { target->StorageLoad(); });
  AddTextButton(window, "StorageCheckBtn", "저장 확인", kActionSprite, {0.0f, -150.0f, 1.0f}, 0.85f,
                [target] { target->StorageLodeForCheack(); });
  AddTextButton(window, "CloudCloseBtn", "닫기", kCloseSprite, {0.0f, BottomRowY(kHeight), 1.0f},
                0.8f, [target] { target->CloseCloud(); });

  constexpr float kQuestionHeight = 940.0f;
  // A window of its own on the canvas, not a child of the cloud window, so hiding one leaves the
  // other as it is. Its depth is set apart from the usual window depth to keep the two from
  // sharing a layer.
  engine::Node& question = AddWindow(canvas, "CloudConflictPop", kQuestionHeight, "불러오기 확인");
  question.transform.localPosition.z = kWindowZ + 2.0f;
  nanoo.conflictWindow = &question;
  // Starts empty, as the text depends on the two saves being compared.
  nanoo.conflictText = &AddText(question, "ConflictText", {}, 26.0f, {0.0f, 40.0f, 1.0f});
  nanoo.conflictText->maxWidth = 580.0f;
  const float y = BottomRowY(kQuestionHeight);
  AddTextButton(question, "ConflictLoadBtn", "불러오기", kConfirmSprite, {-140.0f, y, 1.0f}, 0.75f,
                [target] { target->ConfirmCloudLoad(); });
  AddTextButton(question, "ConflictCancelBtn", "취소", kCloseSprite, {140.0f, y, 1.0f}, 0.75f,
                [target] { target->CancelCloudLoad(); });
}

void BuildNotice(engine::Node& canvas, PlayNANOOExample& nanoo) {
  constexpr float kHeight = 700.0f;
  engine::Node& window = AddWindow(canvas, "NoticeBanner", kHeight, "공지사항");
  nanoo.noticeWindow = &window;
  // Empty until a notice is put in; the width limit keeps long lines inside the window.
  nanoo.noticeText = &AddText(window, "NoticeText", {}, 28.0f, {0.0f, 30.0f, 1.0f});
  nanoo.noticeText->maxWidth = 560.0f;
  PlayNANOOExample* target = &nanoo;
  AddTextButton(window, "NoticeCloseBtn", "닫기", kCloseSprite, {0.0f, BottomRowY(kHeight), 1.0f},
                0.8f, [target] { target->CloseBanner(); });
}

void BuildSupportPanel(engine::Node& canvas, PlayNANOOExample& nanoo, engine::Node& menu) {
  constexpr float kHeight = 700.0f;
  engine::Node& window = AddWindow(canvas, "SupportPanel", kHeight, "지원 (개발용)");
  // The limit of 128 matches the longest account id GPGSManager::SetUserDatata names in its
  // refusal, so a full id can be typed.
  nanoo.userID = &AddInput(window, "SupportUserId", "계정 아이디", 120.0f, 128);
  nanoo.userName = &AddInput(window, "SupportUserName", "이름", 0.0f, 48);
  PlayNANOOExample* target = &nanoo;
  const float y = BottomRowY(kHeight);
  AddTextButton(window, "SupportChangeBtn", "변경", kConfirmSprite, {-140.0f, y, 1.0f}, 0.75f,
                [target] { target->DATACHAGE(); });
  engine::Node* panel = &window;
  AddTextButton(window, "SupportCloseBtn", "닫기", kCloseSprite, {140.0f, y, 1.0f}, 0.75f,
                [panel] { panel->SetActive(false); });
  engine::Node* hub = &menu;
  // The way in is a button on the online menu, so that menu must exist first. At y -240 it lies
  // below the menu's last row of entries at y 10.
  AddTextButton(menu, "SupportBtn", "지원", kActionSprite, {0.0f, -240.0f, 1.0f}, 0.7f,
                [hub, panel] {
                  // The menu is hidden before the panel appears, so the two windows do not
                  // overlap.
                  hub->SetActive(false);
                  panel->SetActive(true);
                });
}

// The window the home menu's "온라인" opens: coupons, the cloud copy, the notice, invites,
// the forum and the help desk.
engine::Node& BuildOnlineMenu(engine::Node& canvas, PlayNANOOExample& nanoo) {
  constexpr float kHeight = 900.0f;
  engine::Node& window = AddWindow(canvas, "OnlineMenuPop", kHeight, "온라인");
  PlayNANOOExample* target = &nanoo;
  engine::Node* hub = &window;
  // The captureless lambdas convert to plain function pointers, which lets each entry call a
  // different method with its own arguments, such as OpenBanner(true) or Invite("friend").
  const struct {
    const char* name;
    const char* caption;
    void (*open)(PlayNANOOExample&);
  } kEntries[] = {
      {"CouponBtn", "쿠폰", [](PlayNANOOExample& n) { n.OpenCoupon(); }},
      {"CloudBtn", "클라우드 저장", [](PlayNANOOExample& n) { n.OpenCloud(); }},
      {"NoticeBtn", "공지사항", [](PlayNANOOExample& n) { n.OpenBanner(true); }},
      {"InviteBtn", "친구 초대", [](PlayNANOOExample& n) { n.Invite("friend"); }},
      {"ForumBtn", "커뮤니티", [](PlayNANOOExample& n) { n.OpenForum(); }},
      {"HelpDeskBtn", "고객센터", [](PlayNANOOExample& n) { n.OpenHelpDesk(); }},
  };
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    // Even entries go left and odd ones right, and the integer division moves down a row after
    // every two. Entry 0 lands at (-145, 250), entry 3 at (145, 130) and entry 5 at (145, 10).
    const float x = i % 2 == 0 ? -145.0f : 145.0f;
    const float y = 250.0f - 120.0f * static_cast<float>(i / 2);
    auto open = kEntries[i].open;
    AddTextButton(window, kEntries[i].name, kEntries[i].caption, kActionSprite, {x, y, 1.0f}, 0.8f,
                  [target, hub, open] {
                    // Closes the menu first, so the window the entry opens is not covered by it.
                    hub->SetActive(false);
                    open(*target);
                  });
  }
  AddTextButton(window, "OnlineCloseBtn", "닫기", kCloseSprite, {0.0f, BottomRowY(kHeight), 1.0f},
                0.8f, [hub] { hub->SetActive(false); });
  return window;
}

// A round button in the top-left corner under the header, across from the free diamond.
engine::Node& AddCornerButton(engine::Node& canvas, const std::string& name, const char* icon,
                              const char* caption, engine::Vec3 at, std::function<void()> onTap) {
  engine::Node& button = shell::AddRoundButton(canvas, name, icon, caption, std::move(onTap));
  button.transform.localPosition = at;
  shell::AddCaptionPlate(button);
  return button;
}

// The mailbox's button, where its red dots sit, and the online menu's beside it: both stay
// off the home menu, which then keeps one row clear of the knock-out's settlement panel.
void AddCornerButtons(engine::Node& canvas, PlayNANOOExample& nanoo, engine::Node& menu,
                      shell::RedDotManager* dots) {
  constexpr engine::Vec3 kMailAt{-290.0f, 455.0f, 4.5f};
  constexpr engine::Vec3 kOnlineAt{-160.0f, 455.0f, 4.5f};
  PlayNANOOExample* target = &nanoo;
  AddCornerButton(canvas, "PostBoxBtn", "icon_mail", "우편", kMailAt,
                  [target] { target->Postbox(); });
  engine::Node* hub = &menu;
  AddCornerButton(canvas, "OnlineBtn", "icon_online", "온라인", kOnlineAt,
                  [hub] { hub->SetActive(true); });
  // The mailbox dots sit on the button's upper right.
  for (engine::Node* dot : {dots ? dots->PostDot0 : nullptr, dots ? dots->PostDot1 : nullptr}) {
    // Without a dot manager both entries are null and the loop does nothing; a dot without a
    // parent has no layer to measure from.
    if (!dot || !dot->parent()) continue;
    // The dots stay under their own parent, so the wanted place is turned into that parent's
    // coordinates by subtracting its position. The target is (-260, 485); with a parent at (0,
    // 100) the dot gets (-260, 385). This holds while the parent lies directly on the canvas,
    // unscaled.
    const engine::Vec3 layer = dot->parent()->transform.localPosition;
    dot->transform.localPosition = {kMailAt.x + 30.0f - layer.x, kMailAt.y + 30.0f - layer.y, 0.0f};
  }
}

// Finds the red dots by node name, so the RedDotManager node must be in the scene before
// BuildOnline runs. Null means no dots, which AddCornerButtons accepts.
shell::RedDotManager* RedDots(engine::Scene& scene) {
  engine::Node* node = scene.Find("RedDotManager");
  return node ? node->GetBehaviour<shell::RedDotManager>() : nullptr;
}

}  // namespace

// Creates the behaviours before the windows, because the window builders write into their fields.
// PlayNANOOExample comes before PlayFabLogin, which takes a reference to it.
base::Expected<OnlineParts> BuildOnline(engine::Scene& scene, engine::Node& canvas,
                                        platform::Services& services,
                                        core::PlayerPrefsManager& prefs,
                                        shell::PopUpObjectManager& popUps, engine::Node& overlay,
                                        bool supportPanel) {
  OnlineParts parts;
  // Without both services only the ranking page and its button are built. The page gets a null
  // PlayNANOOExample, and no other member of parts is set.
  if (!services.account || !services.gameService) {
    parts.ranking = &BuildRankingPage(canvas, nullptr);
    RankingPage* page = parts.ranking;
    shell::AddHomeMenuButton(canvas, "RankingBtn", "icon_ranking", "랭킹",
                             [page] { page->OpenPopUP(); });
    return parts;
  }
  // Static because links may refer to it and is passed on to a behaviour that lives longer than
  // this call.
  static const platform::LinkSettings kPlaceholderLinks;
  const platform::LinkSettings& links = services.links ? *services.links : kPlaceholderLinks;

  engine::Node& nanooNode = scene.AddNode(std::string(PlayNANOOExample::kObjectName));
  PlayNANOOExample& nanoo = nanooNode.AddBehaviour<PlayNANOOExample>(PlayNANOOExample::Neighbours{
      prefs, *services.gameService, popUps, &overlay, links, services.http, services.browser,
      services.clock, RedDots(scene)});
  parts.playNanoo = &nanoo;
  engine::Node& pvpNode = scene.AddNode(std::string(PlayFabLogin::kObjectName));
  // Takes the wait overlay from nanoo rather than the raw node, so both behaviours work through
  // the same one.
  PlayFabLogin& pvp = pvpNode.AddBehaviour<PlayFabLogin>(
      PlayFabLogin::Neighbours{prefs, *services.account, nanoo, popUps, nanoo.waitOverlay()});
  parts.playFab = &pvp;
  // Lets nanoo tell the duel side of a changed identity without knowing its type; the callback
  // must not run once pvp is gone.
  nanoo.onIdentityChanged = [target = &pvp] { target->RewordRC(); };

  parts.ranking = &BuildRankingPage(canvas, &nanoo);
  // The link goes both ways: the page is built with nanoo, then nanoo is given the page.
  nanoo.rankingPage = parts.ranking;
  BuildPvpWindow(canvas, pvp);
  BuildMailbox(canvas, nanoo);
  BuildCoupon(canvas, nanoo);
  BuildCloud(canvas, nanoo);
  BuildNotice(canvas, nanoo);
  // Built before the two calls below, which both need the menu: one adds a button to it, the other
  // a button that opens it.
  engine::Node& menu = BuildOnlineMenu(canvas, nanoo);
  // When this is skipped, neither the panel nor its button exists, and nanoo's userID and userName
  // inputs are not set here.
  if (supportPanel) BuildSupportPanel(canvas, nanoo, menu);
  AddCornerButtons(canvas, nanoo, menu, RedDots(scene));

  // The duel is a challenge of its own: its door stands in the modes' column.
  PlayFabLogin* fight = &pvp;
  shell::AddHomeSideButton(canvas, "PvpBtn", "icon_pvp", "대전", [fight] { fight->OpenPopUP(); });
  RankingPage* page = parts.ranking;
  shell::AddHomeMenuButton(canvas, "RankingBtn", "icon_ranking", "랭킹",
                           [page] { page->OpenPopUP(); });
  return parts;
}

}  // namespace online
