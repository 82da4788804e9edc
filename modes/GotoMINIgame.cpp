/*
 * Moves the one camera between the home screen and the areas of the modes, swapping interface
 * layers, music and body state along the way. An entry asks MayEnter first, then tests its own
 * conditions, and changes the screen only after them, so these refusals leave everything as it
 * was. Since the camera's position is what isHome reads, MoveCamera itself closes the other
 * entries until a way back has run. The ways back test nothing and finish with BackToFuture, which
 * refills the home body's HP.
 */
#include "modes/GotoMINIgame.h"

#include <cmath>
#include <functional>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "engine/Scene.h"
#include "modes/MINIgameManager.h"
#include "modes/DenfenceMode.h"
#include "shell/AudioManager.h"
#include "shell/CameraShaker.h"
#include "shell/PopUpObjectManager.h"
#include "training/Booster_AUTO.h"
#include "training/HomeField.h"

namespace modes {

namespace {

constexpr std::string_view kWhere = "GotoMINIgame";
// The mini game's entry pop-up shows this marker until the first game is played; no quick
// clear before that.
constexpr std::string_view kFirstGameMarker = "MiniGameNewMark";
constexpr std::size_t kWeapons = 100;
constexpr float kNearView = 500.0f;

// Walks the whole subtree depth first. The inner loop goes on after a match, so a node carrying
// several shakers has each of them visited.
void ForEachShaker(engine::Node& node, const std::function<void(shell::CameraShaker&)>& visit) {
  for (std::size_t i = 0; i < node.behaviourCount(); ++i) {
    if (auto* shaker = dynamic_cast<shell::CameraShaker*>(&node.GetBehaviourAt(i))) {
      visit(*shaker);
    }
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) ForEachShaker(*node.GetChild(i), visit);
}

// The image and the animator are each optional, and a null body is skipped, so GroggyReset can
// pass both bodies without checking them.
void ShowStill(engine::Node* body) {
  if (!body) return;
  body->SetActive(true);
  if (auto* image = body->GetComponent<engine::Image>()) image->enabled = true;
  if (auto* animator = body->GetComponent<engine::Animator>()) animator->Stop();
}

}  // namespace

// With no camera wired the view counts as home, so MayEnter does not refuse for that reason.
bool GotoMINIgame::isHome() const {
  if (!MainCamera) return true;
  // A shake moves the camera a few pixels; the areas lie thousands apart.
  const engine::Vec3& at = MainCamera->transform.localPosition;
  // Straight-line distance from the home view, strictly below 500. A shake offset of (3, 4) gives
  // 5 and is still home, while the Defence view at (3000, 0) gives 3000 and is not.
  return std::hypot(at.x - kHomeView.x, at.y - kHomeView.y) < kNearView;
}

// Changes no state and shows the player nothing; a refusal only goes to the log. Without prefs the
// knock-out test is skipped.
bool GotoMINIgame::MayEnter(std::string_view mode) {
  if (!isHome()) {
    engine::Refused(kWhere, std::string(mode) + " is entered from the home view only");
    return false;
  }
  if (field_.prefs && field_.prefs->isGroggy) {
    engine::Refused(kWhere, std::string(mode) + " waits until the knock-out is over");
    return false;
  }
  return true;
}

void GotoMINIgame::MoveCamera(engine::Vec2 view) {
  if (!MainCamera) return;
  // A shake running now would pull the camera back to where it rested; it ends first, and
  // the new place becomes the rest.
  engine::Scene* scene = node().scene();
  // The shakers are reached through the scene's root, so without a scene the camera stays where it
  // is.
  if (!scene) return;
  engine::Node& root = scene->root();
  ForEachShaker(root, [](shell::CameraShaker& shaker) { shaker.Settle(); });
  // Only x and y are written; the camera keeps its depth.
  MainCamera->transform.localPosition.x = view.x;
  MainCamera->transform.localPosition.y = view.y;
  // Must follow the move: a rest taken earlier would be the old place, and the next shake would
  // bring the camera back there.
  ForEachShaker(root, [](shell::CameraShaker& shaker) { shaker.TakeRest(); });
}

void GotoMINIgame::Play(Music music) {
  shell::AudioManager* audio = field_.audio;
  if (!audio) return;
  switch (music) {
    case Music::Main:
      return audio->PlayMainBGM();
    case Music::Next:
      return audio->BnextBGM();
    case Music::Mugan:
      return audio->MuganBGM();
    case Music::MiniGame:
      return audio->MiniGameBGM();
  }
}

void GotoMINIgame::ShowHomeButtons(bool shown) {
  for (engine::Node* button :
       {ConfigBtn, DailyCheckBtn, PVP_btn, FAQ_Btn, CHat_Btn, PakageBtn, Invite_btn}) {
    engine::SetShown(button, shown);
  }
  for (engine::Node* menu : homeMenus) engine::SetShown(menu, shown);
}

void GotoMINIgame::PauseAuto() {
  if (Auto) Auto->BuffImgOnOff(false);
}

void GotoMINIgame::Warn(std::string_view message) {
  if (field_.popUps) field_.popUps->ShowWarnnigProcess(message);
}

// The flag is cleared along with the pictures because MayEnter refuses every mode while it is set.
void GotoMINIgame::GroggyReset() {
  if (field_.prefs) field_.prefs->isGroggy = false;
  ShowStill(MainBody);
  ShowStill(DefendBody);
}

// The button comes back before anything can fail, so an unreadable HP does not keep it hidden.
void GotoMINIgame::BackToFuture() {
  engine::SetShown(dailyCheckBtn, true);
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return;
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return (void)engine::Reported(kWhere, maxHp.error());
  // HP is kept as text and parsed only for display. If the parse below fails, the HP is already
  // full and the bar filled, and only the label keeps its old text.
  prefs->set_Mat_currentHP(*maxHp);
  engine::SetFill(MainHP_fill, 1.0f);
  base::Expected<double> value = dts_.PanByulGi(*maxHp);
  if (!value) return (void)engine::Reported(kWhere, value.error());
  // Without a wallet the raw text is shown, so a maximum of "5000" reads "5000/5000".
  const std::string shown = field_.wallet ? field_.wallet->SeetheNatural(*value) : *maxHp;
  engine::SetText(MainHP_Text, shown + "/" + shown);
}

// --- infinite endurance -----------------------------------------------------------------------

bool GotoMINIgame::ChangeCamToMiniView() {
  if (!MayEnter("the endurance run")) return false;
  ShowHomeButtons(false);
  engine::SetShown(DefendMode, false);
  engine::SetShown(LeftBuffDisp, false);
  PauseAuto();
  engine::SetShown(InfiEndBtn, true);
  MoveCamera(kInfinityView);
  Play(Music::Next);
  GroggyReset();
  // The count is zeroed before the text is refreshed and the counter shown, so the new run does
  // not open on the previous combo.
  if (shell::PopUpObjectManager* popUps = field_.popUps) {
    popUps->ComboCnt = 0;
    popUps->SetComboText();
    popUps->ShowInfiCombo(true);
  }
  return true;
}

// Also serves to undo an entry: InfinitiMode calls it when the key could not be spent after the
// view had switched, as well as at the end of a run.
void GotoMINIgame::ChangeCamToHomePage() {
  engine::SetShown(InfiEndBtn, false);
  if (field_.popUps) field_.popUps->ShowInfiCombo(false);
  ShowHomeButtons(true);
  engine::SetShown(DefendMode, true);
  engine::SetShown(LeftBuffDisp, true);
  MoveCamera(kHomeView);
  Play(Music::Main);
  GroggyReset();
  BackToFuture();
}

// --- Defence ----------------------------------------------------------------------------------

int GotoMINIgame::FirstLockedWeapon() const {
  const core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return -1;
  const auto& weapons = prefs->weaponInfo;
  // Takes the lowest locked index and looks at no more than the first 100 entries. With 0 and 1
  // unlocked and 2 locked the result is 2; with none locked it is -1.
  for (std::size_t i = 0; i < weapons.size() && i < kWeapons; ++i) {
    if (!weapons[i].isUnlock) return static_cast<int>(i);
  }
  return -1;
}

bool GotoMINIgame::DefenceModeOn() {
  if (!MayEnter("Defence")) return false;
  // Tested on the hierarchy, so a cover under a hidden parent does not count as a lock.
  if (coverImg && coverImg->activeInHierarchy()) {
    if (field_.popUps) field_.popUps->ShowNewDefencePop();
    return false;
  }
  const int next = FirstLockedWeapon();
  if (next < 0) {
    // Nothing is left to win: the trial would have no weapon at stake.
    Warn(kEveryWeaponWon);
    return false;
  }
  // The weapon just before the first locked one must be equipped: if 3 is the first locked,
  // PunchIndex has to be 2.
  if (!field_.prefs || field_.prefs->PunchIndex() != next - 1) {
    Warn(kEquipNewFirst);
    return false;
  }
  // Asked before the first change to the screen, so a trial that cannot be fought needs no way
  // back. CanStart logs its own reason, hence no message here.
  if (denfenceMode && !denfenceMode->CanStart()) return false;
  engine::SetShown(MainCanvas, false);
  ShowHomeButtons(false);
  PauseAuto();
  engine::SetShown(DefenceModeCanvas, true);
  MoveCamera(kDefenceView);
  Play(Music::Next);
  GroggyReset();
  // Comes last, when canvas, camera and bodies are already in place for the trial.
  if (denfenceMode) denfenceMode->CameraOn();
  return true;
}

void GotoMINIgame::DefenceModeOff() {
  engine::SetShown(DefenceModeCanvas, false);
  engine::SetShown(MainCanvas, true);
  ShowHomeButtons(true);
  MoveCamera(kHomeView);
  Play(Music::Main);
  GroggyReset();
  BackToFuture();
}

// --- the tower --------------------------------------------------------------------------------

bool GotoMINIgame::ChangeCamMUGANTOP() {
  if (!MayEnter("the tower")) return false;
  // Cleared only after MayEnter agreed, so a refused entry leaves the flag alone.
  if (field_.prefs) field_.prefs->isMuGanTopEnd = false;
  engine::SetShown(MainCanvas, false);
  engine::SetShown(TopCanvasLeft, false);
  ShowHomeButtons(false);
  PauseAuto();
  engine::SetShown(MuGanGameCanvas, true);
  MoveCamera(kMuganView);
  Play(Music::Mugan);
  return true;
}

// Unlike the other ways back, this one does not call GroggyReset, and neither does the tower's
// entry; the HP is refilled all the same.
void GotoMINIgame::ChangeCamToHomeMuGan() {
  engine::SetShown(MuGanGameCanvas, false);
  engine::SetShown(TopCanvasLeft, true);
  engine::SetShown(MainCanvas, true);
  ShowHomeButtons(true);
  MoveCamera(kHomeView);
  Play(Music::Main);
  BackToFuture();
}

// --- the mini game ----------------------------------------------------------------------------

bool GotoMINIgame::EnterTheMiniGameView() {
  if (!MayEnter("the mini game")) return false;
  // The key is only checked here, not spent.
  if (!field_.prefs || field_.prefs->key() < 1) {
    Warn(kNoKeyToEnter);
    return false;
  }
  PauseAuto();
  engine::SetShown(MainCanvas, false);
  ShowHomeButtons(false);
  engine::SetShown(DefendMode, false);
  engine::SetShown(MiniGameCanvas, true);
  MoveCamera(kMiniGameView);
  Play(Music::MiniGame);
  GroggyReset();
  // The game is started with its view already up, so a failed start has to be undone by the full
  // way back, which also refills the HP and restores the main music.
  if (miniGameMag && !miniGameMag->InitMiniGame()) {
    BackFromMiniGameView();
    return false;
  }
  return true;
}

// TOP_Panel and PVP_Canvas are set here although the mini game's entry does not touch them,
// because the duel's layer is closed by this way back too.
void GotoMINIgame::BackFromMiniGameView() {
  engine::SetShown(MiniGameCanvas, false);
  engine::SetShown(PVP_Canvas, false);
  engine::SetShown(MainCanvas, true);
  engine::SetShown(TOP_Panel, true);
  ShowHomeButtons(true);
  engine::SetShown(DefendMode, true);
  MoveCamera(kHomeView);
  Play(Music::Main);
  GroggyReset();
  BackToFuture();
}

bool GotoMINIgame::MiniGameSpeedClear() {
  shell::PopUpObjectManager* popUps = field_.popUps;
  engine::Node* entry = popUps ? popUps->MINIMINIGAME : nullptr;
  engine::Node* marker = entry ? entry->Find(kFirstGameMarker) : nullptr;
  // The marker blocks only while it is really on screen, its parents included. If the pop-ups, the
  // entry or the marker is absent, this test is passed over and the key decides.
  if (marker && marker->activeInHierarchy()) return false;
  if (!field_.prefs || field_.prefs->key() < 1) {
    Warn(kNoKeyToClear);
    return false;
  }
  return miniGameMag ? miniGameMag->ExGameClear() : true;
}

}  // namespace modes
