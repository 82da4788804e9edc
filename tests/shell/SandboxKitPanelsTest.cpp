// The desktop sandbox's own screens over the game: a rewarded ad the player watches or skips,
// a payment the player completes or fails, the banner strip and the consent calls, each
// reached by taps at screen points like a player's clicks in the window.
#include "shell/SandboxKitPanels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Screen.h"
#include "platform/LocalMobileKit.h"
#include "platform/SandboxAdsKit.h"
#include "shell/MobileKitInitializer.h"

namespace shell {
namespace {

using namespace std::chrono_literals;

// Member order matters. The kits come before the harness, so they are built first and destroyed
// after the game whose panels use them, and current needs a harness that already exists.
struct Sandbox {
  // One product is on sale, and a rewarded ad lasts five seconds, the figure the countdown starts
  // from.
  platform::SandboxAdsKit ads{{{"dia100", "다이아 100개", "₩1,200"}}, 5s, 7};
  platform::LocalMobileKit mobile;
  engine::testing::GameHarness harness;
  engine::GameScope current{harness.game()};
  engine::Node* camera = nullptr;
  int gameTaps = 0;

  Sandbox() {
    harness.AddScene("Game", [this](engine::Scene& scene) -> base::Status {
      camera = &scene.AddNode("MainCamera");
      camera->AddComponent<engine::Camera>();
      // The game's own tap area under everything.
      engine::Node& area = camera->AddChild("GameArea");
      // Large enough that the taps at (360, 640) land on it whenever no panel is in the way.
      area.AddComponent<engine::Button>().tapSize = {720.0f, 1280.0f};
      area.GetComponent<engine::Button>()->onClick.AddListener([this] { ++gameTaps; });
      return base::Ok();
    });
    // EXPECT is used because the ASSERT macros return from the function, which gtest does not
    // support in a constructor.
    EXPECT_TRUE(harness.Load("Game"));
    InstallSandboxKitPanels(harness.game(), ads, &mobile);
    harness.Step();
  }
  // One frame of the app: the game's tick, then the kit's.
  void Frame(std::chrono::microseconds elapsed = 16'667us) {
    // The elapsed time goes only to the kit, while the game makes one step whatever the value. As
    // the game steps first, the panels show what the kit knew before this tick, so a change made
    // by Tick is seen on screen one frame later.
    harness.Step();
    ads.Tick(elapsed);
  }
  bool Shown(std::string_view name) { return harness.IsActive(name); }
};

struct AdResult {
  int completed = 0;
  int skipped = 0;
};

// The handlers keep a reference to result, so it must stay alive until the kit has answered.
platform::AdsKit::RewardedAdHandlers Handlers(AdResult& result) {
  return {[&result] { ++result.completed; }, [&result] { ++result.skipped; }};
}

TEST(SandboxKitPanels, AnAdWatchedToTheEndCountsDownAndCompletes) {
  Sandbox sandbox;
  AdResult result;
  ASSERT_TRUE(sandbox.ads.IsRewardedAdReady(platform::AdsKit::AdNetwork::AdMob, "Default"));
  sandbox.ads.ShowRewardedAd(platform::AdsKit::AdNetwork::AdMob, "Default", Handlers(result));
  EXPECT_FALSE(sandbox.ads.IsRewardedAdReady(platform::AdsKit::AdNetwork::AdMob, "Default"));
  // Zero time lets the panel appear while the countdown still stands at the full five seconds.
  sandbox.Frame(0us);
  EXPECT_TRUE(sandbox.Shown("SandboxAd"));
  EXPECT_EQ(sandbox.harness.Text("SandboxAdCountdown"), "보상까지 5초");
  // The ad covers the game: a tap in the middle of the screen never reaches it.
  EXPECT_EQ(sandbox.harness.TapAt({360.0f, 640.0f}), nullptr);
  EXPECT_EQ(sandbox.gameTaps, 0);

  sandbox.Frame(2s);
  // The kit counted the two seconds after the game had stepped, so one more frame with no time is
  // needed before the label reads 5 - 2 = 3.
  sandbox.Frame(0us);
  EXPECT_EQ(sandbox.harness.Text("SandboxAdCountdown"), "보상까지 3초");
  sandbox.Frame(3s);
  EXPECT_EQ(result.completed, 1);
  EXPECT_EQ(result.skipped, 0);
  // The reward arrived in the tick of the frame before, but the panel is taken down only when the
  // game steps again.
  sandbox.Frame();
  EXPECT_FALSE(sandbox.Shown("SandboxAd"));
  EXPECT_NE(sandbox.harness.TapAt({360.0f, 640.0f}), nullptr);
  EXPECT_EQ(sandbox.gameTaps, 1) << "the game takes taps again";
}

TEST(SandboxKitPanels, AnAdSkippedByATapPaysNothing) {
  Sandbox sandbox;
  AdResult result;
  sandbox.ads.ShowRewardedAd(platform::AdsKit::AdNetwork::AdMob, "Default", Handlers(result));
  // Leaves four of the five seconds, so the skip comes well before the ad could complete.
  sandbox.Frame(1s);
  ASSERT_TRUE(sandbox.harness.Tap("SandboxAdSkipBtn"));
  EXPECT_EQ(result.skipped, 0) << "the answer comes with the kit's next frame";
  sandbox.Frame();
  EXPECT_EQ(result.skipped, 1);
  EXPECT_EQ(result.completed, 0);
  // Ten seconds is longer than the whole ad, so a skipped ad that went on counting would pay out
  // here.
  sandbox.Frame(10s);
  EXPECT_EQ(result.completed, 0);
  EXPECT_FALSE(sandbox.Shown("SandboxAd"));
}

TEST(SandboxKitPanels, ASecondAdWhileOneShowsIsSkipped) {
  Sandbox sandbox;
  AdResult first;
  AdResult second;
  sandbox.ads.ShowRewardedAd(platform::AdsKit::AdNetwork::AdMob, "Default", Handlers(first));
  sandbox.ads.ShowRewardedAd(platform::AdsKit::AdNetwork::AdMob, "Default", Handlers(second));
  sandbox.Frame();
  // The refused ad still gets an answer through its own handler, and the first one keeps running
  // to its reward.
  EXPECT_EQ(second.skipped, 1);
  sandbox.Frame(5s);
  EXPECT_EQ(first.completed, 1);
}

struct PurchaseResult {
  std::vector<std::string> completed;  // transaction ids
  std::vector<std::string> failed;     // reasons
};

platform::AdsKit::PurchaseHandlers Handlers(PurchaseResult& result) {
  // The unnamed first argument is ignored. The views are stored as strings of their own, so the
  // results stay valid after the callback returns.
  return {[&result](std::string_view, std::string_view id) { result.completed.emplace_back(id); },
          [&result](std::string_view, std::string_view why) { result.failed.emplace_back(why); }};
}

TEST(SandboxKitPanels, APurchaseCompletedByThePlayerHandsBackANewTransactionId) {
  Sandbox sandbox;
  PurchaseResult result;
  sandbox.ads.Purchase("dia100", Handlers(result));
  sandbox.Frame();
  ASSERT_TRUE(sandbox.Shown("SandboxPurchase"));
  EXPECT_EQ(sandbox.harness.Text("SandboxPurchaseTitle"), "다이아 100개");
  EXPECT_EQ(sandbox.harness.Text("SandboxPurchasePrice"), "₩1,200");
  EXPECT_TRUE(result.completed.empty()) << "the store waits for the player";
  ASSERT_TRUE(sandbox.harness.Tap("SandboxPurchasePayBtn"));
  sandbox.Frame();
  ASSERT_EQ(result.completed.size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the id begins with
  // this prefix.
  EXPECT_EQ(result.completed[0].rfind("sandbox-", 0), 0u) << result.completed[0];
  EXPECT_FALSE(sandbox.Shown("SandboxPurchase"));

  // The second payment starts only after the first is answered, and both use the same product, so
  // the ids can differ only by payment.
  sandbox.ads.Purchase("dia100", Handlers(result));
  sandbox.Frame();
  ASSERT_TRUE(sandbox.harness.Tap("SandboxPurchasePayBtn"));
  sandbox.Frame();
  ASSERT_EQ(result.completed.size(), 2u);
  EXPECT_NE(result.completed[0], result.completed[1]) << "each payment has its own id";
  EXPECT_TRUE(result.failed.empty());
}

TEST(SandboxKitPanels, APurchaseFailsAtThePlayersChoiceOrForAProductTheStoreDoesNotSell) {
  Sandbox sandbox;
  PurchaseResult result;
  sandbox.ads.Purchase("dia100", Handlers(result));
  sandbox.Frame();
  ASSERT_TRUE(sandbox.harness.Tap("SandboxPurchaseFailBtn"));
  sandbox.Frame();
  EXPECT_EQ(result.failed,
            std::vector<std::string>{std::string(platform::SandboxAdsKit::kDeclined)});
  EXPECT_FALSE(sandbox.Shown("SandboxPurchase"));

  // A product outside the configured list skips the dialog but still fails through the handler, so
  // the caller is not left waiting.
  sandbox.ads.Purchase("dia999", Handlers(result));
  sandbox.Frame();
  EXPECT_FALSE(sandbox.Shown("SandboxPurchase")) << "no dialog for a product that is not sold";
  ASSERT_EQ(result.failed.size(), 2u);
  EXPECT_EQ(result.failed[1], platform::SandboxAdsKit::kUnknownProduct);
  EXPECT_TRUE(result.completed.empty());
  // Asking for an unknown product must not add it to the list.
  EXPECT_EQ(sandbox.ads.ProductNames(), std::vector<std::string>{"dia100"});
}

TEST(SandboxKitPanels, ACancelledPurchaseLeavesTheScreenAndAnswersNoOne) {
  Sandbox sandbox;
  PurchaseResult result;
  const platform::AdsKit::Ticket ticket = sandbox.ads.Purchase("dia100", Handlers(result));
  sandbox.Frame();
  // The dialog is already on screen, so cancelling must both remove it and drop its two handlers.
  sandbox.ads.CancelPurchase(ticket);
  sandbox.Frame();
  EXPECT_FALSE(sandbox.Shown("SandboxPurchase"));
  EXPECT_TRUE(result.completed.empty() && result.failed.empty());
}

TEST(SandboxKitPanels, TheBannerIsAStripWhereTheGameShowsItAndConsentCallsAreRecorded) {
  Sandbox sandbox;
  MobileKitInitializer kit(sandbox.mobile);
  kit.AdmobInit();
  using Network = platform::MobileKit::AdNetwork;
  using Call = platform::LocalMobileKit::ConsentCall;
  // Comparing vectors checks order as well as content: AdMob first, then AudienceNetwork, each
  // with true followed by false.
  EXPECT_EQ(sandbox.mobile.consentCalls(), (std::vector<Call>{{Network::AdMob, true},
                                                              {Network::AdMob, false},
                                                              {Network::AudienceNetwork, true},
                                                              {Network::AudienceNetwork, false}}));

  // The call goes to the mobile kit, which the panels read through the pointer passed at
  // installation; the next frame then shows the strip.
  kit.ShowBannerAd();
  sandbox.Frame();
  ASSERT_TRUE(sandbox.Shown("SandboxBanner"));
  EXPECT_EQ(sandbox.harness.TapAt({360.0f, 40.0f}), nullptr) << "the strip takes the tap";
  // Below the strip, taps still reach the game, unlike with an ad on screen.
  EXPECT_NE(sandbox.harness.TapAt({360.0f, 640.0f}), nullptr);
  kit.HideBannerAd();
  sandbox.Frame();
  EXPECT_FALSE(sandbox.Shown("SandboxBanner"));
}

TEST(SandboxKitPanels, ThePanelsStayOnScreenWhereverTheCameraGoes) {
  Sandbox sandbox;
  // Moved far from the origin, so a panel placed at fixed world coordinates would no longer be in
  // view.
  sandbox.camera->transform.localPosition = {1500.0f, -800.0f, 0.0f};
  PurchaseResult result;
  sandbox.ads.Purchase("dia100", Handlers(result));
  sandbox.Frame();
  // The box is in screen coordinates. Its left and right edges must lie inside the design width,
  // and the tap below then proves that the button also works there.
  auto pay = sandbox.harness.TapBox("SandboxPurchasePayBtn");
  ASSERT_TRUE(pay);
  EXPECT_GT(pay->x0, 0.0f);
  EXPECT_LT(pay->x1, static_cast<float>(engine::ui::kDesignWidth));
  ASSERT_TRUE(sandbox.harness.Tap("SandboxPurchasePayBtn"));
  sandbox.Frame();
  EXPECT_EQ(result.completed.size(), 1u);
}

}  // namespace
}  // namespace shell
