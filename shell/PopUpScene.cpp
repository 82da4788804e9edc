#include "shell/PopUpScene.h"

#include <functional>
#include <string>
#include <utility>

#include "core/StoreProducts.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Report.h"
#include "shell/PopUpObjectManager.h"

namespace shell {
namespace {

using Manager = PopUpObjectManager;

constexpr int kTrainingTools = 100;  // one icon per training tool
constexpr int kInfinityStages = 10;

// The canvas rides on the camera, so its origin is the centre of the 720x1280 screen.
constexpr float kScreenTop = 640.0f;
// Pop-ups cover the home screen and its header (z 1) and the companions' panel (z 40); the
// messages go over everything, the wait cover (z 100) too, so a refusal is always read.
constexpr float kPopUpZ = 50.0f;
// The shop pop-up opens from the shop's window (z 50), over it.
constexpr float kShopPopUpZ = 65.0f;
constexpr float kMessageZ = 120.0f;
// Inside a pop-up: the backdrop at 0, the window frame, then its contents.
constexpr float kFrameZ = 1.5f;
constexpr float kContentZ = 2.0f;

// The window art is 640x900 with an orange header band from 8 to 118 pixels down.
constexpr float kFrameWidth = 640.0f;
constexpr float kFrameHeight = 900.0f;
constexpr float kBandCentre = 63.0f;  // pixels below the top edge, at scale 1

// Dark ink on the cream window and on the yellow, green and blue buttons.
constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kAmountInk{0.68f, 0.33f, 0.05f, 1.0f};
constexpr engine::Colour kGoldNote{1.0f, 0.83f, 0.30f, 1.0f};
// Backgrounds are opaque 720x1280 pictures: tinted black they dim the whole screen.
constexpr const char* kBackdropSprite = "bg_home";
constexpr engine::Colour kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};

constexpr const char* kMainButton = "btn_normal";
constexpr const char* kClaimButton = "btn_green_normal";
constexpr const char* kCloseButton = "btn_blue_normal";

// Where a button goes and how it looks; buttons are 320x112 at scale 1.
struct Place {
  const char* sprite = kMainButton;
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  float z = kContentZ;
};

// A button that calls the manager; both belong to the scene and go with it.
engine::Button& AddButton(Manager& manager, engine::Node& parent, std::string name,
                          std::string caption, Place place, std::function<void(Manager&)> action) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.transform.localPosition = {place.x, place.y, place.z};
  node.transform.localScale = {place.scale, place.scale};
  node.AddComponent<engine::Image>().sprite = place.sprite;
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(caption);
  label.fontSize = 32.0f;
  label.colour = kInk;
  auto& button = node.AddComponent<engine::Button>();
  button.onClick.AddListener([&manager, action = std::move(action)] { action(manager); });
  return button;
}

engine::Node& AddLabel(engine::Node& parent, std::string name, std::string text = {},
                       float size = 32.0f, float y = 0.0f, engine::Colour colour = kInk) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.transform.localPosition.y = y;
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.colour = colour;
  return node;
}

engine::Node& AddIcon(engine::Node& parent, std::string name, std::string sprite) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.AddComponent<engine::Image>().sprite = std::move(sprite);
  node.SetActive(false);
  return node;
}

// The window art stretched to width x height around the node, under its contents. It is a
// child of its own so the contents keep scale 1 and their fonts their size.
engine::Node& AddFrame(engine::Node& under, std::string name, float width, float height,
                       float z = kFrameZ - kContentZ) {
  engine::Node& frame = under.AddChild(std::move(name));
  frame.AddComponent<engine::Image>().sprite = "panel_window";
  frame.transform.localScale = {width / kFrameWidth, height / kFrameHeight};
  frame.transform.localPosition.z = z;
  return frame;
}

// Where the title goes: the middle of the header band of a frame of that height.
float BandY(float height) { return height / 2.0f - kBandCentre * height / kFrameHeight; }

// A plain window's title, in the middle of its header band.
void AddWindowTitle(engine::Node& popUp, std::string name, std::string text, float height) {
  AddLabel(popUp, std::move(name), std::move(text), 40.0f, BandY(height))
      .transform.localPosition.z = kContentZ;
}

// The close button of a plain window of that height, at the bottom of its inner area.
Place BottomButton(float height, const char* sprite = kCloseButton) {
  return {sprite, 0.0f, -height / 2.0f + 100.0f, 0.8f};
}

base::Status AddOpenClip(engine::Node& popUp) {
  auto& animator = popUp.AddComponent<engine::Animator>();
  if (animator.HasClip(Manager::kOpenClip)) return base::Ok();
  return animator.AddClip(std::string(Manager::kOpenClip), kRollIncreSeconds);
}

// A hidden pop-up over a dimmed screen and, when animated, its opening clip. Its contents
// sit at kContentZ and are placed around the screen centre.
base::Expected<engine::Node*> AddPopUp(engine::Node& parent, std::string name, bool animated) {
  engine::Node& popUp = parent.AddChild(std::move(name));
  auto& backdrop = popUp.AddComponent<engine::Image>();
  backdrop.sprite = kBackdropSprite;
  backdrop.colour = kBackdrop;
  popUp.transform.localPosition.z = kPopUpZ;
  if (animated) {
    if (base::Status clip = AddOpenClip(popUp); !clip) return clip.error();
  }
  popUp.SetActive(false);
  return &popUp;
}

// A plain window: a pop-up whose frame (width x height, centred) is added after the caller's
// children, so their order is the one the manager counts on.
struct Window {
  engine::Node* popUp = nullptr;
  float width = 600.0f;
  float height = 640.0f;
  void Frame() const { AddFrame(*popUp, popUp->name() + "Frame", width, height, kFrameZ); }
};

// Places a child made by the caller inside a window, above its frame.
engine::Node& Put(engine::Node& node, float x, float y) {
  node.transform.localPosition = {x, y, kContentZ};
  return node;
}

// The reward window: 600x640, the reward's icon above its amount, the buttons below.
constexpr float kRewardWidth = 600.0f;
constexpr float kRewardHeight = 640.0f;
constexpr float kRewardIconY = 95.0f;
constexpr float kRewardAmountY = -45.0f;
constexpr float kRewardButtonsY = -195.0f;

// The reward layout: child 0 the burst playing "Roll_Pop", child 1 the panel with children
// 0 title, 1 icons, 2 reward label, then the rows the caller adds; the frame comes last.
struct RewardPopUp {
  engine::Node* popUp = nullptr;
  engine::Node* panel = nullptr;
  engine::Node* icons = nullptr;
  engine::Node* label = nullptr;
  void Frame() const { AddFrame(*panel, popUp->name() + "Frame", kRewardWidth, kRewardHeight); }
};

base::Expected<RewardPopUp> AddRewardPopUp(engine::Node& parent, std::string name,
                                           std::string title, std::string iconsName,
                                           std::string labelName) {
  base::Expected<engine::Node*> popUp = AddPopUp(parent, std::move(name), true);
  if (!popUp) return popUp.error();
  RewardPopUp built;
  built.popUp = *popUp;
  // A glow behind the reward's icon: over the frame, under the icon.
  engine::Node& burst = built.popUp->AddChild(built.popUp->name() + "Burst");
  auto& glow = burst.AddComponent<engine::Image>();
  glow.sprite = "fx_hit_critical";
  glow.colour = {1.0f, 1.0f, 1.0f, 0.85f};
  burst.transform.localPosition = {0.0f, kRewardIconY, kContentZ - 0.2f};
  burst.transform.localScale = {1.1f, 1.1f};
  auto& animator = burst.AddComponent<engine::Animator>();
  if (base::Status clip = animator.AddClip(std::string(Manager::kPopClip), kRollPopSeconds);
      !clip) {
    return clip.error();
  }
  built.panel = &built.popUp->AddChild(built.popUp->name() + "Panel");
  built.panel->transform.localPosition.z = kContentZ;
  AddLabel(*built.panel, built.popUp->name() + "Title", std::move(title), 40.0f,
           BandY(kRewardHeight));
  built.icons = &built.panel->AddChild(std::move(iconsName));
  built.icons->transform.localPosition.y = kRewardIconY;
  built.label =
      &AddLabel(*built.panel, std::move(labelName), {}, 40.0f, kRewardAmountY, kAmountInk);
  return built;
}

// The one visible currency icon of a reward that always pays the same currency.
void AddRewardIcon(const RewardPopUp& reward, std::string sprite) {
  AddIcon(*reward.icons, reward.popUp->name() + "Icon", std::move(sprite)).SetActive(true);
}

// Child 3: take and watch-an-ad; child 4: the row after the larger payout.
void AddRewardRows(Manager& m, const RewardPopUp& reward, const std::string& prefix,
                   std::function<void(Manager&)> adAction) {
  engine::Node* popUp = reward.popUp;
  engine::Node& choice = reward.panel->AddChild(prefix + "ChoiceRow");
  choice.transform.localPosition.y = kRewardButtonsY;
  AddButton(m, choice, prefix + "TakeBtn", "받기", {kClaimButton, -140.0f, 0.0f, 0.8f},
            [popUp](Manager& m) { m.HIdePopUp(popUp); });
  AddButton(m, choice, prefix + "FantasyBtn", "광고 보고 더 받기",
            {kMainButton, 140.0f, 0.0f, 0.8f}, std::move(adAction));
  engine::Node& after = reward.panel->AddChild(prefix + "AfterAdRow");
  after.transform.localPosition.y = kRewardButtonsY;
  AddButton(m, after, prefix + "CloseBtn", "확인", {kClaimButton, 0.0f, 0.0f, 0.8f},
            [popUp](Manager& m) { m.HIdePopUp(popUp); });
  after.SetActive(false);
}

// The single button of a reward window without an ad offer.
constexpr Place kRewardConfirm{kClaimButton, 0.0f, kRewardButtonsY, 0.8f};

// What the story's two windows say: the gift (the story writes its amounts) and the question
// before a skip, whose confirm "RealSkipBtn" only closes it here: the story adds the skip.
void AddStoryEnds(Manager& m, float height) {
  const auto title = [height](engine::Node& pop, std::string text) {
    AddWindowTitle(pop, pop.name() + "Title", std::move(text), height);
  };
  engine::Node& gift = *m.TutorialComp;
  title(gift, "첫 훈련 선물");
  engine::Node& icons = Put(gift.AddChild("TutorialCompIcons"), 0.0f, 110.0f);
  const char* gifts[] = {"icon_diamond", "icon_gupbap", "icon_key"};
  for (int i = 0; i < 3; ++i) {
    engine::Node& icon = AddIcon(icons, "TutorialCompIcon" + std::to_string(i), gifts[i]);
    Put(icon, -150.0f + 150.0f * static_cast<float>(i), 0.0f).SetActive(true);
  }
  Put(AddLabel(gift, "TutorialCompText", {}, 32.0f, 0.0f, kAmountInk), 0.0f, -40.0f);

  engine::Node& question = *m.TutorialSkip;
  title(question, "이야기 건너뛰기");
  Put(AddLabel(question, "TutorialSkipText",
               "이야기를 건너뛸까요?\n건너뛰면 첫 훈련 선물을\n받을 수 없습니다.", 32.0f),
      0.0f, 40.0f);
  const Place cancel{kCloseButton, -140.0f, BottomButton(height).y, 0.8f};
  if (engine::Node* close = question.Find("TutorialSkipCloseBtn")) {
    close->GetComponent<engine::Image>()->sprite = cancel.sprite;
    close->GetComponent<engine::TextLabel>()->text = "취소";
    close->transform.localPosition.x = cancel.x;
  }
  engine::Node* pop = &question;
  AddButton(m, question, "RealSkipBtn", "건너뛰기",
            {kMainButton, -cancel.x, cancel.y, cancel.scale},
            [pop](Manager&) { pop->SetActive(false); });
}

}  // namespace

base::Status AttachLuckyBoxPopUp(PopUpObjectManager& m, engine::Node& luckyBoxPopUp) {
  if (base::Status clip = AddOpenClip(luckyBoxPopUp); !clip) return clip;
  if (!luckyBoxPopUp.Find("GoldBoxFantasyBtn")) {
    // Beside the wallet's take button, in the wallet's window (see core::BuildUserWallet).
    AddButton(m, luckyBoxPopUp, "GoldBoxFantasyBtn", "광고 보고 5배 받기",
              {kMainButton, 140.0f, -175.0f, 0.8f}, [](Manager& m) { m.GoldBoxFantasy(); });
    AddButton(m, luckyBoxPopUp, "HIdeLuckyBtn", "닫기", {kCloseButton, 0.0f, -290.0f, 0.7f},
              [](Manager& m) { m.HIdeLuckyProcess(); });
  }
  m.LuckyBoxPopUP = &luckyBoxPopUp;
  return base::Ok();
}

base::Status LinkWallet(PopUpObjectManager& m, core::UserWallet& wallet) {
  if (!wallet.LuckyBoxPopUP) return base::Error{"the wallet has no lucky-box pop-up"};
  m.wallet = &wallet;
  return AttachLuckyBoxPopUp(m, *wallet.LuckyBoxPopUP);
}

base::Expected<PopUpObjectManager*> BuildPopUpScene(engine::Node& parent,
                                                    core::PlayerPrefsManager& prefs,
                                                    platform::AdsKit* ads) {
  // The one-second message box, in the middle of the screen over everything. The text is
  // its first label; the frame comes after it.
  engine::Node& warnning = parent.AddChild("WarnningPopUP");
  warnning.transform.localPosition.z = kMessageZ;
  // A passing message, not a window: taps go on to what lies below.
  warnning.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  engine::Node& warnningText = AddLabel(warnning, "WarnningText", {}, 30.0f, -12.0f);
  warnningText.transform.localPosition.z = kContentZ;
  AddFrame(warnning, "WarnningFrame", 640.0f, 230.0f, kFrameZ);
  AddLabel(warnning, "WarnningTitle", "알림", 26.0f, BandY(230.0f)).transform.localPosition.z =
      kContentZ;
  warnning.SetActive(false);

  // The gold note under the gold counter of the header (top left), over a dark capsule.
  engine::Node& gold = parent.AddChild("GettingGoldMessege");
  gold.transform.localPosition = {-215.0f, kScreenTop - 190.0f, kMessageZ};
  gold.AddComponent<engine::OpacityGroup>().blocksTaps = false;  // a passing note, as above
  {
    engine::Node& note = gold.AddChild("GettingGoldPanel");
    note.transform.localPosition = {22.0f, 0.0f, kContentZ};
    engine::Node& text = AddLabel(note, "GettingGoldText", {}, 30.0f, 0.0f, kGoldNote);
    text.GetComponent<engine::TextLabel>()->alignment = engine::TextAlign::Left;
    text.transform.localPosition.x = -70.0f;
    engine::Node& capsule = gold.AddChild("GettingGoldCapsule");
    capsule.AddComponent<engine::Image>().sprite = "gauge_frame";
    capsule.transform.localScale = {0.5f, 1.15f};
    capsule.transform.localPosition.z = kFrameZ;
    engine::Node& coin = gold.AddChild("GettingGoldIcon");
    coin.AddComponent<engine::Image>().sprite = "icon_gold";
    coin.transform.localPosition = {-115.0f, 0.0f, kContentZ};
    coin.transform.localScale = {0.4f, 0.4f};
  }
  gold.SetActive(false);

  auto& m = parent.AddChild("PopUpObjectManager").AddBehaviour<PopUpObjectManager>(prefs, ads);
  m.WarnningPopUP = &warnning;
  m.GettingGoldMessege = &gold;

  auto popUp = [&parent](std::string name, bool animated) {
    return AddPopUp(parent, name, animated);
  };
  const Window plain;  // 600x640

  // Entries to the modes.
  auto pvp = popUp("PVP_EnterPop", true);
  if (!pvp) return pvp.error();
  m.PVP_EnterPop = *pvp;
  AddButton(m, **pvp, "HidePVPBtn", "닫기", BottomButton(plain.height),
            [](Manager& x) { x.HidePVP(); });
  Window{*pvp}.Frame();

  // The mini game's entry: how it is played, the best combo, a game or a speed clear for a key
  // each (the mini game wires both). The speed clear is locked ("MiniGameNewMark", drawn over
  // it) until a first game has set a best combo.
  auto mini = popUp("MINIMINIGAME", true);
  if (!mini) return mini.error();
  m.MINIMINIGAME = *mini;
  AddLabel(**mini, "MiniGameTitle", "미니게임", 40.0f, BandY(plain.height))
      .transform.localPosition.z = kContentZ;
  Put(AddIcon(**mini, "MiniGameIcon", "icon_minigame"), 0.0f, 165.0f).SetActive(true);
  Put(AddLabel(
          **mini, "MiniGameHowTo",
          "도시락이 있는 쪽을 눌러 먹어요!\n틀리거나 시간이 다 되면 끝.\n51개를 먹으면 피버 타임!",
          28.0f),
      0.0f, 45.0f);
  Put(AddLabel(**mini, "MiniGameBestText", {}, 30.0f, 0.0f, kAmountInk), 0.0f, -45.0f);
  AddButton(m, **mini, "MiniGameStartBtn", "시작 (열쇠 1)", {kClaimButton, -140.0f, -125.0f, 0.8f},
            [](Manager&) {});
  AddButton(m, **mini, "MiniGameSpeedClearBtn", "소탕 (열쇠 1)",
            {kMainButton, 140.0f, -125.0f, 0.8f}, [](Manager&) {});
  {
    // The lock is part of the button: a tap on it reaches the speed clear, which refuses.
    engine::Node& lock =
        AddIcon(*(*mini)->Find("MiniGameSpeedClearBtn"), "MiniGameNewMark", "btn_disabled");
    lock.transform.localPosition.z = 0.5f;
    AddLabel(lock, "MiniGameNewMarkText", "첫 게임 후 열림", 30.0f, 0.0f, kInk)
        .transform.localPosition.z = 0.1f;
  }
  AddButton(m, **mini, "HideMiniGameBtn", "닫기", BottomButton(plain.height),
            [](Manager& x) { x.HideMiniGame(); });
  Window{*mini}.Frame();

  // The tower's continue, for diamonds or an ad; closing it gives the attempt up. The tower
  // hooks the buttons to its flow.
  auto countinue = popUp("MuganCountinue", true);
  if (!countinue) return countinue.error();
  m.MuganCountinue = *countinue;
  AddWindowTitle(**countinue, "MuganCountinueTitle", "계속 도전", plain.height);
  Put(AddLabel(**countinue, "MuganCountinueText",
               "쓰러졌습니다!\n한 번 더 도전할까요?\n보스의 체력은 그대로 남습니다.", 30.0f),
      0.0f, 130.0f);
  AddButton(m, **countinue, "MuganCoutiForDiaBtn", "100다이아로 계속",
            {kMainButton, 0.0f, 0.0f, 0.8f}, [](Manager&) {});
  AddButton(m, **countinue, "MuganCountinueAdBtn", "광고 보고 계속",
            {kMainButton, 0.0f, -110.0f, 0.8f}, [](Manager&) {});
  AddButton(m, **countinue, "HideMuganCountinueBtn", "포기하기", BottomButton(plain.height),
            [](Manager& x) { x.HideMuganCountinue(); });
  Window{*countinue}.Frame();

  auto goSo = popUp("GOSOPopUP", true);
  if (!goSo) return goSo.error();
  m.GOSOPopUP = *goSo;
  AddButton(m, **goSo, "HIdeGoSoBtn", "닫기", BottomButton(plain.height),
            [](Manager& x) { x.HIdeGoSoProcess(); });
  Window{*goSo}.Frame();

  // Single-product shop: one store package, its picture, name and contents above its buy
  // button, which starts its purchase in the store.
  auto shop = popUp("ShopPopUP", true);
  if (!shop) return shop.error();
  m.ShopPopUP = *shop;
  (*shop)->transform.localPosition.z = kShopPopUpZ;
  Put(AddLabel(**shop, "ShopPopUPTitle", "패키지", 40.0f), 0.0f, BandY(plain.height));
  m.ShopIcon = &Put((*shop)->AddChild("ShopIcon"), 0.0f, 95.0f);
  m.BuyBtn = &Put((*shop)->AddChild("BuyBtn"), 0.0f, -110.0f);
  int slot = 0;
  for (const core::StoreProduct& product : core::kStoreProducts) {
    if (product.kind != core::ProductKind::Package) continue;
    const std::string n = std::to_string(slot++);
    engine::Node& icon = AddIcon(*m.ShopIcon, "ShopIcon" + n, std::string(product.icon));
    AddLabel(icon, "ShopIconTitle" + n, std::string(product.title), 34.0f, -95.0f);
    AddLabel(icon, "ShopIconNote" + n, std::string(core::PackageContents(product.name)), 24.0f,
             -140.0f, kAmountInk);
    const std::string name(product.name);
    AddButton(m, *m.BuyBtn, "BuyBtn" + n, std::string(product.price),
              {kMainButton, 0.0f, 0.0f, 0.8f}, [name](Manager& x) {
                if (x.buyInStore) {
                  x.buyInStore(name);
                } else {
                  engine::Refused("ShopPopUP", "no store to buy \"" + name + "\" in");
                }
              });
    m.BuyBtn->GetChild(m.BuyBtn->childCount() - 1)->SetActive(false);
  }
  AddButton(m, **shop, "HIdeShopBtn", "닫기", BottomButton(plain.height),
            [](Manager& x) { x.HIdeShopProcess(); });
  Window{*shop}.Frame();

  // Booster offer: 0 auto attack, 1 gold x3, 2 toughness x3.
  auto buff = popUp("Buff_PopUP", true);
  if (!buff) return buff.error();
  m.Buff_PopUP = *buff;
  m.MotherIconPos = &Put((*buff)->AddChild("MotherIconPos"), 0.0f, 140.0f);
  m.MotherBtn = &Put((*buff)->AddChild("MotherBtn"), 0.0f, -110.0f);
  const std::pair<const char*, const char*> boosters[] = {
      {"AutoAtk", "buff_auto"}, {"Gold3X", "buff_gold"}, {"Mattzip3X", "buff_toughness"}};
  for (const auto& [booster, picture] : boosters) {
    AddIcon(*m.MotherIconPos, std::string(booster) + "Icon", picture);
    AddButton(m, *m.MotherBtn, std::string(booster) + "Btn", "광고 보기",
              {kMainButton, 0.0f, 0.0f, 0.9f}, [](Manager&) {});
    m.MotherBtn->GetChild(m.MotherBtn->childCount() - 1)->SetActive(false);
  }
  {
    engine::Node& desc = Put(AddLabel(**buff, "BuffDesc", {}, 30.0f), 0.0f, 10.0f);
    m.BuffDesc = desc.GetComponent<engine::TextLabel>();
  }
  AddButton(m, **buff, "HIdeBuffBtn", "닫기", BottomButton(plain.height),
            [](Manager& x) { x.HIdeBuffProcess(); });
  Window{*buff}.Frame();

  // Endurance entry: ten stage buttons in two columns, child 1 of each its lock (the grey
  // cover of a locked action laid over the button).
  auto infi = popUp("Infiniti_PopUP", true);
  if (!infi) return infi.error();
  m.Infiniti_PopUP = *infi;
  const Window stages{*infi, 600.0f, 820.0f};
  AddLabel(**infi, "InfiTitle", "무한모드", 40.0f, BandY(stages.height)).transform.localPosition.z =
      kContentZ;
  m.btnSpace = &Put((*infi)->AddChild("btnSpace"), 0.0f, 0.0f);
  for (int i = 0; i < kInfinityStages; ++i) {
    const float x = i % 2 == 0 ? -140.0f : 140.0f;
    const float y = 225.0f - 100.0f * static_cast<float>(i / 2);
    AddButton(m, *m.btnSpace, "InfiStage" + std::to_string(i), std::to_string(i + 1) + "단계",
              {kMainButton, x, y, 0.75f}, [](Manager&) {});
    engine::Node& stage = *m.btnSpace->GetChild(static_cast<std::size_t>(i));
    AddLabel(stage, "InfiStageText" + std::to_string(i), {}, 24.0f, -34.0f)
        .transform.localPosition.z = 1.0f;  // readable over the lock
    engine::Node& lock = AddIcon(stage, "InfiStageLock" + std::to_string(i), "btn_disabled");
    lock.transform.localPosition.z = 0.5f;
  }
  AddButton(m, **infi, "HIdeInfiBtn", "닫기", BottomButton(stages.height),
            [](Manager& x) { x.HIdeInfiProcess(); });
  stages.Frame();

  // Tower / treasure reward: icons 0 key, 1 diamond, 2 gupbap, 3 ssalbap.
  auto mugan =
      AddRewardPopUp(parent, "MuganRewordpop", "보상", "MuganRewordIcons", "MuganRewordText");
  if (!mugan) return mugan.error();
  m.MuganRewordpop = mugan->popUp;
  for (auto [icon, sprite] :
       {std::pair{"MuganKeyIcon", "icon_key"}, std::pair{"MuganDiaIcon", "icon_diamond"},
        std::pair{"MuganGupIcon", "icon_gupbap"}, std::pair{"MuganSSalIcon", "icon_ssalbap"}}) {
    AddIcon(*mugan->icons, icon, sprite);
  }
  AddButton(m, *mugan->panel, "HIdeMuganRewordBtn", "확인", kRewardConfirm,
            [](Manager& x) { x.HIdeMuganRewordpop(); });
  mugan->Frame();

  // Roulette prize: icons 0 gupbap, 1 key, 2 ssalbap, 3 diamond, 4 gold.
  auto roulette = AddRewardPopUp(parent, "RoulettePopUp", "룰렛 보상", "IconMom", "DescText");
  if (!roulette) return roulette.error();
  m.RoulettePopUp = roulette->popUp;
  m.IconMom = roulette->icons;
  m.DescText = roulette->label->GetComponent<engine::TextLabel>();
  {
    const char* prizes[] = {"icon_gupbap", "icon_key", "icon_ssalbap", "icon_diamond", "icon_gold"};
    for (int i = 0; i < 5; ++i) AddIcon(*m.IconMom, "RouletteIcon" + std::to_string(i), prizes[i]);
  }
  {
    engine::Node& choice = roulette->panel->AddChild("RouletteChoiceRow");
    choice.transform.localPosition.y = kRewardButtonsY;
    AddButton(m, choice, "HIdeRouletteBtn", "받기", {kClaimButton, -140.0f, 0.0f, 0.8f},
              [](Manager& x) { x.HIdeRouletteReword(); });
    AddButton(m, choice, "RouletteFantasyBtn", "광고 보고 2배 받기",
              {kMainButton, 140.0f, 0.0f, 0.8f}, [](Manager&) {});
    engine::Node& after = roulette->panel->AddChild("RouletteAfterAdRow");
    after.transform.localPosition.y = kRewardButtonsY;
    AddButton(m, after, "HIdeRouletteAfterBtn", "확인", {kClaimButton, 0.0f, 0.0f, 0.8f},
              [](Manager& x) { x.HIdeRouletteReword(); });
    after.SetActive(false);
  }
  roulette->Frame();

  // A newly won training tool, and the tool at stake in Defence.
  auto newPunch = AddRewardPopUp(parent, "NewPunchPopUp", "새 훈련도구", "IconDad", "NewPunchText");
  if (!newPunch) return newPunch.error();
  m.NewPunchPopUp = newPunch->popUp;
  m.IconDad = newPunch->icons;
  for (int i = 0; i < kTrainingTools; ++i) {
    AddIcon(*m.IconDad, "IconDad" + std::to_string(i), "punch_" + std::to_string(i));
  }
  AddButton(m, *newPunch->panel, "HIdeNewPunchBtn", "확인", kRewardConfirm,
            [](Manager& x) { x.HIdeNewPunch(); });
  newPunch->Frame();

  // Defence's door: the tool at stake, its enter button (hooked by Defence) and, while the
  // cool-down runs, its clock.
  auto oldPunch = popUp("OldPunchPopUp", true);
  if (!oldPunch) return oldPunch.error();
  m.OldPunchPopUp = *oldPunch;
  AddWindowTitle(**oldPunch, "OldPunchTitle", "방어 훈련", plain.height);
  m.MotherIcon = &Put((*oldPunch)->AddChild("MotherIcon"), 0.0f, 90.0f);
  for (int i = 0; i < kTrainingTools; ++i) {
    AddIcon(*m.MotherIcon, "MotherIcon" + std::to_string(i), "punch_" + std::to_string(i));
  }
  Put(AddLabel(**oldPunch, "DefenceStakeText", "이 훈련도구의 공격을\n버텨내면 획득합니다!", 30.0f),
      0.0f, -40.0f);
  Put(AddLabel(**oldPunch, "DefencePopUpTime2", {}, 30.0f, 0.0f, kAmountInk), 0.0f, -120.0f)
      .SetActive(false);
  const Place bottom = BottomButton(plain.height);
  AddButton(m, **oldPunch, "DefenceEnterBtn", "도전하기", {kMainButton, -140.0f, bottom.y, 0.8f},
            [](Manager&) {});
  AddButton(m, **oldPunch, "HIdeOldPunchBtn", "닫기", {kCloseButton, 140.0f, bottom.y, 0.8f},
            [](Manager& x) { x.HIdeOldPunch(); });
  Window{*oldPunch}.Frame();

  // Defence's cool-down: its clock and the two skips, hooked by Defence.
  auto defence = popUp("NewDefencePopUP", false);
  if (!defence) return defence.error();
  m.NewDefencePopUP = *defence;
  const Window skips{*defence, 600.0f, 760.0f};
  AddWindowTitle(**defence, "NewDefenceTitle", "방어 훈련 대기", skips.height);
  Put(AddLabel(**defence, "DefencePopUpTime", {}, 40.0f, 0.0f, kAmountInk), 0.0f, 190.0f);
  Put(AddLabel(**defence, "DefenceSkipText", "쿨타임을 건너뛰고\n바로 도전할 수 있습니다.", 30.0f),
      0.0f, 90.0f);
  AddButton(m, **defence, "DefenceDiaSkipBtn", "100다이아로 도전",
            {kMainButton, 0.0f, -20.0f, 0.8f}, [](Manager&) {});
  AddButton(m, **defence, "DefenceAdSkipBtn", "광고 보고 도전", {kMainButton, 0.0f, -130.0f, 0.8f},
            [](Manager&) {});
  AddButton(m, **defence, "HideNewDefenceBtn", "닫기", BottomButton(skips.height),
            [](Manager& x) { x.HideNewDefencePop(); });
  skips.Frame();

  // Endurance: the pop-up the mode hides, the timer bar and the results.
  auto newInfinity = popUp("NewInfinityPopUp", false);
  if (!newInfinity) return newInfinity.error();
  m.NewInfinityPopUp = *newInfinity;
  Window{*newInfinity}.Frame();

  // The timer bar is no window: it sits under the header while the run is played, without
  // dimming the game.
  auto timer = popUp("InfinityPopUp", false);
  if (!timer) return timer.error();
  m.InfinityPopUp = *timer;
  (*timer)->GetComponent<engine::Image>()->enabled = false;
  {
    engine::Node& bar = Put((*timer)->AddChild("InfiTimerBar"), 0.0f, kScreenTop - 200.0f);
    bar.AddComponent<engine::Image>().sprite = "gauge_frame";
    engine::Node& fill = bar.AddChild("InfiTimerFill");
    fill.transform.localPosition.z = 0.2f;
    fill.AddComponent<engine::Image>().sprite = "gauge_boss_fill";
    AddLabel(fill, "InfiTimerText", "남은시간 : 60.0", 26.0f, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f})
        .transform.localPosition.z = 0.2f;
  }

  auto gupBap = AddRewardPopUp(parent, "InfinityPopUP", "무한 모드 보상", "InfinityIcons",
                               "InfinityRewardText");
  if (!gupBap) return gupBap.error();
  m.InfinityPopUP = gupBap->popUp;
  AddRewardRows(m, *gupBap, "GupBap", [](Manager& x) { x.GupBapFantasy(); });
  AddRewardIcon(*gupBap, "icon_gupbap");
  gupBap->Frame();

  auto gupBapSkip = AddRewardPopUp(parent, "InfinityPopUPSkip", "무한 모드 보상",
                                   "InfinitySkipIcons", "InfinitySkipText");
  if (!gupBapSkip) return gupBapSkip.error();
  m.InfinityPopUPSkip = gupBapSkip->popUp;
  {
    engine::Node* skip = gupBapSkip->popUp;
    AddButton(m, *gupBapSkip->panel, "InfinitySkipCloseBtn", "확인", kRewardConfirm,
              [skip](Manager& x) { x.HIdePopUp(skip); });
  }
  AddRewardIcon(*gupBapSkip, "icon_gupbap");
  gupBapSkip->Frame();

  // Mini-game results.
  auto ssalBap = AddRewardPopUp(parent, "MiniGamereword", "미니게임 보상", "MiniGameIcons",
                                "MiniGameRewardText");
  if (!ssalBap) return ssalBap.error();
  m.MiniGamereword = ssalBap->popUp;
  AddRewardRows(m, *ssalBap, "SSalBap", [](Manager& x) { x.SSalBapFantasy(); });
  AddRewardIcon(*ssalBap, "icon_ssalbap");
  ssalBap->Frame();

  auto ssalBapSkip = AddRewardPopUp(parent, "MiniGamerewordSkip", "미니게임 보상",
                                    "MiniGameSkipIcons", "MiniGameSkipText");
  if (!ssalBapSkip) return ssalBapSkip.error();
  m.MiniGamerewordSkip = ssalBapSkip->popUp;
  {
    engine::Node* skip = ssalBapSkip->popUp;
    AddButton(m, *ssalBapSkip->panel, "MiniGameSkipCloseBtn", "확인", kRewardConfirm,
              [skip](Manager& x) { x.HIdePopUp(skip); });
  }
  AddRewardIcon(*ssalBapSkip, "icon_ssalbap");
  ssalBapSkip->Frame();

  // Cloud-data check: label at child 0 -> child 1.
  auto data = popUp("DATA_CheackPop", false);
  if (!data) return data.error();
  m.DATA_CheackPop = *data;
  {
    engine::Node& panel = Put((*data)->AddChild("DataCheckPanel"), 0.0f, 0.0f);
    AddLabel(panel, "DataCheckTitle", "저장된 데이터", 40.0f, BandY(plain.height));
    AddLabel(panel, "DataCheckText", {}, 30.0f, 40.0f);
    AddFrame(panel, "DataCheckFrame", plain.width, plain.height);
    engine::Node* pop = *data;
    AddButton(m, **data, "DataCheckCloseBtn", "닫기", BottomButton(plain.height),
              [pop](Manager&) { pop->SetActive(false); });
  }

  // Tutorial end pop-ups, shown by the story.
  for (auto [name, field] : {std::pair{"TutorialComp", &Manager::TutorialComp},
                             std::pair{"TutorialSkip", &Manager::TutorialSkip}}) {
    auto tutorial = popUp(name, false);
    if (!tutorial) return tutorial.error();
    m.*field = *tutorial;
    engine::Node* pop = *tutorial;
    const std::string close = std::string(name) + "CloseBtn";
    AddButton(m, **tutorial, close, "확인", BottomButton(plain.height, kClaimButton),
              [pop](Manager&) { pop->SetActive(false); });
    Window{pop}.Frame();
  }
  AddStoryEnds(m, plain.height);

  return &m;
}

base::Expected<PopUpObjectManager*> BuildPopUpObjectManager(engine::Node& parent,
                                                            core::PlayerPrefsManager& prefs,
                                                            platform::AdsKit* ads) {
  return BuildPopUpScene(parent, prefs, ads);
}

}  // namespace shell
