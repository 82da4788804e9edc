#include "shell/PopUpScene.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/Components.h"
#include "engine/Node.h"
#include "shell/PopUpObjectManager.h"

namespace shell {
namespace {

using Manager = PopUpObjectManager;

constexpr int kTrainingTools = 100;  // one icon per training tool
constexpr int kShopProducts = 10;
constexpr int kInfinityStages = 10;

// A button that calls the manager of the running game, so no listener outlives it.
engine::Button& AddButton(engine::Node& parent, std::string name, std::string caption,
                          std::function<void(Manager&)> action) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.AddComponent<engine::Image>().sprite = "btn_normal";
  node.AddComponent<engine::TextLabel>().text = std::move(caption);
  auto& button = node.AddComponent<engine::Button>();
  button.onClick.AddListener([action = std::move(action)] {
    if (Manager* manager = Manager::GetInstance()) action(*manager);
  });
  return button;
}

engine::Node& AddLabel(engine::Node& parent, std::string name, std::string text = {}) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.AddComponent<engine::TextLabel>().text = std::move(text);
  return node;
}

engine::Node& AddIcon(engine::Node& parent, std::string name, std::string sprite) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.AddComponent<engine::Image>().sprite = std::move(sprite);
  node.SetActive(false);
  return node;
}

core::Status AddOpenClip(engine::Node& popUp) {
  auto& animator = popUp.AddComponent<engine::Animator>();
  if (animator.HasClip(Manager::kOpenClip)) return core::Ok();
  return animator.AddClip(std::string(Manager::kOpenClip), kRollIncreSeconds);
}

// A hidden pop-up with its backdrop and, when animated, its opening clip.
core::Expected<engine::Node*> AddPopUp(engine::Node& parent, std::string name, bool animated) {
  engine::Node& popUp = parent.AddChild(std::move(name));
  popUp.AddComponent<engine::Image>().sprite = "popup_back";
  popUp.transform.localPosition.z = 50.0f;  // over the home screen
  if (animated) {
    if (core::Status clip = AddOpenClip(popUp); !clip) return clip.error();
  }
  popUp.SetActive(false);
  return &popUp;
}

// The reward layout: child 0 the burst playing "Roll_Pop", child 1 the panel with children
// 0 title, 1 icons, 2 reward label, then the rows the caller adds.
struct RewardPopUp {
  engine::Node* popUp = nullptr;
  engine::Node* panel = nullptr;
  engine::Node* icons = nullptr;
  engine::Node* label = nullptr;
};

core::Expected<RewardPopUp> AddRewardPopUp(engine::Node& parent, std::string name,
                                           std::string title, std::string iconsName,
                                           std::string labelName) {
  core::Expected<engine::Node*> popUp = AddPopUp(parent, std::move(name), true);
  if (!popUp) return popUp.error();
  RewardPopUp built;
  built.popUp = *popUp;
  engine::Node& burst = built.popUp->AddChild(built.popUp->name() + "Burst");
  burst.AddComponent<engine::Image>().sprite = "fx_burst";
  auto& animator = burst.AddComponent<engine::Animator>();
  if (core::Status clip = animator.AddClip(std::string(Manager::kPopClip), kRollPopSeconds);
      !clip) {
    return clip.error();
  }
  built.panel = &built.popUp->AddChild(built.popUp->name() + "Panel");
  built.panel->AddComponent<engine::Image>().sprite = "popup_panel";
  AddLabel(*built.panel, built.popUp->name() + "Title", std::move(title));
  built.icons = &built.panel->AddChild(std::move(iconsName));
  built.label = &AddLabel(*built.panel, std::move(labelName));
  return built;
}

// Child 3: take and watch-an-ad; child 4: the row after the larger payout.
void AddRewardRows(const RewardPopUp& reward, const std::string& prefix,
                   std::function<void(Manager&)> adAction) {
  engine::Node* popUp = reward.popUp;
  engine::Node& choice = reward.panel->AddChild(prefix + "ChoiceRow");
  AddButton(choice, prefix + "TakeBtn", "받기", [popUp](Manager& m) { m.HIdePopUp(popUp); });
  AddButton(choice, prefix + "FantasyBtn", "광고 보고 더 받기", std::move(adAction));
  engine::Node& after = reward.panel->AddChild(prefix + "AfterAdRow");
  AddButton(after, prefix + "CloseBtn", "확인", [popUp](Manager& m) { m.HIdePopUp(popUp); });
  after.SetActive(false);
}

}  // namespace

core::Status AttachLuckyBoxPopUp(PopUpObjectManager& manager, engine::Node& luckyBoxPopUp) {
  if (core::Status clip = AddOpenClip(luckyBoxPopUp); !clip) return clip;
  if (!luckyBoxPopUp.Find("GoldBoxFantasyBtn")) {
    AddButton(luckyBoxPopUp, "GoldBoxFantasyBtn", "광고 보고 5배 받기",
              [](Manager& m) { m.GoldBoxFantasy(); });
    AddButton(luckyBoxPopUp, "HIdeLuckyBtn", "닫기", [](Manager& m) { m.HIdeLuckyProcess(); });
  }
  manager.LuckyBoxPopUP = &luckyBoxPopUp;
  return core::Ok();
}

core::Expected<PopUpObjectManager*> BuildPopUpScene(engine::Node& parent, platform::AdsKit* ads) {
  // The one-second message box and the gold note.
  engine::Node& warnning = parent.AddChild("WarnningPopUP");
  warnning.transform.localPosition.z = 90.0f;
  warnning.AddComponent<engine::Image>().sprite = "popup_message";
  AddLabel(warnning, "WarnningText");
  warnning.SetActive(false);

  engine::Node& gold = parent.AddChild("GettingGoldMessege");
  AddLabel(gold.AddChild("GettingGoldPanel"), "GettingGoldText");
  gold.SetActive(false);

  auto& m = parent.AddChild("PopUpObjectManager").AddBehaviour<PopUpObjectManager>(ads);
  m.WarnningPopUP = &warnning;
  m.GettingGoldMessege = &gold;

  auto popUp = [&parent](std::string name, bool animated) {
    return AddPopUp(parent, name, animated);
  };

  // Entries to the modes.
  auto pvp = popUp("PVP_EnterPop", true);
  if (!pvp) return pvp.error();
  m.PVP_EnterPop = *pvp;
  // Entering the duel: the PVP match-up starts here once the duel is built.
  AddButton(**pvp, "HidePVPBtn", "닫기", [](Manager& x) { x.HidePVP(); });

  auto mini = popUp("MINIMINIGAME", true);
  if (!mini) return mini.error();
  m.MINIMINIGAME = *mini;
  AddIcon(**mini, "MiniGameNewMark", "ui_new");
  // Starting the mini game: the switch to the mini-game view starts here once it is built.
  AddButton(**mini, "HideMiniGameBtn", "닫기", [](Manager& x) { x.HideMiniGame(); });

  auto countinue = popUp("MuganCountinue", true);
  if (!countinue) return countinue.error();
  m.MuganCountinue = *countinue;
  // Continuing the climb: the tower's continue offer is paid here once the tower is built.
  AddButton(**countinue, "HideMuganCountinueBtn", "닫기",
            [](Manager& x) { x.HideMuganCountinue(); });

  auto goSo = popUp("GOSOPopUP", true);
  if (!goSo) return goSo.error();
  m.GOSOPopUP = *goSo;
  AddButton(**goSo, "HIdeGoSoBtn", "닫기", [](Manager& x) { x.HIdeGoSoProcess(); });

  // Single-product shop.
  auto shop = popUp("ShopPopUP", true);
  if (!shop) return shop.error();
  m.ShopPopUP = *shop;
  m.ShopIcon = &(*shop)->AddChild("ShopIcon");
  m.BuyBtn = &(*shop)->AddChild("BuyBtn");
  for (int i = 0; i < kShopProducts; ++i) {
    AddIcon(*m.ShopIcon, "ShopIcon" + std::to_string(i), "shop_product_" + std::to_string(i));
    // Buying product i: the store purchase of the package starts here once the store is built.
    AddButton(*m.BuyBtn, "BuyBtn" + std::to_string(i), "구매", [](Manager&) {});
    m.BuyBtn->GetChild(static_cast<std::size_t>(i))->SetActive(false);
  }
  AddButton(**shop, "HIdeShopBtn", "닫기", [](Manager& x) { x.HIdeShopProcess(); });

  // Booster offer: 0 auto attack, 1 gold x3, 2 toughness x3.
  auto buff = popUp("Buff_PopUP", true);
  if (!buff) return buff.error();
  m.Buff_PopUP = *buff;
  m.MotherIconPos = &(*buff)->AddChild("MotherIconPos");
  m.MotherBtn = &(*buff)->AddChild("MotherBtn");
  const char* boosters[] = {"AutoAtk", "Gold3X", "Mattzip3X"};
  for (const char* booster : boosters) {
    AddIcon(*m.MotherIconPos, std::string(booster) + "Icon", std::string("buff_") + booster);
    // Watching the booster's ad: the timed booster starts here once the boosters are built.
    AddButton(*m.MotherBtn, std::string(booster) + "Btn", "광고 보기", [](Manager&) {});
    m.MotherBtn->GetChild(m.MotherBtn->childCount() - 1)->SetActive(false);
  }
  m.BuffDesc = &AddLabel(**buff, "BuffDesc").AddComponent<engine::TextLabel>();
  AddButton(**buff, "HIdeBuffBtn", "닫기", [](Manager& x) { x.HIdeBuffProcess(); });

  // Endurance entry: one button per stage, child 1 its lock.
  auto infi = popUp("Infiniti_PopUP", true);
  if (!infi) return infi.error();
  m.Infiniti_PopUP = *infi;
  m.btnSpace = &(*infi)->AddChild("btnSpace");
  for (int i = 0; i < kInfinityStages; ++i) {
    // Starting stage i: the endurance run starts here once the mode is built.
    AddButton(*m.btnSpace, "InfiStage" + std::to_string(i), std::to_string(i + 1) + "단계",
              [](Manager&) {});
    engine::Node& stage = *m.btnSpace->GetChild(static_cast<std::size_t>(i));
    AddLabel(stage, "InfiStageText" + std::to_string(i));
    AddIcon(stage, "InfiStageLock" + std::to_string(i), "ui_lock");
  }
  AddButton(**infi, "HIdeInfiBtn", "닫기", [](Manager& x) { x.HIdeInfiProcess(); });

  // Tower / treasure reward: icons 0 key, 1 diamond, 2 gupbap, 3 ssalbap.
  auto mugan =
      AddRewardPopUp(parent, "MuganRewordpop", "보상", "MuganRewordIcons", "MuganRewordText");
  if (!mugan) return mugan.error();
  m.MuganRewordpop = mugan->popUp;
  for (const char* icon : {"MuganKeyIcon", "MuganDiaIcon", "MuganGupIcon", "MuganSSalIcon"}) {
    AddIcon(*mugan->icons, icon, icon);
  }
  AddButton(*mugan->panel, "HIdeMuganRewordBtn", "확인",
            [](Manager& x) { x.HIdeMuganRewordpop(); });

  // Roulette prize.
  auto roulette = AddRewardPopUp(parent, "RoulettePopUp", "룰렛 보상", "IconMom", "DescText");
  if (!roulette) return roulette.error();
  m.RoulettePopUp = roulette->popUp;
  m.IconMom = roulette->icons;
  m.DescText = roulette->label->GetComponent<engine::TextLabel>();
  for (int i = 0; i < 5; ++i) {
    AddIcon(*m.IconMom, "RouletteIcon" + std::to_string(i), "roulette_" + std::to_string(i));
  }
  {
    engine::Node& choice = roulette->panel->AddChild("RouletteChoiceRow");
    AddButton(choice, "HIdeRouletteBtn", "받기", [](Manager& x) { x.HIdeRouletteReword(); });
    // Doubling by an ad: the roulette's own ad flow starts here once the roulette is built.
    AddButton(choice, "RouletteFantasyBtn", "광고 보고 2배 받기", [](Manager&) {});
    engine::Node& after = roulette->panel->AddChild("RouletteAfterAdRow");
    AddButton(after, "HIdeRouletteAfterBtn", "확인", [](Manager& x) { x.HIdeRouletteReword(); });
    after.SetActive(false);
  }

  // A newly won training tool, and the tool at stake in Defence.
  auto newPunch = AddRewardPopUp(parent, "NewPunchPopUp", "새 훈련도구", "IconDad", "NewPunchText");
  if (!newPunch) return newPunch.error();
  m.NewPunchPopUp = newPunch->popUp;
  m.IconDad = newPunch->icons;
  for (int i = 0; i < kTrainingTools; ++i) {
    AddIcon(*m.IconDad, "IconDad" + std::to_string(i), "punch_" + std::to_string(i));
  }
  AddButton(*newPunch->panel, "HIdeNewPunchBtn", "확인", [](Manager& x) { x.HIdeNewPunch(); });

  auto oldPunch = popUp("OldPunchPopUp", true);
  if (!oldPunch) return oldPunch.error();
  m.OldPunchPopUp = *oldPunch;
  m.MotherIcon = &(*oldPunch)->AddChild("MotherIcon");
  for (int i = 0; i < kTrainingTools; ++i) {
    AddIcon(*m.MotherIcon, "MotherIcon" + std::to_string(i), "punch_" + std::to_string(i));
  }
  // Taking the challenge: the Defence run starts here once Defence is built.
  AddButton(**oldPunch, "HIdeOldPunchBtn", "닫기", [](Manager& x) { x.HIdeOldPunch(); });

  auto defence = popUp("NewDefencePopUP", false);
  if (!defence) return defence.error();
  m.NewDefencePopUP = *defence;
  AddButton(**defence, "HideNewDefenceBtn", "확인", [](Manager& x) { x.HideNewDefencePop(); });

  // Endurance: the pop-up the mode hides, the timer bar and the results.
  auto newInfinity = popUp("NewInfinityPopUp", false);
  if (!newInfinity) return newInfinity.error();
  m.NewInfinityPopUp = *newInfinity;

  auto timer = popUp("InfinityPopUp", false);
  if (!timer) return timer.error();
  m.InfinityPopUp = *timer;
  {
    engine::Node& bar = (*timer)->AddChild("InfiTimerBar");
    engine::Node& fill = bar.AddChild("InfiTimerFill");
    fill.AddComponent<engine::Image>().sprite = "bar_fill";
    AddLabel(fill, "InfiTimerText", "남은시간 : 60.0");
  }

  auto gupBap = AddRewardPopUp(parent, "InfinityPopUP", "무한 모드 보상", "InfinityIcons",
                               "InfinityRewardText");
  if (!gupBap) return gupBap.error();
  m.InfinityPopUP = gupBap->popUp;
  AddRewardRows(*gupBap, "GupBap", [](Manager& x) { x.GupBapFantasy(); });

  auto gupBapSkip = AddRewardPopUp(parent, "InfinityPopUPSkip", "무한 모드 보상",
                                   "InfinitySkipIcons", "InfinitySkipText");
  if (!gupBapSkip) return gupBapSkip.error();
  m.InfinityPopUPSkip = gupBapSkip->popUp;
  {
    engine::Node* skip = gupBapSkip->popUp;
    AddButton(*gupBapSkip->panel, "InfinitySkipCloseBtn", "확인",
              [skip](Manager& x) { x.HIdePopUp(skip); });
  }

  // Mini-game results.
  auto ssalBap = AddRewardPopUp(parent, "MiniGamereword", "미니게임 보상", "MiniGameIcons",
                                "MiniGameRewardText");
  if (!ssalBap) return ssalBap.error();
  m.MiniGamereword = ssalBap->popUp;
  AddRewardRows(*ssalBap, "SSalBap", [](Manager& x) { x.SSalBapFantasy(); });

  auto ssalBapSkip = AddRewardPopUp(parent, "MiniGamerewordSkip", "미니게임 보상",
                                    "MiniGameSkipIcons", "MiniGameSkipText");
  if (!ssalBapSkip) return ssalBapSkip.error();
  m.MiniGamerewordSkip = ssalBapSkip->popUp;
  {
    engine::Node* skip = ssalBapSkip->popUp;
    AddButton(*ssalBapSkip->panel, "MiniGameSkipCloseBtn", "확인",
              [skip](Manager& x) { x.HIdePopUp(skip); });
  }

  // Cloud-data check: label at child 0 -> child 1.
  auto data = popUp("DATA_CheackPop", false);
  if (!data) return data.error();
  m.DATA_CheackPop = *data;
  {
    engine::Node& panel = (*data)->AddChild("DataCheckPanel");
    AddLabel(panel, "DataCheckTitle", "저장된 데이터");
    AddLabel(panel, "DataCheckText");
    // Loading the cloud copy: the cloud restore starts here once cloud storage is built.
    engine::Node* pop = *data;
    AddButton(**data, "DataCheckCloseBtn", "닫기", [pop](Manager&) { pop->SetActive(false); });
  }

  // Tutorial end pop-ups, shown by the story.
  for (auto [name, field] : {std::pair{"TutorialComp", &Manager::TutorialComp},
                             std::pair{"TutorialSkip", &Manager::TutorialSkip}}) {
    auto tutorial = popUp(name, false);
    if (!tutorial) return tutorial.error();
    m.*field = *tutorial;
    engine::Node* pop = *tutorial;
    AddButton(**tutorial, std::string(name) + "CloseBtn", "확인",
              [pop](Manager&) { pop->SetActive(false); });
  }

  // The wallet builds the lucky-box pop-up; when it is already here it is linked now, else
  // the manager links it when the scene wakes.
  if (engine::Node* luckyBox = parent.Find("LuckyBoxPopUP")) {
    if (core::Status linked = AttachLuckyBoxPopUp(m, *luckyBox); !linked) return linked.error();
  }
  return &m;
}

core::Expected<PopUpObjectManager*> BuildPopUpObjectManager(engine::Node& parent,
                                                            platform::AdsKit* ads) {
  return BuildPopUpScene(parent, ads);
}

}  // namespace shell
