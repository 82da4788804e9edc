// The artifact gacha in the real main scene: the draw table and its odds over many seeded
// draws, the panel's texts and the values the stats read, the single and eleven-draws played
// by taps with their prices and mission counts, the eleven-draw near the caps, the result
// pop-up stepping through its slots, and the artifact box's free draw.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "progression/ArtifactPopManager.h"
#include "progression/GatChaManager.h"
#include "tests/flow/MainSceneTestRun.h"
#include "training/RandomBoxOpen.h"

namespace progression {
namespace {

using Gacha = GatChaManager;
constexpr int kCount = Gacha::kArtifactCount;

// The saved key of each artifact, in draw order.
constexpr std::array<const char*, kCount> kKeys{
    "Arti_PunchTouch",  "Arti_Mattzip",     "Arti_HP",         "Arti_GroggyTouch",
    "Arti_GAL",         "Arti_DefenceTime", "Arti_GoldBox",    "Arti_OffGold",
    "Arti_MuganTime",   "Arti_AttackPower", "Arti_GoldPer",    "Arti_LuckyBoxPer",
    "Arti_DefencePer",  "Arti_GoldUpgrade", "Arti_InfiReword", "Arti_MiniReword",
    "Arti_MiniGameTime"};
// Each artifact's odds in percent.
constexpr std::array<double, kCount> kOdds{1, 14, 14, 5, 3, 5, 5, 3, 3, 14, 5, 5, 3, 7, 5, 5, 3};

class GachaRun : public flow::testing::MainSceneRun {
 public:
  explicit GachaRun(int diamonds = 0) {
    store.SetInt("isFristGameStart", 1);
    store.SetString("Stat_Recov", "1");
    store.SetString("diamond", std::to_string(diamonds));
  }
  bool Start() { return RunStartUp(30); }
  Gacha& gacha() { return *harness.Behaviour<Gacha>("GatChaManager"); }
  ArtifactPopManager& drawPop() { return *harness.Behaviour<ArtifactPopManager>("ArtifactPop"); }
  bool Open() {
    if (!harness.Tap("GatChaBtn")) return false;
    harness.Step();
    return harness.IsActive("GatChaPopUp");
  }
  // A player's tap, then one frame.
  bool TapStep(std::string_view name) {
    const base::Status tapped = harness.Tap(name);
    EXPECT_TRUE(tapped) << name << ": " << (tapped ? "" : tapped.error().message);
    harness.Step();
    return bool(tapped);
  }
  std::int64_t LevelSum() {
    std::int64_t sum = 0;
    for (const char* key : kKeys) sum += store.GetInt(key, 0);
    return sum;
  }
  // Every artifact at its cap, with `left` levels still free on the second one.
  void CapAllBut(std::int32_t left) {
    for (int i = 0; i < kCount; ++i) store.SetInt(kKeys[i], Gacha::Cap(i));
    store.SetInt(kKeys[1], Gacha::Cap(1) - left);
  }
  float Diamonds() { return prefs().dDiamond(); }
};

TEST(GatChaTable, EveryDrawBoundaryPicksItsArtifact) {
  struct Case {
    float r;
    int artifact;
  };
  // Each range's lower end is excluded from 50 on and included below it.
  const Case cases[] = {
      {0.0f, 0},    {0.5f, 0},    {0.999f, 0}, {1.0f, 1},    {14.99f, 1}, {15.0f, 2},
      {29.0f, 3},   {34.0f, 4},   {37.0f, 5},  {42.0f, 6},   {46.99f, 6}, {47.0f, 7},
      {50.0f, 7},   {50.01f, 8},  {53.0f, 8},  {53.01f, 9},  {67.0f, 9},  {67.01f, 10},
      {72.0f, 10},  {72.01f, 11}, {77.0f, 11}, {77.01f, 12}, {80.0f, 12}, {80.01f, 13},
      {87.0f, 13},  {87.01f, 14}, {92.0f, 14}, {92.01f, 15}, {97.0f, 15}, {97.01f, 16},
      {100.0f, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Gacha::ArtifactAt(c.r), c.artifact) << "r = " << c.r;
  }
}

TEST(GatChaTable, LevelAndEffectTexts) {
  struct Case {
    int artifact;
    std::int32_t level;
    const char* levelText;
    const char* effect;
  };
  const Case cases[] = {
      {0, 3, "Lv.3( Max Lv. 10 )", "초당 터치횟수 3회 증가 ( 레벨당 1 증가 )"},
      {1, 12, "Lv.12( Max Lv. 9999 )", "맷집 1200 증가 ( 레벨당 100 증가 )"},
      {3, 49, "Lv.49( Max Lv. 49 )", "그로기 상태 4.9초 짧아짐 ( 레벨당 0.1 감소 )"},
      {4, 7, "Lv.7( Max Lv. 1000 )", "국밥 버프 시간 0.1초 증가 ( 레벨당 0.01 증가 )"},
      {5, 3, "Lv.3( Max Lv. 100 )", "방어전 시간 0.3초 감소 ( 레벨당 0.1초 감소 )"},
      {7, 1, "Lv.1( Max Lv. 1000 )", "방치 재화 획득량 5.0% 증가 ( 레벨당 5% 증가 )"},
      {8, 0, "Lv.0( Max Lv. 300 )", "무한의 탑 시간 0초 증가 ( 레벨당 0.1 증가 )"},
      {13, 25, "Lv.25( Max Lv. 500 )", "골드 업그레이드 비용 2.5% 감소 ( 레벨당 0.1% 감소 )"},
      {16, 300, "Lv.300( Max Lv. 300 )", "미니게임 시간 30.0초 증가 ( 레벨당 0.1초 증가 )"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Gacha::LevelText(c.artifact, c.level), c.levelText);
    EXPECT_EQ(Gacha::EffectText(c.artifact, c.level), c.effect);
  }
  EXPECT_EQ(Gacha::LevelText(kCount, 1), "");
  EXPECT_EQ(Gacha::ArtifactName(-1), "");
}

// Many seeded draws against the table: each artifact's share within five standard deviations
// of its odds. Every level is set back after its draw, so no artifact reaches its cap.
TEST(GatChaDraws, SeededDrawsFollowTheOdds) {
  GachaRun run;
  ASSERT_TRUE(run.Start());
  constexpr int kDraws = 20000;
  std::array<int, kCount> seen{};
  for (int draw = 0; draw < kDraws; ++draw) {
    run.gacha().GoGoGatCha(0);
    const std::int32_t picked = run.gacha().index[0];
    ASSERT_TRUE(picked >= 0 && picked < kCount);
    ++seen[picked];
    run.store.SetInt(kKeys[picked], 0);
  }
  for (int i = 0; i < kCount; ++i) {
    const double p = kOdds[i] / 100.0;
    const double sigma = std::sqrt(kDraws * p * (1.0 - p));
    EXPECT_NEAR(seen[i], kDraws * p, 5.0 * sigma) << kKeys[i];
  }
}

// A draw on a capped artifact is drawn again: the full one is never picked and stays at its
// cap, and every draw still raises some other artifact.
TEST(GatChaDraws, CappedArtifactsAreDrawnAgain) {
  GachaRun run;
  ASSERT_TRUE(run.Start());
  run.store.SetInt("Arti_PunchTouch", 10);
  run.store.SetInt("Arti_Mattzip", 9999);
  for (int draw = 0; draw < 2000; ++draw) {
    const std::int64_t before = run.LevelSum();
    run.gacha().GoGoGatCha(0);
    ASSERT_EQ(run.LevelSum(), before + 1);
    ASSERT_NE(run.gacha().index[0], 0);
    ASSERT_NE(run.gacha().index[0], 1);
  }
  EXPECT_EQ(run.store.GetInt("Arti_PunchTouch", -1), 10);
  EXPECT_EQ(run.store.GetInt("Arti_Mattzip", -1), 9999);
}

// The panel reads stored levels within 0 and the cap and writes the values the stats read.
TEST(GatChaPanel, RefreshClampsLevelsAndWritesTheDerivedValues) {
  GachaRun run;
  ASSERT_TRUE(run.Start());
  run.store.SetInt("Arti_HP", -5);
  run.store.SetInt("Arti_PunchTouch", 12);
  run.store.SetInt("Arti_Mattzip", 3);
  run.store.SetInt("Arti_GroggyTouch", 49);
  run.store.SetInt("Arti_GoldBox", 20);
  run.store.SetInt("Arti_AttackPower", 7);
  ASSERT_TRUE(run.Open());
  EXPECT_EQ(run.store.GetInt("Arti_HP", -1), 0);
  EXPECT_EQ(run.store.GetInt("Arti_PunchTouch", -1), 10);
  EXPECT_EQ(run.harness.Text("Arti03_Lv"), "Lv.0( Max Lv. 999 )");
  EXPECT_EQ(run.harness.Text("Arti01_Lv"), "Lv.10( Max Lv. 10 )");
  EXPECT_EQ(run.harness.Text("Arti02_Effect"), "맷집 300 증가 ( 레벨당 100 증가 )");
  EXPECT_EQ(run.Text("Arti_MaxHP"), "0");
  EXPECT_FLOAT_EQ(run.store.GetFloat("MattzipArtif", -1.0f), 300.0f);
  EXPECT_NEAR(run.store.GetFloat("GroggyTouch", -1.0f), 0.1f, 1e-5f);
  // The gift box chance is stored over its base of 1 %.
  EXPECT_NEAR(run.store.GetFloat("LuckyProb", -1.0f), 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(run.store.GetFloat("AttackPerPunch", -1.0f), 700.0f);
  // Not everything is complete: the all-collected images stay hidden.
  EXPECT_FALSE(run.harness.IsActive("GatCha1BtnComplete"));

  run.store.SetInt("Arti_GroggyTouch", 0);
  run.gacha().RefreshItem();
  EXPECT_FLOAT_EQ(run.store.GetFloat("GroggyTouch", -1.0f), 5.0f);
}

// A single draw by taps: 100 diamonds, one level, the result shown and counted; then the
// cover blocks the button while the diamonds are short.
TEST(GatChaDraws, SingleDrawByTapPaysOnceAndShowsItsResult) {
  GachaRun run(150);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open());
  EXPECT_FALSE(run.harness.IsActive("Gat_01"));
  EXPECT_TRUE(run.harness.IsActive("Gat_11"));
  ASSERT_TRUE(run.TapStep("GatCha1Btn"));
  EXPECT_FLOAT_EQ(run.Diamonds(), 50.0f);
  EXPECT_EQ(run.LevelSum(), 1);
  ASSERT_TRUE(run.harness.IsActive("ArtifactPop"));
  const std::int32_t picked = run.drawPop().index[0];
  EXPECT_EQ(run.harness.Text("ArtifactPopDesc"),
            std::string(Gacha::ArtifactName(picked)) + "획득하였습니다.");
  EXPECT_TRUE(run.harness.IsActive("ArtifactPopIcon" + std::to_string(picked + 1)));
  ASSERT_FALSE(run.prefs().questInfo.empty());
  EXPECT_EQ(run.prefs().questInfo[0].daily_ArtiGatcha, 1);
  EXPECT_EQ(run.prefs().questInfo[0].All_Gatcha, 1);
  EXPECT_TRUE(run.harness.IsActive("Gat_01"));

  ASSERT_TRUE(run.TapStep("ArtifactPopOkBtn"));
  EXPECT_FALSE(run.harness.IsActive("ArtifactPop"));
  // 50 diamonds: the tap on the covered button buys nothing.
  ASSERT_TRUE(run.TapStep("GatCha1Btn"));
  EXPECT_FLOAT_EQ(run.Diamonds(), 50.0f);
  EXPECT_EQ(run.LevelSum(), 1);
  EXPECT_FALSE(run.harness.IsActive("ArtifactPop"));
}

// An eleven-draw: 990 diamonds, eleven levels, the mission counts held at 1000, and the
// pop-up showing slots 1 to 11 one confirm at a time.
TEST(GatChaDraws, ElevenDrawStepsThroughItsElevenResults) {
  GachaRun run(1000);
  ASSERT_TRUE(run.Start());
  ASSERT_FALSE(run.prefs().questInfo.empty());
  run.prefs().questInfo[0].All_Gatcha = 995;
  ASSERT_TRUE(run.Open());
  ASSERT_TRUE(run.TapStep("GatCha11Btn"));
  EXPECT_FLOAT_EQ(run.Diamonds(), 10.0f);
  EXPECT_EQ(run.LevelSum(), 11);
  EXPECT_EQ(run.prefs().questInfo[0].daily_ArtiGatcha, 11);
  EXPECT_EQ(run.prefs().questInfo[0].All_Gatcha, 1000);
  for (int slot = 1; slot <= 11; ++slot) {
    ASSERT_TRUE(run.harness.IsActive("ArtifactPop")) << "slot " << slot;
    EXPECT_EQ(run.drawPop().seed, slot);
    const std::int32_t picked = run.gacha().index[static_cast<std::size_t>(slot)];
    EXPECT_EQ(run.harness.Text("ArtifactPopDesc"),
              std::string(Gacha::ArtifactName(picked)) + "획득하였습니다.");
    ASSERT_TRUE(run.TapStep("ArtifactPopOkBtn"));
  }
  EXPECT_FALSE(run.harness.IsActive("ArtifactPop"));
}

// Near the caps: eleven levels left still make an eleven-draw that completes everything; ten
// left refuse it before anything is spent; none left refuse both draws and show the
// all-collected images.
TEST(GatChaDraws, NearTheCapsTheElevenDrawIsRefusedBeforeSpending) {
  struct Case {
    std::int32_t left;
    const char* button;
    float diamondsAfter;
    std::int32_t levelsGained;
    bool complete;
  };
  const Case cases[] = {
      {11, "GatCha11Btn", 10.0f, 11, true}, {10, "GatCha11Btn", 1000.0f, 0, false},
      {1, "GatCha1Btn", 900.0f, 1, true},   {0, "GatCha1Btn", 1000.0f, 0, true},
      {0, "GatCha11Btn", 1000.0f, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.left) + " levels left");
    GachaRun run(1000);
    ASSERT_TRUE(run.Start());
    run.CapAllBut(c.left);
    ASSERT_TRUE(run.Open());
    const std::int64_t before = run.LevelSum();
    ASSERT_TRUE(run.TapStep(c.button));
    EXPECT_FLOAT_EQ(run.Diamonds(), c.diamondsAfter);
    EXPECT_EQ(run.LevelSum(), before + c.levelsGained);
    EXPECT_EQ(run.gacha().AllCapped(), c.complete);
    EXPECT_EQ(run.harness.IsActive("GatCha1BtnComplete"), c.complete);
    EXPECT_EQ(run.harness.IsActive("GatCha11BtnComplete"), c.complete);
    EXPECT_EQ(run.harness.IsActive("ArtifactPop"), c.levelsGained > 0);
    if (c.left == 10) {
      EXPECT_EQ(run.harness.Text("WarnningText"), Gacha::kTooFewLevelsLeft);
    }
  }
}

// The diamonds are checked when the button is pressed, not by a cover drawn earlier: with the
// diamonds gone after the covers were refreshed, the press spends nothing.
TEST(GatChaDraws, PriceIsCheckedAtPressTime) {
  GachaRun run(100);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open());
  ASSERT_FALSE(run.harness.IsActive("Gat_01"));
  run.prefs().set_dDiamond(99.0f);
  run.gacha().GatCha_1();
  EXPECT_FLOAT_EQ(run.Diamonds(), 99.0f);
  EXPECT_EQ(run.LevelSum(), 0);
  EXPECT_TRUE(run.harness.IsActive("Gat_01"));
}

// An artifact box makes one free draw into its own pop-up, without diamonds or mission
// counts; once everything is complete it pays a consolation prize instead.
TEST(GatChaBox, ArtifactBoxDrawsOneArtifactOrPaysOnceComplete) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "every artifact complete" : "artifacts to draw");
    GachaRun run(500);
    ASSERT_TRUE(run.Start());
    if (complete) run.CapAllBut(0);
    const std::int64_t before = run.LevelSum();
    auto* box = run.harness.scene()->FindBehaviour<training::RandomBoxOpen>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->RandoBoxInit(training::RandomBoxOpen::kArtifactA, 1));
    run.harness.Advance(3.0);
    run.harness.Step(5);
    EXPECT_EQ(run.LevelSum(), before + (complete ? 0 : 1));
    EXPECT_EQ(run.harness.IsActive("RanArtiPop"), !complete);
    EXPECT_FALSE(run.harness.IsActive("ArtifactPop"));
    // A diamond consolation prize may add some; the draw itself spends none.
    EXPECT_GE(run.Diamonds(), 500.0f);
    EXPECT_EQ(run.prefs().questInfo.empty() ? 0 : run.prefs().questInfo[0].daily_ArtiGatcha, 0);
    if (!complete) {
      EXPECT_EQ(run.harness.Text("RanArtiPopDesc"),
                std::string(Gacha::ArtifactName(run.gacha().index[0])) + "획득하였습니다.");
      ASSERT_TRUE(run.TapStep("RanArtiPopOkBtn"));
      EXPECT_FALSE(run.harness.IsActive("RanArtiPop"));
    }
  }
}

}  // namespace
}  // namespace progression
