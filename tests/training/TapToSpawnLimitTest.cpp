/*
 * Checks when a throw is accepted, which weapon flies, from which side, and what gets counted.
 * Requests enter through the home tap area or through methods of TapToSpawnLimit, one for each
 * mode, and pass a shared gate, fUserClickedCnt, the earliest time of the next throw. Accepted
 * throws show up in InFlight and in bullet_Left or bullet_Right, with isPunchSwitch telling the
 * side. Most tests need to advance the clock past the gate between requests, or the second one is
 * refused. Settings read from the store go in before Load, those on the prefs object after it.
 */
#include "training/TapToSpawnLimit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "tests/training/ThrownItemsTestScene.h"

namespace training {
namespace {

using testing::ThrownItemsScene;

// The weapon whose pool a copy came from.
std::string Weapon(const engine::Node* copy) { return copy ? copy->templateName() : "<none>"; }

// For tests that need nothing in the store before loading. A failed load in SetUp is fatal, so
// gtest skips the test body; the parameterised tests build their own scene instead.
class TapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.Load()); }
  ThrownItemsScene s;
};

struct RateCase {
  int artifact;
  bool gupSpeed;
  float interval;  // seconds between accepted home taps
};

// Runs one scene per rate, so no gate time carries over from one case to the next.
class HomeRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(HomeRateTest, AcceptsAtOnceThenHoldsTheNextTapUntilTheRateAllows) {
  const RateCase c = GetParam();
  ThrownItemsScene s;
  s.store.SetInt("Arti_PunchTouch", c.artifact);
  ASSERT_TRUE(s.Load());
  // This flag lives on the prefs object, so it can be set only once Load has provided it, unlike
  // the stored artifact level above.
  s.prefs->isGupSpeed = c.gupSpeed;
  s.h.Advance(1.0);

  // The first tap of the game is never held.
  ASSERT_TRUE(s.h.Click("SkyBox"));
  ASSERT_EQ(s.InFlight().size(), 1u);
  const float first = static_cast<float>(s.h.game().unscaledTime());
  // The gate is set from the time of the accepted tap: a tap at 1.0 s with an interval of 0.2
  // opens it again at 1.2 s.
  EXPECT_FLOAT_EQ(s.tap->fUserClickedCnt, first + c.interval);

  // Taps before the moment throw nothing and do not push it back.
  const float next = s.tap->fUserClickedCnt;
  // Taps only while the gate is more than a sixtieth of a second away, so float rounding cannot
  // turn the last early tap into an accepted one.
  while (static_cast<float>(s.h.game().unscaledTime()) + 1.0f / 60.0f < next) {
    ASSERT_TRUE(s.h.Click("SkyBox"));
    s.h.Step();
  }
  EXPECT_EQ(s.InFlight().size(), 1u);
  EXPECT_EQ(s.tap->fUserClickedCnt, next);

  while (static_cast<float>(s.h.game().unscaledTime()) < next) s.h.Step();
  ASSERT_TRUE(s.h.Click("SkyBox"));
  EXPECT_EQ(s.InFlight().size(), 2u);
}

// The intervals fit 5 + artifact taps a second, times 1.5 with gupSpeed: 1 / 5 = 0.2 s at the
// slowest, and 1 / ((5 + 10) * 1.5) = 1 / 22.5 s at the fastest.
INSTANTIATE_TEST_SUITE_P(Rates, HomeRateTest,
                         ::testing::Values(RateCase{0, false, 0.2f}, RateCase{0, true, 1.0f / 7.5f},
                                           RateCase{10, false, 1.0f / 15.0f},
                                           RateCase{10, true, 1.0f / 22.5f}));

// The request is a pointer to a member function, so a single test body can drive all four modes.
struct GroggyCase {
  const char* mode;
  void (TapToSpawnLimit::*request)();
  bool throwsWhileGroggy;
};

class GroggyGateTest : public ::testing::TestWithParam<GroggyCase> {};

TEST_P(GroggyGateTest, OnlyTheTowerBossThrowsAtAKnockedOutBody) {
  const GroggyCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  s.prefs->isGroggy = true;
  s.Run([&] { (s.tap->*c.request)(); });
  EXPECT_EQ(s.InFlight().size(), c.throwsWhileGroggy ? 1u : 0u) << c.mode;
  // A refused request leaves the gate open for the next one.
  if (!c.throwsWhileGroggy) {
    // Zero is the gate's value before any throw. Had the refusal moved it, a request right after
    // the recovery would be held back for no throw.
    EXPECT_EQ(s.tap->fUserClickedCnt, 0.0f) << c.mode;
  }

  s.prefs->isGroggy = false;
  // Longer than the tower's 2 s, the longest interval, so the second request is decided by the
  // knock-out state and not by the gate.
  s.h.Advance(2.5);
  s.Run([&] { (s.tap->*c.request)(); });
  // The tower's first throw is still in flight and counts, hence 2 there and 1 in the modes that
  // were refused before.
  EXPECT_EQ(s.InFlight().size(), c.throwsWhileGroggy ? 2u : 1u) << c.mode;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GroggyGateTest,
    ::testing::Values(GroggyCase{"home", &TapToSpawnLimit::ClickedSkyBox, false},
                      GroggyCase{"defence", &TapToSpawnLimit::ClickedDefenceBody, false},
                      GroggyCase{"infiniti", &TapToSpawnLimit::ClickedInfiniti, false},
                      GroggyCase{"tower", &TapToSpawnLimit::ClickedMuGanTop, true}));

// `interval` is in seconds, measured from the accepted request to the next one that may throw.
struct PacingCase {
  const char* mode;
  void (TapToSpawnLimit::*request)();
  float interval;
};

class ModePacingTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(ModePacingTest, EachModeHoldsItsNextRequestForItsOwnInterval) {
  const PacingCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  s.h.Advance(1.0);
  s.Run([&] { (s.tap->*c.request)(); });
  ASSERT_EQ(s.InFlight().size(), 1u) << c.mode;
  const float next = s.tap->fUserClickedCnt;
  EXPECT_FLOAT_EQ(next, static_cast<float>(s.h.game().unscaledTime()) + c.interval) << c.mode;

  // Asked every frame until just before the moment: nothing more is thrown.
  for (s.h.Step(); static_cast<float>(s.h.game().unscaledTime()) < next; s.h.Step()) {
    s.Run([&] { (s.tap->*c.request)(); });
  }
  EXPECT_EQ(s.InFlight().size(), 1u) << c.mode;
  // Compared exactly: a refused request must not touch the gate, or asking every frame would
  // postpone the next throw for ever.
  EXPECT_EQ(s.tap->fUserClickedCnt, next) << c.mode;
  // The loop ended on the first frame at or past the gate, so this is the earliest request that
  // can be accepted.
  s.Run([&] { (s.tap->*c.request)(); });
  EXPECT_EQ(s.InFlight().size(), 2u) << c.mode;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModePacingTest,
    ::testing::Values(PacingCase{"defence", &TapToSpawnLimit::ClickedDefenceBody, 0.06666667f},
                      PacingCase{"infiniti", &TapToSpawnLimit::ClickedInfiniti, 0.1f},
                      PacingCase{"tower", &TapToSpawnLimit::ClickedMuGanTop, 2.0f}));

// With the tower's throw at about 1 s the gate stands at about 3 s. The home tap and the defence
// request at about 2 s would both pass under their own short intervals, but are refused.
TEST_F(TapTest, TheFourModesShareOneNextAllowedMoment) {
  s.h.Advance(1.0);
  s.Run([&] { s.tap->ClickedMuGanTop(); });
  ASSERT_EQ(s.InFlight().size(), 1u);
  s.h.Advance(1.0);
  // The tower's last attack holds the first home tap for its full 2 s.
  ASSERT_TRUE(s.h.Click("SkyBox"));
  s.Run([&] { s.tap->ClickedDefenceBody(); });
  EXPECT_EQ(s.InFlight().size(), 1u);
  // 1.0 + 1.05 s carries the clock just past the tower's 2 s.
  s.h.Advance(1.05);
  ASSERT_TRUE(s.h.Click("SkyBox"));
  EXPECT_EQ(s.InFlight().size(), 2u);
}

// `points` is a pointer to the data member that holds the mode's launch points, so each mode is
// checked against its own node.
struct SideCase {
  const char* mode;
  void (TapToSpawnLimit::*request)();
  engine::Node* TapToSpawnLimit::*points;
};

class AlternationTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(AlternationTest, ThrowsStartFromTheRightAndAlternate) {
  const SideCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  engine::Node* points = s.tap->*c.points;
  // Child 0 is the left launch point and child 1 the right one; the test depends on that order.
  const float left = points->GetChild(0)->WorldPosition().x;
  const float right = points->GetChild(1)->WorldPosition().x;
  std::vector<std::string> sides;
  for (int i = 0; i < 4; ++i) {
    s.Run([&] { (s.tap->*c.request)(); });
    std::vector<engine::Node*> flying = s.InFlight();
    ASSERT_EQ(flying.size(), static_cast<std::size_t>(i + 1)) << c.mode;
    // The newest copy is the one that was just put at a launch point.
    engine::Node* newest = s.tap->isPunchSwitch ? s.tap->bullet_Right : s.tap->bullet_Left;
    // Read before the clock moves on, while the copy still sits on its launch point; that is why x
    // can be compared exactly below.
    const float x = newest->WorldPosition().x;
    sides.push_back(x == right ? "right" : x == left ? "left" : "elsewhere");
    // The left hand throws to the right, the right hand its mirror image.
    EXPECT_EQ(newest->transform.localScale.x < 0.0f, x == right) << c.mode;
    // Longer than the slowest of the three modes, home with its 0.2 s, so none of the four throws
    // is held.
    s.h.Advance(0.25);
  }
  EXPECT_EQ(sides, (std::vector<std::string>{"right", "left", "right", "left"})) << c.mode;
}

INSTANTIATE_TEST_SUITE_P(Modes, AlternationTest,
                         ::testing::Values(SideCase{"home", &TapToSpawnLimit::ClickedSkyBox,
                                                    &TapToSpawnLimit::PunchPos},
                                           SideCase{"defence", &TapToSpawnLimit::ClickedDefenceBody,
                                                    &TapToSpawnLimit::DefencePunchPos},
                                           SideCase{"infiniti", &TapToSpawnLimit::ClickedInfiniti,
                                                    &TapToSpawnLimit::InfinitiPunchPos}));

// MUGAN_Punch is called directly, 0.05 s apart; through ClickedMuGanTop the 2 s interval would
// hold back nearly all of the 24 attacks.
TEST_F(TapTest, TheTowerBossChangesSidesOnlyOnACoinTossAboveFifty) {
  std::vector<bool> expected;
  std::vector<bool> seen;
  for (int i = 0; i < 24; ++i) {
    // The toss is the attack's first draw; a right-hand launch reseeds afterwards.
    engine::Random toss = s.h.game().random();
    // The draw is made on a copy of the generator, so the game's own sequence is not advanced and
    // the attack draws the same number. Exactly 50 keeps the side.
    const bool flips = toss.Range(0.0f, 100.0f) > 50.0f;
    const bool before = s.tap->isPunchSwitch;
    s.Run([&] { s.tap->MUGAN_Punch(); });
    expected.push_back(flips);
    seen.push_back(s.tap->isPunchSwitch != before);
    s.h.Advance(0.05);
  }
  EXPECT_EQ(seen, expected);
  // Both outcomes have to occur among the 24, or the comparison above would have tested just one
  // branch.
  EXPECT_NE(std::count(seen.begin(), seen.end(), true), 0);
  EXPECT_NE(std::count(seen.begin(), seen.end(), false), 0);
  // Which hand threw depends on the tosses, so the check takes whichever copy exists.
  EXPECT_EQ(Weapon(s.tap->bullet_Left ? s.tap->bullet_Left : s.tap->bullet_Right), "ArmBall");
}

// The number in the template name is the zero-based weapon index, so equipped 0 throws
// "PunchPrefab 1", the second weapon.
struct DefenceWeaponCase {
  std::int32_t equipped;
  const char* thrown;
};

class DefenceWeaponTest : public ::testing::TestWithParam<DefenceWeaponCase> {};

TEST_P(DefenceWeaponTest, AttackersThrowTheWeaponAboveTheEquippedOne) {
  const DefenceWeaponCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  s.tap->PunchIndexUpdate(c.equipped);
  s.Run([&] { s.tap->ClickedDefenceBody(); });
  // A fresh scene throws from the right first, so the copy is in bullet_Right.
  EXPECT_EQ(Weapon(s.tap->bullet_Right), c.thrown);
  // Defence throws count for no weapon mission.
  EXPECT_EQ(s.prefs->questInfo[0].Pun_01 + s.prefs->questInfo5[0].Pun_100, 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, DefenceWeaponTest,
                         ::testing::Values(DefenceWeaponCase{0, "PunchPrefab 1"},
                                           DefenceWeaponCase{41, "PunchPrefab 42"},
                                           // No weapon above the last: the last is thrown.
                                           DefenceWeaponCase{98, "PunchPrefab 99"},
                                           DefenceWeaponCase{99, "PunchPrefab 99"}));

// An endurance throw overwrites punchIndex with its random pick, while the stored PunchIndex stays
// at 7. That stored value is what brings the equipped weapon back afterwards.
TEST_F(TapTest, AnEnduranceRunThrowsRandomWeaponsAndTheEquippedOneComesBack) {
  s.store.SetInt("PunchIndex", 7);
  s.tap->PunchIndexUpdate(s.prefs->PunchIndex());
  std::vector<std::string> thrown;
  for (int i = 0; i < 30; ++i) {
    s.Run([&] { s.tap->ClickedInfiniti(); });
    engine::Node* newest = s.tap->isPunchSwitch ? s.tap->bullet_Right : s.tap->bullet_Left;
    thrown.push_back(Weapon(newest));
    EXPECT_EQ(Weapon(newest), WeaponTemplateName(static_cast<std::size_t>(s.tap->punchIndex)));
    // Just over the mode's 0.1 s interval, so all 30 requests throw.
    s.h.Advance(0.12);
  }
  std::sort(thrown.begin(), thrown.end());
  // std::unique drops only neighbouring duplicates, hence the sort before it. More than 10
  // different weapons in 30 throws rules out a fixed or barely changing pick.
  EXPECT_GT(std::unique(thrown.begin(), thrown.end()) - thrown.begin(), 10);
  EXPECT_EQ(s.prefs->questInfo[0].Pun_08, 0);  // endurance throws are not counted

  // Without this the home tap would throw the last random weapon. Index 7 counts in Pun_08, as the
  // counters are numbered from 1.
  s.tap->PunchIndexUpdate(s.prefs->PunchIndex());
  s.h.Advance(0.5);
  ASSERT_TRUE(s.h.Click("SkyBox"));
  engine::Node* newest = s.tap->isPunchSwitch ? s.tap->bullet_Right : s.tap->bullet_Left;
  EXPECT_EQ(Weapon(newest), "PunchPrefab 7");
  EXPECT_EQ(s.prefs->questInfo[0].Pun_08, 1);
}

struct CounterCase {
  std::int64_t before;
  std::int64_t after;
};

class UseCounterCapTest : public ::testing::TestWithParam<CounterCase> {};

// Index 2 counts in Pun_03. 9999 still goes up to 10000, 10000 stays there, and a stored 123456 is
// cut down to 10000 by the next throw.
TEST_P(UseCounterCapTest, CountsUpToTenThousandAndBringsLargerCountsDownToIt) {
  const CounterCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  s.tap->PunchIndexUpdate(2);
  s.prefs->questInfo[0].Pun_03 = c.before;
  s.Run([&] { s.tap->ClickedSomeThing(); });
  EXPECT_EQ(s.prefs->questInfo[0].Pun_03, c.after);
}

INSTANTIATE_TEST_SUITE_P(Counts, UseCounterCapTest,
                         ::testing::Values(CounterCase{0, 1}, CounterCase{9998, 9999},
                                           CounterCase{9999, 10000}, CounterCase{10000, 10000},
                                           CounterCase{123456, 10000}));

// A capture-free lambda converts to this plain function pointer, so a case can name its list and
// field directly.
struct CounterPlace {
  std::int32_t index;
  // The counter of the weapon, read from the list that holds it.
  std::int64_t (*read)(const core::PlayerPrefsManager&);
};

class UseCounterPlaceTest : public ::testing::TestWithParam<CounterPlace> {};

// Adds up the first and last counter of each of the five lists. With three throws a sum of 3 shows
// that none of the other edge counters moved along with the right one.
std::int64_t SumOfAllCounters(const core::PlayerPrefsManager& p) {
  const auto& a = p.questInfo[0];
  const auto& b = p.questInfo2[0];
  const auto& c = p.questInfo3[0];
  const auto& d = p.questInfo4[0];
  const auto& e = p.questInfo5[0];
  return a.Pun_01 + a.Pun_50 + b.Pun_51 + b.Pun_70 + c.Pun_71 + c.Pun_80 + d.Pun_81 + d.Pun_90 +
         e.Pun_91 + e.Pun_100;
}

TEST_P(UseCounterPlaceTest, EachWeaponCountsInItsOwnMissionList) {
  const CounterPlace c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  s.tap->PunchIndexUpdate(c.index);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(s.h.Click("SkyBox"));
    // Longer than the home interval of 0.2 s, so each of the three taps throws and counts.
    s.h.Advance(0.25);
  }
  EXPECT_EQ(c.read(*s.prefs), 3) << "weapon " << c.index;
  EXPECT_EQ(SumOfAllCounters(*s.prefs), 3) << "weapon " << c.index;
}

// The weapons on both sides of each border between lists: index 49 is Pun_50, the last of
// questInfo, and index 50 is Pun_51, the first of questInfo2.
INSTANTIATE_TEST_SUITE_P(
    Weapons, UseCounterPlaceTest,
    ::testing::Values(
        CounterPlace{0, [](const core::PlayerPrefsManager& p) { return p.questInfo[0].Pun_01; }},
        CounterPlace{49, [](const core::PlayerPrefsManager& p) { return p.questInfo[0].Pun_50; }},
        CounterPlace{50, [](const core::PlayerPrefsManager& p) { return p.questInfo2[0].Pun_51; }},
        CounterPlace{69, [](const core::PlayerPrefsManager& p) { return p.questInfo2[0].Pun_70; }},
        CounterPlace{70, [](const core::PlayerPrefsManager& p) { return p.questInfo3[0].Pun_71; }},
        CounterPlace{79, [](const core::PlayerPrefsManager& p) { return p.questInfo3[0].Pun_80; }},
        CounterPlace{80, [](const core::PlayerPrefsManager& p) { return p.questInfo4[0].Pun_81; }},
        CounterPlace{89, [](const core::PlayerPrefsManager& p) { return p.questInfo4[0].Pun_90; }},
        CounterPlace{90, [](const core::PlayerPrefsManager& p) { return p.questInfo5[0].Pun_91; }},
        CounterPlace{99,
                     [](const core::PlayerPrefsManager& p) { return p.questInfo5[0].Pun_100; }}));

// `counted` and `thrown` are separate because a request can raise the tutorial count and still
// throw nothing.
struct TutorialCase {
  const char* what;
  bool firstGameDone;
  bool groggy;
  bool throughTapArea;  // else the auto-attack's direct call
  int counted;
  std::size_t thrown;
};

class TutorialCountTest : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(TutorialCountTest, TutorialTapsAreCountedBeforeTheKnockOutCheck) {
  const TutorialCase c = GetParam();
  ThrownItemsScene s;
  // Stored before Load so the scene starts in the right state; 1 means the tutorial is over, and
  // taps then leave the count at 0.
  s.store.SetInt("isFristGameStart", c.firstGameDone ? 1 : 0);
  ASSERT_TRUE(s.Load());
  s.prefs->isGroggy = c.groggy;
  if (c.throughTapArea) {
    ASSERT_TRUE(s.h.Click("SkyBox"));
  } else {
    s.Run([&] { s.tap->ClickedSomeThing(); });
  }
  EXPECT_EQ(s.prefs->TurtorialCount, c.counted) << c.what;
  EXPECT_EQ(s.InFlight().size(), c.thrown) << c.what;
}

// The two groggy cases differ by their way in. The tap area turns the tap away before it is
// counted, giving 0 and 0, while the direct call counts first and is refused afterwards, giving 1
// and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialCountTest,
    ::testing::Values(TutorialCase{"tutorial tap", false, false, true, 1, 1},
                      TutorialCase{"tutorial tap while groggy", false, true, true, 0, 0},
                      TutorialCase{"tutorial auto-attack while groggy", false, true, false, 1, 0},
                      TutorialCase{"tap after the tutorial", true, false, true, 0, 1}));

struct BrokenCase {
  const char* what;
  std::int32_t index;
};

class BrokenWeaponTest : public ::testing::TestWithParam<BrokenCase> {};

// PunchIndexUpdate is handed the bad index first and the tap follows, so the refusal is looked for
// at the throw. Valid indexes run from 0 to 99, which makes 100 the first one past the end.
TEST_P(BrokenWeaponTest, AnIndexWithNoWeaponThrowsNothingAndSaysWhy) {
  const BrokenCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  s.tap->PunchIndexUpdate(c.index);
  ASSERT_TRUE(s.h.Click("SkyBox"));
  EXPECT_TRUE(s.InFlight().empty()) << c.what;
  // The problem text must contain the index itself, so that the log tells which value was wrong.
  EXPECT_NE(s.tap->lastProblem().find("no weapon pool for index " + std::to_string(c.index)),
            std::string::npos)
      << s.tap->lastProblem();
  EXPECT_TRUE(s.h.Logged("TapToSpawnLimit: no weapon pool")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenWeaponTest,
                         ::testing::Values(BrokenCase{"negative", -1},
                                           BrokenCase{"past the last weapon", 100},
                                           BrokenCase{"far out", 123456}));

TEST_F(TapTest, AThrowBeforeTheMissionListsAreLoadedStillFliesAndSaysWhyItWasNotCounted) {
  // Emptied after the load, so the throw finds no record to count in. The throw must not depend on
  // it: the copy flies and the lost count is logged.
  s.prefs->questInfo.clear();
  ASSERT_TRUE(s.h.Click("SkyBox"));
  EXPECT_EQ(s.InFlight().size(), 1u);
  EXPECT_TRUE(s.h.Logged("no use counter for weapon 0"));
}

}  // namespace
}  // namespace training
