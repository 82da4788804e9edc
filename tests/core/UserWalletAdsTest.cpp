/*
 * Drives the wallet's free diamond button from the tap to the payment, and the full reset of the
 * game. A tap passes the daily limit and the readiness check, shows a rewarded ad and raises the
 * IN_APP overlay; a watched ad pays half a second later, counts in the quest entry and is flushed.
 * Tests therefore complete the ad first and then advance the harness past that delay. Most of them
 * use a scripted ads kit, the sandbox tests a kit with its own clock, and the reset tests check
 * that nothing of the old game reaches the new one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/UserWallet.h"
#include "engine/Random.h"
#include "platform/SandboxAdsKit.h"
#include "tests/core/UserWalletTestScene.h"

namespace core {
namespace {

using std::chrono::seconds;

class FreeDiamondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene.Load());
    scene.scriptedAds.SetRewardedAdReady(true);
  }
  // What the wallet will pay for the next watched ad: the game's generator, one draw ahead.
  int NextReward() {
    // Drawing from a copy leaves the game's own sequence where it was, so the wallet's next draw
    // gives the same number. The answer holds as long as nothing else draws before the payment, so
    // call this just before completing the ad.
    engine::Random copy = scene.harness.game().random();
    return UserWallet::DiamondReward(copy.Range(0, 100));
  }
  // A failed assertion returns from this helper and not from the test that called it.
  void TapFreeDiamond() { ASSERT_TRUE(scene.harness.Click("FreeDiamondAdBtn")); }
  bool OverlayShown() { return scene.wallet().IN_APP->activeSelf(); }

  testing::WalletScene scene;
};

// The rows sit on both sides of each step: 4 and 5, 14 and 15, 39 and 40. A draw below 5 pays 100,
// below 15 pays 50, below 40 pays 20, and the rest pay 10.
TEST(DiamondReward, FollowsTheRewardTable) {
  struct Case {
    int r;
    int diamonds;
  };
  const std::vector<Case> cases = {{0, 100}, {4, 100}, {5, 50},  {14, 50},
                                   {15, 20}, {39, 20}, {40, 10}, {99, 10}};
  for (const Case c : cases) EXPECT_EQ(UserWallet::DiamondReward(c.r), c.diamonds) << c.r;
}

TEST_F(FreeDiamondTest, WatchedAdPaysHalfASecondLaterAndIsCounted) {
  scene.prefs().set_dDiamond(5.0f);
  TapFreeDiamond();
  ASSERT_EQ(scene.scriptedAds.shown().size(), 1u);
  EXPECT_EQ(scene.scriptedAds.shown()[0].network, platform::AdsKit::AdNetwork::AdMob);
  EXPECT_EQ(scene.scriptedAds.shown()[0].placement, platform::AdsKit::kDefaultPlacement);
  EXPECT_TRUE(OverlayShown());

  // Taken before the ad completes, because the payment uses up the draw that this looks ahead to.
  const int reward = NextReward();
  ASSERT_TRUE(scene.scriptedAds.CompleteRewardedAd());
  // 0.4 s is short of the half second and the further 0.2 s goes past it, so the two steps enclose
  // the moment of payment.
  scene.harness.Advance(0.4);
  EXPECT_EQ(scene.prefs().dDiamond(), 5.0f);  // not yet
  EXPECT_TRUE(OverlayShown());
  scene.harness.Advance(0.2);

  const std::string total = std::to_string(5 + reward);
  EXPECT_EQ(scene.prefs().dDiamond(), static_cast<float>(5 + reward));
  EXPECT_EQ(scene.Stored("diamond"), total);
  EXPECT_EQ(scene.Text("DiaText"), total);
  EXPECT_EQ(scene.Message(), std::to_string(reward) + " 다이아를 획득하셨습니다.");
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(scene.quest().daily_Abs, 1);
  EXPECT_EQ(scene.quest().All_Abs, 1);
  EXPECT_EQ(scene.quest().daily_LMITABS, 1);
  EXPECT_EQ(scene.Text("DailyText"), "일일 제한 10회 ( 1 / 10 )");
  // The payment is on disk.
  ASSERT_TRUE(scene.store.FlushedEntry("dDiamond"));
  EXPECT_EQ(scene.store.FlushedEntry("dDiamond")->floatValue, static_cast<float>(5 + reward));
  EXPECT_FALSE(scene.store.HasPendingWrites());
  // So is the count against the daily limit: a restart reads the ad back.
  scene.prefs().questInfo.clear();
  // The list in memory was emptied, so the counts checked below have to come out of the store.
  ASSERT_TRUE(scene.prefs().LoadquestInfo());
  ASSERT_FALSE(scene.prefs().questInfo.empty());
  EXPECT_EQ(scene.quest().daily_LMITABS, 1);
  EXPECT_EQ(scene.quest().All_Abs, 1);
}

// The limit is ten ads a day: with nine counted the tenth is still shown, with ten or eleven
// counted the tap is refused.
TEST_F(FreeDiamondTest, DailyLimitRefusesTheTenthAndLater) {
  struct Case {
    int watchedToday;
    bool shown;
  };
  for (const Case c : std::vector<Case>{{0, true}, {9, true}, {10, false}, {11, false}}) {
    // Each case gets its own scene, so the list of shown ads starts empty and its size speaks for
    // this one tap.
    testing::WalletScene fresh;
    ASSERT_TRUE(fresh.Load());
    fresh.scriptedAds.SetRewardedAdReady(true);
    fresh.quest().daily_LMITABS = c.watchedToday;
    // Raised by hand beforehand, so that a refusal has to take the overlay down and not merely
    // leave it hidden.
    fresh.wallet().IN_APP->SetActive(true);
    ASSERT_TRUE(fresh.harness.Click("FreeDiamondAdBtn"));
    EXPECT_EQ(fresh.scriptedAds.shown().size(), c.shown ? 1u : 0u) << c.watchedToday;
    if (!c.shown) {
      EXPECT_EQ(fresh.Message(), UserWallet::kDailyAdLimit) << c.watchedToday;
      EXPECT_FALSE(fresh.wallet().IN_APP->activeSelf()) << c.watchedToday;
    }
  }
}

TEST_F(FreeDiamondTest, NoAdReadyGivesTheMessageAndReleasesTheOverlay) {
  scene.scriptedAds.SetRewardedAdReady(false);
  // An ad waiting at another network is no substitute: the button asks for AdMob, so the tap must
  // still be refused.
  scene.scriptedAds.SetRewardedAdReady(true, platform::AdsKit::AdNetwork::AudienceNetwork);
  scene.wallet().IN_APP->SetActive(true);  // left up by an earlier request
  TapFreeDiamond();
  EXPECT_TRUE(scene.scriptedAds.shown().empty());
  EXPECT_EQ(scene.Message(), UserWallet::kAdNotReady);
  EXPECT_FALSE(OverlayShown());
  // Waits well past the payment delay, so that a payment wrongly scheduled by the refused tap
  // would show up.
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.prefs().dDiamond(), 0.0f);
  EXPECT_EQ(scene.quest().daily_LMITABS, 0);
}

TEST_F(FreeDiamondTest, SkippedAdPaysNothing) {
  TapFreeDiamond();
  EXPECT_TRUE(OverlayShown());
  ASSERT_TRUE(scene.scriptedAds.SkipRewardedAd());
  // Released by the skip itself, with no time advanced; otherwise the player would stay behind the
  // overlay.
  EXPECT_FALSE(OverlayShown());
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.prefs().dDiamond(), 0.0f);
  EXPECT_EQ(scene.quest().daily_Abs, 0);
  EXPECT_EQ(scene.quest().daily_LMITABS, 0);
  EXPECT_EQ(scene.Message(), "");

  // The button works again afterwards.
  TapFreeDiamond();
  EXPECT_EQ(scene.scriptedAds.shown().size(), 2u);
}

TEST_F(FreeDiamondTest, DoubleTapShowsOneAdAndPaysOnce) {
  TapFreeDiamond();
  // The click reaches the button, but the wallet must ignore it while the first ad is still on
  // screen.
  ASSERT_TRUE(scene.harness.Click("FreeDiamondAdBtn"));
  EXPECT_EQ(scene.scriptedAds.shown().size(), 1u);
  const int reward = NextReward();
  ASSERT_TRUE(scene.scriptedAds.CompleteRewardedAd());
  ASSERT_TRUE(scene.harness.Click("FreeDiamondAdBtn"));  // during the half second before payment
  scene.harness.Advance(0.6);
  EXPECT_EQ(scene.prefs().dDiamond(), static_cast<float>(reward));
  EXPECT_EQ(scene.quest().daily_LMITABS, 1);
  EXPECT_EQ(scene.scriptedAds.shown().size(), 1u);
  // No second ad is waiting to be completed, so neither extra tap was queued for later.
  EXPECT_FALSE(scene.scriptedAds.CompleteRewardedAd());
}

// The all-time count goes up to 1000 and then stands still, while the daily count goes on rising.
// A count already above the cap is kept: 4000 stays 4000 and is not pulled down to 1000.
TEST_F(FreeDiamondTest, AllTimeAdCounterStopsAtOneThousand) {
  struct Case {
    std::int64_t allBefore, allAfter;
    std::int32_t dailyBefore, dailyAfter;
  };
  const std::vector<Case> cases = {{0, 1, 0, 1},
                                   {998, 999, 3, 4},
                                   {999, 1000, 1500, 1501},
                                   {1000, 1000, 7, 8},
                                   {4000, 4000, 0, 1}};
  for (const Case& c : cases) {
    scene.quest().All_Abs = c.allBefore;
    scene.quest().daily_Abs = c.dailyBefore;
    scene.quest().daily_LMITABS = 0;
    TapFreeDiamond();
    ASSERT_TRUE(scene.scriptedAds.CompleteRewardedAd());
    scene.harness.Advance(0.6);
    EXPECT_EQ(scene.quest().All_Abs, c.allAfter) << c.allBefore;
    EXPECT_EQ(scene.quest().daily_Abs, c.dailyAfter) << c.dailyBefore;
  }
}

TEST_F(FreeDiamondTest, TenAdsADayThenTheLimit) {
  for (int i = 1; i <= 10; ++i) {
    TapFreeDiamond();
    ASSERT_TRUE(scene.scriptedAds.CompleteRewardedAd()) << i;
    scene.harness.Advance(0.6);
    // The label has to follow each payment, so after the third ad it reads 3 / 10.
    EXPECT_EQ(scene.Text("DailyText"), "일일 제한 10회 ( " + std::to_string(i) + " / 10 )");
  }
  TapFreeDiamond();
  EXPECT_EQ(scene.scriptedAds.shown().size(), 10u);
  EXPECT_EQ(scene.Message(), UserWallet::kDailyAdLimit);
}

// The counters live in the quest list, so without it the limit cannot be checked. The tap must
// then end like one with no ad ready, and the log gives the real reason.
TEST_F(FreeDiamondTest, MissionListNotLoadedRefusesWithoutCrashing) {
  scene.prefs().questInfo.clear();
  TapFreeDiamond();
  EXPECT_TRUE(scene.scriptedAds.shown().empty());
  EXPECT_EQ(scene.Message(), UserWallet::kAdNotReady);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(scene.harness.Logged("mission list 1 is not loaded"));
}

TEST(FreeDiamondWithoutAds, ABuildWithoutAnAdsKitSaysNoAdIsReady) {
  testing::WalletScene scene;
  // Set before Load, as the sandbox tests do with their kit, so that the scene is built without
  // one.
  scene.ads = nullptr;
  ASSERT_TRUE(scene.Load());
  ASSERT_TRUE(scene.harness.Click("FreeDiamondAdBtn"));
  EXPECT_EQ(scene.Message(), UserWallet::kAdNotReady);
}

TEST(FreeDiamondSandbox, DesktopAdPaysOnceItWasWatched) {
  platform::SandboxAdsKit sandbox({}, seconds(2));  // outlives the scene, as the app's does
  testing::WalletScene scene;
  scene.ads = &sandbox;
  ASSERT_TRUE(scene.Load());
  ASSERT_TRUE(scene.harness.Click("FreeDiamondAdBtn"));
  EXPECT_TRUE(sandbox.isShowingAd());
  // The kit offers no further ad while one is on screen.
  EXPECT_FALSE(sandbox.IsRewardedAdReady(platform::AdsKit::AdNetwork::AdMob, "Default"));

  // Two clocks run here: Tick moves the ad and Advance moves the game. After one of the ad's two
  // seconds the game has passed 0.6 s, yet nothing may be paid.
  sandbox.Tick(seconds(1));
  scene.harness.Advance(0.6);
  EXPECT_EQ(scene.prefs().dDiamond(), 0.0f);
  sandbox.Tick(seconds(1));
  scene.harness.Advance(0.6);
  // The draw is not predicted here, so the check uses the smallest reward in the table, 10.
  EXPECT_GE(scene.prefs().dDiamond(), 10.0f);
  EXPECT_EQ(scene.quest().daily_LMITABS, 1);
  EXPECT_FALSE(sandbox.isShowingAd());
}

TEST(FreeDiamondSandbox, ClosedEarlyPaysNothing) {
  platform::SandboxAdsKit sandbox({}, seconds(2));  // outlives the scene, as the app's does
  testing::WalletScene scene;
  scene.ads = &sandbox;
  ASSERT_TRUE(scene.Load());
  ASSERT_TRUE(scene.harness.Click("FreeDiamondAdBtn"));
  sandbox.SkipShowingAd();
  // Three seconds are more than the ad's two, so an ad that went on running after being closed
  // would finish here and pay.
  sandbox.Tick(seconds(3));
  scene.harness.Advance(0.6);
  EXPECT_EQ(scene.prefs().dDiamond(), 0.0f);
  EXPECT_EQ(scene.quest().daily_LMITABS, 0);
}

// --- full reset -----------------------------------------------------------------------------

TEST(RestartGame, LeavesAnEmptyStoreAndReloadsTheScene) {
  testing::WalletScene scene;
  ASSERT_TRUE(scene.Load());
  scene.prefs().set_gold("123456");
  scene.prefs().set_key(7);
  scene.prefs().set_dDiamond(30.0f);
  // Puts the old values on the flushed side too, so that the reset has something to erase in both
  // places.
  ASSERT_TRUE(scene.store.Flush());
  scene.prefs().isGroggy = true;
  scene.harness.Find("GoldText")->GetComponent<engine::TextLabel>()->text = "old";

  ASSERT_TRUE(scene.harness.Click("ResetBtn"));
  scene.harness.Step();

  EXPECT_EQ(scene.builds, 2);
  // Both views must be empty: the current entries, and those that a restart would read.
  EXPECT_TRUE(scene.store.Entries().empty());
  EXPECT_TRUE(scene.store.FlushedEntries().empty());
  EXPECT_FALSE(scene.prefs().isGroggy);   // a new save gateway
  EXPECT_EQ(scene.Text("GoldText"), "");  // new labels
  EXPECT_EQ(scene.prefs().key(), 20);     // as on a new device
}

TEST(RestartGame, FailedFlushKeepsTheResetPending) {
  testing::WalletScene scene;
  ASSERT_TRUE(scene.Load());
  scene.prefs().set_gold("500");
  ASSERT_TRUE(scene.store.Flush());
  // Spent by the flush of the reset. The scene is still rebuilt and the current entries are gone,
  // but the old gold remains on the flushed side until a later flush succeeds.
  scene.store.FailNextFlush("disk full");

  ASSERT_TRUE(scene.harness.Click("ResetBtn"));
  scene.harness.Step();
  EXPECT_EQ(scene.builds, 2);
  EXPECT_TRUE(scene.store.Entries().empty());
  EXPECT_TRUE(scene.harness.Logged("disk full"));
  // The retry needs no second reset: the deletion was still pending and goes out with this flush.
  ASSERT_TRUE(scene.store.Flush());
  EXPECT_TRUE(scene.store.FlushedEntries().empty());
}

TEST(RestartGame, AdRunningDuringTheResetCannotPayIntoTheNewGame) {
  testing::WalletScene scene;
  ASSERT_TRUE(scene.Load());
  scene.scriptedAds.SetRewardedAdReady(true);
  ASSERT_TRUE(scene.harness.Click("FreeDiamondAdBtn"));
  ASSERT_TRUE(scene.harness.Click("ResetBtn"));
  scene.harness.Step();
  EXPECT_FALSE(scene.scriptedAds.CompleteRewardedAd());  // its handlers went with the old wallet
  // Runs past the payment delay, in case a payment had been scheduled in the new scene.
  scene.harness.Advance(1.0);
  EXPECT_EQ(scene.prefs().dDiamond(), 0.0f);
}

}  // namespace
}  // namespace core
