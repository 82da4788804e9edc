/*
 * Checks the mission board in the real main scene: daily missions, special ones per weapon and
 * cumulative ones. A test starts the game, sets counters and tiers directly in the prefs' mission
 * lists, then opens the board and claims by tapping, holding or calling QuestManager. It compares
 * the texts, covers, red dots and diamonds with the expected ones. Counters set this way live in
 * memory until a refresh or a claim saves them, so tests about kills and saving read the disk
 * through Committed and take care when a frame runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/RecordLists.h"
#include "progression/QuestManager.h"
#include "tests/progression/ProgressionRun.h"

namespace progression {
namespace {

using testing::ProgressionRun;

constexpr const char* kPaid10 = "보상으로 10 다이아를 받았습니다.";

// The daily counters as the game's counting keeps them: 0 to 5 in mission list 1, the mini
// game's combo in list 3.
std::int64_t ReadDaily(const core::QuestEntry& day, const core::QuestEntry3& three, int mission) {
  switch (mission) {
    case 0:
      return day.daily_Abs;
    case 1:
      return day.daily_Atk;
    case 2:
      return day.daily_HP;
    case 3:
      return day.daily_Punch;
    case 4:
      return day.daily_MiniCombo;
    case 5:
      return day.daily_ArtiGatcha;
    // Mission 6 ends up here. Its daily_MiniGameCombo in list 3 is a different counter from
    // mission 4's daily_MiniCombo in list 1.
    default:
      return three.daily_MiniGameCombo;
  }
}

// Changes the counter in memory only. The first records must exist, so call it after Start.
// Missions 0 to 5 take the value cut to 32 bits, mission 6 takes it whole.
void SetDaily(core::PlayerPrefsManager& prefs, int mission, std::int64_t value) {
  core::QuestEntry& day = prefs.questInfo.at(0);
  const auto small = static_cast<std::int32_t>(value);
  switch (mission) {
    case 0:
      day.daily_Abs = small;
      break;
    case 1:
      day.daily_Atk = small;
      break;
    case 2:
      day.daily_HP = small;
      break;
    case 3:
      day.daily_Punch = small;
      break;
    case 4:
      day.daily_MiniCombo = small;
      break;
    case 5:
      day.daily_ArtiGatcha = small;
      break;
    default:
      prefs.questInfo3.at(0).daily_MiniGameCombo = value;
      break;
  }
}

// The first record of a mission list as the save holds it on disk.
template <class Entry>
Entry CommittedRecord(ProgressionRun& run, const char* key) {
  base::Expected<core::StoredList<Entry>> list = core::DecodeRecordList<Entry>(run.Committed(key));
  // A key missing on disk arrives here as the text "<absent>", not as an empty list. The failure
  // is recorded but does not stop the test, which goes on with a default record.
  if (!list || list.value().items.empty()) {
    ADD_FAILURE() << key << " is not on disk";
    return {};
  }
  return list.value().items.front();
}

// Missions count from 0 and the scene's names from 1: mission 1 with "Btn" gives "Daily2Btn".
std::string Daily(int mission, const char* part) {
  return "Daily" + std::to_string(mission + 1) + part;
}

TEST(Missions, ADailyMissionPaysOnceWhenItsCounterReachesTheTarget) {
  struct Case {
    const char* name;
    int mission;
    std::int64_t counter;
    bool claimable;
    const char* progress;
  };
  // The shown count stops at the target, so 9 of 5 reads 5 / 5. A claimed mission also reads as
  // full, and only its cover tells it from one that can be claimed.
  const std::vector<Case> cases = {
      {"below the target", 1, 4, false, "횟수 : ( 4 / 5 )"},
      {"at the target", 1, 5, true, "횟수 : ( 5 / 5 )"},
      {"beyond the target", 2, 9, true, "횟수 : ( 5 / 5 )"},
      {"claimed today", 3, QuestManager::kClaimed, false, "횟수 : ( 5 / 5 )"},
      {"the watched ad", 0, 1, true, "횟수 : ( 1 / 1 )"},
      {"the artifact draw", 5, 1, true, "횟수 : ( 1 / 1 )"},
      {"the mini game's combo", 6, 30, true, "횟수 : ( 30 / 30 )"},
      {"a combo short", 6, 29, false, "횟수 : ( 29 / 30 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    run.Start();
    SetDaily(run.prefs(), c.mission, c.counter);
    ASSERT_TRUE(run.Tap("QuestBtn"));
    EXPECT_EQ(run.Text(Daily(c.mission, "Progress")), c.progress);
    EXPECT_EQ(run.IsActive(Daily(c.mission, "Cover")), !c.claimable);
    // No other counter is set in this run, so both dots depend on this mission alone. That is also
    // why the tab's dot must go out after the claim.
    EXPECT_EQ(run.harness().Find("QuestDot0")->activeSelf(), c.claimable) << "the tab's red dot";
    EXPECT_EQ(run.harness().Find("QuestBtnDot")->activeSelf(), c.claimable) << "the home dot";

    // Tapped twice, as a player who is not sure the first one took.
    ASSERT_TRUE(run.Tap(Daily(c.mission, "Btn")));
    ASSERT_TRUE(run.Tap(Daily(c.mission, "Btn")));
    const float paid = c.claimable ? 10.0f : 0.0f;
    EXPECT_EQ(run.Diamonds(), paid);
    if (!c.claimable) continue;
    EXPECT_EQ(run.Text("WarnningText"), kPaid10);
    EXPECT_TRUE(run.IsActive(Daily(c.mission, "Cover")));
    EXPECT_TRUE(run.IsActive(Daily(c.mission, "Done")));
    EXPECT_FALSE(run.harness().Find("QuestDot0")->activeSelf());
    // The diamonds and the claimed marker are on disk together.
    EXPECT_EQ(run.Committed("dDiamond"), std::to_string(paid));
    // Both lists are decoded whichever one holds the mission, so both must be on disk after any
    // claim.
    const std::int64_t marker =
        ReadDaily(CommittedRecord<core::QuestEntry>(run, "questInfo"),
                  CommittedRecord<core::QuestEntry3>(run, "questInfo3"), c.mission);
    EXPECT_EQ(marker, QuestManager::kClaimed);
  }
}

// A kill before the claim's commit loses the claim whole; a kill after it, before any later
// commit, keeps the diamonds and the marker together: either way the mission pays once.
TEST(Missions, AClaimAndItsMarkerReachTheDiskTogetherSoAKillNeverPaysTwice) {
  for (const bool killedBeforeItsCommit : {true, false}) {
    SCOPED_TRACE(killedBeforeItsCommit ? "killed before the claim's commit"
                                       : "killed after it, before a later commit");
    ProgressionRun run;
    run.Start();
    SetDaily(run.prefs(), 1, 5);
    // Without this save the kill would also lose the counter, and the lost claim could not be made
    // again after the restart.
    run.Play(0.6);  // the board's refresh saves the counted list
    ASSERT_TRUE(run.Tap("QuestBtn"));
    if (killedBeforeItsCommit) {
      // The tap is handled, and the process dies before the tick ends.
      ASSERT_TRUE(run.harness().Tap("Daily2Btn"));
    } else {
      // The tap's tick commits; the process dies in a later one, before its commit.
      ASSERT_TRUE(run.Tap("Daily2Btn"));
      // Leaves a newer change in memory, so the kill comes between the claim's commit and the next
      // one.
      SetDaily(run.prefs(), 2, 5);
    }
    run.Kill();

    run.Start();
    EXPECT_EQ(run.Diamonds(), killedBeforeItsCommit ? 0.0f : 10.0f);
    ASSERT_TRUE(run.Tap("QuestBtn"));
    EXPECT_EQ(run.IsActive("Daily2Cover"), !killedBeforeItsCommit);
    // After a lost claim this tap pays the 10 diamonds; after a kept one it must add nothing. The
    // total is 10 both ways.
    ASSERT_TRUE(run.Tap("Daily2Btn"));
    EXPECT_EQ(run.Diamonds(), 10.0f) << "paid once in all";
    EXPECT_EQ(run.prefs().questInfo[0].daily_Atk, QuestManager::kClaimed);
  }
}

TEST(Missions, ASpecialMissionPaysATierForEvery500UsesOfItsWeaponUpTo19) {
  struct Case {
    const char* name;
    std::int64_t uses;
    std::int64_t tier;
    bool claimable;
    const char* title;     // after the tap
    const char* progress;  // after the tap
    bool complete;
  };
  // Tier t needs (t + 1) * 500 uses: tier 0 needs 500 and tier 18 needs 9500, so 9600 uses claim
  // it. At tier 19 the target stays 10000 and nothing more is paid. Reaching tier 19 is not enough
  // for the done mark: with 9600 uses it stays off.
  const std::vector<Case> cases = {
      {"the first tier", 500, 0, true, "1000대 훈련", "횟수 : ( 500 / 1000 )", false},
      {"a use short", 499, 0, false, "500대 훈련", "횟수 : ( 499 / 500 )", false},
      {"the last tier", 9600, 18, true, "10000대 훈련", "횟수 : ( 9600 / 10000 )", false},
      {"complete at 10000 uses", 10000, 19, false, "10000대 훈련", "횟수 : ( 10000 / 10000 )",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    run.Start();
    *run.prefs().WeaponUses(0) = c.uses;
    *run.prefs().WeaponSpecialStep(0) = c.tier;
    ASSERT_TRUE(run.Tap("QuestBtn"));
    ASSERT_TRUE(run.Tap("QuestTabSpecial"));
    EXPECT_EQ(run.IsActive("Special1Cover"), !c.claimable);
    EXPECT_EQ(run.harness().Find("QuestDot2")->activeSelf(), c.claimable);
    ASSERT_TRUE(run.Tap("Special1Btn"));
    EXPECT_EQ(run.Diamonds(), c.claimable ? 10.0f : 0.0f);
    // The tier rises by one per claim and stays put when the tap was refused.
    EXPECT_EQ(*run.prefs().WeaponSpecialStep(0), c.tier + (c.claimable ? 1 : 0));
    EXPECT_EQ(run.Text("Special1Title"), c.title);
    EXPECT_EQ(run.Text("Special1Progress"), c.progress);
    EXPECT_EQ(run.IsActive("Special1Done"), c.complete);
    if (c.claimable) {
      // Pun_01_Cnt is where the saved record keeps the tier of weapon 0.
      EXPECT_EQ(CommittedRecord<core::QuestEntry>(run, "questInfo").Pun_01_Cnt, c.tier + 1)
          << "the tier is on disk with the diamonds";
    }
  }
}

TEST(Missions, ALockedWeaponsMissionCannotBeTappedOrClaimedUntilTheWeaponIsUnlocked) {
  ProgressionRun run;
  run.Start();
  *run.prefs().WeaponUses(1) = 600;
  ASSERT_TRUE(run.Tap("QuestBtn"));
  ASSERT_TRUE(run.Tap("QuestTabSpecial"));
  EXPECT_TRUE(run.IsActive("Special2Lock"));
  // Uses the harness's Tap because ProgressionRun's would record the expected refusal as a
  // failure.
  EXPECT_FALSE(run.harness().Tap("Special2Btn")) << "the lock lies over it";
  auto& quests = *run.harness().Behaviour<QuestManager>("QuestManager");
  // Called directly to get past the input, so the claim's own check is tested with 600 uses,
  // enough for the first tier.
  EXPECT_FALSE(quests.GetRewordSpecialMission(1)) << "a held button's claim checks the lock too";
  EXPECT_EQ(run.Diamonds(), 0.0f);

  run.prefs().weaponInfo[1].isUnlock = true;
  // The unlock is set in memory behind the board's back, so the lock goes away only once a refresh
  // has run.
  run.Play(0.6);  // the next refresh
  EXPECT_FALSE(run.IsActive("Special2Lock"));
  ASSERT_TRUE(run.Tap("Special2Btn"));
  EXPECT_EQ(run.Diamonds(), 10.0f);
}

// A held claim button claims once every fixed step from 0.3 s after the press, tier after tier,
// and stops where the counter does.
TEST(Missions, AHeldSpecialClaimClaimsEveryTierTheUsesHaveReached) {
  // 9600 uses reach 19 tiers of 500, with 100 left over, so the hold must pay 19 times 10
  // diamonds. The press lasts 1.2 s in all, which leaves about 0.9 s for claiming; steps beyond
  // the nineteenth claim must pay nothing.
  ProgressionRun run;
  run.Start();
  *run.prefs().WeaponUses(0) = 9600;
  ASSERT_TRUE(run.Tap("QuestBtn"));
  ASSERT_TRUE(run.Tap("QuestTabSpecial"));
  ASSERT_TRUE(run.harness().Press("Special1Btn"));
  run.Play(0.2);
  EXPECT_EQ(run.Diamonds(), 0.0f) << "not held long enough yet";
  run.Play(1.0);
  ASSERT_TRUE(run.harness().Release("Special1Btn"));
  run.Frame();
  EXPECT_EQ(*run.prefs().WeaponSpecialStep(0), 19);
  EXPECT_EQ(run.Diamonds(), 190.0f);
  EXPECT_EQ(run.Text("Special1Progress"), "횟수 : ( 9600 / 10000 )");
}

TEST(Missions, ACumulativeMissionPaysATierPerStepUntilItsLastTier) {
  struct Case {
    const char* name;
    int mission;  // 0 toughness, 6 ads, 13 PVP
    std::int64_t counter;
    std::int64_t tier;
    bool claimable;
    const char* titleBefore;
    const char* progressAfter;
    bool completeAfter;
  };
  // A tier's target is (tier + 1) times the step, which is 50 for toughness and PVP and 10 for
  // ads. Ads at tier 98 therefore ask for 990; claiming that moves to tier 99, whose target of
  // 1000 is already met, so the mission shows as done. Tier 99 itself pays nothing.
  const std::vector<Case> cases = {
      {"toughness, a level short", 0, 49, 0, false, "맷집 50회 강화", "횟수 : ( 49 / 50 )", false},
      {"the ads' first tier", 6, 10, 0, true, "광고 10 회 보기", "횟수 : ( 10 / 20 )", false},
      {"the ads' last tier", 6, 1000, 98, true, "광고 990 회 보기", "횟수 : ( 1000 / 1000 )", true},
      {"the ads, complete", 6, 1000, 99, false, "광고 1000 회 보기", "횟수 : ( 1000 / 1000 )",
       true},
      {"PVP", 13, 50, 0, true, "PVP 50회 하기", "횟수 : ( 50 / 100 )", false},
  };
  // Gives pointers into the first records of the live lists. The test asks for them again at each
  // use instead of holding them across taps.
  const auto counters = [](core::PlayerPrefsManager& prefs, int mission) {
    core::QuestEntry& one = prefs.questInfo.at(0);
    core::QuestEntry6& six = prefs.questInfo6.at(0);
    struct Counters {
      std::int64_t* counter;
      std::int64_t* tier;
    };
    if (mission == 0) return Counters{&one.All_Mattzip, &one.All_Mattzip_Cnt};
    if (mission == 6) return Counters{&one.All_Abs, &one.All_Abs_Cnt};
    return Counters{&six.All_PVPGame, &six.All_PVPGame_Cnt};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    run.Start();
    *counters(run.prefs(), c.mission).counter = c.counter;
    *counters(run.prefs(), c.mission).tier = c.tier;
    const std::string entry = "All" + std::to_string(c.mission + 1);
    ASSERT_TRUE(run.Tap("QuestBtn"));
    ASSERT_TRUE(run.Tap("QuestTabAll"));
    // The last rows are a scroll away.
    auto* scroll = run.harness().Component<engine::ScrollArea>("QuestAllView");
    // PVP is the one row here below the ads, so it needs the list scrolled to its end before a tap
    // can reach it; the others are used from the top. The frame after it lets the new offset take
    // effect.
    scroll->SetOffset(c.mission > 6 ? scroll->MaxOffset() : engine::Vec2{});
    run.Frame();
    EXPECT_EQ(run.Text(entry + "Title"), c.titleBefore);
    EXPECT_EQ(run.harness().Find("QuestDot1")->activeSelf(), c.claimable);
    ASSERT_TRUE(run.Tap(entry + "Btn"));
    // A cumulative tier pays 20 diamonds, twice what a daily or special one does.
    EXPECT_EQ(run.Diamonds(), c.claimable ? 20.0f : 0.0f);
    EXPECT_EQ(*counters(run.prefs(), c.mission).tier, c.tier + (c.claimable ? 1 : 0));
    EXPECT_EQ(run.Text(entry + "Progress"), c.progressAfter);
    EXPECT_EQ(run.IsActive(entry + "Done"), c.completeAfter);
    if (c.claimable) {
      EXPECT_EQ(run.Text("WarnningText"), "보상으로 20 다이아를 받았습니다.");
    }
  }
}

// The taps count each weapon's uses in memory; the board's refresh saves them.
TEST(Missions, TheWeaponsUseCountsReachTheSaveWithTheNextRefresh) {
  ProgressionRun run;
  run.Start();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(run.Tap("SkyBox"));
    run.Play(0.25);
  }
  // The count is read and not assumed to be one per tap. It must be above 0, or a save that never
  // happened could pass, and nothing may be thrown between here and the refresh.
  const std::int64_t thrown = *run.prefs().WeaponUses(0);
  ASSERT_GT(thrown, 0);
  run.Play(0.6);
  EXPECT_EQ(CommittedRecord<core::QuestEntry>(run, "questInfo").Pun_01, thrown);
}

}  // namespace
}  // namespace progression
