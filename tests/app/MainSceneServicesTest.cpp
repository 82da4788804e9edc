// The main scene as the program builds it: each shell manager on the object the game looks
// for, started with the program's services, and left out (with a log line) without them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/testing/GameHarness.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/ChatClient.h"
#include "platform/KeyValueStore.h"
#include "platform/LocalMobileKit.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"
#include "shell/AudioManager.h"
#include "shell/CameraShaker.h"
#include "shell/ConfigManager.h"
#include "shell/FirebaseInit.h"
#include "shell/MobileKitInitializer.h"
#include "shell/NamePickGui.h"
#include "shell/RedDotManager.h"
#include "tests/platform/TempFolder.h"

namespace app {
namespace {

using platform::testing::ReadBytes;
using platform::testing::TempFolder;

// SetUp() opens real headless services, and a test then calls Start() to build the scene on them.
// The harness is declared after the services, so it is destroyed first and the scene does not
// outlive what it was given.
class MainSceneServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::Config config;
    config.headless = true;
    config.dataFolder = dir_.Path();
    config.saveFile = dir_ / "save.db";
    config.log = [this](std::string_view text) { serviceLog_ += std::string(text) + "\n"; };
    auto opened = AppServices::Open(config);
    ASSERT_TRUE(opened) << opened.error().message;
    // Moved into the member because the local result ends with SetUp(), while the scene needs the
    // services for the whole test.
    app_ = std::move(opened).value();
  }

  // Builds the main scene on the services and runs its start-up; `debug` is the scene's
  // isDebugMode (off skips nothing: the look-ups by name run, and the log goes quiet).
  void Start(platform::Services& services, bool debug) {
    // The builder runs later, inside Load(), and holds the services by reference, so the caller's
    // object must still exist then.
    harness_.AddScene("SampleScene", [&services, debug](engine::Scene& scene) -> base::Status {
      // A failed build returns its status at once, before the next line looks up a node that may
      // not have been made.
      if (base::Status built = flow::BuildMainScene(scene, services); !built) return built;
      // Set while the scene is being built, so the mode is in place before the first frame runs
      // the start-up.
      scene.Find("GameStartManager")->GetBehaviour<flow::GameStart>()->isDebugMode = debug;
      return base::Ok();
    });
    ASSERT_TRUE(harness_.Load("SampleScene"));
    // The loop stops at the first frame that finds the start-up done and gives up after 20, so a
    // start-up that hangs fails the check below instead of blocking the test run.
    for (int frame = 0; frame < 20 && !start().isStartUpDone(); ++frame) harness_.Step();
    ASSERT_TRUE(start().isStartUpDone());
  }
  // Follows both look-ups without a null check, so it may only be called once the scene has
  // loaded.
  flow::GameStart& start() {
    return *harness_.Find("GameStartManager")->GetBehaviour<flow::GameStart>();
  }

  TempFolder dir_;
  std::string serviceLog_;
  std::unique_ptr<AppServices> app_;
  engine::testing::GameHarness harness_;
  // Built from the harness's game, so it has to stay declared below harness_: members are
  // initialised in order of declaration.
  engine::GameScope scope_{harness_.game()};
};

TEST_F(MainSceneServicesTest, EachManagerSitsWhereTheGameLooksForIt) {
  Start(app_->services(), /*debug=*/false);
  struct Place {
    const char* object;
    const char* manager;
    bool found;
  };
  // Each look-up needs its type at compile time, so the answers are worked out here and the loop
  // only reports them.
  const std::vector<Place> places = {
      {"AudioManager", "AudioManager",
       harness_.Behaviour<shell::AudioManager>("AudioManager") != nullptr},
      {"ConfigManager", "ConfigManager",
       harness_.Behaviour<shell::ConfigManager>("ConfigManager") != nullptr},
      {"GameStartManager", "MobileKitInitializer",
       harness_.Behaviour<shell::MobileKitInitializer>("GameStartManager") != nullptr},
      {"GameStartManager", "FirebaseInit",
       harness_.Behaviour<shell::FirebaseInit>("GameStartManager") != nullptr},
      {"Scripts", "NamePickGui", harness_.Behaviour<shell::NamePickGui>("Scripts") != nullptr},
      {"HomeArea", "CameraShaker", harness_.Behaviour<shell::CameraShaker>("HomeArea") != nullptr},
      {"RedDotManager", "RedDotManager",
       harness_.Behaviour<shell::RedDotManager>("RedDotManager") != nullptr},
  };
  for (const Place& place : places) {
    EXPECT_TRUE(place.found) << place.manager << " on \"" << place.object << "\"";
  }
  // The start-up found them by name and handed over.
  EXPECT_EQ(start().audioManager, harness_.Instance<shell::AudioManager>());
  EXPECT_EQ(start().configManager, harness_.Instance<shell::ConfigManager>());
  // A cast to a reference throws if the kit is of another type, which ends the test with an error.
  const auto& kit = dynamic_cast<const platform::LocalMobileKit&>(*app_->services().mobileKit);
  EXPECT_TRUE(kit.IsInitialized());
  for (auto network :
       {platform::MobileKit::AdNetwork::AdMob, platform::MobileKit::AdNetwork::AudienceNetwork}) {
    // Compared as an optional, so a network that was not given any answer fails too: empty is not
    // equal to a stored false.
    EXPECT_EQ(kit.consent(network), std::optional<bool>(false)) << "consent ends revoked";
  }
  EXPECT_NE(ReadBytes(dir_ / "analytics.log").find("login"), std::string::npos);
  // The shaker moves the camera, which carries the interface.
  const auto* shaker = harness_.Behaviour<shell::CameraShaker>("HomeArea");
  // Checked with an assertion because the next line reads the first element.
  ASSERT_EQ(shaker->targets().size(), 1u);
  EXPECT_EQ(shaker->targets()[0], harness_.Find("MainCamera"));
  // The header hangs two levels below the camera, so moving the camera node carries it along.
  EXPECT_EQ(harness_.Find("WalletHeader")->parent()->parent(), harness_.Find("MainCamera"));
}

TEST_F(MainSceneServicesTest, TheChatOpensASecondAfterTheStartUpUnderThePlayersName) {
  Start(app_->services(), /*debug=*/false);
  const platform::ChatClient& chat = *app_->services().chat;
  EXPECT_FALSE(chat.isConnected());
  // The connection is due after one second; the extra tenth keeps the check clear of the exact
  // boundary.
  harness_.Advance(1.1);
  EXPECT_TRUE(chat.isConnected());
  // No sign-in manager in this scene: the game's placeholder name.
  EXPECT_EQ(chat.userName(), "test");
  // The name is also written to the store, so the chat and the save agree on it.
  EXPECT_EQ(app_->services().store->GetString("NamePickUserName", ""), "test");
}

TEST_F(MainSceneServicesTest, TheBackKeyAsksAndACancelledQuestionKeepsTheGameRunning) {
  Start(app_->services(), /*debug=*/false);
  harness_.PressBack();
  harness_.Step();
  EXPECT_FALSE(app_->quitRequested());
  // The frame has only queued the question. The line is logged when AfterFrame() puts it to the
  // headless dialog.
  EXPECT_EQ(serviceLog_.find("투 그라를 종료할까요?"), std::string::npos) << "asked between frames";
  app_->AfterFrame(16'667);  // the headless dialog closes without a choice
  EXPECT_NE(serviceLog_.find("alert \"종료\" (투 그라를 종료할까요?)"), std::string::npos)
      << serviceLog_;
  EXPECT_FALSE(app_->quitRequested());
  // Another back press asks again: the first question is over.
  harness_.PressBack();
  harness_.Step();
  // Without this the line of the first question would satisfy the search below, even if the second
  // press asked nothing.
  serviceLog_.clear();
  app_->AfterFrame(16'667);
  EXPECT_NE(serviceLog_.find("alert \"종료\""), std::string::npos);
  EXPECT_NE(harness_.Find("ConfigManager"), nullptr);
}

TEST_F(MainSceneServicesTest, TheRedDotsSwitchTheirOwnNodes) {
  Start(app_->services(), /*debug=*/true);
  shell::RedDotManager* dots = harness_.Instance<shell::RedDotManager>();
  ASSERT_NE(dots, nullptr);
  // Pointers to member functions pair each dot with its two switches, so one loop can cover them
  // all.
  struct Case {
    void (shell::RedDotManager::*on)();
    void (shell::RedDotManager::*off)();
    const char* dot;
  };
  const std::vector<Case> cases = {
      {&shell::RedDotManager::QuestDotOn0, &shell::RedDotManager::QuestDotOff0, "QuestDot0"},
      {&shell::RedDotManager::QuestDotOn1, &shell::RedDotManager::QuestDotOff1, "QuestDot1"},
      {&shell::RedDotManager::QuestDotOn2, &shell::RedDotManager::QuestDotOff2, "QuestDot2"},
      {&shell::RedDotManager::PostDotOn0, &shell::RedDotManager::PostDotOff0, "PostDot0"},
      {&shell::RedDotManager::PostDotOn1, &shell::RedDotManager::PostDotOff1, "PostDot1"},
  };
  // The mission dots sit on the tabs of the mission window, which may be closed: each dot's
  // own switch is what moves.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dot);
    engine::Node* dot = harness_.Find(c.dot);
    ASSERT_NE(dot, nullptr);
    // This also guards the earlier cases: a switch that wrongly left a later dot on would be
    // caught when that dot's turn comes.
    EXPECT_FALSE(dot->activeSelf()) << "hidden until something is new";
    (dots->*c.on)();
    EXPECT_TRUE(dot->activeSelf());
    (dots->*c.off)();
    EXPECT_FALSE(dot->activeSelf());
  }
  EXPECT_FALSE(harness_.Logged("is not wired"));
}

TEST_F(MainSceneServicesTest, WithoutAServiceItsManagerIsLeftOutAndSaysSo) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*drop)(platform::Services&);
    const char* object;  // must not hold the manager
    const char* logFragment;
  };
  // The object is null where the manager would sit on GameStartManager. That node exists anyway
  // for GameStart, so only the log line can show the manager's absence.
  const std::vector<Case> cases = {
      {"NoAudio", [](platform::Services& s) { s.audio = nullptr; }, "AudioManager",
       "(AudioManager) is left out"},
      {"NoAlert", [](platform::Services& s) { s.alert = nullptr; }, "ConfigManager",
       "(ConfigManager) is left out"},
      {"NoMobileKit", [](platform::Services& s) { s.mobileKit = nullptr; }, nullptr,
       "(MobileKitInitializer) is left out"},
      {"NoMessaging", [](platform::Services& s) { s.messaging = nullptr; }, nullptr,
       "(FirebaseInit) is left out"},
      {"NoChat", [](platform::Services& s) { s.chat = nullptr; }, "Scripts",
       "(NamePickGui) is left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads its own scene in its own harness, so log lines and nodes of one case cannot
    // satisfy the next. The fixture's harness stays unused here.
    engine::testing::GameHarness harness;
    engine::GameScope scope(harness.game());
    // The struct holds pointers and is copied, so clearing one affects this case only and the
    // fixture's services stay complete for the next.
    platform::Services services = app_->services();
    c.drop(services);
    harness.AddScene("SampleScene", [&services](engine::Scene& scene) -> base::Status {
      if (base::Status built = flow::BuildMainScene(scene, services); !built) return built;
      scene.Find("GameStartManager")->GetBehaviour<flow::GameStart>()->isDebugMode = true;
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("SampleScene"));
    harness.Step(5);
    EXPECT_TRUE(harness.Logged(c.logFragment));
    if (c.object) {
      EXPECT_EQ(harness.Find(c.object), nullptr);
    }
    flow::GameStart* start = harness.Behaviour<flow::GameStart>("GameStartManager");
    ASSERT_NE(start, nullptr);
    // A left-out manager must not stall the start-up, which otherwise looks its helpers up by
    // name.
    EXPECT_TRUE(start->isStartUpDone()) << "the start-up runs on without it";
  }
}

}  // namespace
}  // namespace app
