#include "flow/MainScene.h"

#include <array>
#include <string>
#include <string_view>

#include "core/BestResultReporter.h"
#include "core/GameClock.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Behaviour.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/NodeEdits.h"
#include "engine/Scene.h"
#include "flow/GameStart.h"
#include "flow/ShopSetup.h"
#include "flow/TutorialManager.h"
#include "flow/TutorialScene.h"
#include "modes/GotoMINIgame.h"
#include "modes/InfinitiScene.h"
#include "modes/MiniGameScene.h"
#include "modes/ModeViews.h"
#include "modes/TowerDefenceScene.h"
#include "online/GPGSManager.h"
#include "online/GPGS_Linker.h"
#include "online/OnlineScene.h"
#include "online/PlayFabLogin.h"
#include "online/PlayNANOOExample.h"
#include "online/PvpStage.h"
#include "online/PvpStageScene.h"
#include "platform/Links.h"
#include "platform/Services.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterWindow.h"
#include "progression/DailyWindows.h"
#include "progression/GatChaManager.h"
#include "progression/GatChaWindow.h"
#include "progression/OfflineWindow.h"
#include "progression/QuestWindow.h"
#include "progression/RewardWindowKit.h"
#include "shell/AudioManager.h"
#include "shell/CameraShaker.h"
#include "shell/ConfigManager.h"
#include "shell/FirebaseInit.h"
#include "shell/FriendManager.h"
#include "shell/HomeMenu.h"
#include "shell/MobileKitInitializer.h"
#include "shell/NamePickGui.h"
#include "shell/PopUpObjectManager.h"
#include "shell/PopUpScene.h"
#include "shell/PowerUPManager.h"
#include "shell/RedDotManager.h"
#include "shell/SceneParts.h"
#include "shell/SoundControls.h"
#include "training/GroggyManager.h"
#include "training/RandomBoxOpen.h"
#include "training/TapToSpawnLimit.h"
#include "training/TrainingScene.h"
#include "training/UpgradeWindow.h"

namespace flow {

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// The screen is 720x1280 design pixels around the camera; y grows upwards.
constexpr float kScreenTop = 640.0f;
// Drawing order: the world (the home area, the body, thrown items) below the interface.
constexpr float kWorldBackgroundZ = -10.0f;
constexpr float kCanvasZ = 10.0f;
// Backgrounds are 720x1280 and opaque: tinted black they make plain bands and covers.
constexpr const char* kPlainSprite = "bg_home";
constexpr float kBackgroundHeight = 1280.0f;

// The knock-out's settlement panel sits low on the home screen, where the home menu's second
// row stands: the menu steps aside while the panel is shown. Only the panel's changes move it,
// so a mode's view, which hides the menu too, keeps it hidden.
class MenuAsideDuringSettlement : public engine::Behaviour {
 public:
  MenuAsideDuringSettlement(engine::Node& menu, engine::Node& panel) : menu_(menu), panel_(panel) {}
  void Update() override {
    const bool shown = panel_.activeSelf();
    if (shown == panelShown_) return;
    panelShown_ = shown;
    if (shown) {
      steppedAside_ = menu_.activeSelf();
      engine::SetShown(&menu_, false);
    } else if (steppedAside_) {
      steppedAside_ = false;
      engine::SetShown(&menu_, true);
    }
  }

 private:
  engine::Node& menu_;
  engine::Node& panel_;
  bool panelShown_ = false;
  bool steppedAside_ = false;
};

void LeftOut(engine::Scene& scene, std::string_view what, std::string_view missing) {
  scene.game().log().Warning("main scene: " + std::string(what) +
                             " is left out: this build has no " + std::string(missing));
}

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite,
                       engine::Vec3 position) {
  return shell::AddPicture(parent, std::move(name), std::move(sprite), position);
}

engine::Node& AddLabel(engine::Node& parent, std::string name, std::string text, float size,
                       engine::Vec3 position) {
  return shell::AddTextNode(parent, std::move(name), std::move(text), size, position, {});
}

// A band of plain colour `height` pixels tall across the screen.
engine::Node& AddBand(engine::Node& parent, std::string name, float height, float centreY,
                      engine::Colour colour) {
  engine::Node& band = AddImage(parent, std::move(name), kPlainSprite, {0.0f, centreY, 0.0f});
  band.GetComponent<engine::Image>()->colour = colour;
  band.transform.localScale = {1.0f, height / kBackgroundHeight};
  return band;
}

// Covers the screen while an ad, a purchase or an online request runs; on top of the rest.
engine::Node& AddWaitOverlay(engine::Node& canvas) {
  engine::Node& overlay = canvas.AddChild("IN_APP");
  auto& cover = overlay.AddComponent<engine::Image>();
  cover.sprite = kPlainSprite;
  cover.colour = {0.0f, 0.0f, 0.0f, 0.5f};
  overlay.AddComponent<engine::Button>();  // swallows taps meant for what lies below
  overlay.transform.localPosition.z = 100.0f;
  overlay.SetActive(false);
  return overlay;
}

// Sound: "AudioManager", which GameStart starts up.
void AddAudio(engine::Scene& scene, platform::Services& services, core::PlayerPrefsManager& prefs,
              GameStart& start) {
  if (!services.audio) return LeftOut(scene, "the sound (AudioManager)", "audio output");
  engine::Node& node = scene.AddNode("AudioManager");
  start.audioManager = &node.AddBehaviour<shell::AudioManager>(*services.audio, prefs);
}

// Links, the support mail and the back key's quit question: "ConfigManager", a top object
// because the first one lives on through every later scene.
void AddConfig(engine::Scene& scene, platform::Services& services) {
  if (!services.browser || !services.alert || !services.application) {
    return LeftOut(scene, "the links and the quit question (ConfigManager)",
                   "browser, native alert or application");
  }
  static const platform::LinkSettings kPlaceholderLinks;
  const platform::LinkSettings& links = services.links ? *services.links : kPlaceholderLinks;
  scene.AddNode("ConfigManager")
      .AddBehaviour<shell::ConfigManager>(links, *services.browser, *services.alert,
                                          *services.application);
}

// The kits GameStart hands over to on its own object.
void AddKitStarters(engine::Scene& scene, platform::Services& services, engine::Node& startNode) {
  if (services.mobileKit) {
    startNode.AddBehaviour<shell::MobileKitInitializer>(*services.mobileKit);
  } else {
    LeftOut(scene, "the ads kit's start (MobileKitInitializer)", "mobile kit");
  }
  if (services.analytics && services.messaging) {
    startNode.AddBehaviour<shell::FirebaseInit>(*services.analytics, *services.messaging);
  } else {
    LeftOut(scene, "analytics and messaging (FirebaseInit)", "analytics or messaging");
  }
}

// The chat under the player's name: "Scripts", where GameStart looks for it.
void AddChat(engine::Scene& scene, platform::Services& services, core::PlayerPrefsManager& prefs) {
  if (!services.chat) return LeftOut(scene, "the chat (NamePickGui)", "chat client");
  shell::NamePickGui::NameSource names{
      [] { return online::GPGSManager::GetLocalUserName(); },
      [] {
        // Read when the chat connects: the scene may have switched debug mode on since.
        engine::Game* game = engine::CurrentGame();
        engine::Node* node = game ? game->Find(GameStart::kObjectName) : nullptr;
        const GameStart* start = node ? node->GetBehaviour<GameStart>() : nullptr;
        return start && start->isDebugMode;
      }};
  const std::string nickname =
      services.links ? services.links->DebugNickname : platform::LinkSettings{}.DebugNickname;
  scene.AddNode("Scripts").AddBehaviour<shell::NamePickGui>(*services.chat, prefs, std::move(names),
                                                            nickname);
}

// The header across the top of the home screen: the currencies on the first row, the
// body's stats on the second. The wallet made the labels; this places them.
void LayOutWalletHeader(engine::Node& canvas) {
  engine::Node* header = canvas.Find("WalletHeader");
  if (!header) return;
  header->transform.localPosition = {0.0f, kScreenTop, 1.0f};
  AddBand(*header, "HeaderBand", 150.0f, -75.0f, {0.0f, 0.0f, 0.0f, 0.55f})
      .transform.localPosition.z = -0.5f;

  struct Slot {
    const char* label;
    const char* icon;  // empty: a stat without an icon
    const char* caption;
    int column;  // of five, 144 pixels each across the screen
    float y;
  };
  // Currency icons are 128 pixels, shown about 38 wide. Each value has the rest of its
  // column and shrinks its font to fit there, so no unit text runs into its neighbour.
  constexpr float kIconScale = 0.3f;
  constexpr float kColumn = 144.0f;
  constexpr float kIconX = 24.0f;        // from the column's left edge
  constexpr float kIconText = 46.0f;     // where a value after an icon starts
  constexpr float kCaptionText = 50.0f;  // where a value after a caption starts
  constexpr float kGap = 6.0f;           // kept free before the next column
  constexpr std::array<Slot, 10> kSlots{{
      {"GoldText", "icon_gold", "", 0, -40.0f},
      {"DiaText", "icon_diamond", "", 1, -40.0f},
      {"MilkText", "icon_gupbap", "", 2, -40.0f},
      {"SSalText", "icon_ssalbap", "", 3, -40.0f},
      {"KeyText", "icon_key", "", 4, -40.0f},
      {"HP_Text", "", "체력", 0, -105.0f},
      {"ATK_Text", "", "공격", 1, -105.0f},
      {"CRC_Text", "", "치명", 2, -105.0f},
      {"CRD_Text", "", "치피", 3, -105.0f},
      {"MattText", "", "맷집", 4, -105.0f},
  }};
  // The stat row is a group of its own, which the tower hides (it shows the climb's HP).
  engine::Node& stats = header->AddChild("TopCanvasLeft");
  for (const Slot& slot : kSlots) {
    engine::Node* node = header->Find(slot.label);
    if (!node) continue;
    engine::Node& row = slot.icon[0] != '\0' ? *header : stats;
    if (&row != node->parent()) (void)node->SetParent(row);
    auto* label = node->GetComponent<engine::TextLabel>();
    if (!label) continue;
    const float left = -360.0f + kColumn * static_cast<float>(slot.column);
    float x = left;
    if (slot.icon[0] != '\0') {
      engine::Node& icon = AddImage(*header, std::string(slot.label) + "Icon", slot.icon,
                                    {left + kIconX, slot.y, 0.0f});
      icon.transform.localScale = {kIconScale, kIconScale};
      x += kIconText;
    } else if (slot.caption[0] != '\0') {
      engine::Node& caption = AddLabel(row, std::string(slot.label) + "Caption", slot.caption,
                                       20.0f, {left + 8.0f, slot.y + 1.0f, 0.0f});
      auto* text = caption.GetComponent<engine::TextLabel>();
      text->alignment = engine::TextAlign::Left;
      text->colour = {1.0f, 0.85f, 0.5f, 1.0f};
      x += kCaptionText;
    }
    node->transform.localPosition = {x, slot.y, 0.0f};
    label->fontSize = slot.icon[0] != '\0' ? 26.0f : 20.0f;
    label->alignment = engine::TextAlign::Left;
    label->maxWidth = left + kColumn - kGap - x;
  }
  // The stat panel's and Defence's copies of the numbers and the diagnostic label belong to
  // other screens.
  for (const char* elsewhere : {"MattzipText", "DefendMattzip_text", "Matt_Test", "DefenceText"}) {
    if (engine::Node* node = header->Find(elsewhere)) node->SetActive(false);
  }
}

// The free-diamond ad offer sits under the header on the right, with the home screen.
void LayOutFreeDiamond(engine::Node& canvas, engine::Node& mainCanvas) {
  engine::Node* panel = canvas.Find("FreeDiamondAd");
  if (!panel) return;
  (void)panel->SetParent(mainCanvas);
  panel->transform.localPosition = {290.0f, kScreenTop - 220.0f, 1.0f};
  if (engine::Node* button = panel->Find("FreeDiamondAdBtn")) {
    if (!button->HasComponent<engine::Image>()) {
      button->AddComponent<engine::Image>().sprite = "btn_round_normal";
    }
    button->transform.localScale = {0.9f, 0.9f};
    AddImage(*button, "FreeDiamondAdIcon", "icon_diamond", {0.0f, 4.0f, 0.5f})
        .transform.localScale = {0.45f, 0.45f};
  }
  // The day's count sits right above the button, along the bottom of the header's dark band:
  // readable there, and clear of the HP bar below the button.
  if (engine::Node* daily = panel->Find("DailyText")) {
    daily->transform.localPosition = {60.0f, 83.0f, 0.5f};
    auto* label = daily->GetComponent<engine::TextLabel>();
    label->fontSize = 18.0f;
    label->alignment = engine::TextAlign::Right;
    label->maxWidth = 330.0f;
  }
}

// The red dots of the mission and mailbox buttons, hidden until something is new. They sit
// where the two home buttons go, on the left under the header, until the mission window takes
// its three onto its tabs.
shell::RedDotManager& AddRedDots(engine::Node& canvas) {
  engine::Node& layer = canvas.AddChild("RedDots");
  layer.transform.localPosition = {-300.0f, kScreenTop - 200.0f, 5.0f};
  auto& dots = canvas.AddChild("RedDotManager").AddBehaviour<shell::RedDotManager>();
  const auto dot = [&layer](std::string name, float x, float y) {
    engine::Node& node = AddImage(layer, std::move(name), "ui_reddot", {x, y, 0.0f});
    node.transform.localScale = {0.5f, 0.5f};
    node.SetActive(false);
    return &node;
  };
  dots.QuestDot0 = dot("QuestDot0", 30.0f, 30.0f);
  dots.QuestDot1 = dot("QuestDot1", 30.0f, 30.0f);
  dots.QuestDot2 = dot("QuestDot2", 30.0f, 30.0f);
  dots.PostDot0 = dot("PostDot0", 30.0f, -110.0f);
  dots.PostDot1 = dot("PostDot1", 30.0f, -110.0f);
  return dots;
}

// The companions' diagnostic panel, hidden: two level-up buttons and the levels.
void AddFriendPanel(engine::Node& canvas, core::PlayerPrefsManager& prefs) {
  engine::Node& panel = AddImage(canvas, "FriendPanel", "panel_window", {0.0f, 0.0f, 40.0f});
  auto& friends = panel.AddBehaviour<shell::FriendManager>(prefs);
  friends.TestText = &AddLabel(panel, "TestText", "", 30.0f, {0.0f, 120.0f, 1.0f});
  friends.friend_FirstBody =
      &AddImage(panel, "FriendFirstBody", "pet_punch", {-140.0f, 0.0f, 1.0f});
  friends.friend_SecondBody =
      &AddImage(panel, "FriendSecondBody", "pet_cape", {140.0f, 0.0f, 1.0f});
  friends.friend_FirstBody->SetActive(false);
  friends.friend_SecondBody->SetActive(false);
  shell::FriendManager* target = &friends;
  for (int index : {1, 2}) {
    engine::Node& button = AddImage(panel, "FriendUp" + std::to_string(index), "btn_blue_normal",
                                    {index == 1 ? -140.0f : 140.0f, -150.0f, 1.0f});
    button.transform.localScale = {0.7f, 0.7f};
    AddLabel(button, "Text", "동료" + std::to_string(index) + " +1", 34.0f, {0.0f, 0.0f, 0.5f});
    button.AddComponent<engine::Button>().onClick.AddListener(
        [target, index] { target->TEST_Friend_UPDOWN(index); });
  }
  panel.SetActive(false);
}

// The duel's way to its stage and back, through the modes' view switch.
class PvpStageLink final : public engine::Behaviour, public online::PvpStage {
 public:
  explicit PvpStageLink(modes::GotoMINIgame& views) : views_(views) {}
  bool EnterThePVP_WarGame() override { return views_.EnterThePVP_WarGame(); }
  void BackFromMiniGameView() override { views_.BackFromMiniGameView(); }

 private:
  modes::GotoMINIgame& views_;
};

// The duel's figures dressed by the character panel.
class PvpDresserLink final : public engine::Behaviour, public online::PvpDresser {
 public:
  explicit PvpDresserLink(progression::CharacterManager& outfits) : outfits_(outfits) {}
  void Chage_My_Pvp(int uniform, int petPlusOne, int part) override {
    outfits_.Chage_My_Pvp(uniform, petPlusOne, part);
  }

 private:
  progression::CharacterManager& outfits_;
};

// The duel's punches thrown on screen from the training loop's weapon pools.
class PvpThrowerLink final : public engine::Behaviour, public online::PvpThrower {
 public:
  explicit PvpThrowerLink(training::TapToSpawnLimit& tap) : tap_(tap) {}
  base::Expected<engine::Node*> ThrowPvpPunch(std::int32_t weapon, const engine::Node& from,
                                              bool rightHand) override {
    return tap_.ThrowFrom(weapon, from, rightHand);
  }

 private:
  training::TapToSpawnLimit& tap_;
};

// The missions, the offline earnings, the daily board and the roulette. The last three keep
// time: a build without a clock leaves them out. The offline earnings' pop-up opens on a return
// to any view, so it stands on the layer over every view.
base::Status AddRewardWindows(const progression::RewardWindowParts& parts, engine::Node& overAll,
                              engine::Scene& scene, GameStart& start) {
  base::Expected<progression::QuestManager*> quests = progression::BuildQuestWindow(parts);
  if (!quests) return quests.error();
  start.questManager = *quests;
  if (!parts.clock || !parts.spin) {
    LeftOut(scene, "the offline earnings, the daily board and the roulette", "clock");
    return base::Ok();
  }
  progression::RewardWindowParts overEveryView = parts;
  overEveryView.canvas = &overAll;
  base::Expected<progression::OfflineManager*> offline =
      progression::BuildOfflinePopUp(overEveryView);
  if (!offline) return offline.error();
  start.offlineManager = *offline;
  if (base::Expected<progression::DailyRewardController*> board =
          progression::BuildDailyBoard(parts);
      !board) {
    return board.error();
  }
  if (base::Expected<progression::RouletteInit*> roulette = progression::BuildRoulette(parts);
      !roulette) {
    return roulette.error();
  }
  return base::Ok();
}

// Page switching sits on the upgrade and status windows, which come with the stat upgrades;
// their nodes are named after the manager's fields.
void AddPageSwitching(engine::Scene& scene, core::PlayerPrefsManager& prefs,
                      training::GroggyManager* groggy) {
  for (const char* windowName : {"POWERUP_POP", "STATUS_POP"}) {
    engine::Node* window = scene.Find(windowName);
    if (!window) {
      LeftOut(scene, std::string("page switching of ") + windowName, "such window yet");
      continue;
    }
    if (window->GetBehaviour<shell::PowerUPManager>()) continue;  // wired by its builder
    auto& pages = window->AddBehaviour<shell::PowerUPManager>(prefs);
    const auto field = [window](std::string_view name) { return window->Find(name); };
    pages.topSCrect = field("topSCrect");
    pages.powerUP_TAP = field("powerUP_TAP");
    pages.trainnig_TAP = field("trainnig_TAP");
    pages.artfact_TAP = field("artfact_TAP");
    pages.power_Rect = field("power_Rect");
    pages.train_Rect = field("train_Rect");
    pages.artf_Rect = field("artf_Rect");
    pages.power_View = field("power_View");
    pages.train_View = field("train_View");
    pages.arti_View = field("arti_View");
    pages.verticalSCRect = field("verticalSCRect");
    pages.Flag_TAP = field("Flag_TAP");
    pages.Conent_4 = field("Conent_4");
    pages.Viewport_4 = field("Viewport_4");
    pages.Special_TAP = field("Special_TAP");
    pages.Conent_5 = field("Conent_5");
    pages.Viewport_5 = field("Viewport_5");
    pages.DiaImg = field("DiaImg");
    pages.GookBapImg = field("GookBapImg");
    pages.groggyManager = groggy;
    pages.tapToSpawnLimit = scene.Find("TapToSpawnLimit");
  }
}

}  // namespace

base::Status BuildMainScene(engine::Scene& scene, platform::Services& services,
                            core::BestResultReporter& ranking) {
  if (!services.store) return base::Error{"the main scene needs the save store"};

  // First in the tree: the engine wakes objects in tree order, and every other manager
  // reaches the save through this one from its own creation on.
  engine::Node& prefsNode = scene.AddNode("PlayerPrefsManager");
  core::PlayerPrefsManager& prefs = prefsNode.AddBehaviour<core::PlayerPrefsManager>(
      *services.store, ranking, services.resources);

  // The timers' clock, right after the save it keeps its latest moment in.
  core::GameClock* clock = nullptr;
  if (services.clock) {
    clock = &scene.AddNode(std::string(core::GameClock::kObjectName))
                 .AddBehaviour<core::GameClock>(*services.clock, prefs);
  } else {
    LeftOut(scene, "the timers' clock (GameClock) and the boosters", "clock");
  }

  engine::Node& startNode = scene.AddNode(std::string(GameStart::kObjectName));
  GameStart& start = startNode.AddBehaviour<GameStart>(prefs);
  start.isDebugMode = kDebugBuild;
  AddKitStarters(scene, services, startNode);
  startNode.AddBehaviour<online::GPGS_Linker>();

  AddAudio(scene, services, prefs, start);
  AddConfig(scene, services);
  AddChat(scene, services, prefs);

  // The one camera; the interface layer rides on it so it stays on screen wherever the
  // camera goes.
  engine::Node& cameraNode = scene.AddNode("MainCamera");
  cameraNode.AddComponent<engine::Camera>().background = {0.12f, 0.11f, 0.16f, 1.0f};

  // The home area of the world: its background and, below, the body. A hit shakes the
  // shaker found above the body's hit volume, which moves the camera: the world shakes
  // under a steady interface.
  engine::Node& homeArea = scene.AddNode("HomeArea");
  // The world's pictures (the body, its bars and effects) let taps through to the home tap
  // area behind them; its buttons (the gupbap, the settlement) still take their taps.
  homeArea.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  AddImage(homeArea, "HomeBackground", "bg_home", {0.0f, 0.0f, kWorldBackgroundZ});
  auto& shaker = homeArea.AddBehaviour<shell::CameraShaker>(std::vector{&cameraNode});
  (void)shaker.set_shakeDuration(0.25f);
  (void)shaker.set_shakeAmount(14.0f);

  engine::Node& canvas = cameraNode.AddChild("Canvas");
  canvas.transform.localPosition.z = kCanvasZ;
  base::Expected<shell::PopUpObjectManager*> popUps =
      shell::BuildPopUpObjectManager(canvas, prefs, services.ads);
  if (!popUps) return popUps.error();
  base::Expected<core::UserWallet*> wallet =
      core::BuildUserWallet(canvas, prefs, services.ads, *popUps);
  if (!wallet) return wallet.error();
  if (base::Status linked = shell::LinkWallet(**popUps, **wallet); !linked) return linked;
  engine::Node& overlay = AddWaitOverlay(canvas);
  (*popUps)->IN_APP = &overlay;
  (*wallet)->IN_APP = &overlay;
  start.wallet = *wallet;
  // The home screen's own layer, which the modes' views hide: its menus, windows and
  // buttons. The header, the pop-ups and the story stay on the canvas over every view.
  engine::Node& mainCanvas = canvas.AddChild("MainCanvas");
  LayOutWalletHeader(canvas);
  LayOutFreeDiamond(canvas, mainCanvas);
  shell::RedDotManager& dots = AddRedDots(mainCanvas);
  AddFriendPanel(canvas, prefs);

  // The training loop: the body, the thrown items with their pools and launch points, the
  // tap area and the physics world, wired into GameStart's fields.
  base::Expected<training::TrainingLoop> loop = training::BuildTrainingLoop(
      scene, homeArea, services,
      {&prefs, *wallet, *popUps, start.audioManager, &overlay, clock, &mainCanvas});
  if (!loop) return loop.error();
  start.tapToSpawnLimit = loop->tap;
  start.groggyManager = loop->body.groggy;
  base::Expected<training::UpgradeWindow> upgrades =
      training::BuildUpgradeWindow(mainCanvas, homeArea, *loop, services);
  if (!upgrades) return upgrades.error();
  start.flagManager = upgrades->flags;
  start.punchManager = upgrades->punches;
  base::Expected<progression::GatChaWindow> artifacts =
      progression::BuildGatChaWindow(mainCanvas, *loop->field);
  if (!artifacts) return artifacts.error();
  loop->body.boxOpen->gatChaManager = artifacts->manager;
  base::Expected<progression::CharacterWindow> character = progression::BuildCharacterWindow(
      mainCanvas, *loop->body.body, loop->body.groggy->GroggyObjects[0], *loop->field);
  if (!character) return character.error();
  start.charactherMang = character->manager;

  base::Expected<TutorialManager*> story =
      BuildTutorialScene(canvas, {prefs, *popUps, *wallet, start.audioManager});
  if (!story) return story.error();
  start.tutorialManager = *story;
  if (start.audioManager) shell::AddSoundButton(mainCanvas, *start.audioManager);
  scene.AddNode("ButtonSounds").AddBehaviour<shell::ButtonSounds>(start.audioManager);
  AddPageSwitching(scene, prefs, loop->body.groggy);
  // The online game: the account and game services, their windows, the ranking window.
  base::Expected<online::OnlineParts> online =
      online::BuildOnline(scene, mainCanvas, services, prefs, **popUps, overlay, kDebugBuild);
  if (!online) return online.error();
  if (online::PlayNANOOExample* nanoo = online->playNanoo) {
    if (start.groggyManager) start.groggyManager->postboxCheck = [nanoo] { nanoo->PostboxCheck(); };
    if (start.tutorialManager) start.tutorialManager->playNanoo = nanoo;
  }
  base::Expected<shell::VIPManager*> vip =
      AddShop(canvas, mainCanvas,
              {prefs, services.ads, *popUps, *wallet, &overlay, homeArea.Find("HomeBackground"),
               loop->body.boxOpen, loop->boosters.power, loop->boosters.body});
  if (!vip) return vip.error();
  start.vipManager = *vip;
  if (base::Status rewards = AddRewardWindows(
          {&mainCanvas, &prefs, *wallet, *popUps, &overlay, &dots, start.audioManager, services.ads,
           clock, loop->boosters.spin, &services},
          canvas, scene, start);
      !rewards) {
    return rewards;
  }

  if (engine::Node* menu = mainCanvas.Find(shell::kHomeMenuName); menu && loop->body.panel) {
    scene.AddNode("HomeMenuAside")
        .AddBehaviour<MenuAsideDuringSettlement>(*menu, *loop->body.panel);
  }

  // The challenge modes' areas and the view switch, after every home-screen part it hides.
  base::Expected<modes::ModeViews> views =
      modes::BuildModeViews({&scene, &cameraNode, &canvas, &mainCanvas, &*loop});
  if (!views) return views.error();
  base::Expected<modes::MINIgameManager*> miniGame =
      modes::BuildMiniGame({&scene, &mainCanvas, &*views, &*loop});
  if (!miniGame) return miniGame.error();
  const modes::TowerDefenceParts modeParts{
      &*views, &*loop, upgrades->punches, &cameraNode, &canvas, &mainCanvas, clock, &services};
  if (base::Expected<modes::MuganMode*> tower = modes::BuildMuganMode(modeParts); !tower) {
    return tower.error();
  }
  if (clock) {
    if (base::Expected<modes::DenfenceMode*> defence = modes::BuildDenfenceMode(modeParts);
        !defence) {
      return defence.error();
    }
  } else {
    LeftOut(scene, "Defence (DenfenceMode)", "clock");
  }
  base::Expected<modes::InfinitiMode*> endurance =
      modes::BuildInfinitiMode({&*views, &*loop, &canvas, &mainCanvas});
  if (!endurance) return endurance.error();
  // The duel's stage in its area, entered and left through the view switch.
  if (online::PlayFabLogin* pvp = online->playFab) {
    const online::PvpOutfit outfit =
        online::BuildPvpStage(*pvp, *views->pvpArea, *views->PVP_Canvas, *wallet);
    pvp->stage = &views->views->node().AddBehaviour<PvpStageLink>(*views->views);
    if (training::TapToSpawnLimit* tap = loop->tap) {
      pvp->thrower = &tap->node().AddBehaviour<PvpThrowerLink>(*tap);
    }
    if (progression::CharacterManager* outfits = character->manager) {
      outfits->pvpCharaBodySprite.assign(outfit.begin(), outfit.end());
      pvp->dresser = &outfits->node().AddBehaviour<PvpDresserLink>(*outfits);
    }
  }
  return base::Ok();
}

base::Status BuildMainScene(engine::Scene& scene, platform::Services& services) {
  // Keeps no state, so one serves every game of the process.
  static online::NanooBestResults toTheService;
  return BuildMainScene(scene, services, toTheService);
}

}  // namespace flow
