/*
 * Drives a rewarded ad offer through its outcomes with a scripted ads kit and checks the payout,
 * the count of watched ads, the overlay and the message. AdScene builds the scene, makes the
 * offers and counts payouts; a test then ends the ad by hand and advances the harness clock. The
 * clock has to move before a payout is checked, because a watched ad pays about half a second
 * after it completes, not at completion.
 */
#include "core/RewardedAd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/VipCode.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedAdsKit.h"

namespace core {
namespace {

class Messages : public PlayerMessages {
 public:
  void ShowWarnnigProcess(std::string_view text) override { said.emplace_back(text); }
  void GettingGoldMessage(double) override {}
  std::vector<std::string> said;
};

// An owner of offers in a scene: its delays run on the game's clock.
struct Offering : engine::Behaviour {};

struct AdScene {
  platform::MemoryKeyValueStore store;
  NoBestResultReporter ranking;
  platform::ScriptedAdsKit ads;
  Messages messages;
  engine::testing::GameHarness harness;
  PlayerPrefsManager* prefs = nullptr;
  Offering* owner = nullptr;
  engine::Node* overlay = nullptr;
  std::unique_ptr<RewardedAd> ad;
  int paid = 0;

  // Load runs the builder, which fills prefs, owner and overlay; the ad is made afterwards because
  // it needs the objects they point at.
  AdScene() {
    harness.AddScene("S", [this](engine::Scene& scene) -> base::Status {
      prefs = &scene.AddNode("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>(store, ranking);
      // Watched() reads questInfo[0], so one record has to exist.
      prefs->questInfo.emplace_back();
      owner = &scene.AddNode("Owner").AddBehaviour<Offering>();
      overlay = &scene.AddNode("IN_APP");
      overlay->SetActive(false);
      return base::Ok();
    });
    EXPECT_TRUE(harness.Load("S"));
    ad = std::make_unique<RewardedAd>(*owner, RewardedAd::Neighbours{*prefs, &ads, &messages});
  }
  void Offer(bool paysAtOnceForNoAds = true) {
    RewardedAd::Options options;
    options.overlay = overlay;
    options.noAdsPaysAtOnce = paysAtOnceForNoAds;
    // The payout callback counts its calls, so a double payout would show as paid == 2.
    ad->Offer(
        [this] {
          ++paid;
          return true;
        },
        options);
  }
  int Watched() const { return prefs->questInfo[0].daily_Abs; }
};

TEST(RewardedAd, EveryWayAnOfferCanGo) {
  enum class Ad { Watched, Skipped, NotReady, NoAdsPackage };
  struct Case {
    const char* name;
    Ad ad;
    int paid;
    int watched;
    const char* said;
  };
  // A watched ad raises both counters, while the no-ads package is paid with no ad counted, so its
  // row has paid 1 and watched 0.
  const std::vector<Case> cases = {
      {"watched to the end", Ad::Watched, 1, 1, ""},
      {"closed early", Ad::Skipped, 0, 0, ""},
      {"none ready", Ad::NotReady, 0, 0, "광고를 준비중입니다. 잠시 후에 시도해주세요."},
      {"the no-ads package", Ad::NoAdsPackage, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdScene s;
    s.ads.SetRewardedAdReady(c.ad != Ad::NotReady);
    if (c.ad == Ad::NoAdsPackage) s.prefs->set_VIP(647);  // the no-ads package alone
    s.Offer();
    if (c.ad == Ad::Watched || c.ad == Ad::Skipped) {
      EXPECT_TRUE(s.overlay->activeSelf()) << "the overlay covers the ad";
      EXPECT_TRUE(s.ad->inFlight());
      EXPECT_TRUE(c.ad == Ad::Watched ? s.ads.CompleteRewardedAd() : s.ads.SkipRewardedAd());
    }
    // 0.4 s stays short of the half second; the further 0.2 s brings the total to 0.6 s, just past
    // it.
    s.harness.Advance(0.4);
    if (c.ad == Ad::Watched) {
      EXPECT_EQ(s.paid, 0) << "paid before the half second";
    }
    s.harness.Advance(0.2);
    EXPECT_EQ(s.paid, c.paid);
    EXPECT_EQ(s.Watched(), c.watched);
    EXPECT_FALSE(s.overlay->activeSelf());
    EXPECT_FALSE(s.ad->inFlight());
    EXPECT_EQ(s.messages.said.empty() ? std::string() : s.messages.said.back(), c.said);
  }
}

TEST(RewardedAd, OneAdAtATimeAndEachPaysOnce) {
  AdScene s;
  s.ads.SetRewardedAdReady(true);
  s.Offer();
  s.Offer();  // a second tap while the first ad runs
  EXPECT_EQ(s.ads.shown().size(), 1u);
  // The clock does not move between completion and the third offer, so the payout is still pending
  // and that offer must start nothing.
  ASSERT_TRUE(s.ads.CompleteRewardedAd());
  s.Offer();  // and one while its payout waits
  s.harness.Advance(1.0);
  EXPECT_EQ(s.paid, 1);
  EXPECT_EQ(s.ads.shown().size(), 1u);
  EXPECT_EQ(s.Watched(), 1);
}

TEST(RewardedAd, AnOfferThatTheNoAdsPackageWatchesToo) {
  AdScene s;
  s.ads.SetRewardedAdReady(true);
  s.prefs->set_VIP(647);  // the no-ads package alone
  // With noAdsPaysAtOnce false, the package owner is paid only after finishing the ad.
  s.Offer(false);
  EXPECT_EQ(s.paid, 0);
  ASSERT_TRUE(s.ads.CompleteRewardedAd());
  s.harness.Advance(0.6);
  EXPECT_EQ(s.paid, 1);
}

}  // namespace
}  // namespace core
