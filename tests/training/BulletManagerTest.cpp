/*
 * Follows a thrown item from its launch to its return to the pool and checks what a hit changes on
 * the way. A test builds a ThrownItemsScene, puts save values in its store where the defaults will
 * not do, loads it, and then launches a pooled copy directly or throws one by tapping. The hit
 * goes through BulletManager, and its effects are read back from the preferences, the store, the
 * gauges and the item's own node. Save values that loading has to see are stored before Load,
 * while a few tests change the live state afterwards. Time moves when a test calls Step or
 * Advance, or through the scene's helpers, so checks made right after a hit see its immediate
 * effects.
 */
#include "training/BulletManager.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ObjectPool.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/training/ThrownItemsTestScene.h"

namespace training {
namespace {

using testing::ThrownItemsScene;

// Takes a copy from the pool without launching it, so a test can spoil its state first. The result
// is handed out through a captured local and stays null when the pool gives nothing, which is why
// callers assert on it.
engine::Node* TakeCopy(ThrownItemsScene& s, const std::string& templateName) {
  engine::Node* copy = nullptr;
  s.Run([&] {
    auto taken = s.h.game().pool()->Take(templateName, {0.0f, 0.0f, 0.0f});
    if (taken) copy = *taken;
  });
  return copy;
}

// Selects the launch method under test: Left calls BulletInit, Right calls BulletInit0 and Food
// calls BapInit.
enum class Throw { Left, Right, Food };

struct LaunchCase {
  const char* item;
  Throw how;
  bool spins;
  float speed;  // with "MaxGet_MuganTop2" at 50
};

class LaunchTest : public ::testing::TestWithParam<LaunchCase> {};

// The pool hands out used copies, so a launch has to overwrite whatever the last flight left. The
// test first spoils the body, the collider and the three children, then checks that one launch
// puts each of them right.
TEST_P(LaunchTest, SetsTheFlightUpFromScratchOnEveryLaunch) {
  const LaunchCase c = GetParam();
  ThrownItemsScene s;
  s.store.SetInt("MaxGet_MuganTop2", 50);
  ASSERT_TRUE(s.Load());
  engine::Node* copy = TakeCopy(s, c.item);
  ASSERT_NE(copy, nullptr);
  auto* bullet = copy->GetBehaviour<BulletManager>();
  // Left over from an earlier flight of this pooled copy.
  bullet->thisRigidbody->kinematic = true;
  bullet->thisRigidbody->velocity = {5.0f, 5.0f};
  bullet->thisCollider->enabled = false;
  // The opposite of a fresh copy: child 0, the item itself, is hidden, and the two effect children
  // are showing.
  copy->GetChild(0)->SetActive(false);
  copy->GetChild(1)->SetActive(true);
  copy->GetChild(2)->SetActive(true);

  s.Run([&] {
    if (c.how == Throw::Left) bullet->BulletInit();
    if (c.how == Throw::Right) bullet->BulletInit0();
    if (c.how == Throw::Food) bullet->BapInit();
  });
  EXPECT_TRUE(copy->GetChild(0)->activeSelf());
  EXPECT_FALSE(copy->GetChild(1)->activeSelf());
  EXPECT_FALSE(copy->GetChild(2)->activeSelf());
  EXPECT_FALSE(bullet->thisRigidbody->kinematic);
  EXPECT_EQ(bullet->thisRigidbody->velocity, (engine::Vec2{}));
  EXPECT_TRUE(bullet->thisCollider->enabled);
  EXPECT_EQ(bullet->isBap, c.how == Throw::Food);

  const float scale = copy->transform.localScale.y;
  const float tilt = copy->transform.localRotation;
  // Exactly one impulse must be waiting. The fatal assert also guards front(), which must not be
  // called on an empty list, and the check comes before the first Step so that physics has not
  // used the impulse up.
  ASSERT_EQ(bullet->thisRigidbody->pendingImpulses.size(), 1u);
  const engine::Vec2 impulse = bullet->thisRigidbody->pendingImpulses.front();
  if (c.how == Throw::Food) {
    EXPECT_EQ(tilt, 0.0f);
    EXPECT_GE(scale, 0.8f);
    EXPECT_LE(scale, 1.3f);
    EXPECT_EQ(impulse, (engine::Vec2{-1000.0f, 2500.0f}));  // (-10, 25) m/s in pixels
  } else {
    EXPECT_GE(tilt, -8.0f);
    EXPECT_LE(tilt, 8.0f);
    EXPECT_GE(scale, 0.7f);
    EXPECT_LE(scale, 1.5f);
    const bool mirrored = c.how == Throw::Right;
    // A right-hand throw is mirrored by a negative x scale while y stays positive, so the size is
    // read from y above and x is compared with its sign.
    EXPECT_EQ(copy->transform.localScale.x, mirrored ? -scale : scale);
    EXPECT_EQ(bullet->bulletSpeed, c.speed);
    // Along the object's own right, which the mirror turns round.
    EXPECT_EQ(impulse.x > 0.0f, !mirrored);
    // Speeds are in metres and impulses in pixels, 100 to the metre: speed 30 must give an impulse
    // of length 3000, here within 0.3.
    EXPECT_NEAR(std::hypot(impulse.x, impulse.y), c.speed * 100.0f, 0.01f * c.speed);
    // Taking the absolute x folds a left-going throw onto the right side, so one formula compares
    // the angle of flight with the tilt for both hands.
    EXPECT_NEAR(std::atan2(impulse.y, std::abs(impulse.x)) * 180.0f / 3.14159265f, tilt, 1e-3f);
  }

  // Twelve frames of 1/60 s make 0.2 s, which holds ten fixed steps of 0.02 s.
  for (int i = 0; i < 12; ++i) s.h.Step();  // 10 fixed steps
  const float spun = copy->GetChild(0)->WorldRotation();
  if (c.spins) {
    const float perStep = c.how == Throw::Right ? 20.0f : -20.0f;
    EXPECT_NE(spun, 0.0f);
    // A spinning item turns 20 degrees per fixed step, so its world rotation must be a whole
    // multiple of 20. The parent's random tilt of up to 8 degrees must not be added to it, or the
    // remainder would show it.
    EXPECT_EQ(std::fmod(std::abs(spun), 20.0f), 0.0f) << spun;
    // The product is positive when the item turned in the expected direction: left-hand throws
    // turn negative, right-hand throws positive.
    EXPECT_GT(spun * perStep, 0.0f) << spun;
  } else {
    // The local rotation is read here because the world rotation of an item that does not spin
    // would still contain the parent's tilt.
    EXPECT_EQ(copy->GetChild(0)->transform.localRotation, 0.0f);
  }
}

// The speed in the food row is not compared with anything, since the food branch checks a fixed
// impulse instead.
INSTANTIATE_TEST_SUITE_P(
    Items, LaunchTest,
    ::testing::Values(LaunchCase{"PunchPrefab 10", Throw::Left, true, 30.0f},
                      LaunchCase{"PunchPrefab 10", Throw::Right, true, 30.0f},
                      LaunchCase{"PunchPrefab 2", Throw::Left, false, 30.0f},
                      LaunchCase{"PunchPrefab 3", Throw::Right, false, 30.0f},
                      // The tower attack grows with the best floor: 50 × 0.1 + 15.
                      LaunchCase{"ArmBall", Throw::Left, false, 20.0f},
                      LaunchCase{"ArmBall", Throw::Right, false, 20.0f},
                      LaunchCase{"PunchPrefab 40", Throw::Food, false, 30.0f}));

// The look of a right-hand throw must not depend on how far the shared random generator has run.
// Both copies are launched within one Run, with an extra draw between them, and still have to end
// up with the same tilt and scale.
TEST(BulletLaunchTest, RightHandThrowsAtTheSameMomentLookTheSame) {
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  engine::Node* a = TakeCopy(s, "PunchPrefab 20");
  engine::Node* b = TakeCopy(s, "PunchPrefab 20");
  s.Run([&] {
    a->GetBehaviour<BulletManager>()->BulletInit0();
    (void)s.h.game().random().NextUInt();  // anything drawn in between is forgotten
    b->GetBehaviour<BulletManager>()->BulletInit0();
  });
  EXPECT_EQ(a->transform.localRotation, b->transform.localRotation);
  EXPECT_EQ(a->transform.localScale, b->transform.localScale);
}

// Loads the scene with its default save: 1000 HP, and hits that cost 100. Tests that need other
// values before loading build their own scene. A failed assert in SetUp keeps the test body from
// running.
class HomeHitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.Load()); }
  ThrownItemsScene s;
};

// HP and attack are decimal text, as the save holds them, and toughness is a float. The expected
// HP is used twice, compared as text and converted to a number for the fill of the HP bar.
struct DamageCase {
  const char* what;
  const char* attack;
  float toughness;
  const char* hp;
  bool critical;
  const char* hpAfter;
  const char* text;
  bool knockedOut;
};

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

// The cost of a hit is the attack, doubled when critical, minus the toughness, and it never goes
// below zero. For the critical row that is 100 × 2 − 30 = 170, so 500 HP become 330. HP stops at
// zero, and reaching zero is what knocks the body out.
TEST_P(DamageTest, AHitCostsAttackMinusToughnessAndEndsAtZero) {
  const DamageCase c = GetParam();
  ThrownItemsScene s;
  s.store.SetString("RawAttackDamage", c.attack);
  s.store.SetFloat("Mat_Mattzip_Hit", c.toughness);
  s.store.SetString("Mat_MaxHP", "500");
  s.store.SetString("Mat_currentHP", c.hp);
  s.SetCritical(c.critical);
  ASSERT_TRUE(s.Load());
  s.TapAndHit();
  EXPECT_EQ(s.prefs->Mat_currentHP(), c.hpAfter) << c.what;
  EXPECT_EQ(s.hpText->text, c.text) << c.what;
  EXPECT_EQ(s.prefs->isGroggy, c.knockedOut) << c.what;
  EXPECT_FLOAT_EQ(s.hpBar->GetComponent<engine::Image>()->fillAmount, std::stof(c.hpAfter) / 500.0f)
      << c.what;
  // The hit must lower this flag again when it has finished. Left up, it would make the next hit
  // skip its HP.
  EXPECT_FALSE(s.prefs->isHPsubing) << c.what;
  if (c.knockedOut) {
    EXPECT_FALSE(s.body->GetComponent<engine::Image>()->enabled) << c.what;
    EXPECT_EQ(s.body->GetComponent<engine::Animator>()->currentClip(), "Groggy") << c.what;
  }
}

// The first two rows pin the lower limit: an attack of 50 against a toughness of 100 must cost
// nothing rather than give back 50 HP. The last two reach zero exactly and by overshooting, and
// both must end in a knock-out.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTest,
    ::testing::Values(
        DamageCase{"attack equals toughness", "100", 100.0f, "500", false, "500", "500/500", false},
        DamageCase{"attack below toughness", "50", 100.0f, "500", false, "500", "500/500", false},
        DamageCase{"plain hit", "100", 30.0f, "500", false, "430", "430/500", false},
        DamageCase{"critical hit doubles the attack", "100", 30.0f, "500", true, "330", "330/500",
                   false},
        DamageCase{"damage equals what is left", "100", 30.0f, "70", false, "0", "0/500", true},
        DamageCase{"damage beyond what is left", "100", 0.0f, "50", false, "0", "0/500", true}));

TEST_F(HomeHitTest, AHitFlashesTheBodyShakesBothCamerasAndClearsTheFlashLater) {
  engine::Node* thrown = s.Tap();
  ASSERT_NE(thrown, nullptr);
  s.Hit(*thrown);
  EXPECT_FLOAT_EQ(s.flash->colour.a, BulletManager::kHitFlashAlpha);
  EXPECT_TRUE(s.cameraShaker->isShaking());
  EXPECT_TRUE(s.bodyShaker->isShaking());
  EXPECT_FALSE(thrown->GetChild(0)->activeSelf());
  EXPECT_TRUE(thrown->GetChild(1)->activeSelf());  // not critical: the hit burst
  // A kinematic body is no longer driven by impulses or gravity, so the item stops where it hit.
  EXPECT_TRUE(thrown->GetComponent<engine::PhysicsBody>()->kinematic);
  // The flash and the burst are both over after 0.06 s, although the item itself stays out of the
  // pool far longer.
  s.h.Advance(0.06);
  EXPECT_EQ(s.flash->colour.a, 0.0f);
  EXPECT_FALSE(thrown->GetChild(1)->activeSelf());
}

TEST_F(HomeHitTest, TheObjectGoesBackToItsPoolOneAndAHalfSecondsAfterItsSequence) {
  engine::Node* thrown = s.Tap();
  ASSERT_NE(thrown, nullptr);
  s.Hit(*thrown);
  // The wait of 1.5 s starts when the hit's sequence ends, not at the hit. The item is therefore
  // still out after 1.6 s and back by 1.8 s.
  s.h.Advance(1.6);
  EXPECT_TRUE(thrown->activeSelf());
  s.h.Advance(0.2);
  EXPECT_FALSE(thrown->activeSelf());
  EXPECT_EQ(s.h.game().pool()->WaitingCount(thrown->templateName()), 1u);
}

struct RefusedCase {
  const char* what;
  bool food;
  bool groggy;
};

class RefusedHitTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedHitTest, FoodAndHitsOnAKnockedOutBodyDoNothingAndGoBackQuickly) {
  const RefusedCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  engine::Node* thrown = s.Tap();
  ASSERT_NE(thrown, nullptr);
  auto* bullet = thrown->GetBehaviour<BulletManager>();
  // The tap threw a normal punch. Launching the same copy again through BapInit turns it into
  // food.
  if (c.food) s.Run([&] { bullet->BapInit(); });
  // Set after the tap, so the item is already thrown when the body counts as knocked out.
  s.prefs->isGroggy = c.groggy;
  s.Hit(*thrown);
  EXPECT_EQ(s.prefs->Mat_currentHP(), "1000") << c.what;
  EXPECT_EQ(s.prefs->Mat_100(), 0) << c.what;
  EXPECT_EQ(s.prefs->Mat_Skill_300(), 0) << c.what;
  // The food mark must be cleared before the copy is reused, or the next punch made from it would
  // be refused as food.
  EXPECT_FALSE(bullet->isBap) << c.what;
  EXPECT_EQ(s.flash->colour.a, 0.0f) << c.what;
  s.h.Advance(0.12);
  EXPECT_FALSE(thrown->activeSelf()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedHitTest,
                         ::testing::Values(RefusedCase{"food", true, false},
                                           RefusedCase{"knocked out", false, true},
                                           RefusedCase{"food at a knocked-out body", true, true}));

struct TagCase {
  const char* tag;
  bool infinity;
  bool hurts;
};

class DispatchTest : public ::testing::TestWithParam<TagCase> {};

// The tag of the volume and the endurance flag together decide whether a hit counts at home. The
// player volume hurts outside an endurance run, and an empty or different tag never does.
TEST_P(DispatchTest, OnlyThePlayerVolumeOutsideAnEnduranceRunTakesAHomeHit) {
  const TagCase c = GetParam();
  ThrownItemsScene s;
  ASSERT_TRUE(s.Load());
  s.volume->SetTag(c.tag);
  s.prefs->isInfinity = c.infinity;
  s.TapAndHit();
  // Compares two booleans: whether HP changed at all against whether it should have. The size of
  // the loss is left to DamageTest.
  EXPECT_EQ(s.prefs->Mat_currentHP() != "1000", c.hurts) << c.tag;
  EXPECT_EQ(s.prefs->Mat_Skill_300(), c.hurts ? 1 : 0) << c.tag;
}

INSTANTIATE_TEST_SUITE_P(Tags, DispatchTest,
                         ::testing::Values(TagCase{"Player", false, true},
                                           TagCase{"Player", true, false},
                                           TagCase{"Wall", false, false},
                                           TagCase{"", false, false}));

// The second report comes in the same moment and the third 0.1 s later, when the flash is over but
// the item is still out. One flight may still cost 100 HP and count one hit, so 900 and 1 are
// expected.
TEST_F(HomeHitTest, OneFlightHitsOnceHoweverOftenItIsReportedInside) {
  engine::Node* thrown = s.Tap();
  ASSERT_NE(thrown, nullptr);
  s.Hit(*thrown);
  s.Hit(*thrown);
  s.h.Advance(0.1);
  s.Hit(*thrown);
  EXPECT_EQ(s.prefs->Mat_currentHP(), "900");
  EXPECT_EQ(s.prefs->Mat_Skill_300(), 1);
}

// The flag guards the HP calculation. A hit that finds it up leaves the HP alone but still counts
// on both gauges, and it must not lower a flag it did not raise.
TEST_F(HomeHitTest, ADamageCalculationAlreadyRunningSkipsTheHpButNotTheGauges) {
  s.prefs->isHPsubing = true;
  s.TapAndHit();
  EXPECT_EQ(s.prefs->Mat_currentHP(), "1000");
  EXPECT_TRUE(s.prefs->isHPsubing);  // still the other calculation's
  EXPECT_EQ(s.prefs->Mat_100(), 1);
  EXPECT_EQ(s.prefs->Mat_Skill_300(), 1);
}

// The length of the count list sets how many hits a row makes. The sign of the gain selects how
// the growth in toughness is compared.
struct GaugeCase {
  const char* what;
  float toughness;
  int friends;  // 0, 1 or 2 friends owned
  bool critical;
  std::int32_t start;
  std::vector<std::int32_t> countsAfterEachHit;  // "Mat_100" after each hit
  float gain;                                    // 0: no gain expected; < 0: a gain of any size
};

class ToughnessGaugeTest : public ::testing::TestWithParam<GaugeCase> {};

// A counted hit adds 1 to "Mat_100", plus 1 for each friend owned. When the count reaches the
// limit for the current toughness it returns to zero and toughness grows. HP is set to 1,000,000
// so that no knock-out cuts the series short.
TEST_P(ToughnessGaugeTest, CountedHitsFillTheGaugeAndAFullGaugeAddsToughness) {
  const GaugeCase c = GetParam();
  ThrownItemsScene s;
  s.store.SetFloat("Mat_Mattzip_Hit", c.toughness);
  s.store.SetInt("Friend_01_MattzipPer_Lv", c.friends >= 1 ? 1 : 0);
  // The second friend is stored at level 3 but still adds just 1 to the count, so owning a friend
  // matters here and its level does not.
  s.store.SetInt("Friend_02_OffTimeUp_Lv", c.friends >= 2 ? 3 : 0);
  s.store.SetInt("Mat_100", c.start);
  s.store.SetString("Mat_MaxHP", "1000000");
  s.store.SetString("Mat_currentHP", "1000000");
  s.SetCritical(c.critical);
  ASSERT_TRUE(s.Load());
  std::vector<std::int32_t> counts;
  for (std::size_t i = 0; i < c.countsAfterEachHit.size(); ++i) {
    s.TapAndHit();
    counts.push_back(s.prefs->Mat_100());
  }
  EXPECT_EQ(counts, c.countsAfterEachHit) << c.what;
  // Neighbouring floats are 1 apart at 10,000,000 and 512 apart at 5,000,000,000. A gain with
  // decimals cannot be read back exactly there, so those rows ask for growth alone.
  const float grown = s.prefs->Mat_Mattzip_Hit() - c.toughness;
  if (c.gain == 0.0f) {
    EXPECT_EQ(grown, 0.0f) << c.what;
  } else if (c.gain > 0.0f) {
    EXPECT_FLOAT_EQ(grown, c.gain) << c.what;
    EXPECT_EQ(s.mattGauge->GetComponent<engine::Image>()->fillAmount, 0.0f) << c.what;
  } else {
    EXPECT_GT(grown, 0.0f) << c.what;
  }
}

// Starts are chosen so that the last steps meet the limit exactly: 96, 98, 100 with one friend and
// 94, 97, 100 with two, where 100 is stored as 0. The two rows at 5e9 belong together: 250 resets
// the count, while 100 passes without effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToughnessGaugeTest,
    ::testing::Values(
        // 1 + 100 × 0.001: a hundred counted hits per gain below 10,000,000 toughness.
        GaugeCase{"low toughness", 0.0f, 0, false, 98, {99, 0}, 1.1f},
        // 1 + 200 × 0.001: the critical attack that filled the gauge.
        GaugeCase{"critical completes the gauge", 0.0f, 0, true, 99, {0}, 1.2f},
        // Toughness 10,000,000 still needs only 100 counted hits.
        GaugeCase{"toughness 1e7", 1.0e7f, 0, false, 98, {99, 0, 1}, -1.0f},
        GaugeCase{"toughness 5e9 needs 250", 5.0e9f, 0, false, 248, {249, 0}, -1.0f},
        GaugeCase{"toughness 5e9 at 100 goes on", 5.0e9f, 0, false, 99, {100, 101}, 0.0f},
        GaugeCase{"one friend counts 2", 0.0f, 1, false, 96, {98, 0}, 1.1f},
        GaugeCase{"both friends count 3", 0.0f, 2, false, 94, {97, 0}, 1.1f}));

// With "isFristGameStart" at 0 the toughness gauge stays empty, but the skill gauge still counts
// the hit.
TEST(ToughnessTutorialTest, TheTutorialHitsCountForNoGauge) {
  ThrownItemsScene s;
  s.store.SetInt("isFristGameStart", 0);
  ASSERT_TRUE(s.Load());
  s.TapAndHit();
  EXPECT_EQ(s.prefs->Mat_100(), 0);
  EXPECT_EQ(s.prefs->Mat_Skill_300(), 1);
}

// The gauge heals once it reaches 1000 minus the pet level: 997 + 3 = 1000 without a pet, 898 + 2
// = 900 at level 100. At level 1500 the limit is below zero, so the first hit already meets it.
struct SkillCase {
  std::int32_t petBuff;
  std::int32_t start;
  int hitsToHeal;
};

class HealingSkillTest : public ::testing::TestWithParam<SkillCase> {};

TEST_P(HealingSkillTest, TheSkillGaugeHealsAfterAThousandHitsLessThePetLevel) {
  const SkillCase c = GetParam();
  ThrownItemsScene s;
  s.store.SetInt("Pet_Buff_Lv", c.petBuff);
  s.store.SetInt("Mat_Skill_300", c.start);
  ASSERT_TRUE(s.Load());
  // Makes one hit fewer than needed, each of which must leave the body standing. When a single hit
  // heals, the loop does not run at all.
  for (int i = 1; i < c.hitsToHeal; ++i) {
    s.TapAndHit();
    ASSERT_FALSE(s.prefs->isGroggy) << "hit " << i;
  }
  s.TapAndHit();
  EXPECT_TRUE(s.prefs->isGroggy);
  EXPECT_EQ(s.prefs->Mat_Skill_300(), 0);
  EXPECT_EQ(s.skillGauge->GetComponent<engine::Image>()->fillAmount, 0.0f);
  EXPECT_FALSE(s.body->GetComponent<engine::Image>()->enabled);
  EXPECT_EQ(s.body->GetComponent<engine::Animator>()->currentClip(), "Healling");
  // Unlike an ordinary hit, the one that starts the healing leaves no flash on the body.
  EXPECT_EQ(s.flash->colour.a, 0.0f);
  // The healing hit still costs its 100 HP, so three hits leave 700. HP has not been refilled at
  // this point.
  EXPECT_EQ(s.prefs->Mat_currentHP(), std::to_string(1000 - 100 * c.hitsToHeal));
}

INSTANTIATE_TEST_SUITE_P(Cases, HealingSkillTest,
                         ::testing::Values(SkillCase{0, 997, 3}, SkillCase{100, 898, 2},
                                           // A pet level past the gauge heals every hit.
                                           SkillCase{1500, 0, 1}));

// FlushedEntry shows what reached the disk, not the current value. The hit must write its HP and
// both gauges before the flush that comes with the toughness gain; a gauge written after it would
// be missing from the flushed state or still show its old count.
TEST_F(HomeHitTest, TheHitThatGrowsToughnessReachesTheDiskWithEveryGaugeOfThatHit) {
  s.store.SetInt("Mat_100", 99);
  s.store.SetInt("Mat_Skill_300", 41);
  s.TapAndHit();
  // The toughness display flushes: what it flushed is the whole hit, not half of it.
  ASSERT_TRUE(s.store.FlushedEntry("Mat_Skill_300").has_value());
  EXPECT_EQ(s.store.FlushedEntry("Mat_Skill_300")->intValue, 42);
  EXPECT_EQ(s.store.FlushedEntry("Mat_100")->intValue, 0);
  EXPECT_EQ(s.store.FlushedEntry("Mat_currentHP")->textValue, "900");
  EXPECT_FLOAT_EQ(s.store.FlushedEntry("Mat_Mattzip_Hit")->floatValue, 1.1f);
}

struct CorruptCase {
  const char* key;
  const char* text;
  const char* logged;
};

class CorruptSaveTest : public ::testing::TestWithParam<CorruptCase> {};

// A value that cannot be read must stop the HP calculation without leaving its flag up, since that
// would block the HP loss of later hits too. The log has to name the value concerned.
TEST_P(CorruptSaveTest, AnUnreadableCombatValueIsReportedAndChangesNoHp) {
  const CorruptCase c = GetParam();
  ThrownItemsScene s;
  s.store.SetString(c.key, c.text);
  ASSERT_TRUE(s.Load());
  // Read after loading instead of being written out in the table, because in one row the HP text
  // itself is the unreadable value.
  const std::string before = s.prefs->Mat_currentHP();
  s.TapAndHit();
  EXPECT_EQ(s.prefs->Mat_currentHP(), before) << c.key;
  EXPECT_FALSE(s.prefs->isHPsubing) << c.key;
  EXPECT_FALSE(s.prefs->isGroggy) << c.key;
  EXPECT_TRUE(s.h.Logged(c.logged)) << c.key;
}

INSTANTIATE_TEST_SUITE_P(Keys, CorruptSaveTest,
                         ::testing::Values(CorruptCase{"RawAttackDamage", "lots", "attack"},
                                           CorruptCase{"Mat_currentHP", "full", "current HP"},
                                           CorruptCase{"Mat_MaxHP", "1e", "maximum HP"}));

// A bad critical chance is treated more mildly than a bad attack: the hit still lands and costs
// the plain 100, not 200.
TEST(CorruptCriticalTest, AnUnreadableCriticalChanceThrowsPlainHits) {
  ThrownItemsScene s;
  s.store.SetString("CRC_UP", "sure");
  ASSERT_TRUE(s.Load());
  s.TapAndHit();
  EXPECT_EQ(s.prefs->Mat_currentHP(), "900");
  EXPECT_TRUE(s.h.Logged("critical chance"));
}

// With the real physics: items fly from the launch points into the body's volume.
TEST(HomeLoopTest, OnceTheWeaponPoolIsWarmTapsAtTheFastestRateBuildNoSceneObjects) {
  ThrownItemsScene s;
  s.store.SetInt("Arti_PunchTouch", 10);
  // Some 200 hits at 100 each cost about 20,000 HP, so the body stays up for the whole run.
  s.store.SetString("Mat_MaxHP", "100000000");
  s.store.SetString("Mat_currentHP", "100000000");
  ASSERT_TRUE(s.Load());
  s.prefs->isGupSpeed = true;
  auto world = engine::physics::PhysicsWorld::Install(s.h.game());
  ASSERT_TRUE(world);
  s.tap->PunchIndexUpdate(12);
  // Counted after the weapon is chosen, so that the copies built to warm its pool are not held
  // against the taps.
  const std::uint64_t built = s.h.game().nodesCreated();
  // Ten seconds at 60 taps a second are 600 taps. One in three is accepted, which makes 200
  // throws; the 190 required below leave room for the start and for items in flight.
  const double end = s.h.time() + 10.0;
  while (s.h.time() < end) {
    ASSERT_TRUE(s.h.Click("SkyBox"));
    s.h.Step();
  }
  EXPECT_EQ(s.h.game().nodesCreated(), built);
  // 60 taps a second, one accepted every third frame; all of them land.
  EXPECT_GE(s.prefs->Mat_Skill_300(), 10 * 19);
  // Every throw lands but the few still in the air.
  const std::int64_t inAir = s.prefs->questInfo[0].Pun_13 - s.prefs->Mat_Skill_300();
  // "Pun_13" counts the throws. The skill gauge can stand for the hits because about 200 stay well
  // below the 1000 at which it would return to zero.
  EXPECT_GE(inAir, 0);
  EXPECT_LE(inAir, 3);
}

// A duel punch on the opponent's body shows the hit and costs nothing here: the duel works
// out its damage itself. One that lands after the duel ended only goes back to its pool.
TEST(PvpHitTest, ADuelPunchShowsTheHitOnlyAndGoesBack) {
  struct Case {
    const char* what;
    bool ended;
    double back;  // seconds until the object is back in its pool
  };
  // Both rows throw the same way and differ in whether the duel has already ended when the punch
  // lands.
  for (const Case c : {Case{"in the duel", false, 1.05}, Case{"after it", true, 0.05}}) {
    SCOPED_TRACE(c.what);
    ThrownItemsScene s;
    ASSERT_TRUE(s.Load());
    s.volume->SetTag("PVP_Body");
    s.prefs->isPVPtoEnd = c.ended;
    engine::Node* thrown = s.Tap();
    ASSERT_NE(thrown, nullptr);
    s.Hit(*thrown);
    EXPECT_EQ(s.prefs->Mat_currentHP(), "1000");
    EXPECT_EQ(s.prefs->Mat_Skill_300(), 0);
    EXPECT_EQ(s.flash->colour.a, c.ended ? 0.0f : BulletManager::kHitFlashAlpha);
    EXPECT_EQ(s.cameraShaker->isShaking(), !c.ended);
    EXPECT_EQ(thrown->GetChild(1)->activeSelf(), !c.ended);
    s.h.Advance(0.06);
    EXPECT_EQ(s.flash->colour.a, 0.0f);
    EXPECT_FALSE(thrown->GetChild(1)->activeSelf());
    // During the duel this brings the time to 1.01 s, just before the return at 1.05 s, and the
    // next advance goes past it. After the duel the item must already be back.
    s.h.Advance(c.back - 0.1);
    EXPECT_EQ(thrown->activeSelf(), !c.ended);
    s.h.Advance(0.15);
    EXPECT_FALSE(thrown->activeSelf());
  }
}

}  // namespace
}  // namespace training
