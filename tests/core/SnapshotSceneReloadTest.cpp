/*
 * Restores a snapshot taken from one in-memory store into the store of a running main scene, and
 * checks that the scene is rebuilt on the restored values. The fixture counts scene builds; its
 * button hands the shared `download` text to LoadAllPrefsData and leaves the status in `result`,
 * so a test fills `download` before it clicks. A successful restore must build the scene a second
 * time, while a refused one must leave the build count, the manager and the stored gold as they
 * were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GPGSsavedPrefList.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

// The gold differs from the fixture's own "1", so a restored store can be told from an untouched
// one. A failed encoding fails the test and yields an empty text instead of dereferencing the
// error.
std::string SnapshotOfAnotherPhone() {
  platform::MemoryKeyValueStore phone;
  phone.SetString("gold", "424242");
  phone.SetInt("is0517shock", 646);
  phone.SetInt("Chara_Lv", 17);
  const base::Expected<std::string> text = EncodeSnapshot({SnapshotOfStore(phone)});
  EXPECT_TRUE(text);
  return text ? *text : std::string();
}

// The main scene with its save manager and a button that restores `download`, as the cloud
// window does.
class SnapshotSceneReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      // Runs on each load of the scene, so the count is 1 after SetUp and 2 after one reload.
      ++builds;
      scene.AddNode("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>(store, reporter);
      scene.AddNode("RestoreBtn").AddComponent<engine::Button>().onClick.AddListener([this] {
        result = PlayerPrefsManager::GetInstance()->LoadAllPrefsData(download);
      });
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("SampleScene"));
    first = harness.Instance<PlayerPrefsManager>();
    ASSERT_NE(first, nullptr);
    // Set on the object and not in the store, as a marker: a rebuilt manager comes up with false,
    // a surviving one still has true.
    first->isGroggy = true;
    store.SetString("gold", "1");
  }

  platform::MemoryKeyValueStore store;
  NoBestResultReporter reporter;
  engine::testing::GameHarness harness;
  int builds = 0;
  std::string download;
  base::Status result = base::Ok();
  PlayerPrefsManager* first = nullptr;
};

TEST_F(SnapshotSceneReloadTest, ARestoreStartsTheMainSceneAgainOnTheRestoredStore) {
  download = SnapshotOfAnotherPhone();
  ASSERT_TRUE(harness.Click("RestoreBtn"));
  ASSERT_TRUE(result) << result.error().message;

  EXPECT_EQ(builds, 2);
  // `first` belonged to the replaced scene, so the manager has to be looked up again.
  PlayerPrefsManager* now = harness.Instance<PlayerPrefsManager>();
  ASSERT_NE(now, nullptr);
  EXPECT_FALSE(now->isGroggy) << "the unsaved state starts again";
  EXPECT_TRUE(now->listGPGS.empty());
  EXPECT_EQ(store.GetString("gold"), "424242");
  EXPECT_EQ(now->is0517shock(), 646);
  EXPECT_EQ(now->Chara_Lv(), 17);
  EXPECT_TRUE(now->isDataLoaded());
  EXPECT_TRUE(harness.Logged("LoadAllPrefsData :: Success"));
}

// A download may also arrive from outside the game's own calls, where the reload is at once.
TEST_F(SnapshotSceneReloadTest, ARestoreCalledFromOutsideTheFrameReloadsAsWell) {
  base::Status direct = base::Ok();
  {
    engine::GameScope running(harness.game());
    direct = first->LoadAllPrefsData(SnapshotOfAnotherPhone());
  }
  ASSERT_TRUE(direct) << direct.error().message;
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(store.GetString("gold"), "424242");
  EXPECT_TRUE(harness.Logged("LoadAllPrefsData :: Success"));
}

TEST_F(SnapshotSceneReloadTest, ABadDownloadKeepsTheSceneAndTheStore) {
  // Three ways to be unreadable: no text, a text that is no snapshot, and a real snapshot cut off
  // after 40 characters.
  for (const std::string& bad :
       {std::string(), std::string("!!"), SnapshotOfAnotherPhone().substr(0, 40)}) {
    download = bad;
    ASSERT_TRUE(harness.Click("RestoreBtn"));
    EXPECT_FALSE(result) << bad;
    EXPECT_EQ(builds, 1) << bad;
    EXPECT_EQ(harness.Instance<PlayerPrefsManager>(), first) << bad;
    EXPECT_TRUE(first->isGroggy) << bad;
    EXPECT_EQ(store.GetString("gold"), "1") << bad;
  }
}

}  // namespace
}  // namespace core
