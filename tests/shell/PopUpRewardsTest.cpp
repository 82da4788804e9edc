// The reward pop-ups: each reward is credited and flushed once, its ad bonus is paid at most
// once, and every ad outcome ends with the wait overlay hidden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/ObjectPool.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Layout.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedAdsKit.h"
#include "shell/PopUPObjectLinker.h"
#include "shell/PopUpObjectManager.h"
#include "shell/PopUpScene.h"
#include "training/CoinManager.h"
#include "training/HomeField.h"

namespace shell {
namespace {

using platform::AdsKit;

// Drives the pop-up manager and the wallet in a small scene backed by an in-memory store and an ad
// kit whose outcome the tests choose. The usual flow seeds the store, calls Load, shows a reward,
// lets the opening clips end, then taps the ad button or calls its handler and ends the ad. The
// result is judged by what a player or a restart would find: the live and flushed balances, the
// labels, the quest counters and the wait overlay. Balances and one-time payouts live in the scene
// and its store, so each table row builds a fresh PopUpGame.
constexpr const char* kBoxTemplate = "TestLuckyBox";

// A main scene with the save gateway (mission list 1 loaded, the wait overlay), the wallet and
// the pop-ups, in the order the main scene builds them, and a lucky-box template that carries
// the linker the way the field's boxes do.
struct PopUpGame {
  // Store values and ad readiness are set before this call, so the managers meet them while the
  // scene is being built. The closing Step runs one tick, which means tests begin on a scene that
  // has already had its first frame.
  void Load() {
    harness.AddTemplate(kBoxTemplate, [](engine::Node& root) -> base::Status {
      root.AddComponent<engine::PhysicsBody>();
      root.AddComponent<engine::Button>();
      engine::Node& view = root.AddChild("BoxView");
      view.AddComponent<engine::Image>().sprite = "lucky_box";  // what a player taps
      view.AddChild("Marker").SetActive(false);
      auto& drop = root.AddBehaviour<training::CoinManager>();
      // CoinManager has to be added first because the callback refers to it. The capture binds to
      // the component itself, not to a local of this builder, so it stays usable for as long as
      // the box node keeps that component.
      root.AddBehaviour<PopUPObjectLinker>().onOpened = [&drop] { drop.BoxDelete(); };
      return base::Ok();
    });
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      auto& prefs = scene.AddNode("PlayerPrefsManager")
                        .AddBehaviour<core::PlayerPrefsManager>(store, reporter);
      // quest() reads entry 0 through at(), so the counters for watched ads need this entry to
      // exist before a test touches them.
      prefs.questInfo.emplace_back();
      engine::Node& overlay = scene.AddNode("IN_APP");
      overlay.SetActive(false);
      engine::Node& canvas = scene.AddNode("Canvas");
      // The order of the next steps is fixed by what they need: the wallet is built from the
      // pop-ups, and LinkWallet needs both. The first step that fails returns its error, which
      // makes the load fail instead of leaving a half-linked scene to be tested.
      auto popUps = BuildPopUpScene(canvas, prefs, &ads);
      if (!popUps) return popUps.error();
      auto w = core::BuildUserWallet(canvas, prefs, &ads, *popUps);
      if (!w) return w.error();
      if (auto linked = LinkWallet(**popUps, **w); !linked) return linked;
      (*popUps)->IN_APP = &overlay;
      (*w)->IN_APP = &overlay;
      // The field's boxes work with the main scene's managers through it.
      canvas.AddChild("HomeField")
          .AddBehaviour<training::HomeField>(
              training::HomeField::Neighbours{&prefs, *w, *popUps, nullptr, &overlay});
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("SampleScene"));
    harness.Step();
  }

  // These accessors dereference the current singletons, so they are usable only after Load has
  // built the scene. They look the instance up on each call and keep no pointer of their own.
  PopUpObjectManager& popUps() { return *PopUpObjectManager::GetInstance(); }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
  core::UserWallet& wallet() { return *core::UserWallet::GetInstance(); }
  core::QuestEntry& quest() { return prefs().questInfo.at(0); }
  // What the save keeps on disk once the tick in which it was written is over.
  std::string Flushed(std::string_view key) {
    // The write reaches the flushed copy when the tick ends, hence the Step before the read. An
    // absent entry comes back as "<not flushed>", which equals no expected balance and so cannot
    // be confused with a flushed "0".
    harness.Step();
    const auto entry = store.FlushedEntry(key);
    return entry ? entry->textValue : std::string("<not flushed>");
  }
  // The label is read only while the box is open; a hidden box counts as an empty message,
  // whatever text its label still holds.
  std::string Message() {
    return harness.IsActive("WarnningPopUP") ? harness.Text("WarnningText") : std::string();
  }
  bool Overlay() { return harness.IsActive("IN_APP"); }
  // Runs the scene past every opening clip.
  void Settle() { harness.Advance(1.0); }
  // Payouts of gold are multiples of the attack power, so tests read it from the running game
  // instead of fixing a number. The value is held as text, and value() requires that PlayerDPS
  // succeeded.
  double Attack() { return std::strtod(prefs().PlayerDPS().value().c_str(), nullptr); }

  // Members are destroyed in reverse order: the scope goes first, then the harness with its scene,
  // and last the store, reporter and ad kit the scene was built with. Moving the harness above
  // them would let the scene outlive what it works on.
  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter reporter;
  platform::ScriptedAdsKit ads;
  engine::testing::GameHarness harness{20240611};
  engine::GameScope scope{harness.game()};
};

// The values act at different moments. NotReady, NoAdsVip and BeforeFirstStart are set up by
// Arrange before the load, NotTapped suppresses the tap in the test body, and Completed and
// Skipped are played out by Finish.
enum class Ad { NotTapped, Completed, Skipped, NotReady, NoAdsVip, BeforeFirstStart };

// The count of ads shown and the quest counters are separate on purpose of the check: a skipped ad
// is shown but not counted (1 and 0), while the no-ads package pays the bonus with neither (0 and
// 0).
struct AdCase {
  const char* name;
  Ad ad;
  const char* bowls;     // stored after the whole flow
  const char* label;     // the reward label afterwards
  int counted;           // daily_Abs and All_Abs afterwards
  std::size_t adsShown;  // ads the kit was asked to show
  const char* message;   // the message box afterwards
};

void Arrange(Ad ad, platform::MemoryKeyValueStore& store, platform::ScriptedAdsKit& ads) {
  store.SetInt("isFristGameStart", ad == Ad::BeforeFirstStart ? 0 : 1);
  store.SetInt("VIP", ad == Ad::NoAdsVip ? 647 : 0);
  // An ad stays available in the no-ads and first-start rows too. Their expected zero ads
  // therefore shows that the game did not ask for one, not that the kit had none to give.
  ads.SetRewardedAdReady(ad != Ad::NotReady);
}

// Ends the ad the way the case says, then waits out the delayed payout.
void Finish(Ad ad, platform::ScriptedAdsKit& ads, engine::testing::GameHarness& harness) {
  if (ad == Ad::Completed) {
    EXPECT_TRUE(ads.CompleteRewardedAd());
  }
  if (ad == Ad::Skipped) {
    EXPECT_TRUE(ads.SkipRewardedAd());
  }
  // 0.6 s is just past the half-second payout delay. Cases without a completed ad wait as well, so
  // a bonus paid late by mistake would still show up in the balance.
  harness.Advance(0.6);
}

// Showing the pop-up credits the base of 10, and the bonus lifts the total to 5 × 10 = 50, so it
// adds 40 on top rather than another 50. The label follows the new total. Where the bonus is
// refused, both the balance and the label stay at 10.
TEST(PopUpRewards, EnduranceGupbapAndItsFiveFoldAd) {
  const std::vector<AdCase> cases = {
      {"plain take", Ad::NotTapped, "10", "국밥 10 그릇을 얻었다!", 0, 0, ""},
      {"ad watched", Ad::Completed, "50", "국밥 50 그릇을 얻었다!", 1, 1, ""},
      {"ad skipped", Ad::Skipped, "10", "국밥 10 그릇을 얻었다!", 0, 1, ""},
      {"no ad ready", Ad::NotReady, "10", "국밥 10 그릇을 얻었다!", 0, 0,
       "광고를 준비중입니다. 잠시 후에 시도해주세요."},
      {"no-ads package", Ad::NoAdsVip, "50", "국밥 50 그릇을 얻었다!", 0, 0, ""},
      {"before the first start", Ad::BeforeFirstStart, "10", "국밥 10 그릇을 얻었다!", 0, 0, ""},
  };
  for (const AdCase& c : cases) {
    SCOPED_TRACE(c.name);
    PopUpGame fresh;
    Arrange(c.ad, fresh.store, fresh.ads);
    fresh.Load();
    ASSERT_TRUE(fresh.popUps().ShowInfinityPopUP(10.0));
    // The live value is read before any tick has run, so the credit must happen inside the show
    // call itself. The next check then steps once and looks at the flushed copy.
    EXPECT_EQ(fresh.store.GetString("gupbap"), "10");
    EXPECT_EQ(fresh.Flushed("gupbap"), "10");  // the base is durable before any ad
    EXPECT_EQ(fresh.popUps().GupBapAmount, "10");
    fresh.Settle();
    // In the plain row nothing is tapped, yet the same checks follow; it is the baseline that the
    // refused rows have to match.
    if (c.ad != Ad::NotTapped) fresh.harness.Tap("GupBapFantasyBtn");
    Finish(c.ad, fresh.ads, fresh.harness);
    EXPECT_EQ(fresh.store.GetString("gupbap"), c.bowls);
    EXPECT_EQ(fresh.Flushed("gupbap"), c.bowls);
    EXPECT_EQ(fresh.harness.Text("InfinityRewardText"), c.label);
    EXPECT_EQ(fresh.quest().daily_Abs, c.counted);
    EXPECT_EQ(fresh.quest().All_Abs, c.counted);
    EXPECT_EQ(fresh.ads.shown().size(), c.adsShown);
    EXPECT_EQ(fresh.Message(), c.message);
    EXPECT_FALSE(fresh.Overlay());
    // An in-flight flag left set would outlast the ad, so it is checked after each outcome,
    // including those where no ad was started.
    EXPECT_FALSE(fresh.popUps().isAdInFlight());
  }
}

// The same flow as for gupbap with a factor of three: 7 is credited on show and the bonus brings
// it to 3 × 7 = 21, an addition of 14. The completed row also measures the payout delay instead of
// just waiting it out.
TEST(PopUpRewards, MiniGameSsalbapAndItsThreeFoldAd) {
  const std::vector<AdCase> cases = {
      {"plain take", Ad::NotTapped, "7", "쌀밥 7 그릇을 얻었다!", 0, 0, ""},
      {"ad watched", Ad::Completed, "21", "쌀밥 21 그릇을 얻었다!", 1, 1, ""},
      {"ad skipped", Ad::Skipped, "7", "쌀밥 7 그릇을 얻었다!", 0, 1, ""},
      {"no ad ready", Ad::NotReady, "7", "쌀밥 7 그릇을 얻었다!", 0, 0,
       "광고를 준비중입니다. 잠시 후에 시도해주세요."},
      {"no-ads package", Ad::NoAdsVip, "21", "쌀밥 21 그릇을 얻었다!", 0, 0, ""},
  };
  for (const AdCase& c : cases) {
    SCOPED_TRACE(c.name);
    PopUpGame fresh;
    Arrange(c.ad, fresh.store, fresh.ads);
    fresh.Load();
    ASSERT_TRUE(fresh.popUps().ShowSSalPopUP(7));
    EXPECT_EQ(fresh.Flushed("ssalbap"), "7");
    fresh.Settle();
    if (c.ad != Ad::NotTapped) fresh.harness.Tap("SSalBapFantasyBtn");
    if (c.ad == Ad::Completed) {
      EXPECT_TRUE(fresh.ads.CompleteRewardedAd());
      fresh.harness.Advance(0.4);  // the payout waits half a second after the ad
      EXPECT_EQ(fresh.store.GetString("ssalbap"), "7");
      // The two waits bracket the delay: at 0.4 s the balance is still 7, and at 0.4 + 0.2 = 0.6 s
      // the bonus has arrived. A payout on completion, or one later than 0.6 s, would fail one of
      // the two reads.
      fresh.harness.Advance(0.2);
    } else {
      Finish(c.ad, fresh.ads, fresh.harness);
    }
    EXPECT_EQ(fresh.Flushed("ssalbap"), c.bowls);
    EXPECT_EQ(fresh.harness.Text("MiniGameRewardText"), c.label);
    EXPECT_EQ(fresh.quest().daily_Abs, c.counted);
    EXPECT_EQ(fresh.ads.shown().size(), c.adsShown);
    EXPECT_EQ(fresh.Message(), c.message);
    EXPECT_FALSE(fresh.Overlay());
  }
}

// Every way of reaching a bonus a second time must find it already paid.
TEST(PopUpRewards, AnAdBonusIsPaidOnce) {
  // Repeats come from two sides. Extra taps arrive before the payout, when an ad may still be on
  // show, while replays arrive after it. Both must leave the balance at one base plus one bonus.
  struct Case {
    const char* name;
    int vip;
    bool ssal;
    int taps;     // taps on the ad button before the ad ends
    int replays;  // direct calls of the bonus operation after the payout
    const char* bowls;
    std::size_t adsShown;
  };
  const std::vector<Case> cases = {
      {"gupbap, double tap, no-ads package", 647, false, 2, 0, "50", 0},
      {"gupbap, double tap while the ad shows", 0, false, 2, 0, "50", 1},
      {"gupbap, bonus called again", 0, false, 1, 2, "50", 1},
      {"ssalbap, double tap, no-ads package", 746, true, 2, 0, "21", 0},
      {"ssalbap, double tap while the ad shows", 0, true, 2, 0, "21", 1},
      {"ssalbap, bonus called again", 0, true, 1, 2, "21", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopUpGame fresh;
    fresh.store.SetInt("isFristGameStart", 1);
    fresh.store.SetInt("VIP", c.vip);
    fresh.ads.SetRewardedAdReady(true);
    fresh.Load();
    PopUpObjectManager& m = fresh.popUps();
    ASSERT_TRUE(c.ssal ? m.ShowSSalPopUP(7) : m.ShowInfinityPopUP(10));
    fresh.Settle();
    // The handlers are called directly, so the second call reaches them even if the button would
    // by then be hidden or covered by the overlay. With the no-ads package the first call already
    // pays; otherwise it starts the ad and the second must not start another.
    for (int i = 0; i < c.taps; ++i) c.ssal ? m.SSalBapFantasy() : m.GupBapFantasy();
    // This counts ads on show at this moment, so two taps that each opened an ad would read 2
    // here, before either was completed.
    EXPECT_EQ(fresh.ads.showingCount(), c.adsShown);
    if (c.adsShown) {
      EXPECT_TRUE(fresh.ads.CompleteRewardedAd());
    }
    EXPECT_FALSE(fresh.ads.CompleteRewardedAd());  // no second ad was started
    fresh.Settle();
    for (int i = 0; i < c.replays; ++i) {
      // The replay passes the same amount that was shown, 7 or "10", so a refusal cannot be put
      // down to a wrong amount. The step that runs after an ad is replayed too, since it is a
      // second road to the same payout.
      EXPECT_FALSE(c.ssal ? m.ShowSSal3X_PopUP(7) : m.ShowInfinity3X_PopUP("10"));
      EXPECT_FALSE(c.ssal ? m.SSalBapFantasyAds() : m.GupBapFantasyAds());
    }
    EXPECT_EQ(fresh.Flushed(c.ssal ? "ssalbap" : "gupbap"), c.bowls);
    EXPECT_EQ(fresh.ads.shown().size(), c.adsShown);
  }
}

// With the no-ads package the bonus can be tapped while the pop-up still opens: it is paid
// and shown at once, and a tap after that finds nothing to pay.
TEST(PopUpRewards, BonusTappedWhileThePopUpOpensIsPaidAndShown) {
  PopUpGame g;
  g.store.SetInt("isFristGameStart", 1);
  g.store.SetInt("VIP", 746);
  g.Load();
  ASSERT_TRUE(g.popUps().ShowInfinityPopUP(10));
  // There is no Settle before this tap, so the opening clip is still running when it lands.
  ASSERT_TRUE(g.harness.Tap("GupBapFantasyBtn"));
  // Flushed runs a single tick, so the 40 extra bowls must be credited straight away; the
  // half-second delay of a watched ad does not apply here.
  EXPECT_EQ(g.Flushed("gupbap"), "50");
  EXPECT_EQ(g.harness.Text("InfinityRewardText"), "국밥 50 그릇을 얻었다!");
  EXPECT_TRUE(g.harness.IsActive("GupBapAfterAdRow"));
  EXPECT_FALSE(g.harness.IsActive("GupBapChoiceRow"));
  // The handler is called directly because the choice row is already hidden. The balance must stay
  // at 50 rather than grow by another 40.
  g.popUps().GupBapFantasy();
  EXPECT_EQ(g.Flushed("gupbap"), "50");
}

TEST(PopUpRewards, SkipResultsPayWithoutAnOffer) {
  PopUpGame g;
  g.Load();
  ASSERT_TRUE(g.popUps().ShowInfinityPopUPSkip(12.0));
  // No wait separates the two calls: the second result is paid and opened while the first one is
  // still up, and both pop-ups are expected to be visible afterwards.
  ASSERT_TRUE(g.popUps().ShowSSalPopUPSkip(9));
  EXPECT_EQ(g.harness.Text("InfinitySkipText"), "국밥 12 그릇을 얻었다!");
  EXPECT_EQ(g.harness.Text("MiniGameSkipText"), "쌀밥 9 그릇을 얻었다!");
  EXPECT_EQ(g.Flushed("gupbap"), "12");
  EXPECT_EQ(g.Flushed("ssalbap"), "9");
  EXPECT_TRUE(g.harness.IsActive("InfinityPopUPSkip"));
  EXPECT_TRUE(g.harness.IsActive("MiniGamerewordSkip"));
  // Nothing was offered, so there is no bonus to take.
  EXPECT_FALSE(g.popUps().ShowInfinity3X_PopUP("12"));
  EXPECT_FALSE(g.popUps().ShowSSal3X_PopUP(9));
  EXPECT_EQ(g.Flushed("gupbap"), "12");
}

// Refusal has to come before any change. The stored text stays as it was, even the unreadable
// "abc", the pop-up does not open, and no bonus becomes available for a base that was never paid.
TEST(PopUpRewards, BadRewardsAndBadBalancesAreRefused) {
  struct Case {
    const char* name;
    const char* storedGupbap;
    double amount;
  };
  const std::vector<Case> cases = {
      {"negative amount", "5", -3.0},
      {"amount not a number", "5", std::nan("")},
      {"infinite amount", "5", 1.0 / 0.0},
      {"stored gupbap is no number", "abc", 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopUpGame fresh;
    fresh.store.SetString("gupbap", c.storedGupbap);
    fresh.Load();
    EXPECT_FALSE(fresh.popUps().ShowInfinityPopUP(c.amount));
    EXPECT_EQ(fresh.store.GetString("gupbap"), c.storedGupbap);
    EXPECT_FALSE(fresh.harness.IsActive("InfinityPopUP"));
    // The bonus is asked for with whatever text the manager holds after the refused show, so an
    // amount left behind there must not be payable.
    EXPECT_FALSE(fresh.popUps().ShowInfinity3X_PopUP(fresh.popUps().GupBapAmount));
  }
  PopUpGame fresh;
  fresh.Load();
  EXPECT_FALSE(fresh.popUps().ShowSSalPopUP(-1));
  // Nothing was stored for ssalbap in this game, so "0" is both the starting balance and the proof
  // that the negative reward was not subtracted.
  EXPECT_EQ(fresh.prefs().ssalbap().value(), "0");
}

// --- roulette -------------------------------------------------------------------------------

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Ten prizes share five icons: the icon is index % 5, and indexes 5 to 9 pay twice what 0 to 4 do.
// Index 0 adds 800 gupbap and index 5 adds 1600, both under RouletteIcon0.
TEST(PopUpRewards, RouletteAdCreditsThePrizeOnceMore) {
  struct Case {
    int index;
    const char* key;  // what the prize raises
    double added;     // per payout; gold prizes in multiples of the attack power
    const char* icon;
  };
  const std::vector<Case> cases = {
      {0, "gupbap", 800, "RouletteIcon0"},   {1, "key", 5, "RouletteIcon1"},
      {2, "ssalbap", 400, "RouletteIcon2"},  {3, "dDiamond", 80, "RouletteIcon3"},
      {4, "gold", 1600, "RouletteIcon4"},    {5, "gupbap", 1600, "RouletteIcon0"},
      {6, "key", 10, "RouletteIcon1"},       {7, "ssalbap", 800, "RouletteIcon2"},
      {8, "dDiamond", 160, "RouletteIcon3"}, {9, "gold", 3200, "RouletteIcon4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    PopUpGame fresh;
    fresh.store.SetString("gold", "1000");
    fresh.Load();
    core::PlayerPrefsManager& prefs = fresh.prefs();
    // Keys and diamonds are read as numbers through the save gateway, the other balances as text
    // from the store, where an absent entry counts as 0.
    auto read = [&]() -> double {
      const std::string key = c.key;
      if (key == "key") return prefs.key();
      if (key == "dDiamond") return prefs.dDiamond();
      return Number(fresh.store.GetString(key, "0"));
    };
    const double attack = Number(prefs.PlayerDPS().value());
    // Gold scales with the attack power: index 4 adds attack × 1600, whereas index 1 adds a plain
    // 5 keys.
    const double step = std::string(c.key) == "gold" ? attack * c.added : c.added;
    // The balance is taken before the prize is shown and compared after the extra payout. One step
    // of difference thus also proves that ShowRouletteReword credits nothing by itself; otherwise
    // the result would be two steps up.
    const double before = read();

    fresh.popUps().ShowRouletteReword(c.index, "base");
    EXPECT_TRUE(fresh.harness.IsActive(c.icon));
    EXPECT_EQ(fresh.harness.Text("DescText"), "base");
    EXPECT_TRUE(fresh.harness.IsActive("RouletteChoiceRow"));
    fresh.Settle();
    ASSERT_TRUE(fresh.popUps().ShowRoulette3XReword(c.index, "doubled"));
    EXPECT_DOUBLE_EQ(read(), before + step);
    EXPECT_EQ(fresh.harness.Text("DescText"), "doubled");
    EXPECT_TRUE(fresh.harness.IsActive("RouletteAfterAdRow"));
    EXPECT_FALSE(fresh.harness.IsActive("RouletteChoiceRow"));
    // A second completion (or a stray call) pays nothing more.
    fresh.Settle();
    EXPECT_FALSE(fresh.popUps().ShowRoulette3XReword(c.index, "again"));
    EXPECT_DOUBLE_EQ(read(), before + step);
    // Durable at once.
    const std::string key = c.key;
    // Flushed returns an entry's text, so the durability check covers the three balances that are
    // read as text here.
    if (key == "gupbap" || key == "ssalbap" || key == "gold") {
      EXPECT_EQ(fresh.Flushed(key), fresh.store.GetString(key));
    }
  }
}

TEST(PopUpRewards, RouletteDoublingOnlyForThePrizeShown) {
  PopUpGame g;
  g.Load();
  EXPECT_FALSE(g.popUps().ShowRoulette3XReword(1, "nothing shown yet"));
  g.popUps().ShowRouletteReword(1, "keys");
  // The extra payout is tied to the index on display. Prize 6 is also keys, but 1 is being shown,
  // so the request is refused and the balance stays at its starting 20.
  EXPECT_FALSE(g.popUps().ShowRoulette3XReword(6, "another prize"));
  EXPECT_EQ(g.prefs().key(), 20);
  // An index outside the table is logged and must not disturb the prize already waiting: the next
  // call still pays prize 1, taking the keys from 20 to 25.
  g.popUps().ShowRouletteReword(12, "no such prize");
  EXPECT_TRUE(g.harness.Logged("no prize 12"));
  EXPECT_TRUE(g.popUps().ShowRoulette3XReword(1, "keys x2"));
  EXPECT_EQ(g.prefs().key(), 25);
}

// --- lucky box ------------------------------------------------------------------------------

// Gold box: attack × (50 % + 2) × 20 = attack × 50; a gupbap box of 50: (1 + 20 %) × 50 = 60.
void ArrangeLuckyBox(PopUpGame& g) {
  // Gold starts at 0, so the balance read after a test is the payout itself and needs no earlier
  // value subtracted.
  g.store.SetString("gold", "0");
  g.store.SetFloat("BG_CoinStat", 2.0f);
  g.store.SetInt("Arti_GoldPer", 50);
  g.store.SetInt("Arti_LuckyBoxPer", 20);
  g.ads.SetRewardedAdReady(true);
}

// Each row is a short script run against one drawn box. Taking it pays once and the ad pays five
// times in place of that, not in addition: a gold box gives attack × 50 or attack × 250, and a
// 50-bowl box gives 60 or 300. Whatever comes second finds the box already claimed.
TEST(PopUpLuckyBox, TakeOrAdPaysTheBoxOnce) {
  enum class Step { Take, Ad, CompleteAd, SkipAd };
  struct Case {
    const char* name;
    float gatcha;
    int vip;
    std::vector<Step> steps;
    double times;  // payouts of the box in all
    int counted;
    std::size_t adsShown;
  };
  const std::vector<Case> cases = {
      {"gold, take", 10.0f, 0, {Step::Take, Step::Take}, 1, 0, 0},
      {"gold, ad", 10.0f, 0, {Step::Ad, Step::CompleteAd}, 5, 1, 1},
      {"gold, take then ad", 10.0f, 0, {Step::Take, Step::Ad}, 1, 0, 0},
      {"gold, ad then take", 10.0f, 0, {Step::Ad, Step::CompleteAd, Step::Take}, 5, 1, 1},
      {"gold, ad skipped then take", 10.0f, 0, {Step::Ad, Step::SkipAd, Step::Take}, 1, 0, 1},
      {"gold, no-ads package, ad twice", 10.0f, 647, {Step::Ad, Step::Ad}, 5, 0, 0},
      {"gupbap, ad", 85.0f, 0, {Step::Ad, Step::CompleteAd}, 5, 1, 1},
      {"gupbap, take then ad", 85.0f, 0, {Step::Take, Step::Ad}, 1, 0, 0},
      {"ssalbap, no-ads package then take", 95.0f, 846, {Step::Ad, Step::Take}, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopUpGame fresh;
    ArrangeLuckyBox(fresh);
    fresh.store.SetInt("VIP", c.vip);
    fresh.Load();
    // The draw is passed in rather than rolled, so the row decides the kind of prize and its size
    // of 50 before the pop-up opens.
    ASSERT_TRUE(fresh.wallet().Get_5_Gold(core::UserWallet::LuckyBoxDraw{c.gatcha, 50}));
    fresh.popUps().ShowLuckyBoxProcess();
    fresh.Settle();
    for (Step step : c.steps) {
      switch (step) {
        // The result is dropped because some rows take a box that has already been paid; the
        // balance at the end decides whether that was handled.
        case Step::Take:
          (void)fresh.wallet().RewordGold5();
          break;
        case Step::Ad:
          fresh.popUps().GoldBoxFantasy();
          break;
        case Step::CompleteAd:
          EXPECT_TRUE(fresh.ads.CompleteRewardedAd());
          break;
        case Step::SkipAd:
          EXPECT_TRUE(fresh.ads.SkipRewardedAd());
          break;
      }
      // One second passes after each step, longer than the payout delay. In "gold, ad then take"
      // the ad has therefore paid before the take is tried.
      fresh.Settle();
    }
    // The rows use 10 for gold, 85 for gupbap and 95 for ssalbap; the bounds 80 and 90 tell these
    // apart to pick the balance to read.
    const bool gold = c.gatcha < 80.0f;
    const char* key = gold ? "gold" : c.gatcha < 90.0f ? "gupbap" : "ssalbap";
    const double expected = gold ? fresh.Attack() * 50.0 * c.times : 60.0 * c.times;
    EXPECT_DOUBLE_EQ(Number(fresh.Flushed(key)), expected);
    EXPECT_EQ(fresh.quest().daily_Abs, c.counted);
    EXPECT_EQ(fresh.ads.shown().size(), c.adsShown);
    EXPECT_FALSE(fresh.wallet().hasUnclaimedBox());
    EXPECT_FALSE(fresh.Overlay());
  }
}

TEST(PopUpLuckyBox, TheAdClosesThePopUpBeforeItPays) {
  PopUpGame g;
  ArrangeLuckyBox(g);
  g.Load();
  // A size of 0 makes no difference for a gold box, whose value comes from the attack power and
  // the gold bonuses.
  ASSERT_TRUE(g.wallet().Get_5_Gold(core::UserWallet::LuckyBoxDraw{10.0f, 0}));
  g.popUps().ShowLuckyBoxProcess();
  g.Settle();
  g.harness.Tap("GoldBoxFantasyBtn");
  EXPECT_TRUE(g.Overlay());
  EXPECT_TRUE(g.popUps().isLuckyBoxAdPending());
  EXPECT_TRUE(g.ads.CompleteRewardedAd());
  // Directly after completion the pop-up is already gone while the gold still reads 0. That gap of
  // half a second is the state in which a box is neither visible nor paid, and isLuckyBoxAdPending
  // covers it.
  EXPECT_FALSE(g.harness.IsActive("LuckyBoxPopUP"));
  EXPECT_EQ(g.store.GetString("gold"), "0");
  g.harness.Advance(0.6);
  EXPECT_DOUBLE_EQ(Number(g.Flushed("gold")), g.Attack() * 250.0);
  // The message is built from the amount shown in Gold_5_Text at this point, so the label and the
  // message have to agree.
  EXPECT_EQ(g.Message(), g.harness.Text("Gold_5_Text") + " 골드를 획득하셨습니다.");
  EXPECT_FALSE(g.popUps().isLuckyBoxAdPending());
}

// The wallet built after the pop-ups: the manager links its pop-up when the scene wakes.
TEST(PopUpLuckyBox, PopUpOfAWalletBuiltLaterIsLinked) {
  PopUpGame g;
  ArrangeLuckyBox(g);
  g.Load();
  ASSERT_NE(g.popUps().LuckyBoxPopUP, nullptr);
  EXPECT_EQ(g.popUps().LuckyBoxPopUP, g.harness.Find("LuckyBoxPopUP"));
  EXPECT_FALSE(g.harness.IsActive("LuckyBoxPopUP"));
  ASSERT_TRUE(g.wallet().Get_5_Gold(core::UserWallet::LuckyBoxDraw{10.0f, 0}));
  g.popUps().ShowLuckyBoxProcess();
  g.Settle();
  // Tapping the drawn button, not calling the handler, shows that the linked pop-up is wired
  // through to the manager and reaches the ad kit.
  EXPECT_TRUE(g.harness.Tap("GoldBoxFantasyBtn"));
  EXPECT_EQ(g.ads.shown().size(), 1u);
}

// Boxes taken from the pool as the field drops them: a tap opens one prize and removes the box.
TEST(PopUpLuckyBox, TappedBoxOpensOnePrizeAndLeavesTheField) {
  PopUpGame g;
  ArrangeLuckyBox(g);
  g.Load();
  // Side by side on the floor, where a player sees them.
  auto drop = [&](float x) -> engine::Node* {
    auto taken = g.harness.game().pool()->Take(kBoxTemplate, {x, -150.0f, 0.0f});
    // A lambda that returns a value cannot use the ASSERT macros, so a failed take is recorded
    // here and handed back as null; the caller then stops on it.
    EXPECT_TRUE(taken);
    if (!taken) return nullptr;
    (*taken)->GetBehaviour<training::CoinManager>()->CoinInit(false);
    g.harness.Step();
    return *taken;
  };
  engine::Node* first = drop(-150.0f);
  engine::Node* second = drop(150.0f);
  ASSERT_TRUE(first && second);
  auto* linker = first->GetBehaviour<PopUPObjectLinker>();

  const engine::ui::HitArea* box = engine::ui::ButtonArea(g.harness.layout(), *first);
  ASSERT_NE(box, nullptr);
  // The tap goes to the centre of the area where the box is drawn, and the node returned must be
  // the first box, not its neighbour or something lying over it.
  ASSERT_EQ(g.harness.TapAt(box->quad.Bounds().Centre()), first);
  EXPECT_EQ(linker->popupManager, &g.popUps());
  EXPECT_TRUE(g.harness.IsActive("LuckyBoxPopUP"));
  EXPECT_TRUE(g.wallet().hasUnclaimedBox());
  EXPECT_FALSE(first->activeSelf());  // back in its pool
  // Exactly one waits in the pool: the opened box has been returned and the second is still out on
  // the field.
  EXPECT_EQ(g.harness.game().pool()->WaitingCount(kBoxTemplate), 1u);

  // The prize waiting in the pop-up is not replaced by the next box.
  const float drawn = g.wallet().Gatcha;
  // The refused click must be free of side effects. The box stays on the field to be opened later,
  // and the drawn value in the wallet is the same as before.
  EXPECT_FALSE(second->GetBehaviour<PopUPObjectLinker>()->BoxClick());
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(g.wallet().Gatcha, drawn);

  (void)g.wallet().RewordGold5();
  // Both steps come before the next box can open: the prize is claimed, then the pop-up is closed.
  g.popUps().HIdeLuckyProcess();
  EXPECT_TRUE(second->GetBehaviour<PopUPObjectLinker>()->BoxClick());
  EXPECT_FALSE(second->activeSelf());
  // A second tap on a box already opened does nothing.
  EXPECT_FALSE(second->GetBehaviour<PopUPObjectLinker>()->BoxClick());
}

TEST(PopUpLuckyBox, NoNewBoxWhileTheLastOnesAdIsPaid) {
  PopUpGame g;
  ArrangeLuckyBox(g);
  g.Load();
  auto taken = g.harness.game().pool()->Take(kBoxTemplate, {0.0f, -5000.0f, 0.0f});
  ASSERT_TRUE(taken);
  (*taken)->GetBehaviour<training::CoinManager>()->CoinInit(false);
  g.harness.Step();
  // The prize is drawn through the wallet directly, so the box taken from the pool is still
  // unopened and can be used to try a second opening.
  ASSERT_TRUE(g.wallet().Get_5_Gold(core::UserWallet::LuckyBoxDraw{10.0f, 0}));
  g.popUps().ShowLuckyBoxProcess();
  g.Settle();
  g.popUps().GoldBoxFantasy();
  EXPECT_TRUE(g.ads.CompleteRewardedAd());  // the pop-up closes, the payout waits 0.5 s
  // The pop-up is closed by now, so its visibility alone could not refuse the click. Opening a box
  // here would replace the prize whose fivefold payout is still due.
  EXPECT_FALSE((*taken)->GetBehaviour<PopUPObjectLinker>()->BoxClick());
  EXPECT_TRUE((*taken)->activeSelf());
  g.harness.Advance(0.6);
  EXPECT_DOUBLE_EQ(Number(g.Flushed("gold")), g.Attack() * 250.0);
  // Once the payout has landed, the box that was refused opens normally, so the refusal was
  // temporary and did not use it up.
  EXPECT_TRUE((*taken)->GetBehaviour<PopUPObjectLinker>()->BoxClick());
}

}  // namespace
}  // namespace shell
