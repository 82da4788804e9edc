/*
 * Loads the real main scene on an in-memory store and checks the order of waking and starting, the
 * header texts, and what happens without the game tables or the save store. Tests on MainSceneRun
 * set saved values and services before the load, because the builder and the start-up take them
 * from there. The others register scenes themselves, and the last one plays from the loading
 * screen to paid gold through taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/testing/GameHarness.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "flow/Scenes.h"
#include "platform/FolderTextResources.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"
#include "shell/PopUpObjectManager.h"
#include "tests/flow/LoadingServices.h"
#include "tests/flow/MainSceneTestRun.h"

namespace flow {
namespace {

using testing::MainSceneRun;

TEST(MainScene, TheSaveGatewayIsAwakeBeforeAnythingStarts) {
  MainSceneRun run;
  // Load without a Step, because the managers start in the frames that follow and the state
  // between waking and starting would be gone.
  ASSERT_TRUE(run.harness.Load("SampleScene"));
  // Built and woken, no frame run yet: the gateway has read its tables, nothing has started.
  core::PlayerPrefsManager* prefs = core::PlayerPrefsManager::GetInstance();
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(prefs->isAwake());
  EXPECT_FALSE(prefs->magaDamageData.empty());
  EXPECT_FALSE(prefs->muganTopCollData.empty());
  EXPECT_FALSE(run.start().isStarted());
  EXPECT_EQ(run.harness.scene()->root().GetChild(0)->name(), "PlayerPrefsManager");
}

TEST(MainScene, StartsUpWithTheHeaderFilledAndTheTablesRead) {
  MainSceneRun run;
  // Gold is kept as text and keys as an integer. The 7 keys show up in the header as 7/20.
  run.store.SetString("gold", "1500");
  run.store.SetInt("key", 7);
  ASSERT_TRUE(run.RunStartUp());

  EXPECT_NE(core::UserWallet::GetInstance(), nullptr);
  EXPECT_NE(shell::PopUpObjectManager::GetInstance(), nullptr);
  EXPECT_EQ(run.harness.Text("KeyText"), "7/20");
  EXPECT_EQ(run.harness.Text("HP_Text"), "101.00");  // 100 at level 0 and the HP flag's 1 %
  EXPECT_FALSE(run.harness.Text("GoldText").empty());
  core::PlayerPrefsManager& prefs = run.prefs();
  EXPECT_FALSE(prefs.megaDamColl[0].empty());
  EXPECT_FALSE(prefs.muganTopColl[1][199].empty());
  // The wallet and the pop-up manager must share one IN_APP, so that both act on the same object.
  ASSERT_NE(core::UserWallet::GetInstance()->IN_APP, nullptr);
  EXPECT_EQ(core::UserWallet::GetInstance()->IN_APP,
            shell::PopUpObjectManager::GetInstance()->IN_APP);
  EXPECT_FALSE(run.harness.IsActive("IN_APP"));
}

TEST(MainScene, WithoutTheGameTablesTheStartUpStillFinishes) {
  MainSceneRun run;
  // Cleared before the load, when the builder is given the services. The start-up has to log the
  // table it lacks and go on, and the 100 weapon entries exist all the same.
  run.services.resources = nullptr;
  ASSERT_TRUE(run.RunStartUp());
  EXPECT_TRUE(run.harness.Logged("MainGameDam"));
  EXPECT_EQ(run.prefs().weaponInfo.size(), 100u);
}

TEST(MainScene, NeedsTheSaveStore) {
  engine::testing::GameHarness harness;
  platform::Services services;
  harness.AddScene("SampleScene",
                   [&services](engine::Scene& scene) { return BuildMainScene(scene, services); });
  const base::Status loaded = harness.Load("SampleScene");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().message.find("save store"), std::string::npos);
}

TEST(MainScene, IsRegisteredBesideTheLoadingScene) {
  platform::MemoryKeyValueStore store;
  platform::Services services;
  services.store = &store;
  engine::testing::GameHarness harness;
  // Only the save store is set, and both scenes still have to load with it.
  ASSERT_TRUE(RegisterScenes(harness.game(), services));
  EXPECT_TRUE(harness.game().HasScene(kFirstScene));
  EXPECT_TRUE(harness.game().HasScene(kMainScene));

  ASSERT_TRUE(harness.Load(kMainScene));
  harness.Step(3);
  GameStart* start = harness.Behaviour<GameStart>("GameStartManager");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isStartUpDone());
  EXPECT_EQ(store.GetInt("is0515shock", 0), GameStart::kMigrationDone);

  ASSERT_TRUE(harness.Load(kFirstScene));
  EXPECT_NE(harness.Find("LoadingM"), nullptr);
}

TEST(MainScene, AReturningPlayerGoesFromTheLoadingScreenToPaidGoldByTapsAlone) {
  // Offers the version that is running, so no update pop-up stands between the load and the tap.
  testing::LoadingServices outside;
  platform::MemoryKeyValueStore& store = outside.store;
  store.SetInt("isFristGameStart", 1);
  store.SetString("Stat_Recov", "1");
  platform::FolderTextResources resources{TUGRA_SOURCE_DIR "/data"};
  platform::Services& services = outside.services;
  services.resources = &resources;
  engine::testing::GameHarness harness;
  ASSERT_TRUE(RegisterScenes(harness.game(), services));
  ASSERT_TRUE(harness.Load(kFirstScene));

  // Wherever the player touches once the bars are full, the game begins.
  harness.Advance(15.0);
  ASSERT_NE(harness.TapAt({600, 200}), nullptr) << "the loading screen took no tap";
  harness.Advance(1.0);
  ASSERT_EQ(harness.scene()->name(), kMainScene);
  // Taps on the body train; each hit drops a coin that lands and pays.
  int training = 0;
  for (int tap = 0; tap < 20; ++tap) {
    engine::Node* reached = harness.TapAt({360, 500});
    // Another node here would mean that something covers the body and takes the touch, leaving the
    // count short of 20.
    training += reached && reached->name() == "SkyBox" ? 1 : 0;
    harness.Advance(0.25);
  }
  EXPECT_EQ(training, 20);
  // Gives the last coins time to land. The amount is stored as text, hence the comparison with a
  // string.
  harness.Advance(3.0);
  ASSERT_TRUE(store.FlushedEntry("gold").has_value());
  EXPECT_NE(store.FlushedEntry("gold")->textValue, "0") << "the taps paid gold";
}

}  // namespace
}  // namespace flow
