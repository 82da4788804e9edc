/*
 * Plays the roulette through a ProgressionRun and checks that resting angle, paid prize, drawn
 * wheel, ad doubling and three-hour rest agree. The board's localRotation ties these together:
 * RouletteInit::SectorAt turns it into an index, SectorOf fetches that sector and PrizeOf works
 * out what the balance has to gain. A test either sets the rotation by hand or lets SpinToRest
 * produce it through button taps, then compares balances taken before and after. Each run is
 * started before its nodes are used, and balances and the cool-down carry over from step to step
 * within it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "core/Purse.h"
#include "engine/Node.h"
#include "progression/RouletteInit.h"
#include "tests/progression/ProgressionRun.h"

namespace progression {
namespace {

using core::Currency;
using testing::ProgressionRun;

constexpr double kHourSeconds = 3600.0;
constexpr float kPi = 3.14159265f;

RouletteInit& Wheel(ProgressionRun& run) {
  return *run.harness().Behaviour<RouletteInit>("RouletteInit");
}
engine::Node& Board(ProgressionRun& run) { return *run.harness().Find("RouletteBoard"); }

double Balance(ProgressionRun& run, Currency currency) {
  return run.prefs().purse().Balance(currency).value();
}

// What a sector pays once: its amount, or for gold the attack power times it.
double PrizeOf(ProgressionRun& run, const RouletteInit::Sector& sector) {
  // Other currencies pay a fixed amount. Gold grows with the player, so its expected prize depends
  // on PlayerDPS at the moment of this call.
  if (sector.currency != Currency::Gold) return sector.amount;
  core::DoubleToStringNum dts;
  // The product is formed as a string number and then read back as a double, so that it can be
  // compared with a balance.
  const std::string gold =
      dts.multipleStringDouble(run.prefs().PlayerDPS().value(), sector.amount).value();
  return dts.PanByulGi(gold).value();
}

// The index has to lie between 0 and kSectorCount - 1, which is the range SectorAt is expected to
// return.
const RouletteInit::Sector& SectorOf(int index) {
  return RouletteInit::Sectors()[static_cast<std::size_t>(index)];
}

// The player taps the wheel open, spins it and waits until it rests.
void SpinToRest(ProgressionRun& run) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
  // checks still run afterwards.
  ASSERT_TRUE(run.Tap("RouletteBtn"));
  ASSERT_TRUE(run.Tap("RollStartBtn"));
  EXPECT_TRUE(Wheel(run).isSpinning);
  // Time moves in one-second steps and stops at twenty, so a wheel that keeps turning fails the
  // next line instead of hanging the test.
  for (int second = 0; second < 20 && Wheel(run).isSpinning; ++second) run.Play(1.0);
  ASSERT_FALSE(Wheel(run).isSpinning) << "the wheel never stopped";
}

// Sets the resting angle directly and calls ShowRulletReword without a spin, so exact boundaries
// can be tried. One run serves the whole table, which is why each payment is measured against a
// balance taken just before it.
TEST(Roulette, AStopPaysTheSectorItRestsInFromItsFirstAngleUpToItsLast) {
  struct Case {
    float rotation;  // where the wheel rests
    int sector;
  };
  // A boundary angle belongs to the sector that begins there: 36.49 is still sector 0, 36.5 is
  // already sector 1. Angles outside one turn wrap around: -37.6 counts as 322.4 and gives sector
  // 8, 396.6 counts as 36.6 and gives sector 1.
  const std::vector<Case> cases = {
      {0.0f, 0},    {0.01f, 0},   {36.49f, 0},  {36.5f, 1},  {36.51f, 1},  {72.49f, 1},
      {72.5f, 2},   {109.5f, 3},  {144.49f, 3}, {144.5f, 4}, {179.99f, 4}, {180.0f, 5},
      {216.5f, 6},  {252.5f, 7},  {287.49f, 7}, {287.5f, 8}, {322.49f, 8}, {322.5f, 9},
      {359.99f, 9}, {360.0f, 0},  {-0.01f, 9},  {-36.0f, 9}, {-37.6f, 8},  {396.6f, 1},
      {-323.6f, 0}, {1080.0f, 0},
  };
  ProgressionRun run;
  run.Start();
  RouletteInit& wheel = Wheel(run);
  for (const Case& c : cases) {
    SCOPED_TRACE("resting at " + std::to_string(c.rotation));
    EXPECT_EQ(RouletteInit::SectorAt(c.rotation), c.sector);
    const RouletteInit::Sector& sector = SectorOf(c.sector);
    Board(run).transform.localRotation = c.rotation;
    const double before = Balance(run, sector.currency);
    ASSERT_TRUE(wheel.ShowRulletReword());
    EXPECT_DOUBLE_EQ(Balance(run, sector.currency) - before, PrizeOf(run, sector));
    EXPECT_EQ(wheel.tmpIndex, c.sector);
    const std::string said = run.Text("DescText");
    if (sector.currency == Currency::Gold) {
      // The gold text contains an amount that depends on the player, so only its fixed part is
      // looked for.
      EXPECT_NE(said.find(" 골드를 획득했다!"), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, sector.text);
      // tmpContent already holds the text for a doubled prize, although no ad has been watched
      // yet.
      EXPECT_EQ(wheel.tmpContent, sector.doubled);
    }
    // Five icons serve ten sectors, so sectors five apart share one: sector 7 shows RouletteIcon2,
    // as sector 2 does.
    EXPECT_TRUE(run.IsActive("RouletteIcon" + std::to_string(c.sector % 5)));
    // The pop-up is closed and given a second to go before the next angle pays in the same run.
    ASSERT_TRUE(run.Tap("HIdeRouletteBtn"));
    run.Play(1.0);
  }
}

TEST(Roulette, ThePointerStandsOverTheDrawnSectorThatPays) {
  ProgressionRun run;
  run.Start();
  ASSERT_TRUE(run.Tap("RouletteBtn"));
  const engine::Vec3 hub = run.harness().Find("RouletteHub")->WorldPosition();
  const engine::Vec3 pointer = run.harness().Find("RoulettePointer")->WorldPosition();
  ASSERT_GT(pointer.y, hub.y) << "the pointer stands over the top of the wheel";
  for (int i = 0; i < RouletteInit::kSectorCount; ++i) {
    SCOPED_TRACE("sector " + std::to_string(i));
    const RouletteInit::Sector& sector = SectorOf(i);
    // Resting in the middle of the sector, the sector's prize stands under the pointer.
    Board(run).transform.localRotation = (sector.from + sector.to) / 2.0f;
    const engine::Vec3 prize =
        run.harness().Find("RoulettePrize" + std::to_string(i))->WorldPosition();
    // Being level with the hub in x would also fit a prize hanging straight below it, so the
    // height is checked as well.
    EXPECT_NEAR(prize.x, hub.x, 1.0f);
    EXPECT_GT(prize.y, hub.y);
  }

  // The wheel's picture has the same sectors: each slice runs clockwise from the top between
  // the two angles of its sector.
  std::ifstream file(TUGRA_SOURCE_DIR "/data/art/roulette_wheel.svg");
  ASSERT_TRUE(file) << "no wheel picture";
  const std::string svg{std::istreambuf_iterator<char>(file), {}};
  // Matches one slice: from the centre (260,260) to the arc's start, then along the arc to its
  // end. The four captures are the start and end coordinates. The fixed 1 before the end point is
  // the SVG sweep flag, which makes the arc run clockwise.
  const std::regex slice(
      R"re(d="M260,260 L([-\d.]+),([-\d.]+) A[^ ]+ 0 [01] 1 ([-\d.]+),([-\d.]+)Z")re");
  // Gives degrees from the top, growing clockwise; SVG's y grows downwards, hence 260 - y. The
  // point (520,260) gives 90, and (0,260) gives -90, which becomes 270. Values down to -0.01 stay
  // as they are, so a rounded start point at the top does not jump to almost 360.
  const auto clockwiseFromTop = [](const std::string& x, const std::string& y) {
    const float a = std::atan2(std::stof(x) - 260.0f, 260.0f - std::stof(y)) * 180.0f / kPi;
    return a < -0.01f ? a + 360.0f : a;
  };
  std::vector<std::pair<float, float>> drawn;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), slice); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    float to = clockwiseFromTop(m[3], m[4]);
    if (to < 0.5f) to += 360.0f;  // the last slice closes the turn
    drawn.emplace_back(clockwiseFromTop(m[1], m[2]), to);
  }
  // The count must match before the loop below indexes both lists with the same i.
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(RouletteInit::kSectorCount));
  for (int i = 0; i < RouletteInit::kSectorCount; ++i) {
    SCOPED_TRACE("slice " + std::to_string(i));
    // The tolerance of 0.05 degrees leaves room for rounded coordinates in the picture.
    EXPECT_NEAR(drawn[static_cast<std::size_t>(i)].first, SectorOf(i).from, 0.05f);
    EXPECT_NEAR(drawn[static_cast<std::size_t>(i)].second, SectorOf(i).to, 0.05f);
  }
}

// Each case gets a fresh run, because a spin starts the cool-down and changes the balances.
TEST(Roulette, ASpinPaysWhereTheWheelRestsAndTheAdDoublesItOnceAndCountsOnlyThen) {
  enum class Ad { Watched, Skipped, NotReady };
  struct Case {
    const char* name;
    Ad ad;
    bool doubled;
  };
  const std::vector<Case> cases = {
      {"the ad watched", Ad::Watched, true},
      {"the ad closed early", Ad::Skipped, false},
      {"no ad ready", Ad::NotReady, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    run.Start();
    std::map<Currency, double> before;
    // The sector is unknown until the wheel rests, so the balance of each currency it may pay is
    // noted beforehand.
    for (const Currency currency :
         {Currency::Gupbap, Currency::Key, Currency::Ssalbap, Currency::Diamond, Currency::Gold}) {
      before[currency] = Balance(run, currency);
    }
    SpinToRest(run);
    const RouletteInit::Sector& sector =
        SectorOf(RouletteInit::SectorAt(Board(run).transform.localRotation));
    const double prize = PrizeOf(run, sector);
    const auto gained = [&run, &before](Currency currency) {
      return Balance(run, currency) - before[currency];
    };
    EXPECT_DOUBLE_EQ(gained(sector.currency), prize);
    EXPECT_TRUE(run.IsActive("RoulettePopUp"));
    EXPECT_FALSE(run.IsActive("RouletteWindow")) << "the wheel's window closes with the prize";
    EXPECT_EQ(run.store.GetInt("DailySpinReword"), 1);
    // The committed value is the one that outlives a kill, so the spin has to be recorded there
    // too, not just in the running store.
    EXPECT_EQ(run.Committed("DailySpinReword"), "1");

    const std::int32_t adsToday = run.prefs().questInfo.at(0).daily_Abs;
    // Readiness is set before the tap, since the tap is what asks for the ad.
    run.ads.SetRewardedAdReady(c.ad != Ad::NotReady);
    ASSERT_TRUE(run.Tap("RouletteFantasyBtn"));
    if (c.ad == Ad::Watched) {
      ASSERT_TRUE(run.ads.CompleteRewardedAd());
    } else if (c.ad == Ad::Skipped) {
      ASSERT_TRUE(run.ads.SkipRewardedAd());
    }
    run.Play(1.0);
    // Both payments are measured from before the spin, so a watched ad adds one more prize: 2 *
    // prize in total.
    EXPECT_DOUBLE_EQ(gained(sector.currency), c.doubled ? 2 * prize : prize);
    EXPECT_EQ(run.prefs().questInfo.at(0).daily_Abs, adsToday + (c.doubled ? 1 : 0));
    if (!c.doubled) continue;
    if (sector.currency != Currency::Gold) {
      EXPECT_EQ(run.Text("DescText"), sector.doubled);
    }
    // The doubling is spent: the pop-up offers no second ad.
    EXPECT_FALSE(run.IsActive("RouletteFantasyBtn"));
    EXPECT_TRUE(run.IsActive("HIdeRouletteAfterBtn"));
    EXPECT_DOUBLE_EQ(gained(sector.currency), 2 * prize);
  }
}

TEST(Roulette, TheWheelRestsThreeHoursAfterASpinAlsoAcrossAKill) {
  ProgressionRun run;
  run.Start();
  SpinToRest(run);
  const RouletteInit::Sector& sector =
      SectorOf(RouletteInit::SectorAt(Board(run).transform.localRotation));
  // Taken after the payment, so any later difference would mean the same spin had paid again.
  const double paid = Balance(run, sector.currency);
  ASSERT_TRUE(run.Tap("HIdeRouletteBtn"));
  run.Play(1.0);

  // The spin button is covered and refuses while the cool-down runs, also after a kill that
  // loses what a later tick wrote.
  ASSERT_TRUE(run.Tap("RouletteBtn"));
  EXPECT_TRUE(run.IsActive("RouletteCover"));
  // The tap itself succeeds even on the covered button; the refusal shows in isSpinning staying
  // false.
  ASSERT_TRUE(run.Tap("RollStartBtn"));
  EXPECT_FALSE(Wheel(run).isSpinning);
  run.prefs().set_DailySpinReword(0);  // a later tick's write, never committed
  run.Kill();
  run.Start();
  ASSERT_TRUE(run.Tap("RouletteBtn"));
  EXPECT_TRUE(run.IsActive("RouletteCover"));
  ASSERT_TRUE(run.Tap("RollStartBtn"));
  EXPECT_FALSE(Wheel(run).isSpinning);
  EXPECT_DOUBLE_EQ(Balance(run, sector.currency), paid) << "paid once in all";

  // Two hours on it still rests; three hours after the spin it turns again.
  run.ComeBackAfter(2.0 * kHourSeconds);
  ASSERT_TRUE(run.Tap("RouletteBtn"));
  EXPECT_TRUE(run.IsActive("RouletteCover"));
  // The absences add up: two hours and one more make the three hours after which the cover goes.
  run.ComeBackAfter(1.0 * kHourSeconds);
  ASSERT_TRUE(run.Tap("RouletteBtn"));
  EXPECT_FALSE(run.IsActive("RouletteCover"));
  ASSERT_TRUE(run.Tap("RollStartBtn"));
  EXPECT_TRUE(Wheel(run).isSpinning);
}

}  // namespace
}  // namespace progression
