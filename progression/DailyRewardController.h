#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/Purse.h"
#include "engine/Behaviour.h"

namespace core {
class PlayerPrefsManager;
}
namespace engine {
class Node;
struct TextLabel;
}  // namespace engine

namespace progression {

// The attendance board: 25 days, one claim a day, each day its own prize; after the 25th the
// board begins again. The day is "DailyCount_Cheak" (days claimed in this round) and the
// day's claim "NewDailyCount"; the daily reset of the game's clock clears the claim at the
// player's midnight, and the round once it is complete. What the board shows follows the two
// keys, so it is right whenever it opens.
class DailyRewardController : public engine::Behaviour {
 public:
  static constexpr std::int32_t kDays = 25;

  struct Prize {
    core::Currency currency;
    double amount;
    int icon;  // of the prize pop-up: 0 gupbap, 1 key, 2 diamond, 3 ssalbap
    std::string_view text;
  };
  static const std::array<Prize, kDays>& Prizes();

  // The save must outlive the board.
  explicit DailyRewardController(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  core::DoubleToStringNum dts;
  engine::Node* getItemPop = nullptr;
  std::array<engine::Node*, 4> getItemPopImg{};
  engine::TextLabel* getItemPopText = nullptr;
  engine::Node* dailyRewardBtn = nullptr;
  std::vector<engine::Node*> btnPanelChild;  // the day slots; child 2 is the "claimed" mark
  engine::Node* grayCheackBtn = nullptr;     // over the claim button once today is claimed
  engine::Node* todayMark = nullptr;         // moved onto the day the next claim pays
  std::int32_t tmpDailyCnt = 0;

  void OnEnable() override { Init(); }
  // Follows the keys while the board is open: the daily reset may run meanwhile.
  void Update() override;

  // Brings the day back into the round when it is complete (or unreadable) and shows the
  // claimed days and the claim.
  void Init();
  // The claim button: today's prize once, its marks and the next day in the same tick.
  base::Status GrabDailyReward();
  base::Status GetRewordForClick(int day);
  void GetRewordImgText(int icon, std::string_view text);

  // The day the next claim pays, 0 .. 24.
  std::int32_t Day() const;

 private:
  void Show();

  core::PlayerPrefsManager& prefs_;
  std::int32_t shownDay_ = -1;
  std::int32_t shownClaim_ = -1;
};

}  // namespace progression
