/*
 * Shows three ranking lists in one pop-up, one tab at a time. Opening the page or tapping a tab
 * goes through Tap_Click, which returns the old cards to the pool, zeroes the counters, switches
 * the view and asks the service for the table. The entries come in through CardInit, one call for
 * each, and a list's counter supplies both the rank and the row of the next card. Entries
 * therefore have to arrive best first, and the counters have to be reset whenever the cards are
 * returned. BuildRankingPage creates the node tree and hands its parts to the page.
 */
#include "online/RankingPage.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "online/RankingCard.h"
#include "shell/SceneParts.h"

namespace online {

namespace {

// The four rank marks of a card: medals for the first three, a badge with the number after.
constexpr std::pair<const char*, const char*> kMarks[] = {{"First", "rank_first"},
                                                          {"Second", "rank_second"},
                                                          {"Third", "rank_third"},
                                                          {"Rank", "rank_other"}};

// Laid out in the 640x900 window frame: title in its band, tabs, caption, list, close.
constexpr float kWindowZ = 50.0f;
constexpr float kTitleY = 387.0f;
constexpr float kTabsY = 290.0f;
constexpr float kTabStep = 190.0f;
constexpr float kTabScale = 0.9f;
constexpr float kCaptionY = 225.0f;
constexpr float kListY = -50.0f;
// Centred on kListY, the list spans from 190 down to -290, which leaves the caption at 225 above
// it and the close button at -360 below.
constexpr engine::Vec2 kListSize{560.0f, 480.0f};
constexpr float kCloseY = -360.0f;
// Inside a 560-wide card.
constexpr float kMarkX = -222.0f;
constexpr float kNameX = -165.0f;
constexpr float kScoreX = 250.0f;
// Long names and scores shrink rather than run into each other.
constexpr float kNameWidth = 250.0f;
// Names start at -165 and end by 85; scores end at 250 and start no further left than 100, so 15
// stays free between them.
constexpr float kScoreWidth = 150.0f;
constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};

// Gives back the label and not its node, which is why BuildRankingPage looks a tab's caption up by
// name when it has to scale it.
engine::TextLabel& AddText(engine::Node& parent, std::string name, std::string text, float size,
                           engine::Vec3 at) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.transform.localPosition = at;
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  return label;
}

engine::TextLabel* LabelOfChild(engine::Node& card, std::size_t index) {
  engine::Node* child = card.GetChild(index);
  return child ? child->GetComponent<engine::TextLabel>() : nullptr;
}

}  // namespace

// Does nothing when the page is already open, so a second call neither reloads the list nor
// changes the tab.
void RankingPage::OpenPopUP() {
  if (node().activeSelf()) return;
  // The page has to be active before Tap_Click asks for entries, because CardInit drops them while
  // it is inactive.
  node().SetActive(true);
  if (thisSCRect) thisSCRect->SetOffset({0.0f, 0.0f});
  Tap_Click(1);
}

// Entries that arrive after closing are dropped by CardInit's active check, so the lists stay
// empty and the counters at zero until the next opening.
void RankingPage::ClosePopUP() {
  ReturnAllCards();
  _index_R = 0;
  _index_L = 0;
  _index_RR = 0;
  node().SetActive(false);
}

// Tabs are numbered from 1 to 3, while CardInit numbers the same lists from 0 to 2: tab 2 fills
// list 1. Other numbers are ignored. Tapping the tab already shown reloads it.
void RankingPage::Tap_Click(int buttonIndex) {
  if (buttonIndex < 1 || buttonIndex > 3) return;
  if (powerUP_TAP) powerUP_TAP->SetActive(buttonIndex == 1);
  if (trainnig_TAP) trainnig_TAP->SetActive(buttonIndex == 2);
  if (mini_TAP) mini_TAP->SetActive(buttonIndex == 3);
  // The cards and the counters are cleared together. A counter left at 5 would give the first new
  // entry rank 6 and leave five empty rows above it.
  ReturnAllCards();
  _index_R = 0;
  _index_L = 0;
  _index_RR = 0;
  switch (buttonIndex) {
    case 1:
      // Show runs before the service is asked, since CardInit compares against the list set there
      // when it sizes the scroll area.
      Show(power_Rect, power_View);
      if (MaxValuText) MaxValuText->text = "최대 맷집";
      if (playNANOO) {
        // The record goes out before the table is asked for, so the answer can already take it
        // into account.
        playNANOO->RankingRecordMattzip();
        playNANOO->RankingMatt();
      }
      break;
    case 2:
      Show(train_Rect, train_View);
      if (MaxValuText) MaxValuText->text = "최대 층수";
      if (playNANOO) {
        playNANOO->RankingRecordMuganTop();
        playNANOO->RankingMuganTop();
      }
      break;
    case 3:
      Show(mini_Rect, mini_View);
      if (MaxValuText) MaxValuText->text = "최다 콤보";
      // The best combo is sent whenever it rises, so the tab only reads the table.
      if (playNANOO) playNANOO->RankingMini();
      break;
  }
}

// Adds one entry to the end of list indx. The caller passes no rank: it follows from how many
// cards the list has received since its last reset.
void RankingPage::CardInit(std::string_view name, std::string_view score, int indx) {
  std::int32_t* counter = nullptr;
  engine::Node* container = nullptr;
  switch (indx) {
    case 0:
      counter = &_index_R;
      container = power_Rect;
      break;
    case 1:
      counter = &_index_L;
      container = train_Rect;
      break;
    case 2:
      counter = &_index_RR;
      container = mini_Rect;
      break;
    default:
      game().log().Error("RankingPage: there is no ranking list " + std::to_string(indx));
      return;
  }
  // An entry may come in after the page was closed; it is dropped without a log line, unlike an
  // unknown list number.
  if (!node().activeSelf() || !container) return;
  engine::Scene* scene = node().scene();
  if (!scene) return;
  // The rank is zero-based, and the counter moves on only once the card is filled. When the pool
  // gives no card, the next entry takes the same rank and no row stays empty.
  const std::int32_t rank = *counter;
  base::Expected<engine::Node*> taken = scene->pool().Take(Cart, {}, 0.0f, container);
  if (!taken) {
    game().log().Error("RankingPage: no card: " + taken.error().message);
    return;
  }
  engine::Node& card = **taken;
  card.transform.localPosition = {0.0f, -kCardHeight * static_cast<float>(rank), 0.0f};
  FillRankingCard(card, rank, name, score);
  *counter = rank + 1;
  // Entries may still arrive for a tab the player has left. They go into their own hidden list and
  // must not change the scroll height of the one on screen.
  if (thisSCRect && container == shownContent_) {
    thisSCRect->contentSize = {thisSCRect->viewportSize.x,
                               kCardHeight * static_cast<float>(*counter)};
  }
}

// Writes one entry into a card, whether fresh or reused. The rank is zero-based and must not be
// negative, as it becomes a child index: rank 0 shows the first medal, rank 2 the third, and rank
// 3 the badge with the text "4".
void FillRankingCard(engine::Node& card, std::int32_t rank, std::string_view name,
                     std::string_view score) {
  card.transform.localScale = {1.0f, 1.0f};
  if (engine::Node* marks = card.GetChild(0)) {
    // A reused card may still show the mark of its former rank, so all are hidden before one is
    // chosen.
    for (std::size_t i = 0; i < marks->childCount(); ++i) marks->GetChild(i)->SetActive(false);
    const std::size_t shown = rank < 3 ? static_cast<std::size_t>(rank) : 3;
    if (engine::Node* mark = marks->GetChild(shown)) {
      mark->SetActive(true);
      if (shown == 3) {
        if (auto* label = mark->GetComponent<engine::TextLabel>()) {
          label->text = std::to_string(rank + 1);
        }
      }
    }
  }
  if (engine::TextLabel* label = LabelOfChild(card, 1)) label->text = std::string(name);
  if (engine::TextLabel* label = LabelOfChild(card, 2)) label->text = std::string(score);
}

// Empties all three lists, not just the shown one, since a late entry may have filled a hidden
// list. It leaves the counters alone; both callers reset them right after.
void RankingPage::ReturnAllCards() {
  ReturnCards(power_Rect);
  ReturnCards(train_Rect);
  ReturnCards(mini_Rect);
  if (thisSCRect) thisSCRect->contentSize = {thisSCRect->viewportSize.x, 0.0f};
}

void RankingPage::ReturnCards(engine::Node* container) {
  if (!container) return;
  engine::Scene* scene = node().scene();
  if (!scene) return;
  // Cards are collected before any is returned, so the loop over the children does not rely on the
  // container staying unchanged. A failed return is logged and the remaining cards are still
  // handled.
  std::vector<engine::Node*> cards;
  for (std::size_t i = 0; i < container->childCount(); ++i) {
    engine::Node* child = container->GetChild(i);
    if (child->GetBehaviour<RankingCard>()) cards.push_back(child);
  }
  for (engine::Node* card : cards) {
    if (base::Status back = scene->pool().Return(*card); !back) {
      game().log().Error("RankingPage: " + back.error().message);
    }
  }
}

// Makes one view active and hides the other two, remembers its content node for CardInit, and
// scrolls to the top so that the new list starts at its first card.
void RankingPage::Show(engine::Node* content, engine::Node* viewport) {
  for (engine::Node* view : {power_View, train_View, mini_View}) {
    if (view) view->SetActive(view == viewport);
  }
  shownContent_ = content;
  if (thisSCRect) thisSCRect->SetOffset({0.0f, 0.0f});
}

// The order in which children are added is fixed by FillRankingCard, which finds them by number: 0
// the marks, 1 the name, 2 the score.
void RegisterRankingCardTemplate(engine::Game& game) {
  game.RegisterTemplate(std::string(RankingPage::kCardTemplate), [](engine::Node& root) {
    root.AddBehaviour<RankingCard>();
    root.AddComponent<engine::Image>().sprite = "ranking_card";
    engine::Node& marks = root.AddChild("RankMarks");
    marks.transform.localPosition = {kMarkX, 0.0f, 0.1f};
    for (const auto& [name, sprite] : kMarks) {
      engine::Node& mark = marks.AddChild(name);
      mark.AddComponent<engine::Image>().sprite = sprite;
      mark.SetActive(false);
    }
    // Only the fourth mark carries a label, for ranks without a medal; the index 3 relies on the
    // order of kMarks.
    auto& rank = marks.GetChild(3)->AddComponent<engine::TextLabel>();
    rank.fontSize = 30.0f;
    rank.colour = kInk;
    engine::TextLabel& name = AddText(root, "Name", {}, 30.0f, {kNameX, 0.0f, 0.1f});
    name.alignment = engine::TextAlign::Left;
    name.colour = kInk;
    name.maxWidth = kNameWidth;
    engine::TextLabel& score = AddText(root, "Score", {}, 30.0f, {kScoreX, 0.0f, 0.1f});
    score.alignment = engine::TextAlign::Right;
    score.colour = kInk;
    score.maxWidth = kScoreWidth;
    return base::Ok();
  });
}

// Builds the window under parent and returns its page, hidden. The page keeps service as a plain
// pointer, so a service passed in has to outlive the page's use of it. With null the tabs still
// switch, but nothing is requested.
RankingPage& BuildRankingPage(engine::Node& parent, RankingService* service) {
  RegisterRankingCardTemplate(parent.game());
  // A window over the dimmed screen, like the other pop-ups.
  engine::Node& window = parent.AddChild("RankingPage");
  window.transform.localPosition.z = kWindowZ;
  auto& backdrop = window.AddComponent<engine::Image>();
  backdrop.sprite = "bg_home";
  backdrop.colour = {0.0f, 0.0f, 0.0f, 0.6f};
  RankingPage& page = window.AddBehaviour<RankingPage>();
  page.playNANOO = service;
  engine::Node& frame = window.AddChild("RankingFrame");
  frame.AddComponent<engine::Image>().sprite = "panel_window";
  frame.transform.localPosition.z = 0.5f;
  AddText(window, "RankingTitle", "랭킹", 40.0f, {0.0f, kTitleY, 1.0f}).colour = kInk;

  engine::Node& tabs = window.AddChild("Tabs");
  tabs.transform.localPosition = {0.0f, kTabsY, 1.0f};
  // Each row ties a tab to the page field that receives its highlight node, so Tap_Click can later
  // switch it.
  const struct {
    const char* button;
    const char* highlight;
    const char* caption;
    int index;
    engine::Node** field;
  } kTabs[] = {
      {"PowerTab", "powerUP_TAP", "맷집", 1, &page.powerUP_TAP},
      {"TrainTab", "trainnig_TAP", "무한의 탑", 2, &page.trainnig_TAP},
      {"MiniTab", "mini_TAP", "미니게임", 3, &page.mini_TAP},
  };
  for (const auto& tab : kTabs) {
    RankingPage* target = &page;
    const int index = tab.index;
    // Subtracting 2 centres the row: tabs 1, 2 and 3 stand at -190, 0 and 190.
    const shell::Tab made = shell::AddTab(
        tabs, tab.button, tab.highlight, {kTabStep * static_cast<float>(tab.index - 2), 0.0f, 0.0f},
        kTabScale, [target, index] { target->Tap_Click(index); });
    engine::Node& button = *made.button;
    *tab.field = made.highlight;
    // Over the highlight; the tab's scale is undone so the caption keeps its size.
    AddText(button, std::string(tab.button) + "Text", tab.caption, 30.0f, {0.0f, 6.0f, 0.2f})
        .colour = kInk;
    button.Find(std::string(tab.button) + "Text")->transform.localScale = {1.0f / kTabScale,
                                                                           1.0f / kTabScale};
  }

  page.MaxValuText = &AddText(window, "MaxValuText", {}, 26.0f, {kScoreX, kCaptionY, 1.0f});
  page.MaxValuText->alignment = engine::TextAlign::Right;
  page.MaxValuText->colour = kInk;

  engine::Node& scroll = window.AddChild("thisSCRect");
  scroll.transform.localPosition = {0.0f, kListY, 1.0f};
  page.thisSCRect = &scroll.AddComponent<engine::ScrollArea>();
  page.thisSCRect->viewportSize = kListSize;
  // Each list gets a view, which Show turns on and off, and inside it a rect, which holds the
  // cards. All three share one scroll area, hence the resizing on every tab change.
  const struct {
    const char* view;
    const char* rect;
    engine::Node** viewField;
    engine::Node** rectField;
  } kLists[] = {
      {"power_View", "power_Rect", &page.power_View, &page.power_Rect},
      {"train_View", "train_Rect", &page.train_View, &page.train_Rect},
      {"mini_View", "mini_Rect", &page.mini_View, &page.mini_Rect},
  };
  for (const auto& list : kLists) {
    engine::Node& view = scroll.AddChild(list.view);
    engine::Node& rect = view.AddChild(list.rect);
    // The first card's middle sits half a card below the top of the list.
    rect.transform.localPosition.y = (kListSize.y - RankingPage::kCardHeight) / 2.0f;
    view.SetActive(false);
    *list.viewField = &view;
    *list.rectField = &rect;
  }
  if (!service) {
    // Until the ranking service is built the lists stay empty; say so instead of a blank.
    AddText(window, "RankingOffline", "순위 서버에 연결되어 있지 않아\n순위를 볼 수 없습니다.",
            30.0f, {0.0f, kListY, 1.0f})
        .colour = kInk;
  }

  engine::Node& close = window.AddChild("CloseButton");
  close.transform.localPosition = {0.0f, kCloseY, 1.0f};
  close.transform.localScale = {0.8f, 0.8f};
  close.AddComponent<engine::Image>().sprite = "btn_blue_normal";
  auto& closeText = close.AddComponent<engine::TextLabel>();
  closeText.text = "닫기";
  closeText.fontSize = 32.0f;
  closeText.colour = kInk;
  RankingPage* target = &page;
  close.AddComponent<engine::Button>().onClick.AddListener([target] { target->ClosePopUP(); });

  // The window has to start hidden, because OpenPopUP returns at once on an active page and would
  // never load the first list.
  window.SetActive(false);
  return page;
}

}  // namespace online
