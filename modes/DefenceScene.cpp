// Defence's parts of the main scene: the trial's arena at Defence's camera position, its
// screen, the hooks of its two pop-ups and the home door with its cool-down cover.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "modes/AreaParts.h"
#include "modes/DenfenceMode.h"
#include "modes/GotoMINIgame.h"
#include "modes/ModeViews.h"
#include "modes/TowerDefenceScene.h"
#include "platform/Services.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/SceneParts.h"
#include "training/GroggyManager.h"
#include "training/HomeField.h"
#include "training/TapToSpawnLimit.h"
#include "training/ThrownItems.h"
#include "training/TrainingScene.h"

namespace modes {

namespace {

constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The Defence HP bar sits under the body's feet, clear of the screen's timer at the top.
constexpr float kHpBarDrop = -740.0f;

// While the body lies after a fall, its first two effects (the fallen pose and the stars) show
// in its place.
class FallPose : public engine::Behaviour {
 public:
  // Children 1 and 2 are the pictures BuildArena adds after the hit volume. This only switches
  // them on; DenfenceMode::CameraOn switches them off again when the next trial is entered.
  void Update() override {
    const auto* animator = node().GetComponent<engine::Animator>();
    if (!animator || !animator->isPlaying() || animator->currentClip() != "Groggy") return;
    for (std::size_t child : {std::size_t{1}, std::size_t{2}}) {
      if (engine::Node* pose = node().GetChild(child)) pose->SetActive(true);
    }
  }
};

// Passes a missing pop-up on as null, so a caller needs one check for both a missing pop-up and a
// missing node.
engine::Node* Within(engine::Node* popUp, const char* name) {
  return popUp ? popUp->Find(name) : nullptr;
}

// Null when the pop-up, the node or its Button is missing. BuildDenfenceMode relies on this to
// test all three at once.
engine::Button* ButtonWithin(engine::Node* popUp, const char* name) {
  engine::Node* node = Within(popUp, name);
  return node ? node->GetComponent<engine::Button>() : nullptr;
}

// Expects what BuildDenfenceMode has checked: a Defence bar with a parent, and a tap input with
// its `DefencePunchPos`. Both are taken from where they stood and hung under the arena, not
// copied.
void BuildArena(engine::Node& area, engine::Node& camera, const training::TrainingLoop& loop,
                DenfenceMode& mode) {
  // The background is found by the area's own name plus "Background"; an area without one is left
  // as it is.
  if (engine::Node* background = area.Find(area.name() + "Background")) {
    background->GetComponent<engine::Image>()->sprite = "bg_defence";
  }
  engine::Node& body = AddHitBody(area, "DefendBody", "Defence", {0.0f, -60.0f, 1.0f});
  // The order matters: the hit volume is child 0, so the fallen pose becomes child 1 and the stars
  // child 2. FallPose and DenfenceMode::CameraOn address them by these indices. Both start hidden.
  shell::AddPicture(body, "DefendFallen", "chara_groggy", {0.0f, 0.0f, 0.1f}).SetActive(false);
  shell::AddPicture(body, "DefendStars", "fx_stars", {0.0f, 210.0f, 0.2f}).SetActive(false);
  body.AddBehaviour<FallPose>();
  mode.HitBody = &body;

  // The body's Defence bar and the attackers' launch points move into the arena.
  engine::Node& bars = *loop.body.defenceHpBar->parent();
  (void)bars.SetParent(area);
  bars.transform.localPosition = {0.0f, kHpBarDrop, 0.0f};
  bars.SetActive(true);
  mode.FilledHp = loop.body.defenceHpBar;
  (void)loop.tap->DefencePunchPos->SetParent(area);
  AddAreaShaker(area, camera);
}

// Builds the title, the timer, the countdown panel and the give-up button, and hands the mode the
// nodes it changes later. The timer panel and the countdown panel start hidden; the mode shows and
// hides them during a trial.
void BuildScreen(engine::Node& layer, DenfenceMode& mode) {
  AddPlatedText(layer, "DefenceTitle", "방어 훈련", 36.0f, {0.0f, 450.0f, 0.0f}, {420.0f, 64.0f});
  engine::Node& timerPanel = layer.AddChild("DefenceTimerPanel");
  timerPanel.transform.localPosition = {0.0f, 385.0f, 0.0f};
  // The timer sits in a panel of its own because the mode hides it through `Timer->parent()`,
  // which takes the frame away together with the fill.
  mode.Timer = &AddBar(timerPanel, "DefenceTimer", "gauge_skill_fill", "DefenceTimerText", {});
  timerPanel.SetActive(false);

  // The button handlers keep this pointer, so the mode has to outlive the buttons' clicks.
  DenfenceMode* defence = &mode;
  engine::Node& panel = layer.AddChild("DefencePreparedPanel");
  panel.transform.localPosition = {0.0f, 60.0f, 1.0f};
  // Empty until the countdown writes its digits into it.
  mode.CountText =
      &AddPlatedText(panel, "DefenceCountText", "", 120.0f, {0.0f, 0.0f, 0.0f}, {220.0f, 180.0f});
  mode.StartBtn = &shell::AddCaptionedButton(
      panel, "DefenceStartBtn", {"btn_normal", 0.8f, 28.0f, 280.0f, kInk}, "시작",
      {0.0f, -160.0f, 0.0f}, [defence] { defence->DefenceStart(); });
  panel.SetActive(false);
  mode.PreparedPanel = &panel;
  // Hangs on the layer, not on the countdown panel, so it remains when that panel is hidden and a
  // running trial can still be given up.
  mode.GiveUPBtn = &shell::AddCaptionedButton(
      layer, "DefenceGiveUpBtn", {"btn_blue_normal", 0.8f, 28.0f, 280.0f, kInk}, "포기하기",
      {0.0f, -530.0f, 0.0f}, [defence] { defence->StopTheStorm(); });
}

// The door on the home screen's side column, with the cool-down's cover and clock over it.
engine::Node& BuildDoor(engine::Node& mainCanvas, DenfenceMode& mode) {
  DenfenceMode* defence = &mode;
  engine::Node& door = shell::AddHomeSideButton(mainCanvas, "DefendMode", "icon_defence", "방어",
                                                [defence] { defence->ShowDefencePop(); });
  // The cover at z 0.3 lies over the icon, and the clock at 0.4 over the cover. Both are hidden
  // until a cool-down shows them.
  mode.CoolTimeCover = &shell::AddPicture(door, "coverImg", "defence_cover", {0.0f, 0.0f, 0.3f});
  mode.CoolTimeCover->SetActive(false);
  mode.CoolTimeText =
      &shell::AddTextNode(door, "DefenceCoolTime", "", 34.0f, {0.0f, 2.0f, 0.4f}, kWhite);
  mode.CoolTimeText->SetActive(false);
  return door;
}

// The training-tool pop-ups show each weapon as it flies.
base::Status ShowWeaponPictures(const shell::PopUpObjectManager& popUps,
                                const platform::Services& services) {
  base::Expected<std::filesystem::path> folder = training::ItemArtFolder(services);
  if (!folder) return folder.error();
  base::Expected<std::vector<training::ItemArt>> art = training::LoadItemArt(*folder);
  if (!art) return art.error();
  // Either icon parent may be missing and is then skipped. The pictures go by index, child i
  // getting item i, and the shorter of the two lists ends the loop: 10 icons and 8 items leave the
  // last two icons unchanged.
  for (engine::Node* icons : {popUps.MotherIcon, popUps.IconDad}) {
    for (std::size_t i = 0; icons && i < icons->childCount() && i < art->size(); ++i) {
      if (auto* image = icons->GetChild(i)->GetComponent<engine::Image>()) {
        image->sprite = (*art)[i].file;
      }
    }
  }
  return base::Ok();
}

}  // namespace

// All checks come before the mode's node is added, so a failed build leaves no half-connected mode
// in the scene. The code after them dereferences these parts without asking again. On success the
// scene owns the mode, and the returned pointer only refers to it.
base::Expected<DenfenceMode*> BuildDenfenceMode(const TowerDefenceParts& parts) {
  const ModeViews* views = parts.views;
  const training::TrainingLoop* loop = parts.loop;
  if (!views || !views->views || !views->defenceArea || !views->DefenceModeCanvas || !loop ||
      !loop->field || !loop->tap || !parts.punches || !parts.camera || !parts.mainCanvas ||
      !parts.clock || !parts.services) {
    return base::Error{
        "Defence needs the mode views, the training loop, the weapons, the camera, the home "
        "screen's layer, the clock and the services"};
  }
  training::HomeField& field = *loop->field;
  engine::Scene* scene = parts.camera->scene();
  if (!field.prefs || !field.popUps || !scene) {
    return base::Error{"Defence needs the save and the pop-ups"};
  }
  if (!loop->body.defenceHpBar || !loop->body.defenceHpBar->parent() || !loop->body.groggy ||
      !loop->tap->DefencePunchPos) {
    return base::Error{
        "Defence needs the body's Defence bar, its knock-out manager and the "
        "tap input's \"DefencePunchPos\""};
  }
  shell::PopUpObjectManager& popUps = *field.popUps;
  // The same three names are looked up again below, where the result is used unchecked; a name
  // changed here must be changed there as well.
  for (const auto& [popUp, name] : {std::pair{popUps.OldPunchPopUp, "DefenceEnterBtn"},
                                    std::pair{popUps.NewDefencePopUP, "DefenceDiaSkipBtn"},
                                    std::pair{popUps.NewDefencePopUP, "DefenceAdSkipBtn"}}) {
    if (!ButtonWithin(popUp, name)) {
      return base::Error{std::string("Defence's pop-ups have no button \"") + name + "\""};
    }
  }
  if (base::Status pictures = ShowWeaponPictures(popUps, *parts.services); !pictures) {
    return base::Error{"Defence's pop-ups: " + pictures.error().message};
  }

  auto& mode = scene->AddNode("DenfenceMode")
                   .AddBehaviour<DenfenceMode>(field, *parts.clock, parts.services->ads);
  // From here on other code can reach the mode through the field, though its nodes are still to be
  // connected.
  field.denfenceMode = &mode;
  mode.tapToSpawnLimit = loop->tap;
  mode.punchManager = parts.punches;
  mode.groggyManager = loop->body.groggy;
  mode.gotoMINIgame = views->views;
  // The arena comes first because it sets `HitBody`, which the switcher receives at the end.
  // BuildDoor likewise sets the cover passed on there.
  BuildArena(*views->defenceArea, *parts.camera, *loop, mode);
  BuildScreen(*views->DefenceModeCanvas, mode);
  engine::Node& door = BuildDoor(*parts.mainCanvas, mode);

  // These two clock texts are optional, unlike the buttons: a pop-up without them does not fail
  // the build.
  mode.popUpTime = Within(popUps.NewDefencePopUP, "DefencePopUpTime");
  mode.popUpTime2 = Within(popUps.OldPunchPopUp, "DefencePopUpTime2");
  DenfenceMode* defence = &mode;
  GotoMINIgame* switcher = views->views;
  // The door's pop-up makes way for what the entry brings: the trial, the skips or a message.
  shell::PopUpObjectManager* windows = &popUps;
  // The pop-up is closed before the switch, so that a window opened by the entry is not closed
  // with it.
  ButtonWithin(popUps.OldPunchPopUp, "DefenceEnterBtn")->onClick.AddListener([switcher, windows] {
    windows->HIdeOldPunch();
    (void)switcher->DefenceModeOn();
  });
  ButtonWithin(popUps.NewDefencePopUP, "DefenceDiaSkipBtn")->onClick.AddListener([defence] {
    defence->Test_Reset_CoolTime();
  });
  ButtonWithin(popUps.NewDefencePopUP, "DefenceAdSkipBtn")->onClick.AddListener([defence] {
    defence->TEST_ADS_SKIP_COOLTIME();
  });

  // The switcher and the mode point at each other: the mode calls it to enter and leave, and it
  // gets the door, the cover, the body and the mode.
  switcher->DefendMode = &door;
  switcher->coverImg = mode.CoolTimeCover;
  switcher->DefendBody = mode.HitBody;
  switcher->denfenceMode = &mode;
  return &mode;
}

}  // namespace modes
