/*
 * Drops coins, lucky boxes and rice bowls into the body's scene with real physics and checks what
 * they pay, when they pay it and when they return to their pool. DropScene owns the store, the
 * harness and the loaded scene; Drop takes a pooled copy and launches it, and BackWithin steps
 * frames until that copy is back. Some tests let a drop run its whole course, while others call
 * CoinAmount or PayGold directly on a live drop to check the arithmetic alone. Gold is compared
 * both as the store's current value and as the value last flushed, because a payment has to reach
 * the disk at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/DoubleToStringNum.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "shell/PopUpObjectManager.h"
#include "tests/training/HomeFieldScene.h"
#include "training/BodyScene.h"
#include "training/CoinManager.h"

namespace training {
namespace {

// The body's scene with real physics, the save, the wallet and the pop-ups. The store is set
// so that the attack is exactly "RawAttackDamage" and a critical hit doubles it.
class DropScene {
 public:
  // The order of these members matters. The preferences in the harness's scene work on this store,
  // so it is declared first and destroyed after the harness, and the scope needs a harness that
  // already exists.
  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter reporter;
  engine::testing::GameHarness harness{4242};
  engine::GameScope scope{harness.game()};
  BodyScene body;

  DropScene() {
    for (const char* key : {"ATK_PER_UP", "Dia_ATK_PER_UP", "CRC_UP", "Dia_CRC_UP", "Dia_CRD_UP"}) {
      store.SetString(key, "0");
    }
    store.SetString("CRD_UP", "100");
    store.SetString("RawAttackDamage", "1000");
    store.SetString("gold", "0");
  }

  // Installs physics before the scene is built and passes on the first error from physics, the
  // home field or the body scene. After a successful load it steps once, so tests begin with the
  // first frame behind them.
  base::Status Load() {
    if (auto world = engine::physics::PhysicsWorld::Install(harness.game()); !world) {
      return world.error();
    }
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      auto& prefs = scene.AddNode("PlayerPrefsManager")
                        .AddBehaviour<core::PlayerPrefsManager>(store, reporter);
      engine::Node& canvas = scene.AddNode("Canvas");
      auto field = testing::AddHomeField(canvas, prefs, nullptr);
      if (!field) return field.error();
      auto built = BuildBodyScene(canvas, nullptr, **field);
      if (!built) return built.error();
      // Keeps the built scene's pointers for the tests, which need the position of the gold
      // counter.
      body = *built;
      return base::Ok();
    });
    base::Status loaded = harness.Load("SampleScene");
    if (loaded) harness.Step();
    return loaded;
  }

  // Valid only after a successful Load, since the instance is created while the scene is built.
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
  std::string Gold() { return store.GetString("gold", "<absent>"); }
  // Returns what the last flush wrote, which can lag behind Gold(). The placeholder tells gold
  // that was never flushed from gold of zero.
  std::string FlushedGold() {
    const auto entry = store.FlushedEntry("gold");
    return entry ? entry->textValue : std::string("<not flushed>");
  }

  // A drop thrown from where a hit lands, as the punches do it.
  CoinManager& Drop(std::string_view templateName, bool critical = false) {
    auto taken = harness.game().pool()->Take(templateName, {0.0f, 0.0f, 3.0f});
    EXPECT_TRUE(taken);
    auto* drop = (*taken)->GetBehaviour<CoinManager>();
    drop->CoinInit(critical);
    // The reference names a pooled copy. Once it has gone back, a later Take may hand out the same
    // object for another throw.
    return *drop;
  }
  // Frames until the drop is back in its pool; false when it is not within the time.
  bool BackWithin(CoinManager& drop, double seconds) {
    // Counts in frames of 1/60 s and looks after each step, so it stops on the first frame in
    // which the drop is inactive.
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      harness.Step();
      if (!drop.node().activeSelf()) return true;
    }
    return false;
  }
};

// Loads the scene with the default save, an attack of 1000 and no gold. Tests change the store or
// the preferences afterwards, because a payment reads them when it is made.
class CoinTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scene.Load()); }
  DropScene scene;
};

TEST(CoinAmount, AttackTimesTheBonusFactorAndTheDropsFactor) {
  struct Case {
    const char* name;
    const char* attack;
    bool critical;
    bool triple;
    bool boxAtOnce;
    int artiGoldPer;
    std::vector<int> uniformLv;  // Uniform_LV of records 0..3
    int skillLv3;
    float bgCoin;
    const char* amount;
  };
  // A plain coin pays twice the attack, and the other factors multiply that: 50 from the artifact
  // gives 2000 × 1.5 = 3000. A box paid at once uses 20 instead and ignores the triple. In the
  // uniform row 2700 is 2000 × 1.35, and the levels of 99 in records 0 and 3 would push it far
  // higher if they counted. Results below one, such as 1 × 2 × 0.2 = 0.4, are raised to 1.
  const std::vector<Case> cases = {
      {"plain", "1000", false, false, false, 0, {}, 0, 1.0f, "2000"},
      {"critical", "1000", true, false, false, 0, {}, 0, 1.0f, "4000"},
      {"gold x3", "1000", false, true, false, 0, {}, 0, 1.0f, "6000"},
      {"box paid at once", "1000", false, true, true, 0, {}, 0, 1.0f, "20000"},
      {"artifact", "1000", false, false, false, 50, {}, 0, 1.0f, "3000"},
      {"uniforms and skill", "1000", false, false, false, 0, {99, 10, 20, 99}, 10, 1.0f, "2700"},
      {"background", "1000", false, false, false, 0, {}, 0, 1.5f, "3000"},
      {"below one pays one", "1", false, false, false, 0, {}, 0, 0.2f, "1"},
      {"no attack pays one", "0", false, false, false, 0, {}, 0, 1.0f, "1"},
  };
  for (const Case& c : cases) {
    DropScene scene;
    scene.store.SetString("RawAttackDamage", c.attack);
    scene.store.SetInt("isGoldTriple", c.triple ? 1 : 0);
    scene.store.SetInt("Arti_GoldPer", c.artiGoldPer);
    scene.store.SetFloat("BG_CoinStat", c.bgCoin);
    ASSERT_TRUE(scene.Load());
    for (std::size_t i = 0; i < c.uniformLv.size(); ++i) {
      // Appended after Load, when the preferences exist. The skill level goes into record 3, whose
      // own uniform level must not matter.
      scene.prefs().uniformInfo.push_back({c.uniformLv[i], 0.0, i == 3 ? c.skillLv3 : 0, 0.0});
    }
    CoinManager& coin = scene.Drop(kCoinTemplate);
    // The amount follows from the arguments and not from how the drop was thrown: this coin was
    // launched as a plain one even in the critical row.
    auto amount = coin.CoinAmount(c.critical, c.boxAtOnce);
    ASSERT_TRUE(amount) << c.name;
    EXPECT_EQ(*amount, c.amount) << c.name;
  }
}

TEST_F(CoinTest, ACoinFallsRestsPaysOnceWithItsFlushAndFliesToTheCounter) {
  scene.store.SetString("gold", "500");
  CoinManager& coin = scene.Drop(kCoinTemplate);
  scene.harness.Advance(0.5);
  EXPECT_EQ(scene.Gold(), "500");  // still in the air

  std::string paidAt;
  // At most 600 frames, so a coin that never returns fails the test instead of hanging it.
  for (int frame = 0; frame < 600 && coin.node().activeSelf(); ++frame) {
    scene.harness.Step();
    // Catches the first frame in which the gold changes. The flush, the message and the position
    // are checked in that same frame, and the final 2500 shows that the flight to the counter pays
    // nothing more.
    if (paidAt.empty() && scene.Gold() != "500") {
      paidAt = scene.Gold();
      EXPECT_EQ(scene.FlushedGold(), "2500");  // on disk in the same moment
      EXPECT_TRUE(scene.harness.IsActive("GettingGoldMessege"));
      EXPECT_LE(coin.node().WorldPosition().y, -200.0f);  // paid on the ground
    }
  }
  EXPECT_EQ(paidAt, "2500");
  EXPECT_FALSE(coin.node().activeSelf());
  EXPECT_EQ(scene.Gold(), "2500");
  core::DoubleToStringNum dts;
  EXPECT_EQ(scene.harness.Text("GoldText"), *dts.fDoubleToGoldOutPut("2500"));
  const engine::Vec3 counter = scene.body.coinPos->WorldPosition();
  // An inactive node keeps its last position, so it still shows where the coin's flight ended.
  EXPECT_NEAR(coin.node().WorldPosition().x, counter.x, 1.0f);
  EXPECT_NEAR(coin.node().WorldPosition().y, counter.y, 1.0f);
}

TEST_F(CoinTest, ThrowsAlternateTheirSideForTheSameDraw) {
  CoinManager& coin = scene.Drop(kCoinTemplate);
  auto* body = coin.node().GetComponent<engine::PhysicsBody>();
  // The first coin has to be back before the loop, so that each Take returns this same copy and
  // the side can alternate on it.
  ASSERT_TRUE(scene.BackWithin(coin, 6.0));

  std::vector<engine::Vec2> impulses;
  for (int i = 0; i < 3; ++i) {
    // With the same seed each throw draws the same x, so a difference in sign can only come from
    // the alternation.
    scene.harness.game().random().InitState(99);  // the same x for every throw
    auto taken = scene.harness.game().pool()->Take(kCoinTemplate, {0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(taken);
    ASSERT_EQ(*taken, &coin.node());  // the one copy, reused
    coin.BAPInit();
    ASSERT_EQ(body->pendingImpulses.size(), 1u);
    impulses.push_back(body->pendingImpulses[0]);
    ASSERT_TRUE(scene.BackWithin(coin, 2.0));
  }
  // Without this the sign checks would pass for a throw that goes straight up, as 0 equals −0.
  ASSERT_NE(impulses[0].x, 0.0f);
  EXPECT_EQ(impulses[1].x, -impulses[0].x);
  EXPECT_EQ(impulses[2].x, impulses[0].x);
  for (const engine::Vec2& impulse : impulses) EXPECT_EQ(impulse.y, 2000.0f);
}

// Paying at once needs both a VIP code of 746 or 646 and the auto attack; with either one missing
// the box lies on the ground and waits.
TEST(CoinLuckyBox, LiesOnTheGroundUnlessAVipCodeAndAutoAttackPayItAtOnce) {
  struct Case {
    int vip;
    bool autoAttack;
    bool lies;
  };
  const std::vector<Case> cases = {{0, false, true},
                                   {0, true, true},
                                   {746, false, true},
                                   {746, true, false},
                                   {646, true, false}};
  for (const Case& c : cases) {
    DropScene scene;
    ASSERT_TRUE(scene.Load());
    scene.prefs().set_VIP(c.vip);
    scene.prefs().isAutoAtk = c.autoAttack;
    CoinManager& box = scene.Drop(kLuckyBoxTemplate);
    engine::Node* marker = box.node().GetChild(0)->GetChild(0);
    // Until it lands (a box thrown from the hit falls in about a second) or 5 s.
    bool markerSeen = false;
    // Stops on the frame the marker appears, so the ten seconds on the ground are measured from
    // the landing. For a box that pays at once the full 5 s pass without a marker.
    for (int frame = 0; frame < 60 * 5 && !markerSeen; ++frame) {
      scene.harness.Step();
      markerSeen = marker->activeInHierarchy();
    }
    EXPECT_EQ(markerSeen, c.lies) << c.vip << " " << c.autoAttack;
    EXPECT_EQ(box.boxRoutine.IsRunning(), c.lies);
    if (c.lies) {
      EXPECT_EQ(scene.Gold(), "0");
      EXPECT_LE(box.node().WorldPosition().y, -100.0f);
      // Untouched, it goes after ten seconds on the ground.
      scene.harness.Advance(9.8);
      EXPECT_TRUE(box.node().activeSelf());
      EXPECT_TRUE(marker->activeSelf());
      // 9.8 s after landing the box is still there, and this allows 0.3 s more, which places its
      // removal around the tenth second.
      EXPECT_TRUE(scene.BackWithin(box, 0.3));
      // The marker is switched off in its own right, not just hidden with its parent, so the next
      // box from this copy does not start with it showing.
      EXPECT_FALSE(marker->activeSelf());
    } else {
      scene.harness.Advance(1.0);
      EXPECT_EQ(scene.Gold(), "20000");  // 20 x attack x 1
      EXPECT_EQ(scene.FlushedGold(), "20000");
    }
  }
}

// BoxDelete acts only while the box's routine runs. A second call must do nothing, because putting
// one copy into the pool twice would let two later drops share it.
TEST_F(CoinTest, BoxDeleteRemovesALyingBoxOnceAndIgnoresAnEndedOne) {
  CoinManager& box = scene.Drop(kLuckyBoxTemplate);
  // Three seconds are enough for the box to land and well short of the ten after which it goes by
  // itself.
  scene.harness.Advance(3.0);
  ASSERT_TRUE(box.boxRoutine.IsRunning());
  const std::size_t waiting = scene.harness.game().pool()->WaitingCount(kLuckyBoxTemplate);
  box.BoxDelete();
  EXPECT_FALSE(box.node().activeSelf());
  EXPECT_EQ(scene.harness.game().pool()->WaitingCount(kLuckyBoxTemplate), waiting + 1);

  // Cleared so that the check for an empty log covers the second call alone.
  scene.harness.ClearLogs();
  box.BoxDelete();  // the routine has ended: nothing more
  EXPECT_EQ(scene.harness.game().pool()->WaitingCount(kLuckyBoxTemplate), waiting + 1);
  EXPECT_TRUE(scene.harness.logs().empty());
}

// The bowl is still out after 1.4 s and gone by 1.6 s, and the gold stays at zero throughout.
TEST_F(CoinTest, ARiceBowlGoesBackAfterOneAndAHalfSecondsAndPaysNothing) {
  auto taken = scene.harness.game().pool()->Take(kBapTemplate, {0.0f, 0.0f, 3.0f});
  ASSERT_TRUE(taken);
  CoinManager& bowl = *(*taken)->GetBehaviour<CoinManager>();
  bowl.BAPInit();
  scene.harness.Advance(1.4);
  EXPECT_TRUE(bowl.node().activeSelf());
  scene.harness.Advance(0.2);
  EXPECT_FALSE(bowl.node().activeSelf());
  EXPECT_EQ(scene.Gold(), "0");
}

// Large gold swallows small coins: doubles near 1e21 are 131,072 apart, so adding 2 changes
// nothing. GoldStack counts such payments, and the 5001st pays a share of the gold instead and
// sets the count back to zero. No frame is stepped here, so the dropped coin cannot pay by itself
// in between.
TEST_F(CoinTest, StuckGoldIsCaughtUpByThe5001stCoinThatCannotMoveIt) {
  struct Case {
    double gold;
    double share;  // by the length of the gold's unit text before its point
  };
  const std::vector<Case> cases = {{1e21, 0.001}, {3e22, 0.0001}, {5e20, 0.00001}};
  core::DoubleToStringNum dts;
  for (const Case& c : cases) {
    scene.store.SetString("RawAttackDamage", "1");
    scene.prefs().set_gold(dts.AddStringDouble(c.gold, 0.0));
    // The cases share one scene, so the count left by the one before is cleared.
    scene.prefs().GoldStack = 0;
    const std::string before = scene.Gold();
    CoinManager& coin = scene.Drop(kCoinTemplate);
    for (int i = 1; i <= 5000; ++i) {
      ASSERT_TRUE(coin.PayGold(false, false));
      ASSERT_EQ(scene.Gold(), before);
      ASSERT_EQ(scene.prefs().GoldStack, i);
    }
    auto paid = coin.PayGold(false, false);
    ASSERT_TRUE(paid);
    EXPECT_EQ(scene.prefs().GoldStack, 0);
    // The catch-up is divided by the first digit of the gold, which leaves a power of ten: 3e22 ×
    // 0.0001 / 3 = 1e18.
    const int lead = before.front() - '0';
    EXPECT_DOUBLE_EQ(*dts.PanByulGi(*paid), c.gold * c.share / lead) << before;
    EXPECT_DOUBLE_EQ(*dts.PanByulGi(scene.Gold()), c.gold + c.gold * c.share / lead) << before;
  }
}

// A payment that changes the gold neither adds to the count nor resets it, so 17 stays 17.
TEST_F(CoinTest, ACoinThatMovesTheGoldDoesNotCountAsStuck) {
  scene.prefs().GoldStack = 17;
  CoinManager& coin = scene.Drop(kCoinTemplate);
  ASSERT_TRUE(coin.PayGold(false, false));
  EXPECT_EQ(scene.prefs().GoldStack, 17);
  EXPECT_EQ(scene.Gold(), "2000");
}

TEST(CoinPayment, UnreadableGoldOrAttackPaysNothingAndSaysWhy) {
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case c : std::vector<Case>{{"gold", "12abc"}, {"RawAttackDamage", "x"}}) {
    DropScene scene;
    ASSERT_TRUE(scene.Load());
    // Spoiled after Load, so that the payment, not the loading, meets the unreadable text.
    scene.store.SetString(c.key, c.text);
    const int flushes = scene.store.FlushCount();
    CoinManager& coin = scene.Drop(kCoinTemplate);
    auto paid = coin.PayGold(false, false);
    ASSERT_FALSE(paid) << c.key;
    EXPECT_NE(paid.error().message.find(c.text), std::string::npos) << paid.error().message;
    // The stored gold must stay as it was, even when it is the unreadable value itself;
    // overwriting it would lose what the player had.
    EXPECT_EQ(scene.store.GetString("gold", ""), c.key == std::string("gold") ? c.text : "0");
    EXPECT_EQ(scene.store.FlushCount(), flushes);
    // The whole drop still goes back to its pool.
    EXPECT_TRUE(scene.BackWithin(coin, 6.0)) << c.key;
  }
}

// Warming builds the copies in advance, and play at full speed must then run on them alone. The
// pools ending at exactly their warm counts shows that each drop came back and no extra copy was
// made.
TEST_F(CoinTest, WarmPoolsBuildNothingWhileDropsComeAndGo) {
  ASSERT_TRUE(WarmDropPools(scene.harness.game()));
  const auto built = scene.harness.game().nodesCreated();
  // The fastest home play: taps and the auto attack together, 18 hits a second for 5 s,
  // now and then a lucky box.
  for (int hit = 0; hit < 90; ++hit) {
    scene.Drop(kCoinTemplate, hit % 3 == 0);
    if (hit % 30 == 0) scene.Drop(kLuckyBoxTemplate);
    scene.harness.Advance(1.0 / 18.0);
  }
  // Longer than the longest life of a drop: about a second of falling and ten on the ground for a
  // box.
  scene.harness.Advance(12.0);
  EXPECT_EQ(scene.harness.game().nodesCreated(), built);
  EXPECT_EQ(scene.harness.game().pool()->WaitingCount(kCoinTemplate), kWarmCoins);
  EXPECT_EQ(scene.harness.game().pool()->WaitingCount(kLuckyBoxTemplate), kWarmLuckyBoxes);
}

}  // namespace
}  // namespace training
