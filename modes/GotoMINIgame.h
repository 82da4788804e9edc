#pragma once

#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"

namespace engine {
class Node;
}
namespace training {
class Booster_AUTO;
class HomeField;
}  // namespace training

namespace modes {

class MINIgameManager;
class DenfenceMode;

// Where the camera stands for each mode's area of the world (pixels, 100 to a unit). The
// areas lie 2000 pixels apart, further than the screen reaches, so no area shows in another.
inline constexpr engine::Vec2 kHomeView{0.0f, 0.0f};
inline constexpr engine::Vec2 kInfinityView{0.0f, -2000.0f};
inline constexpr engine::Vec2 kMiniGameView{0.0f, -4000.0f};
inline constexpr engine::Vec2 kMuganView{3000.0f, -2000.0f};
inline constexpr engine::Vec2 kDefenceView{3000.0f, 0.0f};
inline constexpr engine::Vec2 kPvpView{0.0f, 2000.0f};

// The game's messages at the doors of the modes.
inline constexpr std::string_view kEquipNewFirst = "먼저 새로운 훈련 장비를 장착하세요.";
inline constexpr std::string_view kEveryWeaponWon = "모든 훈련도구를 획득하셨습니다!";
inline constexpr std::string_view kNoKeyToEnter = "열쇠가 부족하여 입장할 수 없습니다.";
inline constexpr std::string_view kNoTicketToEnter = "입장권이 부족하여 입장할 수 없습니다.";
inline constexpr std::string_view kNoKeyToClear = "열쇠가 부족하여 소탕할 수 없습니다.";

// The view switch between the modes, which all live in the main scene: each operation moves
// the one camera to a mode's area, shows that mode's interface layer and hides the home
// screen's, changes the music and clears the knock-out state of the bodies; coming home
// restores the body's HP. The view in force is where the camera stands: the switch keeps no
// state of its own.
//
// A mode is entered only from the home view and never during a knock-out (a home punch must
// not land on a body that shares its HP with the mode); entering pauses the auto attack. The
// entries say whether they switched, so a mode starts only when its view is up.
class GotoMINIgame : public engine::Behaviour {
 public:
  // field must outlive the switch.
  explicit GotoMINIgame(training::HomeField& field) : field_(field) {}

  // The scene's parts, wired by the builder; a part the build lacks stays null.
  engine::Node* PVP_Canvas = nullptr;
  engine::Node* TOP_Panel = nullptr;
  engine::Node* dailyCheckBtn = nullptr;
  engine::Node* MainHP_fill = nullptr;  // the home body's HP bar
  engine::Node* MainHP_Text = nullptr;
  engine::Node* TopCanvasLeft = nullptr;
  training::Booster_AUTO* Auto = nullptr;
  engine::Node* MainCamera = nullptr;
  engine::Node* MainCanvas = nullptr;
  engine::Node* DefenceModeCanvas = nullptr;
  engine::Node* MiniGameCanvas = nullptr;
  engine::Node* MuGanGameCanvas = nullptr;
  engine::Node* PakageBtn = nullptr;
  engine::Node* ConfigBtn = nullptr;
  engine::Node* DailyCheckBtn = nullptr;
  engine::Node* FAQ_Btn = nullptr;
  engine::Node* CHat_Btn = nullptr;
  engine::Node* DefendMode = nullptr;
  engine::Node* InfiEndBtn = nullptr;
  engine::Node* PVP_btn = nullptr;
  engine::Node* Invite_btn = nullptr;
  engine::Node* MainBody = nullptr;
  engine::Node* DefendBody = nullptr;
  engine::Node* LeftBuffDisp = nullptr;
  engine::Node* coverImg = nullptr;  // over the Defence button while Defence is locked
  MINIgameManager* miniGameMag = nullptr;
  DenfenceMode* denfenceMode = nullptr;
  // The bars of round buttons that open the home screen's windows and modes: they go with
  // the home buttons.
  std::vector<engine::Node*> homeMenus;

  // Into the endurance run's area and back.
  bool ChangeCamToMiniView();
  void ChangeCamToHomePage();
  // Into Defence: refused while Defence is locked (its pop-up tells why), when every weapon
  // is won already, or unless the newest unlocked weapon is equipped.
  bool DefenceModeOn();
  void DefenceModeOff();
  // Into the tower and back.
  bool ChangeCamMUGANTOP();
  void ChangeCamToHomeMuGan();
  // Into the mini game (at least one key), which then starts a game; a game that does not
  // start sends the view home again. Back, which also closes the duel's layer.
  bool EnterTheMiniGameView();
  void BackFromMiniGameView();
  // The mini game's quick clear: with at least one key, unless its entry pop-up shows its
  // first-game marker; true when it cleared.
  bool MiniGameSpeedClear();

  // Full HP for the home body, on the bar too; the daily-reward button shows again.
  void BackToFuture();
  // The knock-out state cleared: both bodies shown still.
  void GroggyReset();

  // The camera stands at the home view.
  bool isHome() const;

 private:
  enum class Music { Main, Next, Mugan, MiniGame };

  // Entries are refused away from home and during a knock-out.
  bool MayEnter(std::string_view mode);
  void MoveCamera(engine::Vec2 view);
  void Play(Music music);
  void ShowHomeButtons(bool shown);
  void PauseAuto();
  void Warn(std::string_view message);
  int FirstLockedWeapon() const;

  training::HomeField& field_;
  core::DoubleToStringNum dts_;
};

}  // namespace modes
