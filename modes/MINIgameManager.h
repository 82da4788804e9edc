#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}
namespace training {
class Booster_KEY;
class HomeField;
}  // namespace training

namespace modes {

class GotoMINIgame;

// The rice-eating mini game. Lunch boxes ride in on two lanes; the box in front of the hero
// tells which half of the screen to tap. Every box eaten adds one to the combo and a little
// time to the clock; a wrong tap or the clock at 0 ends the game. The 51st box outside fever
// starts five seconds of fever, in which either side is right and every tap counts two. The
// combo pays ssalbap, raised by the artifact and the uniforms; a speed clear pays from the
// best combo without playing. A game or a speed clear costs one key.
//
// The game keeps a random generator of its own. Each board is reseeded from the game time, as
// the game's design does, and that would make every later draw of a shared generator (the
// hits, the drops, the gacha) predictable: only the boards use this one.
class MINIgameManager : public engine::Behaviour {
 public:
  // Rows of both lanes stand this far apart; the left lane's content rests this far left.
  static constexpr float kRowSpacing = 180.0f;
  static constexpr float kLeftLaneStart = -1800.0f;
  static constexpr int kBoardRows = 9;  // one left row and eight drawn at random
  static constexpr int kBoxesToFever = 50;
  static constexpr float kFeverSeconds = 5.0f;
  static constexpr float kClockSeconds = 30.0f;
  static constexpr float kTick = 0.05f;  // the clock's and the fever's step
  static constexpr float kBonusBelow = 29.8f;
  static constexpr float kBonus = 0.2f;
  static constexpr float kFeverBonus = 0.1f;
  static constexpr double kFlashSeconds = 0.2;
  static constexpr double kEatSeconds = 0.3;
  static constexpr double kFeverFlashSeconds = 0.5;
  static constexpr double kEndDelaySeconds = 1.0;
  static constexpr std::string_view kGameOver = "미니게임 종료.";
  // The clips: a box arriving from its side, then sitting down; the combo's burst.
  static constexpr std::string_view kArriveLeft = "MINI_LEFT";
  static constexpr std::string_view kArriveRight = "MINI_RIGHT";
  static constexpr std::string_view kSitDown = "Lunch_Bap";
  static constexpr std::string_view kComboClip = "EXP";

  // field must outlive the game.
  explicit MINIgameManager(training::HomeField& field) : field_(field) {}

  // The scene's parts, wired by the builder (see modes/MiniGameScene.h).
  training::Booster_KEY* booster_KEY = nullptr;  // null: a build without key regeneration
  bool isAnimPlaying = false;                    // a row advance runs; taps wait for it
  GotoMINIgame* gotoMINIgame = nullptr;
  engine::Node* L_Flash = nullptr;
  engine::Node* R_Flash = nullptr;
  engine::Node* AnimFlash = nullptr;
  // The rows' templates: a fever box, a left box, an empty left slot, a right box, an empty
  // right slot.
  std::string F_BOX;
  std::string L_BOX;
  std::string L_NONE_BOX;
  std::string R_BOX;
  std::string R_NONE_BOX;
  engine::Node* CenterLeftBox = nullptr;
  engine::Node* CenterRightBox = nullptr;
  engine::Node* CenterCenterBox = nullptr;
  engine::Node* R_scrollRect = nullptr;
  engine::Node* L_scrollRect = nullptr;
  // The rows of each lane: the first child of the first child of its lane, found at Awake.
  engine::Node* R_Content = nullptr;
  engine::Node* L_Content = nullptr;
  engine::RoutineHandle moveRoutine;
  std::vector<int> CenterImgIndx;  // the side of each row on its way, oldest first: 0 left
  bool F_switch = false;
  engine::Node* PreparedPanel = nullptr;
  engine::Node* CountText = nullptr;
  engine::Node* FeverFillamount = nullptr;
  engine::Node* TimerFillamount = nullptr;
  engine::Node* ComboText = nullptr;
  bool isStart = false;  // the clock runs
  float cnt = 0.0f;      // seconds left
  engine::RoutineHandle MiniGameCo;
  core::DoubleToStringNum dts;
  engine::Node* EattingMotion = nullptr;
  engine::RoutineHandle Eatting;
  bool isLeftBtnClicked = false;
  bool isRightBtnClicked = false;
  std::int32_t Combo = 0;
  bool isGameEnding = false;  // the game has ended (wrong tap, clock, give-up): once only
  bool isFeverTime = false;
  std::int32_t feverCnt = 0;
  engine::Node* FlashFlash = nullptr;

  void Awake() override;
  void Update() override;

  // Spends a key and starts a game; refused (false, nothing spent) without a key or while a
  // game is on.
  bool InitMiniGame();
  void LeftClicked();
  void RightClicked();
  // Gives up: the game ends without a reward and the view goes home a second later.
  void EndBtnClicked();
  // The speed clear: a key for ssalbap from the best combo. Once per tick; refused without a
  // key or during a game.
  bool ExGameClear();
  // The clock's bonus for a box eaten.
  void TimeUP();
  // Starts the row advance.
  void MoveLine();

  // From the start of a game until its view has gone home.
  bool isInGame() const { return inGame_; }
  // What a combo pays: the artifact's, the uniforms' and the skill's bonus on it; nullopt
  // (logged) when the saved levels make it no amount.
  std::optional<std::int32_t> Reward(std::int32_t combo, bool withUniforms) const;

 private:
  enum class Side { Left, Right };

  void Clicked(Side side);
  void InitBox();
  void InitFeverBox();
  void GenGenBox();
  void Gen_L_Box();
  void Gen_R_Box();
  void Gen_F_Box();
  void AddRow(const std::string& left, const std::string& right, int side);
  void ClearLanes();
  void ResetLanes();
  void StopRowAdvance();
  void Success(Side side);
  void FeverSuccess();
  void FeverUP();
  void WrongClicked();
  void NextBoxBaby(std::string_view direction);
  void NextBoxFever(std::string_view direction);
  std::string_view HeadDirection() const;
  void PopHead();
  void MiniGameOver();
  void InvoClear();
  void InvoBackHome();
  void InvoFlash(Side side);
  void FlashEnd();
  void ShowCombo();
  void CountMiniGame();
  void StopGameRoutines();
  void PlayClip(engine::Node* node, std::string_view clip);
  bool SpendKey(std::string_view refusal);

  engine::Routine CountTimer();
  engine::Routine TimerReset();
  engine::Routine EattingThat();
  engine::Routine FeverTime();
  engine::Routine Progress();

  training::HomeField& field_;
  engine::Random random_;
  engine::RoutineHandle countdown_;
  engine::RoutineHandle fever_;
  engine::Node* sitDownNext_ = nullptr;  // the centre box whose arrival ends in Lunch_Bap
  bool inGame_ = false;
  std::optional<std::uint64_t> lastClearFrame_;
};

}  // namespace modes
