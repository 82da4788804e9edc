/*
 * Runs the roulette from the spin button to the paid prize. RollStart starts the cool-down and
 * launches TransRoll, which turns the wheel in fixed steps until it is slow enough, then
 * ShowRulletReword reads the sector from the final angle, pays it and opens the prize pop-up. The
 * flag isSpinning ties these together: it refuses a second spin, keeps the cover up and stops the
 * window from being hidden by HideRoulTransform. The last prize's index and doubled text are kept
 * for the ad that follows.
 */
#include "progression/RouletteInit.h"

#include <cmath>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "shell/PopUpObjectManager.h"
#include "training/Booster_Spin.h"

namespace progression {
namespace {

using core::Currency;
constexpr float kTurn = 360.0f;
constexpr std::string_view kGoldEnding = " 골드를 획득했다!";

// The wheel's rotation brought into one turn, 0 <= a < 360.
float OneTurn(float rotation) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs a turn added to become 330.
  float a = std::fmod(rotation, kTurn);
  if (a < 0.0f) a += kTurn;
  // A tiny negative angle plus 360 can round to exactly 360, which would lie outside the range; it
  // counts as 0.
  return a >= kTurn ? 0.0f : a;
}

engine::Node* Window(engine::Node* board) {
  engine::Node* holder = board ? board->parent() : nullptr;
  return holder ? holder->parent() : nullptr;
}

}  // namespace

const std::array<RouletteInit::Sector, RouletteInit::kSectorCount>& RouletteInit::Sectors() {
  // The sectors must stay in ascending order without gaps, because SectorAt compares only the
  // upper ends. The index also identifies the prize to the pop-ups.
  static const std::array<Sector, kSectorCount> kSectors{{
      {0.0f, 36.5f, Currency::Gupbap, 800, "국밥 800 그릇을 획득했다!",
       "국밥 1600 그릇을 획득했다!"},
      {36.5f, 72.5f, Currency::Key, 5, "열쇠 5 개를 획득했다!", "열쇠 10 개를 획득했다!"},
      {72.5f, 109.5f, Currency::Ssalbap, 400, "쌀밥 400 그릇을 획득했다!",
       "쌀밥 800 그릇을 획득했다!"},
      {109.5f, 144.5f, Currency::Diamond, 80, "다이아 80 개를 획득했다!",
       "다이아 160 개를 획득했다!"},
      {144.5f, 180.0f, Currency::Gold, 1600, {}, {}},
      {180.0f, 216.5f, Currency::Gupbap, 1600, "국밥 1600 그릇을 획득했다!",
       "국밥 3200 그릇을 획득했다!"},
      {216.5f, 252.5f, Currency::Key, 10, "열쇠 10 개를 획득했다!", "열쇠 20 개를 획득했다!"},
      {252.5f, 287.5f, Currency::Ssalbap, 800, "쌀밥 800 그릇을 획득했다!",
       "쌀밥 1600 그릇을 획득했다!"},
      {287.5f, 322.5f, Currency::Diamond, 160, "다이아 160 개를 획득했다!",
       "다이아 320 개를 획득했다!"},
      {322.5f, 360.0f, Currency::Gold, 3200, {}, {}},
  }};
  return kSectors;
}

int RouletteInit::SectorAt(float rotation) {
  const float a = OneTurn(rotation);
  const auto& sectors = Sectors();
  for (int i = 0; i < kSectorCount; ++i) {
    // The first upper end above the angle wins: 36.5 is not below the first sector's end and so
    // falls to index 1, and -30 becomes 330 and lands in index 9.
    if (a < sectors[static_cast<std::size_t>(i)].to) return i;
  }
  // Reached only when the angle is not a number, since the last sector ends at 360.
  return kSectorCount - 1;
}

void RouletteInit::Update() {
  const engine::Node* window = Window(rouletteBoard);
  if (window && window->activeInHierarchy()) ShowCover();
}

void RouletteInit::ShowCover() {
  engine::SetShown(_Cover, isSpinning || prefs_.DailySpinReword() == 1);
}

void RouletteInit::OpenPopUP() {
  engine::SetShown(Window(rouletteBoard), true);
  ShowCover();
}

base::Status RouletteInit::RollStart() {
  constexpr const char* kWhere = "RouletteInit.RollStart";
  if (isSpinning) return engine::Refused(kWhere, "the wheel is turning");
  if (prefs_.DailySpinReword() == 1) return engine::Refused(kWhere, "the wheel cools down");
  // Called only after both refusals, as it is meant to start the cool-down; the flag is read again
  // afterwards to see that it did, and without it no spin begins.
  bspin->TEST_Btn();
  if (prefs_.DailySpinReword() != 1) {
    return engine::Refused(kWhere, "the cool-down still runs");
  }
  // Gives 101 to 300 degrees for the first step.
  rotSpeed = game().random().Range(kSpeedLeast, kSpeedMost) * 100.0f;
  // Set before the routine is started, so a second tap is refused at once.
  isSpinning = true;
  ShowCover();
  StartRoutine(TransRoll());
  return base::Ok();
}

engine::Routine RouletteInit::TransRoll() {
  isSpinning = true;
  co_await engine::NextFrame{};
  for (;;) {
    co_await engine::NextFixedStep{};
    if (rouletteBoard) {
      float& rotation = rouletteBoard->transform.localRotation;
      // Kept within one turn at each step, so the angle does not grow over the many turns of a
      // spin.
      rotation = OneTurn(rotation - rotSpeed);
    }
    rotSpeed *= kSlowDown;
    // With 4 % lost per step this takes about 226 steps from 101 and 253 from 300.
    if (rotSpeed < kStopBelow) break;
  }
  // Must be cleared before the prize is shown, because HideRoulTransform leaves the window open
  // while it is set.
  isSpinning = false;
  ShowCover();
  engine::ReportIfFailed("RouletteInit.TransRoll", ShowRulletReword());
}

base::Status RouletteInit::ShowRulletReword() {
  constexpr const char* kWhere = "RouletteInit.ShowRulletReword";
  const int index = SectorAt(rouletteBoard ? rouletteBoard->transform.localRotation : 0.0f);
  const Sector& sector = Sectors()[static_cast<std::size_t>(index)];
  double amount = sector.amount;
  std::string text(sector.text);
  std::string doubled(sector.doubled);
  // Gold depends on the attack power, so its amount and both messages are worked out here; a
  // failure on the way returns before anything is paid.
  if (sector.currency == Currency::Gold) {
    const base::Expected<std::string> attack = prefs_.PlayerDPS();
    if (!attack) return engine::Reported(kWhere, attack.error());
    const base::Expected<std::string> gold = dts.multipleStringDouble(*attack, sector.amount);
    if (!gold) return engine::Reported(kWhere, gold.error());
    const base::Expected<double> value = dts.PanByulGi(*gold);
    if (!value) return engine::Reported(kWhere, value.error());
    amount = *value;
    text = wallet_.SeetheNatural(amount) + std::string(kGoldEnding);
    doubled = wallet_.SeetheNatural(amount * 2.0) + std::string(kGoldEnding);
  }
  const base::Expected<core::Purse::Payment> paid = prefs_.purse().Pay(sector.currency, amount);
  if (!paid) return engine::Reported(kWhere, paid.error());
  // Stored only after the payment went through, so a failed one leaves the previous prize's values
  // in place.
  tmpIndex = index;
  tmpContent = std::move(doubled);
  popUps_.ShowRouletteReword(index, text);
  HideRoulTransform();
  return base::Ok();
}

void RouletteInit::HideRoulTransform() {
  if (!isSpinning) engine::SetShown(Window(rouletteBoard), false);
}

void RouletteInit::RuelletAds() {
  core::RewardedAd::Options options;
  options.overlay = IN_APP;
  ad_.Offer([this] { return YouGoSOAds(); }, std::move(options));
}

// Runs as the ad's reward callback. The window is hidden whether or not the doubling succeeded,
// and the result tells the ad's handler which it was.
bool RouletteInit::YouGoSOAds() {
  const base::Status doubled = popUps_.ShowRoulette3XReword(tmpIndex, tmpContent);
  HideRoulTransform();
  return static_cast<bool>(doubled);
}

}  // namespace progression
