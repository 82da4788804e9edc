/*
 * Puts a simulated body through knock-out, recovery, settlement, healing speed-up and low-HP
 * warning, and checks the health, texts, nodes and payments that result. GroggyScene holds the
 * store, the ads and the harness, builds the scene in Load, and gives the tests the manager and
 * the saved values. Load has to succeed before groggy() or prefs() is used, since both dereference
 * what it builds. The knock-out tests then call KnockOutNow, advance simulated time and let
 * RecoverWithin step to the end. Store and prefs share the same saved data, so a test may write
 * through either.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedAdsKit.h"
#include "shell/PopUpObjectManager.h"
#include "tests/training/HomeFieldScene.h"
#include "training/BodyScene.h"
#include "training/GroggyManager.h"

namespace training {
namespace {

using KnockOut = GroggyManager::KnockOut;

// The body with its manager, the save, the wallet and the pop-ups. The store is set so that
// the maximum HP is exactly "Mat_MaxHP" and the recovery exactly "Stat_Recov".
class GroggyScene {
 public:
  // Members are destroyed in reverse order, so the store, the reporter and the ads outlive the
  // harness whose scene was given them.
  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter reporter;
  platform::ScriptedAdsKit ads;
  engine::testing::GameHarness harness{777};
  // Has to stand after harness, because members are initialised in the order of declaration and
  // this one takes the harness's game.
  engine::GameScope scope{harness.game()};
  BodyScene body;

  // Runs before Load, so a test can still replace a value between construction and Load, as the
  // recovery and first-start tests do. Health and recovery are saved as decimal text, the
  // first-start flag as an integer.
  GroggyScene() {
    store.SetString("HP_PER_UP", "0");
    store.SetString("Dia_HP_PER_UP", "0");
    store.SetString("Mat_MaxHP", "100");
    store.SetString("Mat_currentHP", "100");
    store.SetString("Mat_Recov", "1");
    store.SetString("Stat_Recov", "5");
    store.SetInt("isFristGameStart", 1);
  }

  // Registers the scene builder, loads the scene and, if that worked, runs one frame, so that
  // tests begin with a scene that has already been updated once. An error from either build step
  // is returned to the caller instead of being asserted here.
  base::Status Load() {
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      auto& prefs = scene.AddNode("PlayerPrefsManager")
                        .AddBehaviour<core::PlayerPrefsManager>(store, reporter);
      // The settlement tests read and write questInfo[0], so one entry has to exist.
      prefs.questInfo.emplace_back();
      engine::Node& canvas = scene.AddNode("Canvas");
      // The home field comes first because the body scene is built from it.
      auto field = testing::AddHomeField(canvas, prefs, &ads);
      if (!field) return field.error();
      auto built = BuildBodyScene(canvas, &ads, **field);
      if (!built) return built.error();
      body = *built;
      return base::Ok();
    });
    base::Status loaded = harness.Load("SampleScene");
    if (loaded) harness.Step();
    return loaded;
  }

  GroggyManager& groggy() { return *body.groggy; }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
  float Fill(engine::Node* node) { return node->GetComponent<engine::Image>()->fillAmount; }
  std::string HP() { return prefs().Mat_currentHP(); }
  // Gives an empty text while the pop-up is hidden, so a test can expect "no message" by comparing
  // with "", and a text left in a hidden pop-up does not count.
  std::string Message() {
    return harness.IsActive("WarnningPopUP") ? harness.Text("WarnningText") : std::string();
  }

  // What a home hit that empties the bar does before it hands over.
  void KnockOutNow() {
    // Health is held twice, as saved text and as the fill of the bar, so both are emptied. The
    // flag and the hidden body are also in place before the manager is called.
    prefs().set_Mat_currentHP("0");
    body.hpBar->GetComponent<engine::Image>()->fillAmount = 0.0f;
    prefs().isGroggy = true;
    body.body->GetComponent<engine::Image>()->enabled = false;
    // Once these two calls return, the countdown text is already set, but the timer node becomes
    // active a frame later.
    groggy().GroggyModeImageLock(true);
    groggy().BreadBtnTouch();
  }
  // Runs frames until the knock-out is over (bounded).
  bool RecoverWithin(double seconds) {
    // Each pass counts as a sixtieth of a second, so 2.0 allows about 120 frames. The step comes
    // before the check, and both the manager's state and the saved flag must be clear, because one
    // of them alone would not prove that the body is usable again.
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      harness.Step();
      if (groggy().knockOut() == KnockOut::None && !prefs().isGroggy) return true;
    }
    return false;
  }
};

// Gives each TEST_F its own freshly loaded scene. A failed ASSERT in SetUp keeps the test body
// from running on a scene that was not built.
class GroggyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scene.Load()); }
  GroggyScene scene;
};

// --- regeneration ---------------------------------------------------------------------------

TEST(GroggyRegeneration, AddsATenthOfTheRecoveryTenTimesASecondUpToTheMaximum) {
  struct Case {
    const char* recov;
    const char* current;
    const char* max;
    const char* after;  // after one second
  };
  // The expected value is the current one plus ten ticks: a recovery of 100 gives 10 a tick, so 50
  // becomes 150. In the last three rows the maximum decides: a sum beyond it is cut to it, but
  // health that was already higher is not pulled down.
  const std::vector<Case> cases = {
      {"5", "50", "1000", "60"},          // below 11: exactly one HP a tick
      {"10.9", "50", "1000", "60"},       // still one: a tenth below 1.1
      {"15", "50", "1000", "70"},         // 1.5 rounds to 2
      {"100", "50", "1000", "150"},       // ten a tick
      {"100000", "999", "1000", "1000"},  // one below the maximum, a huge tick: exactly full
      {"5", "1000", "1000", "1000"},      // full stays full
      {"5", "1200", "1000", "1200"},      // above the maximum is left alone
  };
  for (const Case& c : cases) {
    // A new scene per row, destroyed at the end of the pass, keeps health and running routines
    // from reaching the next row.
    GroggyScene scene;
    scene.store.SetString("Stat_Recov", c.recov);
    ASSERT_TRUE(scene.Load());
    // The maximum and the current health are written after Load, so nothing that start-up does to
    // them can affect the result.
    scene.store.SetString("Mat_MaxHP", c.max);
    scene.prefs().set_Mat_currentHP(c.current);
    scene.groggy().HP_AutoReco(true);
    scene.harness.Advance(1.0);
    EXPECT_EQ(scene.HP(), c.after) << "recovery " << c.recov << " from " << c.current;
  }
}

TEST(GroggyRegeneration, PausesWhileKnockedOutOnTheTowerScreenOrBeforeTheFirstStart) {
  // One condition at a time blocks regeneration. MinusOne saves a health of -1, which has to stay
  // as it is and not climb towards zero.
  enum class Pause { KnockedOut, TowerShown, BeforeFirstStart, MinusOne };
  for (Pause pause :
       {Pause::KnockedOut, Pause::TowerShown, Pause::BeforeFirstStart, Pause::MinusOne}) {
    GroggyScene scene;
    ASSERT_TRUE(scene.Load());
    scene.prefs().set_Mat_currentHP(pause == Pause::MinusOne ? "-1" : "40");
    // The node is assigned in all four cases but active in one, so the other three have to pause
    // for their own reason.
    engine::Node& tower = scene.harness.scene()->AddNode("MUGANNOTOP");
    tower.SetActive(pause == Pause::TowerShown);
    scene.groggy().MuGanCavas = &tower;
    if (pause == Pause::KnockedOut) scene.prefs().isGroggy = true;
    if (pause == Pause::BeforeFirstStart) scene.prefs().set_isFristGameStart(false);
    // The routine is started in each case, so unchanged health means that it paused, not that it
    // never ran.
    scene.groggy().HP_AutoReco(true);
    scene.harness.Advance(1.0);
    EXPECT_EQ(scene.HP(), pause == Pause::MinusOne ? "-1" : "40") << static_cast<int>(pause);
  }
}

TEST_F(GroggyTest, HomeAndDefenceRoutinesStopAndTheDefenceOneRunsBeside) {
  // A recovery of 5 gives one HP a tick, so each routine adds 10 in a second: from 10 to 30 with
  // both, to 40 with the home one alone, then no further.
  scene.prefs().set_Mat_currentHP("10");
  scene.store.SetString("Mat_MaxHP", "1000");
  scene.groggy().HP_AutoReco(true);
  scene.groggy().HP_AutoRecoForDef(true);
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.HP(), "30");  // both add during a Defence trial
  EXPECT_EQ(scene.Fill(scene.body.defenceHpBar), 0.03f);
  // The maximum of 1000 is shortened to 1.00A, while 30 is below a thousand and stays plain.
  EXPECT_EQ(scene.harness.Text("HP_Def_Text"), "30/1.00A");

  scene.groggy().HP_AutoRecoForDef(false);
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.HP(), "40");
  scene.groggy().HP_AutoReco(false);
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.HP(), "40");
  // Unchanged health could also come from a paused routine, so the handle is checked as well.
  EXPECT_FALSE(scene.groggy().PostCheckC.IsRunning());
}

TEST_F(GroggyTest, CorruptRecoveryIsReportedOnceAndChangesNothing) {
  // This text holds no number at all. It must not fall back to the smallest tick of one HP, which
  // would lift 40 to 50 within the second.
  scene.store.SetString("Stat_Recov", "lots");
  scene.prefs().set_Mat_currentHP("40");
  scene.groggy().HP_AutoReco(true);
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.HP(), "40");
  int reports = 0;
  for (const auto& line : scene.harness.logs()) {
    if (line.text.find("HP regeneration paused") != std::string::npos) ++reports;
  }
  // The second holds ten ticks, so a report per tick would give ten lines instead of one.
  EXPECT_EQ(reports, 1);
}

// --- start-up ----------------------------------------------------------------------------------

TEST_F(GroggyTest, BarInitFillsTheBodyAndDrawsTheGauges) {
  // The maximum is raised after Load, so the call has to read it from the store again: health goes
  // from 3 to 1500, not to the earlier 100.
  scene.store.SetString("Mat_MaxHP", "1500");
  scene.prefs().set_Mat_currentHP("3");
  // The two counters are treated differently: Mat_Skill_300 is reset to 0 by the call, while the
  // 50 in Mat_100 still count, as the half-full gauge shows.
  scene.prefs().set_Mat_Skill_300(250);
  scene.prefs().set_Mat_100(50);
  ASSERT_TRUE(scene.groggy().HP_barInit());
  EXPECT_EQ(scene.HP(), "1500");
  EXPECT_EQ(scene.Fill(scene.body.hpBar), 1.0f);
  EXPECT_EQ(scene.harness.Text("HP_BarText"), "1.50A/1.50A");
  EXPECT_EQ(scene.prefs().Mat_Skill_300(), 0);
  EXPECT_EQ(scene.Fill(scene.body.skillGauge), 0.0f);
  // No toughness yet: the gauge needs 100 hits.
  EXPECT_EQ(scene.Fill(scene.body.mattzipGauge), 0.5f);
}

TEST_F(GroggyTest, ToughnessGaugeNeedsMoreHitsForMoreToughness) {
  struct Case {
    float toughness;
    float factor;  // "Cilcked_Cnt_MattZip"
    int hits;
    float fill;
  };
  // needed = floor(factor x toughness x 1e-8) + 100
  const std::vector<Case> cases = {
      {0.0f, 3.0f, 50, 0.5f},
      {1e10f, 3.0f, 150, 0.375f},  // 300 + 100
      {1e10f, 0.5f, 75, 0.5f},     // 50 + 100
  };
  // The rows share one scene, and each sets all three inputs, so nothing carries over. The second
  // row needs 3 x 1e10 x 1e-8 + 100 = 400 hits, and 150 of 400 fill 0.375 of the gauge.
  for (const Case& c : cases) {
    scene.prefs().set_Mat_Mattzip_Hit(c.toughness);
    scene.prefs().set_Cilcked_Cnt_MattZip(c.factor);
    scene.prefs().set_Mat_100(c.hits);
    ASSERT_TRUE(scene.groggy().Mat_100_Count());
    EXPECT_FLOAT_EQ(scene.Fill(scene.body.mattzipGauge), c.fill) << c.toughness << " " << c.factor;
  }
}

TEST_F(GroggyTest, BarInitReportsACorruptMaximumAndKeepsTheBar) {
  // The text begins with digits, so this also proves that it is refused as a whole and not read as
  // 12.
  scene.store.SetString("Mat_MaxHP", "12x4");
  // A fill that is neither empty nor full makes a write to the bar visible. The call has to fail
  // before it changes the bar or the health.
  scene.body.hpBar->GetComponent<engine::Image>()->fillAmount = 0.4f;
  const base::Status status = scene.groggy().HP_barInit();
  ASSERT_FALSE(status);
  EXPECT_NE(status.error().message.find("12x4"), std::string::npos);
  EXPECT_EQ(scene.Fill(scene.body.hpBar), 0.4f);
  EXPECT_EQ(scene.HP(), "100");
}

// --- knock-out ---------------------------------------------------------------------------------

TEST(GroggyCountdown, TakesOneStepPerTwentiethOfTheKnockOutTime) {
  // The number of steps is the time in seconds times twenty, so 4.9 gives 98. Negative and NaN
  // times are replaced by 5.0 and give 100. NaN needs its own row because comparisons such as
  // "less than zero" are false for it.
  struct Case {
    float groggyTouch;
    const char* firstText;
    int steps;
  };
  const std::vector<Case> cases = {
      {5.0f, "남은 시간 : 5.0", 100},
      {4.9f, "남은 시간 : 4.9", 98},  // one artifact level
      {0.5f, "남은 시간 : 0.5", 10},
      {-2.0f, "남은 시간 : 5.0", 100},  // a corrupt time counts as the default
      {std::numeric_limits<float>::quiet_NaN(), "남은 시간 : 5.0", 100},
  };
  for (const Case& c : cases) {
    GroggyScene scene;
    ASSERT_TRUE(scene.Load());
    // Set before the knock-out, because the first text is already derived from it when KnockOutNow
    // returns.
    scene.prefs().set_GroggyTouch(c.groggyTouch);
    scene.KnockOutNow();
    EXPECT_EQ(scene.harness.Text("TimerText"), c.firstText) << c.groggyTouch;
    EXPECT_FALSE(scene.harness.IsActive("GroggyTimer"));  // shown one frame later
    scene.harness.Step();
    EXPECT_TRUE(scene.harness.IsActive("GroggyTimer"));

    // Collects distinct fill values, so steps are counted and not frames, however many frames show
    // the same value.
    std::set<float> fills;
    int frames = 0;
    // The limit of 2000 frames ends the loop if the countdown gets stuck. The longest row needs
    // about 300 frames for its five seconds.
    while (scene.groggy().knockOut() == KnockOut::Countdown && frames++ < 2000) {
      fills.insert(scene.Fill(scene.groggy().timerImg));
      scene.harness.Step();
    }
    // The full bar is the starting value and not a step. The final 0 comes as the state leaves
    // Countdown, so the loop does not see it and one is added. With 0.5 seconds, nine values from
    // 0.9 down to 0.1 remain, plus one makes ten.
    fills.erase(1.0f);
    EXPECT_EQ(static_cast<int>(fills.size()) + 1, c.steps) << c.groggyTouch;  // + the last 0
    EXPECT_EQ(scene.harness.Text("TimerText"), "남은 시간 : 0.0");
    EXPECT_FALSE(scene.harness.IsActive("GroggyTimer"));
  }
}

TEST(GroggyRefill, BringsTheBodyBackWithThirtyPercent) {
  // The stored value is 30 percent of the maximum, so 150 gives 45. The text shortens a maximum of
  // 1000, but the saved health stays plain.
  struct Case {
    const char* max;
    const char* stored;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"100", "30", "30/100"},
      {"150", "45", "45/150"},
      {"1000", "300", "300/1.00A"},
  };
  for (const Case& c : cases) {
    GroggyScene scene;
    ASSERT_TRUE(scene.Load());
    scene.store.SetString("Mat_MaxHP", c.max);
    scene.KnockOutNow();
    // Checked during the knock-out, so that the opposite checks after the recovery prove a change.
    EXPECT_TRUE(scene.harness.IsActive("PANEL"));
    EXPECT_TRUE(scene.harness.IsActive("GroggyObj 1"));
    EXPECT_FALSE(scene.harness.Component<engine::Button>("BreadBtn")->interactable);
    // Five seconds is the default knock-out time, so the countdown runs out here and the refill
    // has its own limit of two seconds.
    scene.harness.Advance(5.0);
    ASSERT_TRUE(scene.RecoverWithin(2.0)) << c.max;
    EXPECT_EQ(scene.HP(), c.stored) << c.max;
    EXPECT_EQ(scene.harness.Text("HP_BarText"), c.text);
    EXPECT_FLOAT_EQ(scene.Fill(scene.body.hpBar), 0.3f);
    EXPECT_TRUE(scene.body.body->GetComponent<engine::Image>()->enabled);
    EXPECT_FALSE(scene.harness.IsActive("PANEL"));
    EXPECT_FALSE(scene.harness.IsActive("GroggyObj 7"));
    EXPECT_FALSE(scene.harness.IsActive("Effect1"));
    EXPECT_TRUE(scene.harness.Component<engine::Button>("BreadBtn")->interactable);
  }
}

TEST_F(GroggyTest, NoRegenerationDuringAKnockOut) {
  // The routine keeps running through the knock-out. Four seconds would add 40 HP, and they end
  // before the five-second countdown does, so the refill cannot hide a mistake.
  scene.groggy().HP_AutoReco(true);
  scene.KnockOutNow();
  scene.harness.Advance(4.0);
  EXPECT_EQ(scene.HP(), "0");
}

TEST_F(GroggyTest, ABarAlreadyAboveThirtyPercentKeepsItsHealth) {
  scene.KnockOutNow();
  // The saved text and the bar are raised together during the countdown. The refill must not pull
  // 55 down to its usual 30.
  scene.prefs().set_Mat_currentHP("55");
  scene.body.hpBar->GetComponent<engine::Image>()->fillAmount = 0.55f;
  scene.harness.Advance(5.0);
  ASSERT_TRUE(scene.RecoverWithin(1.0));
  EXPECT_EQ(scene.HP(), "55");
}

TEST(GroggyTutorial, TheFirstRecoveryBeforeTheFirstStartMarksTheTutorial) {
  // The two runs differ in the saved flag alone, which is written before Load so that the scene
  // starts with it. A save that was already started keeps its count at 0.
  for (bool started : {false, true}) {
    GroggyScene scene;
    scene.store.SetInt("isFristGameStart", started ? 1 : 0);
    ASSERT_TRUE(scene.Load());
    scene.KnockOutNow();
    scene.harness.Advance(5.0);
    ASSERT_TRUE(scene.RecoverWithin(2.0));
    EXPECT_EQ(scene.prefs().TurtorialCount, started ? 0 : 64646) << started;
  }
}

// --- settlement -------------------------------------------------------------------------------

enum class Settle { Diamonds, AdCompleted, AdSkipped, AdNotReady };

// One attempt to settle a knock-out. The fields up to allAbs set the state before it, those from
// ends on hold what is expected afterwards. AdCompleted with adsShown at 0 stands for a settlement
// that is granted without playing an ad.
struct SettleCase {
  const char* name;
  Settle how;
  float diamonds;
  int vip;
  std::int64_t allAbs;
  bool ends;  // the knock-out ends at once (refill starts)
  float diamondsAfter;
  const char* message;
  // The daily count starts at 0 in each new scene and still rises when the total stays at its cap
  // of 1000.
  std::int32_t dailyAfter;
  std::int64_t allAfter;
  std::size_t adsShown;
};

TEST(GroggySettlement, EndsTheKnockOutForItsPriceOrNotAtAll) {
  // Settling by diamonds costs 10: 25 leaves 15, exactly 10 leaves 0, and 9.5 is refused without a
  // charge.
  const std::vector<SettleCase> cases = {
      {"diamonds", Settle::Diamonds, 25.0f, 0, 0, true, 15.0f, "원만하게 합의하였습니다.", 0, 0, 0},
      {"exact price", Settle::Diamonds, 10.0f, 0, 0, true, 0.0f, "원만하게 합의하였습니다.", 0, 0,
       0},
      {"too few", Settle::Diamonds, 9.5f, 0, 0, false, 9.5f, "보유 다이아가 부족합니다.", 0, 0, 0},
      {"ad", Settle::AdCompleted, 3.0f, 0, 7, true, 3.0f, "원만하게 합의하였습니다.", 1, 8, 1},
      {"ad at the cap", Settle::AdCompleted, 3.0f, 0, 1000, true, 3.0f, "원만하게 합의하였습니다.",
       1, 1000, 1},
      {"no-ads code", Settle::AdCompleted, 3.0f, 746, 7, true, 3.0f, "원만하게 합의하였습니다.", 0,
       7, 0},
      {"other code shows the ad", Settle::AdCompleted, 3.0f, 648, 7, true, 3.0f,
       "원만하게 합의하였습니다.", 1, 8, 1},
      {"skipped", Settle::AdSkipped, 3.0f, 0, 7, false, 3.0f, "", 0, 7, 1},
      {"not ready", Settle::AdNotReady, 3.0f, 0, 7, false, 3.0f,
       "광고를 준비중입니다. 잠시 후에 시도해주세요.", 0, 7, 0},
  };
  for (const SettleCase& c : cases) {
    GroggyScene scene;
    ASSERT_TRUE(scene.Load());
    scene.prefs().set_dDiamond(c.diamonds);
    scene.prefs().set_VIP(c.vip);
    scene.prefs().questInfo[0].All_Abs = c.allAbs;
    scene.ads.SetRewardedAdReady(c.how != Settle::AdNotReady);
    scene.KnockOutNow();
    // The timer appears a frame after the knock-out starts, so a frame runs before the buttons are
    // clicked.
    scene.harness.Step();

    if (c.how == Settle::Diamonds) {
      ASSERT_TRUE(scene.harness.Click("GoSoDiaBtn")) << c.name;
    } else {
      ASSERT_TRUE(scene.harness.Click("GoSoAdBtn")) << c.name;
      // Leaves out the row with the no-ads code, where no ad is running that could be completed.
      if (c.how == Settle::AdCompleted && c.adsShown > 0) {
        EXPECT_TRUE(scene.harness.IsActive("IN_APP")) << c.name;
        ASSERT_TRUE(scene.ads.CompleteRewardedAd());
        // The reward follows the end of the ad with a delay: at 0.4 s the countdown must still
        // run, and by about 0.55 s it must be over.
        scene.harness.Advance(0.4);
        EXPECT_EQ(scene.groggy().knockOut(), KnockOut::Countdown) << c.name << ": paid early";
        scene.harness.Advance(0.15);
      }
      if (c.how == Settle::AdSkipped) {
        ASSERT_TRUE(scene.ads.SkipRewardedAd());
      }
    }
    scene.harness.Step();
    // Compares with Countdown and not with one later state, since a settled knock-out may already
    // have moved on from the refill.
    EXPECT_EQ(scene.groggy().knockOut() != KnockOut::Countdown, c.ends) << c.name;
    EXPECT_EQ(scene.prefs().dDiamond(), c.diamondsAfter) << c.name;
    EXPECT_EQ(scene.Message(), c.message) << c.name;
    EXPECT_EQ(scene.prefs().questInfo[0].daily_Abs, c.dailyAfter) << c.name;
    EXPECT_EQ(scene.prefs().questInfo[0].All_Abs, c.allAfter) << c.name;
    EXPECT_EQ(scene.ads.shown().size(), c.adsShown) << c.name;
    EXPECT_FALSE(scene.harness.IsActive("IN_APP")) << c.name;
    // What was paid is on disk with the payment.
    const auto flushed = scene.store.FlushedEntry("dDiamond");
    // Rows that leave the diamonds alone need no saved entry, so the flushed value is checked just
    // where something was paid.
    if (c.diamondsAfter != c.diamonds) {
      ASSERT_TRUE(flushed) << c.name;
      EXPECT_EQ(flushed->floatValue, c.diamondsAfter) << c.name;
    }
    if (c.ends) {
      EXPECT_TRUE(scene.RecoverWithin(2.0)) << c.name;
    }
  }
}

TEST_F(GroggyTest, OneKnockOutIsSettledAndPaidOnce) {
  scene.prefs().set_dDiamond(100.0f);
  scene.ads.SetRewardedAdReady(true);
  scene.KnockOutNow();
  scene.harness.Step();
  ASSERT_TRUE(scene.harness.Click("GoSoAdBtn"));
  // The second click still lands, but it must not queue or show another ad.
  ASSERT_TRUE(scene.harness.Click("GoSoAdBtn"));  // a second tap while the ad runs
  EXPECT_EQ(scene.ads.shown().size(), 1u);
  EXPECT_EQ(scene.ads.showingCount(), 1u);

  ASSERT_TRUE(scene.ads.CompleteRewardedAd());
  // Runs past the delay between the end of the ad and its reward.
  scene.harness.Advance(0.6);
  ASSERT_NE(scene.groggy().knockOut(), KnockOut::Countdown);
  // The panel is still up for a frame or two: more taps must not charge again.
  scene.groggy().YouGOSOforDia();
  scene.groggy().YouGOSOforDia();
  EXPECT_EQ(scene.prefs().dDiamond(), 100.0f);
  ASSERT_TRUE(scene.RecoverWithin(2.0));
  EXPECT_EQ(scene.HP(), "30");
  // With no knock-out left, the call must neither charge nor refill.
  scene.groggy().YouGOSOforDia();
  EXPECT_EQ(scene.prefs().dDiamond(), 100.0f);
  EXPECT_EQ(scene.HP(), "30");
}

TEST_F(GroggyTest, AnAdFinishingAfterTheCountdownDoesNotRefillAgain) {
  scene.ads.SetRewardedAdReady(true);
  scene.KnockOutNow();
  scene.harness.Step();
  ASSERT_TRUE(scene.harness.Click("GoSoAdBtn"));
  // The ad stays open while the countdown runs out and the body recovers by itself.
  scene.harness.Advance(5.0);
  ASSERT_TRUE(scene.RecoverWithin(2.0));
  // 80 differs from the 30 of a refill, so a second refill by the late reward would show.
  scene.prefs().set_Mat_currentHP("80");
  ASSERT_TRUE(scene.ads.CompleteRewardedAd());
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.HP(), "80");
  EXPECT_EQ(scene.groggy().knockOut(), KnockOut::None);
  EXPECT_EQ(scene.prefs().questInfo[0].daily_Abs, 1);  // the ad was watched all the same
}

// --- healing speed-up
// ------------------------------------------------------------------------------

TEST(GroggySpeedUp, LastsThreeSecondsPlusTheArtifactAfterTheHealingPose) {
  // The speed-up lasts 3 seconds plus a hundredth of a second per artifact level, so level 50
  // gives 3.5.
  struct Case {
    int artiGal;
    double seconds;
  };
  for (const Case c : std::vector<Case>{{0, 3.0}, {100, 4.0}, {50, 3.5}}) {
    GroggyScene scene;
    ASSERT_TRUE(scene.Load());
    scene.prefs().set_Arti_GAL(c.artiGal);
    scene.prefs().isGroggy = true;  // the healing pose refuses taps
    scene.groggy().HeallingOff();
    // The checks at 1.4 and 1.6 s enclose the end of the healing pose, where the speed-up starts
    // and taps are accepted again.
    scene.harness.Advance(1.4);
    EXPECT_FALSE(scene.prefs().isGupSpeed);
    EXPECT_TRUE(scene.prefs().isGroggy);
    scene.harness.Advance(0.2);
    EXPECT_TRUE(scene.prefs().isGupSpeed) << c.artiGal;
    EXPECT_FALSE(scene.prefs().isGroggy);
    EXPECT_TRUE(scene.harness.IsActive("GupSkillTimer"));
    // With the pose over near 1.5 s and a duration of 3.0, this check falls at 4.3 s, shortly
    // before the end near 4.5, and the next one at 4.7 s, shortly after it.
    scene.harness.Advance(c.seconds - 0.3);
    EXPECT_TRUE(scene.prefs().isGupSpeed) << c.artiGal;
    scene.harness.Advance(0.4);
    EXPECT_FALSE(scene.prefs().isGupSpeed) << c.artiGal;
    EXPECT_FALSE(scene.harness.IsActive("GupSkillTimer"));
    EXPECT_FALSE(scene.groggy().isCRrunning);
  }
}

TEST_F(GroggyTest, ASecondHealingRestartsTheSpeedUpWithItsFullDuration) {
  scene.groggy().HeallingOff();
  // The first speed-up began near 1.5 s and would last until about 4.5. The second pose ends near
  // 4.0, so the new speed-up runs to about 7.0, and the last two checks fall at 6.8 and 7.2 s.
  scene.harness.Advance(2.5);
  ASSERT_TRUE(scene.prefs().isGupSpeed);
  scene.groggy().HeallingOff();
  scene.harness.Advance(1.6);
  // The full time shows a restart. A speed-up that merely continued would have about 0.4 s left
  // here.
  EXPECT_EQ(scene.harness.Text("GupSkillTimer"), "남은 시간 : 3.0");
  scene.harness.Advance(2.7);  // the first would have ended 2.5 s ago
  EXPECT_TRUE(scene.prefs().isGupSpeed);
  scene.harness.Advance(0.4);
  EXPECT_FALSE(scene.prefs().isGupSpeed);
}

TEST_F(GroggyTest, AKnockOutDuringTheHealingPoseKeepsTheBodyDown) {
  // The end of the pose normally clears isGroggy. Here a knock-out has begun meanwhile, and that
  // flag has to survive until its own recovery.
  scene.groggy().HeallingOff();
  scene.KnockOutNow();
  scene.harness.Advance(2.0);  // past the healing pose
  EXPECT_TRUE(scene.prefs().isGroggy);
  EXPECT_FALSE(scene.body.body->GetComponent<engine::Image>()->enabled);
  EXPECT_EQ(scene.groggy().knockOut(), KnockOut::Countdown);
  scene.harness.Advance(3.0);
  EXPECT_TRUE(scene.RecoverWithin(2.0));
}

// --- low-HP warning
// -----------------------------------------------------------------------------------

TEST(GroggyLowHpWarning, BlinksAtTenPercentOrLessAndStopsHiddenAboveIt) {
  struct Case {
    float fill;
    bool blinks;
  };
  for (const Case c : std::vector<Case>{
           {0.0f, true}, {0.05f, true}, {0.1f, true}, {0.11f, false}, {1.0f, false}}) {
    GroggyScene scene;
    ASSERT_TRUE(scene.Load());
    // Only the fill of the bar is changed and the saved health stays at 100, so the warning is
    // shown to follow the bar. The limit of 0.1 itself still blinks.
    scene.body.hpBar->GetComponent<engine::Image>()->fillAmount = c.fill;
    int shownFrames = 0;
    int hiddenFrames = 0;
    // Counts one second of frames, long enough for a blinking image to be seen both shown and
    // hidden.
    for (int frame = 0; frame < 60; ++frame) {
      scene.harness.Step();
      (scene.harness.IsActive("HP_UNDER_IMG") ? shownFrames : hiddenFrames)++;
    }
    EXPECT_EQ(scene.body.redSun->isCoRunning, c.blinks) << c.fill;
    EXPECT_EQ(shownFrames > 0, c.blinks) << c.fill;
    EXPECT_GT(hiddenFrames, 0) << c.fill;  // blinking, not steady

    // The blinking may be stopped while the image is visible, so the image has to be hidden as
    // well as the routine ended.
    scene.body.hpBar->GetComponent<engine::Image>()->fillAmount = 0.5f;
    scene.harness.Advance(0.5);
    EXPECT_FALSE(scene.body.redSun->isCoRunning) << c.fill;
    EXPECT_FALSE(scene.harness.IsActive("HP_UNDER_IMG")) << c.fill;
  }
}

}  // namespace
}  // namespace training
