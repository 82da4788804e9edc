#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Scene.h"
#include "platform/FolderTextResources.h"
#include "platform/KeyValueStore.h"
#include "platform/MemoryTextResources.h"
#include "shell/PopUpObjectManager.h"
#include "tests/training/HomeFieldScene.h"
#include "tests/training/HomeLoopTestScene.h"
#include "training/ThrownItems.h"
#include "training/TrainingScene.h"

namespace training {
namespace {

using testing::HomeLoopRun;
using Entry = platform::KeyValueStore::Entry;

constexpr int kFrameRate = 60;

std::string Describe(const std::optional<Entry>& entry) {
  if (!entry) return "<absent>";
  switch (entry->type) {
    case platform::KeyValueStore::Type::Int:
      return "int " + std::to_string(entry->intValue);
    case platform::KeyValueStore::Type::Float:
      return "float " + std::to_string(entry->floatValue);
    case platform::KeyValueStore::Type::Text:
      return "text " + entry->textValue;
  }
  return "<?>";
}

std::optional<Entry> InMemory(const platform::MemoryKeyValueStore& store, std::string_view key) {
  for (const Entry& entry : store.Entries()) {
    if (entry.key == key) return entry;
  }
  return std::nullopt;
}

// The keys a payment changes; each must reach the disk in the same call that changes it.
constexpr std::string_view kPaidKeys[] = {"gold",     "gupbap",  "ssalbap",        "key",
                                          "dDiamond", "diamond", "Mat_Mattzip_Hit"};

// Empty when every paid key on disk is what memory holds, else the keys that differ.
std::string UnflushedPayments(const platform::MemoryKeyValueStore& store) {
  std::string out;
  for (std::string_view key : kPaidKeys) {
    const std::string memory = Describe(InMemory(store, key));
    const std::string disk = Describe(store.FlushedEntry(key));
    if (memory != disk) {
      out += std::string(key) + ": memory " + memory + ", flushed " + disk + "; ";
    }
  }
  return out;
}

// The toughness gained by `fills` full gauges: each gain is 1 + attack / 1000 + toughness /
// 1,000,000 (no pet), in floats, where the toughness is the whole number of what was gained
// before.
float ToughnessGained(int fills, float attack) {
  float gained = 0.0f;
  for (int i = 0; i < fills; ++i) {
    const float toughness = std::round(gained);
    gained += 1.0f + attack * 0.001f + toughness * (0.0f * 0.005f * 0.01f + 0.000001f);
  }
  return gained;
}

std::vector<std::string> Currencies(HomeLoopRun& run) {
  return {run.Text("gold"), run.Text("gupbap"), run.Text("ssalbap")};
}

// --- the whole loop ------------------------------------------------------------------------------

TEST(HomeLoop, PacedTapsPayGoldAndToughnessByTheRulesAndAKnockOutRecovers) {
  HomeLoopRun run;
  ASSERT_TRUE(run.Start());
  run.store.SetString("RawAttackDamage", "300");
  run.store.SetString("Mat_MaxHP", "1000");
  // 2000 HP every tenth of a second: the body outlasts any number of paced hits.
  run.store.SetString("Stat_Recov", "20000");
  run.ZeroStatPercents();

  // Tapping every frame: the home rate of 5 a second lets one tap in every 0.2 s.
  constexpr int kThrows = 250;
  int throws = 0;
  std::vector<double> thrownAt;
  const double tappingFrom = run.harness.game().unscaledTime();
  for (int frame = 0; frame < 120 * kFrameRate && throws < kThrows; ++frame) {
    const double now = run.harness.game().unscaledTime();
    if (run.TouchFrame()) {
      ++throws;
      thrownAt.push_back(now);
    }
    ASSERT_FALSE(run.prefs().isGroggy) << "knocked out after " << throws << " throws";
  }
  ASSERT_EQ(throws, kThrows);
  EXPECT_EQ(thrownAt.front(), tappingFrom) << "the first tap after the start-up throws at once";
  double shortest = 1.0;
  for (std::size_t i = 1; i < thrownAt.size(); ++i) {
    shortest = std::min(shortest, thrownAt[i] - thrownAt[i - 1]);
  }
  EXPECT_GE(shortest, 0.2 - 1e-6);
  EXPECT_LE(thrownAt.back() - thrownAt.front(), (kThrows - 1) * (0.2 + 1.0 / kFrameRate) + 1e-6);
  EXPECT_EQ(run.prefs().questInfo.at(0).Pun_01, kThrows);

  run.harness.Advance(5.0);  // the last coins land, rest a second and pay
  // Every throw hit the body and dropped one coin: attack x (bonus 0 % + background 1) x 2.
  constexpr double kCoin = 300.0 * (0.0 * 0.01 + 1.0) * 2.0;
  EXPECT_EQ(run.Text("gold"), std::to_string(static_cast<long long>(kThrows * kCoin)));
  // Below a toughness of 10,000,000 every 100 counted hits fill the gauge once.
  const int fills = kThrows / 100;
  EXPECT_FLOAT_EQ(run.store.GetFloat("Mat_Mattzip_Hit"), ToughnessGained(fills, 300.0f));
  EXPECT_EQ(run.store.GetInt("Mat_100"), kThrows - 100 * fills);
  EXPECT_EQ(run.store.GetInt("Mat_Skill_300"), kThrows);
  EXPECT_EQ(run.Text("Mat_currentHP"), "1000");

  // One hit now takes more than the whole body has; recovery back to 10 HP a second.
  run.store.SetString("RawAttackDamage", "5000");
  run.store.SetString("Stat_Recov", "1");
  const double goldBefore = run.Amount("gold");
  bool threw = false;
  for (int frame = 0; frame < kFrameRate && !threw; ++frame) threw = run.TouchFrame();
  ASSERT_TRUE(threw);
  for (int frame = 0; frame < kFrameRate && !run.prefs().isGroggy; ++frame) run.harness.Step();
  ASSERT_TRUE(run.prefs().isGroggy);
  const double knockedOutAt = run.harness.time();
  EXPECT_EQ(run.Text("Mat_currentHP"), "0");
  EXPECT_EQ(run.HpBarText(), "0/1.00A");  // the maximum in unit letters
  EXPECT_EQ(run.groggy().knockOut(), GroggyManager::KnockOut::Countdown);

  int thrownWhileOut = 0;
  bool countdownShown = false;
  for (int frame = 0; frame < 10 * kFrameRate && run.prefs().isGroggy; ++frame) {
    if (run.TouchFrame()) ++thrownWhileOut;
    countdownShown = countdownShown || run.harness.IsActive("GroggyTimer");
    if (run.groggy().knockOut() == GroggyManager::KnockOut::Countdown) {
      ASSERT_EQ(run.Text("Mat_currentHP"), "0") << "a knocked-out body does not regenerate";
    }
  }
  ASSERT_FALSE(run.prefs().isGroggy) << "the body never recovered";
  EXPECT_EQ(thrownWhileOut, 0);
  EXPECT_TRUE(countdownShown);
  EXPECT_FALSE(run.harness.IsActive("GroggyTimer"));
  // The countdown of "GroggyTouch" (5 s), then the bar refills 1 % a fixed step up to 30 %.
  const double outFor = run.harness.time() - knockedOutAt;
  EXPECT_GE(outFor, 5.0 + 30 * 0.02);
  EXPECT_LE(outFor, 5.0 + 30 * 0.02 + 0.2);
  const double hp = run.Amount("Mat_currentHP");
  EXPECT_GE(hp, 300.0);
  EXPECT_LE(hp, 301.0) << "at most one regeneration tick since the refill";
  // The knock-out hit dropped its coin, at the new attack, and nothing else paid.
  EXPECT_EQ(run.Amount("gold"), goldBefore + 5000.0 * 2.0);

  threw = false;
  for (int frame = 0; frame < kFrameRate && !threw; ++frame) threw = run.TouchFrame();
  EXPECT_TRUE(threw) << "taps throw again after the recovery";
  EXPECT_EQ(run.LoopErrors(), std::vector<std::string>{});
}

// --- pools ------------------------------------------------------------------------------------

TEST(HomeLoopPools, TapsAtTheFastestRateBuildNoSceneObjectsOnceWarm) {
  HomeLoopRun run;
  run.store.SetInt("Arti_PunchTouch", 10);
  ASSERT_TRUE(run.Start());
  run.store.SetString("RawAttackDamage", "100");
  run.store.SetString("Mat_MaxHP", "1000000000000");
  run.ZeroStatPercents();

  const std::uint64_t builtBefore = run.harness.game().nodesCreated();
  int throws = 0;
  std::size_t mostCoinsOut = 0;
  constexpr int kSeconds = 60;
  for (int frame = 0; frame < kSeconds * kFrameRate; ++frame) {
    run.prefs().isGupSpeed = true;  // the speed-up held on: (5 + 10) x 1.5 taps a second
    if (run.TouchFrame()) ++throws;
    std::size_t coinsOut = 0;
    engine::Node& root = run.harness.scene()->root();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      const auto* drop = root.GetChild(i)->GetBehaviour<CoinManager>();
      if (drop && root.GetChild(i)->activeSelf() && !drop->isLuckyBox()) ++coinsOut;
    }
    mostCoinsOut = std::max(mostCoinsOut, coinsOut);
  }
  EXPECT_EQ(run.harness.game().nodesCreated(), builtBefore)
      << "most coins out at once: " << mostCoinsOut << ", warm: " << kLoopWarmCoins;
  // At 60 frames a second a tap every 1/22.5 s is let in every third frame; the healing
  // skill's pose (1.5 s after 1000 hits) refuses taps for a moment.
  EXPECT_GE(throws, kSeconds * 20 - 2 * 30);
  EXPECT_LE(throws, kSeconds * 20 + 1);
  EXPECT_LT(mostCoinsOut, kLoopWarmCoins);
  RecordProperty("most_coins_out", static_cast<int>(mostCoinsOut));
  EXPECT_EQ(run.LoopErrors(), std::vector<std::string>{});
}

// --- payments -----------------------------------------------------------------------------------

TEST(HomeLoopPayments, EveryPaymentIsCommittedWithItsTickAndABoxPaysOnce) {
  HomeLoopRun run;
  // Attack 40 and 1000 HP, from their upgrade levels.
  run.store.SetInt("ATK_Lv", 8);
  run.store.SetInt("Mat_HP_Lv", 18);
  run.store.SetFloat("LuckyProb", 10.0f);  // a box every ten hits or so
  ASSERT_TRUE(run.Start());

  int boxesOpened = 0;
  int knockOuts = 0;
  bool wasGroggy = false;
  for (int frame = 0; frame < 120 * kFrameRate; ++frame) {
    (void)run.TouchFrame();
    ASSERT_EQ(UnflushedPayments(run.store), "") << "after frame " << frame;
    if (run.prefs().isGroggy && !wasGroggy) ++knockOuts;
    wasGroggy = run.prefs().isGroggy;

    const std::vector<engine::Node*> boxes = run.LyingBoxes();
    if (boxes.empty() || run.harness.IsActive("LuckyBoxPopUP")) continue;
    // A tap where a box is drawn opens its one prize, and the box leaves the field: nothing
    // of it is left to tap, and a tap by name on it draws nothing new.
    const std::optional<engine::Vec2> at = run.BoxPoint(*boxes.front());
    ASSERT_TRUE(at.has_value()) << "a lying box draws nothing to tap";
    engine::Node* box = run.TouchAt(*at);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetBehaviour<CoinManager>(), nullptr) << "the tap reached " << box->Path();
    ASSERT_TRUE(run.harness.IsActive("LuckyBoxPopUP"));
    EXPECT_FALSE(box->activeInHierarchy());
    core::UserWallet& wallet = *core::UserWallet::GetInstance();
    const std::pair<float, std::int32_t> drawn{wallet.Gatcha, wallet.target};
    EXPECT_FALSE(run.BoxPoint(*box).has_value()) << "the box is still drawn";
    run.TapBox(*box);
    EXPECT_EQ((std::pair<float, std::int32_t>{wallet.Gatcha, wallet.target}), drawn);
    // The take button pays the prize into one currency; a second tap pays nothing. No frame
    // runs between the taps, so no coin pays meanwhile. The end of the tick commits it.
    const std::vector<std::string> before = Currencies(run);
    ASSERT_TRUE(run.harness.Tap("LuckyBoxTakeBtn"));
    const std::vector<std::string> paid = Currencies(run);
    int changed = 0;
    for (std::size_t i = 0; i < paid.size(); ++i) changed += paid[i] != before[i] ? 1 : 0;
    EXPECT_EQ(changed, 1);
    (void)run.harness.Tap("LuckyBoxTakeBtn");
    EXPECT_EQ(Currencies(run), paid) << "a second take paid again";
    run.harness.Step();
    EXPECT_EQ(UnflushedPayments(run.store), "");
    ASSERT_TRUE(run.harness.Tap("HIdeLuckyBtn"));
    ++boxesOpened;
  }
  EXPECT_GT(boxesOpened, 3);
  EXPECT_GT(knockOuts, 0);
  EXPECT_EQ(run.LoopErrors(), std::vector<std::string>{});
}

// --- the builder ---------------------------------------------------------------------------------

TEST(HomeLoopBuilder, WiresTheStartUpAndTheBodyToTheTapInput) {
  HomeLoopRun run;
  ASSERT_TRUE(run.Start());
  flow::GameStart& start = run.start();
  EXPECT_EQ(start.tapToSpawnLimit, &run.tap());
  EXPECT_EQ(start.groggyManager, &run.groggy());
  EXPECT_EQ(run.tap().FilledHP, run.harness.Find("HP_Bar"));
  EXPECT_EQ(run.tap().MattGauge, run.harness.Find("Mattzip100"));
  EXPECT_EQ(run.tap().SkillGauge, run.harness.Find("Skill300"));
  EXPECT_EQ(run.tap().BreadBtn, run.harness.Find("BreadBtn"));
  EXPECT_EQ(HomeField::GetInstance()->CoinPos, run.harness.Find("CoinPos"));
  EXPECT_EQ(HomeField::GetInstance()->groggy, &run.groggy());
  EXPECT_EQ(run.harness.scene()->pool().WaitingCount(kCoinTemplate), kLoopWarmCoins);
  EXPECT_EQ(run.harness.scene()->pool().WaitingCount(kLuckyBoxTemplate), kLoopWarmLuckyBoxes);
  // The start-up warmed the equipped weapon's pool.
  EXPECT_EQ(run.harness.scene()->pool().WaitingCount(WeaponTemplateName(0)), kWarmCopiesPerWeapon);
  // One pop-up manager: the main scene's, not a second one.
  int managers = 0;
  std::vector<engine::Node*> open{&run.harness.scene()->root()};
  while (!open.empty()) {
    engine::Node* node = open.back();
    open.pop_back();
    if (node->GetBehaviour<shell::PopUpObjectManager>()) ++managers;
    for (std::size_t i = 0; i < node->childCount(); ++i) open.push_back(node->GetChild(i));
  }
  EXPECT_EQ(managers, 1);
}

TEST(HomeLoopBuilder, RefusesAMissingSaveGatewayOrItemArtAndBuildsNothing) {
  struct Case {
    const char* name;
    bool withPrefs;
    const char* dataFolder;
    const char* expected;
  };
  const Case cases[] = {
      {"no save gateway", false, TUGRA_SOURCE_DIR "/data", "lacks PlayerPrefsManager"},
      {"no item pictures", true, "/nonexistent-tugra-data",
       "/nonexistent-tugra-data/art/items.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryKeyValueStore store;
    core::NoBestResultReporter ranking;
    platform::FolderTextResources resources{c.dataFolder};
    platform::Services services;
    services.store = &store;
    services.resources = &resources;
    services.artFolder = std::filesystem::path(c.dataFolder) / "art";
    engine::testing::GameHarness harness;
    std::string problem = "<built>";
    harness.AddScene("Bare", [&](engine::Scene& scene) -> base::Status {
      if (c.withPrefs) {
        scene.AddNode("PlayerPrefsManager").AddBehaviour<core::PlayerPrefsManager>(store, ranking);
      }
      engine::Node& canvas = scene.AddNode("Canvas");
      core::PlayerPrefsManager* prefs = scene.FindBehaviour<core::PlayerPrefsManager>();
      auto field = prefs ? testing::AddHomeField(canvas, *prefs)
                         : base::Expected<HomeField*>(base::Error{"no PlayerPrefsManager"});
      HomeField::Neighbours neighbours;
      if (field)
        neighbours = {prefs, (*field)->wallet, (*field)->popUps, nullptr, (*field)->IN_APP};
      const std::size_t before = canvas.childCount();
      base::Expected<TrainingLoop> loop = BuildTrainingLoop(scene, canvas, services, neighbours);
      if (!loop) problem = loop.error().message;
      EXPECT_EQ(canvas.childCount(), before) << "nothing is built when something is missing";
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("Bare"));
    EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
  }
}

TEST(HomeLoopBuilder, FindsTheItemArtWhenTheServicesNameNoFolder) {
  platform::MemoryTextResources resources;
  platform::Services services;
  services.resources = &resources;
  base::Expected<std::filesystem::path> folder = ItemArtFolder(services);
  ASSERT_TRUE(folder) << folder.error().message;
  EXPECT_TRUE(LoadItemArt(*folder)) << folder->string();

  services.artFolder = "/some/data/art";
  folder = ItemArtFolder(services);
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, std::filesystem::path("/some/data/art"));
}

}  // namespace
}  // namespace training
