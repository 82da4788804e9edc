/*
 * Runs the lunch-box mini game from the key that pays for it to the reward. InitMiniGame resets
 * the state and starts the countdown, which starts the clock and at last raises isStart; from then
 * on taps go through Clicked to a success, a fever success or the end. CenterImgIndx queues the
 * sides of the rows still on their way, and the lanes hold the same rows as pictures, so both must
 * be filled, advanced and cleared together. Each success shows the next centre box while Progress
 * slides the lanes. Every ending sets isGameEnding once, stops the routines and goes home after a
 * delay.
 */
#include "modes/MINIgameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "engine/Scene.h"
#include "modes/GotoMINIgame.h"
#include "shell/AudioManager.h"
#include "shell/PopUpObjectManager.h"
#include "training/Booster_KEY.h"
#include "training/HomeField.h"

namespace modes {

namespace {

constexpr std::string_view kWhere = "MINIgameManager";
constexpr std::string_view kLeft = "Left";
constexpr std::string_view kRight = "Right";
constexpr std::string_view kFlashEnd = "FlashEnd";
// The fever's five seconds in whole clock steps, so it lasts exactly that long.
constexpr int kFeverTicks = 100;
constexpr int kFeverFlashTicks = 90;  // the fever flash goes after the first half second
// The uniform records whose levels raise the reward: the sixth and the seventh.
constexpr std::size_t kUniformFive = 5;
constexpr std::size_t kUniformSix = 6;

// A bar's fill: the share clamped to 0..1, nothing for a share that is no number.
float Share(float part, float whole) {
  // Written as a negation so that a NaN whole is turned away along with zero and negatives.
  // Share(15, 30) gives 0.5 and Share(51, 50) gives 1.
  if (!(whole > 0.0f)) return 0.0f;
  const float share = part / whole;
  // Needed before the clamp, because std::clamp hands a NaN back unchanged.
  if (std::isnan(share)) return 0.0f;
  return std::clamp(share, 0.0f, 1.0f);
}

void SetX(engine::Node* node, float x) {
  if (node) node->transform.localPosition.x = x;
}

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

// Finds each lane's row holder two levels down. A missing level leaves the pointer null, which the
// board code accepts: the game then runs on the queue of sides without drawing rows.
void MINIgameManager::Awake() {
  const auto content = [](engine::Node* lane) -> engine::Node* {
    engine::Node* viewport = lane ? lane->GetChild(0) : nullptr;
    return viewport ? viewport->GetChild(0) : nullptr;
  };
  R_Content = content(R_scrollRect);
  L_Content = content(L_scrollRect);
}

void MINIgameManager::Update() {
  // A box that has arrived sits down.
  if (!sitDownNext_) return;
  const auto* animator = sitDownNext_->GetComponent<engine::Animator>();
  if (animator && animator->isPlaying()) return;
  engine::Node* box = sitDownNext_;
  // Cleared before the clip is played, so a box sits down once per arrival. A box that was eaten
  // and hidden in the meantime is dropped without a clip.
  sitDownNext_ = nullptr;
  if (box->activeSelf()) PlayClip(box, kSitDown);
}

// --- starting -------------------------------------------------------------------------------

bool MINIgameManager::SpendKey(std::string_view refusal) {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return false;
  // Two different failures: an error in the result means the purse could not do it and is only
  // logged, while a plain false means there was no key and the player is told.
  const base::Expected<bool> spent = prefs->purse().Spend(core::Currency::Key, 1.0);
  if (!spent) {
    (void)engine::Reported(kWhere, spent.error());
    return false;
  }
  if (!*spent) {
    if (field_.popUps) field_.popUps->ShowWarnnigProcess(refusal);
    (void)engine::Refused(kWhere, "no key to spend");
    return false;
  }
  // Reached only when a key was really spent, so a refusal never starts the key timer.
  if (booster_KEY) booster_KEY->KeyTimerStart();
  return true;
}

bool MINIgameManager::InitMiniGame() {
  // Tested before the key is spent, so a second start costs nothing. inGame_ stays set through the
  // end's delay as well, until InvoBackHome clears it.
  if (inGame_) {
    (void)engine::Refused(kWhere, "a game is on already");
    return false;
  }
  if (!SpendKey(kNoKeyToEnter)) return false;
  inGame_ = true;
  isGameEnding = false;
  isLeftBtnClicked = false;
  isRightBtnClicked = false;
  // Leftover routines must be gone before the reset, or an old clock or fever could write into the
  // new game.
  StopGameRoutines();
  engine::SetShown(L_Flash, false);
  engine::SetShown(R_Flash, false);
  engine::SetShown(FlashFlash, false);
  engine::SetFill(TimerFillamount, 1.0f);
  engine::SetFill(FeverFillamount, 0.0f);
  Combo = 0;
  ShowCombo();
  feverCnt = 0;
  // A game never starts in the fever of the last one.
  isFeverTime = false;
  isStart = false;
  InitBox();
  // A game that ended in the middle of a bite stopped the routine that would have hidden this
  // picture.
  engine::SetShown(EattingMotion, false);
  engine::SetShown(PreparedPanel, true);
  countdown_ = StartRoutine(CountTimer());
  return true;
}

// Starts the clock routine early, but that one idles until isStart is raised. Three digits of a
// second each plus one more second after the panel goes make about four seconds before taps count.
engine::Routine MINIgameManager::CountTimer() {
  co_await engine::NextFrame{};
  MiniGameCo = StartRoutine(TimerReset());
  for (const char* digit : {"3", "2", "1"}) {
    engine::SetText(CountText, digit);
    co_await engine::Seconds{1.0};
  }
  engine::SetShown(PreparedPanel, false);
  co_await engine::Seconds{1.0};
  isStart = true;
}

engine::Routine MINIgameManager::TimerReset() {
  co_await engine::NextFrame{};
  const std::int32_t level = field_.prefs ? field_.prefs->Arti_MiniGameTime() : 0;
  // Each artifact level adds a tenth of a second: level 20 gives 32 s. Without saved data the
  // level is 0 and the clock has 30 s.
  const float total = kClockSeconds + 0.1f * static_cast<float>(level);
  cnt = total;
  while (cnt > 0.0f) {
    co_await engine::Seconds{kTick};
    // Time passes but is not counted while isStart is down, as during the countdown.
    if (!isStart) continue;
    // cnt is shared with TimeUP, which adds to it between two steps; the loop therefore can run
    // longer than total.
    cnt -= kTick;
    engine::SetFill(TimerFillamount, Share(cnt, total));
  }
  // The clock ran out: the game ends as a wrong tap ends it, once.
  if (isGameEnding) co_return;
  isGameEnding = true;
  MiniGameOver();
}

// --- the board ------------------------------------------------------------------------------

void MINIgameManager::AddRow(const std::string& left, const std::string& right, int side) {
  // The side is queued even if the pool or a lane is missing, so the rules of the game do not
  // depend on the pictures.
  CenterImgIndx.push_back(side);
  engine::ObjectPool* pool = game().pool();
  if (!pool || !L_Content || !R_Content) return;
  // A row puts one piece in each lane, with an empty slot on the side that has no box. That keeps
  // the two lanes the same length, so index i means the same row in both.
  for (auto [name, lane] : {std::pair{&left, L_Content}, std::pair{&right, R_Content}}) {
    base::Expected<engine::Node*> row = pool->Take(*name, lane->WorldPosition(), 0.0f, lane);
    if (!row) (void)engine::Reported(kWhere, row.error());
  }
}

void MINIgameManager::Gen_L_Box() { AddRow(L_BOX, R_NONE_BOX, 0); }
void MINIgameManager::Gen_R_Box() { AddRow(L_NONE_BOX, R_BOX, 1); }

void MINIgameManager::GenGenBox() {
  if (random_.Range(0, 100) < 50) {
    Gen_L_Box();
  } else {
    Gen_R_Box();
  }
}

void MINIgameManager::Gen_F_Box() {
  // The side only picks the arrival clip, since a fever box takes either tap. F_switch is not
  // reset between fevers, so the alternation goes on from where it stopped.
  const int side = F_switch ? 0 : 1;
  F_switch = !F_switch;
  AddRow(F_BOX, F_BOX, side);
}

void MINIgameManager::ClearLanes() {
  engine::ObjectPool* pool = game().pool();
  for (engine::Node* lane : {L_Content, R_Content}) {
    if (!lane || !pool) continue;
    // Depends on Return taking the node out of the lane. When it fails, the loop has to stop, or
    // it would try the same first child forever.
    while (lane->childCount() > 0) {
      if (base::Status back = pool->Return(*lane->GetChild(0)); !back) {
        (void)engine::Reported(kWhere, back.error());
        break;
      }
    }
  }
}

void MINIgameManager::ResetLanes() {
  // The right lane at its start, the left at its end: each lane's oldest row next to the hero.
  SetX(R_Content, 0.0f);
  SetX(L_Content, kLeftLaneStart);
  // Right rows stand at 0, 180, 360 and so on. Left rows stand at 1800, 1620, 1440 in a content
  // that rests at -1800, which puts them at 0, -180, -360: the mirror image, oldest row nearest
  // the hero.
  for (auto [lane, first, step] : {std::tuple{R_Content, 0.0f, kRowSpacing},
                                   std::tuple{L_Content, -kLeftLaneStart, -kRowSpacing}}) {
    if (!lane) continue;
    for (std::size_t i = 0; i < lane->childCount(); ++i) {
      engine::Node& row = *lane->GetChild(i);
      row.transform.localPosition = {first + step * static_cast<float>(i), 0.0f, 0.0f};
    }
  }
}

void MINIgameManager::StopRowAdvance() {
  moveRoutine.Stop();
  // A stopped Progress never gets to its own last line, so the flag has to be lowered here; left
  // up, it would block every later tap.
  isAnimPlaying = false;
}

void MINIgameManager::InitBox() {
  // A row advance under way would take the first row of the new board.
  StopRowAdvance();
  for (engine::Node* box : {CenterLeftBox, CenterRightBox, CenterCenterBox}) {
    engine::SetShown(box, false);
    engine::SetShown(box ? box->GetChild(0) : nullptr, false);
  }
  sitDownNext_ = nullptr;
  CenterImgIndx.clear();
  ClearLanes();
  // The left box already in the centre is not in the queue; this row is the next to arrive. The
  // first two answers of a board are therefore both left, and the random rows follow.
  Gen_L_Box();
  engine::SetShown(CenterLeftBox, true);
  // Goes through a 64-bit integer so that a long game time wraps into 32 bits instead of
  // overflowing the conversion from double. 12.5 s gives the seed 1250.
  random_.InitState(static_cast<std::uint32_t>(static_cast<std::int64_t>(game().time() * 100.0)));
  for (int row = 1; row < kBoardRows; ++row) GenGenBox();
  ResetLanes();
}

void MINIgameManager::InitFeverBox() {
  StopRowAdvance();
  CenterImgIndx.clear();
  engine::SetShown(CenterLeftBox, false);
  engine::SetShown(CenterRightBox, false);
  engine::SetShown(CenterCenterBox, true);
  sitDownNext_ = nullptr;
  // Counted before the lanes are cleared, so the fever board gets as many rows as the board it
  // replaces.
  const std::size_t rows = L_Content ? L_Content->childCount() : 0;
  ClearLanes();
  for (std::size_t row = 0; row < rows; ++row) Gen_F_Box();
  ResetLanes();
}

void MINIgameManager::MoveLine() {
  moveRoutine.Stop();
  moveRoutine = StartRoutine(Progress());
}

engine::Routine MINIgameManager::Progress() {
  isAnimPlaying = true;
  const float step = static_cast<float>(game().fixedDeltaTime());
  float speed = 10.0f;
  float p = 0.0f;
  // p gains speed with every step. With a fixed step of 0.01 s it runs 0, 0.11, 0.23, 0.36 up to
  // 0.98, and the loop ends after eight steps at 1.16, a value that is never drawn. ResetLanes
  // then puts the rows exactly in place.
  while (p <= 1.0f) {
    co_await engine::NextFixedStep{};
    SetX(R_Content, Lerp(0.0f, -kRowSpacing, p));
    SetX(L_Content, Lerp(kLeftLaneStart, kLeftLaneStart + kRowSpacing, p));
    speed += 1.0f;
    p += speed * step;
  }
  // The head row has reached the hero: it leaves the lanes, a new one joins at their far end.
  if (engine::ObjectPool* pool = game().pool()) {
    for (engine::Node* lane : {L_Content, R_Content}) {
      if (lane && lane->childCount() > 0) (void)pool->Return(*lane->GetChild(0));
    }
  }
  // Only the new row at the far end depends on the fever. It restores the length that the removed
  // head row took away and adds its side to the queue.
  if (isFeverTime) {
    Gen_F_Box();
  } else {
    GenGenBox();
  }
  ResetLanes();
  isAnimPlaying = false;
}

std::string_view MINIgameManager::HeadDirection() const {
  // An empty queue counts as left, so there is always a box to show next.
  return CenterImgIndx.empty() || CenterImgIndx.front() == 0 ? kLeft : kRight;
}

void MINIgameManager::PopHead() {
  if (!CenterImgIndx.empty()) CenterImgIndx.erase(CenterImgIndx.begin());
}

void MINIgameManager::PlayClip(engine::Node* node, std::string_view clip) {
  engine::Animator* animator = node ? node->GetComponent<engine::Animator>() : nullptr;
  if (!animator) return;
  if (base::Status played = animator->Play(clip); !played) {
    (void)engine::Reported(kWhere, played.error());
  }
}

void MINIgameManager::NextBoxBaby(std::string_view direction) {
  const bool left = direction == kLeft;
  engine::Node* box = left ? CenterLeftBox : CenterRightBox;
  engine::SetShown(box, true);
  PlayClip(box, left ? kArriveLeft : kArriveRight);
  // Update waits on this pointer for the arrival clip to finish. Only one box is awaited at a
  // time; a newer arrival replaces an older one.
  sitDownNext_ = box;
}

void MINIgameManager::NextBoxFever(std::string_view direction) {
  engine::SetShown(CenterCenterBox, true);
  PlayClip(CenterCenterBox, direction == kLeft ? kArriveLeft : kArriveRight);
  sitDownNext_ = CenterCenterBox;
}

// --- taps -----------------------------------------------------------------------------------

void MINIgameManager::LeftClicked() { Clicked(Side::Left); }
void MINIgameManager::RightClicked() { Clicked(Side::Right); }

void MINIgameManager::Clicked(Side side) {
  // Comes before the checks, so the half of the screen lights up even for a tap that does not
  // count.
  InvoFlash(side);
  // Only a running game counts taps: not the countdown, not the second after the end.
  if (!isStart || isGameEnding) return;
  const bool left = side == Side::Left;
  // A tap during a row advance is ignored, not punished.
  if (isAnimPlaying || (left ? isRightBtnClicked : isLeftBtnClicked)) return;
  (left ? isLeftBtnClicked : isRightBtnClicked) = true;
  // Leaves before FeverUP, so boxes eaten in the fever do not count towards the next one.
  if (isFeverTime) {
    FeverSuccess();
    TimeUP();
    return;
  }
  engine::Node* box = left ? CenterLeftBox : CenterRightBox;
  // The visible centre box is the right answer, so a tap on the side whose box is hidden is wrong
  // and ends the game.
  if (!box || !box->activeSelf()) {
    WrongClicked();
    return;
  }
  Eatting.Stop();
  Eatting = StartRoutine(EattingThat());
  Success(side);
  TimeUP();
  ++Combo;
  // Has to follow Success. The 51st box starts the fever here, and InitFeverBox then stops the row
  // advance and hides the side box that Success has just set going. TimeUP has already run, so
  // that box still earns the normal 0.2 s.
  FeverUP();
  ShowCombo();
}

void MINIgameManager::Success(Side side) {
  const bool left = side == Side::Left;
  engine::SetShown(left ? CenterLeftBox : CenterRightBox, false);
  MoveLine();
  // The side is read before PopHead removes it, and the old box is hidden first because the next
  // one may be the same node.
  NextBoxBaby(HeadDirection());
  (left ? isLeftBtnClicked : isRightBtnClicked) = false;
  PopHead();
}

void MINIgameManager::FeverSuccess() {
  Eatting.Stop();
  Eatting = StartRoutine(EattingThat());
  Combo += 2;
  ShowCombo();
  engine::SetShown(CenterCenterBox, false);
  MoveLine();
  NextBoxFever(HeadDirection());
  isLeftBtnClicked = false;
  isRightBtnClicked = false;
  PopHead();
}

void MINIgameManager::TimeUP() {
  // Chosen by the fever as it stands when the bonus is added.
  if (cnt < kBonusBelow) cnt += isFeverTime ? kFeverBonus : kBonus;
}

void MINIgameManager::ShowCombo() { engine::SetText(ComboText, std::to_string(Combo)); }

void MINIgameManager::FeverUP() {
  PlayClip(AnimFlash, kComboClip);
  // The bar is full at 50, but the fever needs a count above that, so it starts with box 51. The
  // count goes back to 0 right then.
  ++feverCnt;
  engine::SetFill(FeverFillamount,
                  Share(static_cast<float>(feverCnt), static_cast<float>(kBoxesToFever)));
  if (feverCnt <= kBoxesToFever) return;
  engine::SetFill(FeverFillamount, 1.0f);
  isFeverTime = true;
  InitFeverBox();
  feverCnt = 0;
  fever_.Stop();
  fever_ = StartRoutine(FeverTime());
}

engine::Routine MINIgameManager::FeverTime() {
  engine::SetShown(FlashFlash, true);
  co_await engine::NextFrame{};
  engine::SetShown(EattingMotion, false);
  int ticks = kFeverTicks;
  while (ticks > 0) {
    co_await engine::Seconds{kTick};
    // Fever steps, like the clock's, count only while the game runs. One hundred steps of 0.05 s
    // make the five seconds.
    if (!isStart) continue;
    --ticks;
    engine::SetFill(FeverFillamount,
                    Share(static_cast<float>(ticks), static_cast<float>(kFeverTicks)));
    if (ticks < kFeverFlashTicks) engine::SetShown(FlashFlash, false);
  }
  // Lowered before the new board is built, so the next rows and taps follow the normal rules
  // again.
  isFeverTime = false;
  engine::SetFill(FeverFillamount, 0.0f);
  InitBox();
}

engine::Routine MINIgameManager::EattingThat() {
  co_await engine::NextFrame{};
  engine::SetShown(EattingMotion, true);
  if (field_.audio) field_.audio->MiniGameYAM();
  co_await engine::Seconds{kEatSeconds};
  engine::SetShown(EattingMotion, false);
}

void MINIgameManager::InvoFlash(Side side) {
  engine::SetShown(side == Side::Left ? L_Flash : R_Flash, true);
  // Each tap's flash gets its own 0.2 s.
  CancelInvoke(kFlashEnd);
  // The delayed call hides both sides. A left tap followed quickly by a right one keeps both lit
  // until 0.2 s after the second.
  Invoke([this] { FlashEnd(); }, kFlashSeconds, std::string(kFlashEnd));
}

void MINIgameManager::FlashEnd() {
  engine::SetShown(L_Flash, false);
  engine::SetShown(R_Flash, false);
}

// --- the end --------------------------------------------------------------------------------

void MINIgameManager::WrongClicked() {
  if (isGameEnding) return;
  isGameEnding = true;
  Eatting.Stop();
  MiniGameCo.Stop();
  MiniGameOver();
}

void MINIgameManager::StopGameRoutines() {
  // Stopping the countdown matters when the player gives up during it: otherwise it would raise
  // isStart after the end.
  countdown_.Stop();
  MiniGameCo.Stop();
  fever_.Stop();
  Eatting.Stop();
  StopRowAdvance();
}

void MINIgameManager::CountMiniGame() {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return;
  if (prefs->questInfo3.empty()) {
    (void)engine::Reported(kWhere, "mission list 3 is not loaded; the game is not counted");
    return;
  }
  core::QuestEntry3& quest = prefs->questInfo3[0];
  // The count stays at its highest value instead of overflowing.
  if (quest.All_MiniGame < std::numeric_limits<std::int64_t>::max()) ++quest.All_MiniGame;
  engine::ReportIfFailed(kWhere, prefs->SavequestInfo3());
}

void MINIgameManager::MiniGameOver() {
  StopGameRoutines();
  if (field_.popUps) field_.popUps->ShowWarnnigProcess(kGameOver);
  CountMiniGame();
  isStart = false;
  Invoke([this] { InvoClear(); }, kEndDelaySeconds, "InvoClear");
}

void MINIgameManager::EndBtnClicked() {
  if (!inGame_ || isGameEnding) return;
  isGameEnding = true;
  StopGameRoutines();
  if (field_.popUps) field_.popUps->ShowWarnnigProcess(kGameOver);
  CountMiniGame();
  isStart = false;
  Invoke([this] { InvoBackHome(); }, kEndDelaySeconds, "InvoBackHome");
}

// Multiplies the combo by an artifact factor and a uniform factor. Combo 100 with artifact level
// 10, uniform levels 5 and 3 and skill level 4 gives 100 * 1.1 * (1 + 0.01 * (5 + 3 + 2)) = 121.
std::optional<std::int32_t> MINIgameManager::Reward(std::int32_t combo, bool withUniforms) const {
  const core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return std::nullopt;
  float bonus = 1.0f;
  if (withUniforms) {
    // Records the list does not reach count as level 0.
    const auto& uniforms = prefs->uniformInfo;
    const auto level = [&uniforms](std::size_t at, bool skill) -> float {
      if (at >= uniforms.size()) return 0.0f;
      return static_cast<float>(skill ? uniforms[at].Skill_LV : uniforms[at].Uniform_LV);
    };
    bonus = 1.0f + 0.01f * (level(kUniformFive, false) + level(kUniformSix, false) +
                            0.5f * level(kUniformSix, true));
  }
  const float artifact = 1.0f + 0.01f * static_cast<float>(prefs->Arti_MiniReword());
  const float amount = artifact * static_cast<float>(combo) * bonus;
  // Halves go to the even neighbour.
  const float rounded = std::nearbyint(amount);
  constexpr float kPastInt32 = 2147483648.0f;  // 2^31: the reward pop-ups count in int
  // A NaN fails both comparisons and is refused too. The upper test is a strict one against 2^31
  // because float cannot hold the largest int32 exactly.
  if (!(rounded >= 0.0f && rounded < kPastInt32)) {
    (void)engine::Reported(kWhere, "the reward of combo " + std::to_string(combo) +
                                       " is no amount with the saved levels");
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

void MINIgameManager::InvoClear() {
  if (core::PlayerPrefsManager* prefs = field_.prefs) {
    if (!prefs->questInfo3.empty()) {
      // Overwritten by each finished game, so it holds the latest combo, not a sum.
      prefs->questInfo3[0].daily_MiniGameCombo = Combo;
      engine::ReportIfFailed(kWhere, prefs->SavequestInfo3());
    }
    prefs->set_MaxGet_MiniGame(Combo);
  }
  if (const std::optional<std::int32_t> reward = Reward(Combo, true); reward && field_.popUps) {
    engine::ReportIfFailed(kWhere, field_.popUps->ShowSSalPopUP(*reward));
  }
  // Reached with or without a reward, so a failed payout still takes the player home.
  InvoBackHome();
}

void MINIgameManager::InvoBackHome() {
  inGame_ = false;
  if (gotoMINIgame) gotoMINIgame->BackFromMiniGameView();
}

// --- the speed clear ------------------------------------------------------------------------

bool MINIgameManager::ExGameClear() {
  const std::uint64_t frame = game().frameCount();
  // The optional is empty before the first clear and then equals no frame, not even frame 0.
  if (lastClearFrame_ == frame) {
    (void)engine::Refused(kWhere, "one speed clear a tick");
    return false;
  }
  if (inGame_) {
    (void)engine::Refused(kWhere, "no speed clear during a game");
    return false;
  }
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return false;
  // Worked out before the key is spent, so a reward that cannot be paid costs nothing. The
  // uniforms do not raise it here.
  const std::optional<std::int32_t> reward = Reward(prefs->MaxGet_MiniGame(), false);
  if (!reward) return false;
  if (!SpendKey(kNoKeyToClear)) return false;
  // Noted only after the key is gone, so a refused try does not use up the tick.
  lastClearFrame_ = frame;
  if (field_.popUps) engine::ReportIfFailed(kWhere, field_.popUps->ShowSSalPopUPSkip(*reward));
  return true;
}

}  // namespace modes
