#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/SavedRecords.h"
#include "engine/Behaviour.h"

namespace core {
class PlayerMessages;
class PlayerPrefsManager;
}  // namespace core
namespace engine {
class Node;
}
namespace shell {
class RedDotManager;
}

namespace progression {

// The mission board: seven daily missions (10 diamonds each, once a day), one special mission
// per weapon (uses of the weapon, 500 a tier, 19 tiers of 10 diamonds) and fourteen cumulative
// missions (20 diamonds a tier). The counters belong to whoever counts the actions; the board
// reads them, shows the progress, pays the claims and keeps what was claimed: a daily counter
// becomes the claimed marker, a special or cumulative claim raises the mission's tier. A claim
// checks the counters at the moment it is made and writes its diamonds, its marker or tier and
// the mission list in the same tick, so one commit holds them all.
class QuestManager : public engine::Behaviour {
 public:
  static constexpr int kDailyCount = 7;
  static constexpr int kSpecialCount = 100;
  static constexpr int kAllCount = 14;
  // A daily counter above kClaimedBelow reads as claimed; a claim writes kClaimed.
  static constexpr std::int64_t kClaimed = 64646;
  static constexpr std::int64_t kClaimedBelow = 64645;
  static constexpr std::int64_t kSpecialStep = 500;
  static constexpr std::int64_t kSpecialLastTier = 19;
  static constexpr const char* kDailyPrize = "10";
  static constexpr const char* kSpecialPrize = "10";
  static constexpr const char* kAllPrize = "20";
  static constexpr std::string_view kPaid10 = "보상으로 10 다이아를 받았습니다.";
  static constexpr std::string_view kPaid20 = "보상으로 20 다이아를 받았습니다.";
  static constexpr std::string_view kAllComplete = "횟수 : ( 1000 / 1000 )";

  // The save must outlive the board; messages and dots may be null (a build without them
  // only logs what it would have said).
  QuestManager(core::PlayerPrefsManager& prefs, core::PlayerMessages* messages,
               shell::RedDotManager* dots)
      : prefs_(prefs), messages_(messages), dots_(dots) {}

  core::DoubleToStringNum dts;
  // The lists: child i is mission i; child 1 of an entry is its title, child 2 its progress.
  engine::Node* DailyMiss = nullptr;
  engine::Node* SpecilMiss = nullptr;
  engine::Node* AllMiss = nullptr;
  // The claim buttons; child 1 of a button is its cover, shown while it cannot be claimed,
  // child 3 its "completed" mark. The entry (the button's parent) of a special mission holds
  // at child 4 the cover shown while the weapon is locked.
  std::vector<engine::Node*> dailyBtn;
  std::vector<engine::Node*> specialBtn;
  std::vector<engine::Node*> allBtn;
  std::vector<engine::Node*> SpecMission;  // the "completed" mark of each special mission
  bool isAllRed = false;
  bool isSpecRed = false;
  bool isDailyRed = false;
  // On the home menu's mission button: shown while any claim waits.
  engine::Node* QuestBtnDot = nullptr;

  // The three lists, daily, special and cumulative; the start-up runs it twice a second. It
  // also saves a mission list whose counters changed since (the weapons' use counts are kept
  // in memory by the taps).
  void MissionInit();
  // The weapon-lock covers of the special list; run once by the start-up.
  void SpecialMissonImgInit();

  // The claim buttons (and a held button, every fixed step). A claim the counters do not allow
  // (not reached, already claimed, a locked weapon) is refused and pays nothing.
  base::Status DailyMission(int _index);
  base::Status GetRewordSpecialMission(int _index);
  base::Status GetRewordAllMission(int _index);
  // Adds diamonds; an error when the text is no amount or the purse refuses it.
  base::Status GetDiamond(std::string_view _Dia);

  void DailyMissionUpdate();
  void SpecMissionUpdate();
  void AllMissionUpdate();

 private:
  struct ListCopies {
    std::vector<core::QuestEntry> list1;
    std::vector<core::QuestEntry2> list2;
    std::vector<core::QuestEntry3> list3;
    std::vector<core::QuestEntry4> list4;
    std::vector<core::QuestEntry5> list5;
    std::vector<core::QuestEntry6> list6;
  };

  bool WeaponUnlocked(int weapon) const;
  void Say(std::string_view text) const;
  void SaveChangedLists();
  void SaveAllLists();
  void ShowDots() const;

  core::PlayerPrefsManager& prefs_;
  core::PlayerMessages* messages_;
  shell::RedDotManager* dots_;
  std::optional<ListCopies> saved_;  // the lists as last saved by the board
};

// The progress text of every mission: "횟수 : ( 3 / 5 )".
std::string ProgressText(std::int64_t progress, std::int64_t target);

}  // namespace progression
