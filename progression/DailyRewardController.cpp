/*
 * Runs the attendance board from two saved keys: how many days of the round are claimed, and
 * whether today's claim is done. GrabDailyReward settles the round through Init, pays through
 * GetRewordForClick, and only then writes the keys, opens the prize pop-up and redraws with Show.
 * Show remembers the key values it drew, and Update compares them with the save to notice a change
 * made elsewhere.
 */
#include "progression/DailyRewardController.h"

#include <string>

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"

namespace progression {
namespace {

using core::Currency;
// Slots of getItemPopImg: GetRewordImgText shows the image whose index equals the prize's number.
constexpr int kGupbap = 0;
constexpr int kKey = 1;
constexpr int kDiamond = 2;
constexpr int kSsalbap = 3;
constexpr std::size_t kClaimedMark = 2;  // of a day slot

}  // namespace

const std::array<DailyRewardController::Prize, DailyRewardController::kDays>&
DailyRewardController::Prizes() {
  // Indexed by the zero-based day, so the first entry pays day 1. The amount is what gets paid and
  // the text repeats it in words, so change the two together.
  static const std::array<Prize, kDays> kPrizes{{
      {Currency::Gupbap, 500, kGupbap, "국밥 500그릇을 얻었다!"},
      {Currency::Key, 5, kKey, "열쇠 5개를 얻었다!"},
      {Currency::Diamond, 50, kDiamond, "다이아 50개를 얻었다!"},
      {Currency::Ssalbap, 250, kSsalbap, "쌀밥 250그릇을 얻었다!"},
      {Currency::Diamond, 100, kDiamond, "다이아 100개를 얻었다!"},
      {Currency::Gupbap, 1000, kGupbap, "국밥 1000그릇을 얻었다!"},
      {Currency::Key, 10, kKey, "열쇠 10개를 얻었다!"},
      {Currency::Diamond, 50, kDiamond, "다이아 50개를 얻었다!"},
      {Currency::Ssalbap, 500, kSsalbap, "쌀밥 500개를 얻었다!"},
      {Currency::Diamond, 150, kDiamond, "다이아 150개를 얻었다!"},
      {Currency::Gupbap, 1500, kGupbap, "국밥 1500그릇을 얻었다!"},
      {Currency::Key, 15, kKey, "열쇠 15개를 얻었다!"},
      {Currency::Diamond, 50, kDiamond, "다이아 50개를 얻었다!"},
      {Currency::Ssalbap, 750, kSsalbap, "쌀밥 750개를 얻었다!"},
      {Currency::Diamond, 200, kDiamond, "다이아 200개를 얻었다!"},
      {Currency::Gupbap, 2000, kGupbap, "국밥 2000개를 얻었다!"},
      {Currency::Key, 20, kKey, "열쇠 20개를 얻었다!"},
      {Currency::Diamond, 50, kDiamond, "다이아 50개를 얻었다!"},
      {Currency::Ssalbap, 1000, kSsalbap, "쌀밥 1000그릇을 얻었다!"},
      {Currency::Diamond, 250, kDiamond, "다이아 250개를 얻었다!"},
      {Currency::Gupbap, 3000, kGupbap, "국밥 3000그릇을 얻었다!"},
      {Currency::Key, 30, kKey, "열쇠 30개를 얻었다!"},
      {Currency::Diamond, 50, kDiamond, "다이아 50개를 얻었다!"},
      {Currency::Ssalbap, 2000, kSsalbap, "쌀밥 2000그릇을 얻었다!"},
      {Currency::Diamond, 500, kDiamond, "다이아 500개를 얻었다!"},
  }};
  return kPrizes;
}

std::int32_t DailyRewardController::Day() const {
  const std::int32_t count = prefs_.DailyCount_Cheak();
  // Only reads, never repairs the save: 24 gives 24, while 25 (a complete round) and -3 both give
  // 0.
  return count >= 0 && count < kDays ? count : 0;
}

void DailyRewardController::Update() {
  // Init ends in Show, which stores both keys, so the next tick is quiet unless they change again.
  if (prefs_.DailyCount_Cheak() != shownDay_ || prefs_.NewDailyCount() != shownClaim_) Init();
}

void DailyRewardController::Init() {
  const std::int32_t count = prefs_.DailyCount_Cheak();
  // A complete round starts again once today's claim is open; a count no round can hold
  // starts the round again at once.
  const bool complete = count == kDays && prefs_.NewDailyCount() != 1;
  // A count of 25 with today's claim done stays 25, so the full board keeps its 25 stamps for the
  // rest of that day. Once the claim opens it becomes 0; a count of 26 or -1 becomes 0 either way.
  if (count < 0 || count > kDays || complete) prefs_.set_DailyCount_Cheak(0);
  tmpDailyCnt = prefs_.DailyCount_Cheak();
  Show();
}

void DailyRewardController::Show() {
  shownDay_ = prefs_.DailyCount_Cheak();
  shownClaim_ = prefs_.NewDailyCount();
  const bool claimed = shownClaim_ == 1;
  engine::SetShown(grayCheackBtn, claimed);
  for (std::size_t i = 0; i < btnPanelChild.size(); ++i) {
    engine::Node* slot = btnPanelChild[i];
    // With three days claimed, slots 0, 1 and 2 carry the stamp.
    engine::SetShown(slot ? slot->GetChild(kClaimedMark) : nullptr,
                     static_cast<std::int32_t>(i) < shownDay_);
  }
  // The day the next claim pays, or today's claimed day while it is done.
  const std::int32_t marked = claimed ? shownDay_ - 1 : Day();
  // With a count of 3 the mark goes to slot 2 if today is claimed and to slot 3 if not. A claimed
  // flag with a count of 0 gives -1, so no slot is picked and the mark is hidden.
  engine::Node* slot = marked >= 0 && static_cast<std::size_t>(marked) < btnPanelChild.size()
                           ? btnPanelChild[static_cast<std::size_t>(marked)]
                           : nullptr;
  engine::SetShown(todayMark, slot != nullptr);
  if (todayMark && slot) {
    const engine::Vec3 at = slot->transform.localPosition;
    // Keeps the mark's own z, so moving it does not change its depth against the slots.
    todayMark->transform.localPosition = {at.x, at.y, todayMark->transform.localPosition.z};
  }
}

base::Status DailyRewardController::GrabDailyReward() {
  constexpr const char* kWhere = "DailyRewardController.GrabDailyReward";
  if (prefs_.NewDailyCount() == 1) return engine::Refused(kWhere, "today is claimed");
  // Has to come before the day is read, as it turns a finished round back to day 0.
  Init();
  const std::int32_t day = Day();
  // Payment comes before the keys, so a failed one returns with the day still open to claim.
  if (base::Status paid = GetRewordForClick(day); !paid) return paid;
  prefs_.set_NewDailyCount(1);
  // After the last day this stores 25, not 0; the wrap is left to Init.
  prefs_.set_DailyCount_Cheak(day + 1);
  const Prize& prize = Prizes()[static_cast<std::size_t>(day)];
  GetRewordImgText(prize.icon, prize.text);
  tmpDailyCnt = day + 1;
  Show();
  return base::Ok();
}

base::Status DailyRewardController::GetRewordForClick(int day) {
  constexpr const char* kWhere = "DailyRewardController.GetRewordForClick";
  if (day < 0 || day >= kDays) return engine::Reported(kWhere, "no day " + std::to_string(day));
  const Prize& prize = Prizes()[static_cast<std::size_t>(day)];
  const base::Expected<core::Purse::Payment> paid =
      prefs_.purse().Pay(prize.currency, prize.amount);
  if (!paid) return engine::Reported(kWhere, paid.error());
  return base::Ok();
}

void DailyRewardController::GetRewordImgText(int icon, std::string_view text) {
  for (std::size_t i = 0; i < getItemPopImg.size(); ++i) {
    // A number outside the array matches no image, leaving just the text.
    engine::SetShown(getItemPopImg[i], static_cast<int>(i) == icon);
  }
  engine::SetText(getItemPopText, std::string(text));
  engine::SetShown(getItemPop, true);
}

}  // namespace progression
