/*
 * Tests the small scene behaviours that connect the game to analytics, messaging, the mobile kit,
 * chat and the companion panel. Each fixture builds a scene with one behaviour and gives it a
 * local implementation of the service, which keeps counts, state or a log file. The tests call the
 * behaviour or let time pass, then look at the service, the saved preferences and the scene nodes.
 * Most fixtures wait for an explicit Start, so a test can first choose the conditions.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ChatClient.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalMessaging.h"
#include "platform/LocalMobileKit.h"
#include "shell/FirebaseInit.h"
#include "shell/FriendManager.h"
#include "shell/MobileKitInitializer.h"
#include "shell/NamePickGui.h"
#include "tests/platform/TempFolder.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

using platform::testing::ReadBytes;
using platform::testing::TempFolder;

// The data folder is a parameter so that a test can pass one that cannot be written. Both services
// are created before Build, because the scene builder dereferences them.
class FirebaseTest : public ShellTest {
 protected:
  void Start(const std::filesystem::path& dataFolder) {
    analytics = std::make_unique<platform::LocalAnalytics>(dataFolder);
    messaging = std::make_unique<platform::LocalMessaging>(dataFolder);
    Build([this](engine::Scene& scene) {
      scene.AddNode("Firebase").AddBehaviour<shell::FirebaseInit>(*analytics, *messaging);
    });
  }

  TempFolder folder;
  std::unique_ptr<platform::LocalAnalytics> analytics;
  std::unique_ptr<platform::LocalMessaging> messaging;
};

TEST_F(FirebaseTest, StartLogsTheLoginAndSubscribesToMessaging) {
  Start(folder.Path());
  const std::string events = ReadBytes(analytics->path());
  EXPECT_NE(events.find("Z collection enabled\n"), std::string::npos) << events;
  EXPECT_NE(events.find("Z event login\n"), std::string::npos) << events;
  // The order matters: analytics drops events logged before collection is enabled, so a login
  // logged first would be lost.
  EXPECT_LT(events.find("collection enabled"), events.find("event login"));
  const std::string subscriptions = ReadBytes(messaging->path());
  EXPECT_NE(subscriptions.find("subscribed to token notifications"), std::string::npos);
  EXPECT_NE(subscriptions.find("subscribed to message notifications"), std::string::npos);
  EXPECT_EQ(messaging->tokenSubscriberCount(), 1u);
  EXPECT_EQ(messaging->messageSubscriberCount(), 1u);
}

// Neither folder level exists, so the log cannot be written. The zero subscriber count shows that
// messaging is not started either once analytics has failed.
TEST_F(FirebaseTest, AnUnusableLogFolderIsReportedAndNothingStarts) {
  Start(folder / "missing" / "deeper");
  EXPECT_TRUE(harness.Logged("Could not resolve all Firebase dependencies: cannot write"));
  EXPECT_FALSE(analytics->collectionEnabled());
  EXPECT_EQ(messaging->tokenSubscriberCount(), 0u);
}

// The early event does not even create the file. In the later one the line break becomes a space,
// which keeps one event on one line of the log.
TEST(LocalAnalytics, NothingIsCollectedBeforeCollectionIsEnabled) {
  TempFolder folder;
  platform::LocalAnalytics analytics(folder.Path());
  analytics.LogEvent("login");
  EXPECT_FALSE(std::filesystem::exists(analytics.path()));
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("two\nlines");
  EXPECT_NE(ReadBytes(analytics.path()).find("event two lines\n"), std::string::npos);
}

// The kit belongs to the fixture and not to the scene, so a test can initialise it before Start.
class KitTest : public ShellTest {
 protected:
  void Start() {
    Build([this](engine::Scene& scene) {
      scene.AddNode("MobileKit").AddBehaviour<shell::MobileKitInitializer>(kit);
    });
  }
  platform::LocalMobileKit kit;
};

// The kit is already running when the scene is built, so the count must stay at 1.
TEST_F(KitTest, StartsTheKitOnceAndLeavesAdConsentRevoked) {
  kit.Initialize();
  Start();
  EXPECT_EQ(kit.initializeCount(), 1) << "an initialised kit was started again";
  auto* init = harness.Behaviour<shell::MobileKitInitializer>("MobileKit");
  init->AdmobInit();
  using Network = platform::MobileKit::AdNetwork;
  // Comparing with an optional that holds false tells consent refused outright from consent never
  // set, which would be empty.
  EXPECT_EQ(kit.consent(Network::AdMob), std::optional<bool>(false));
  EXPECT_EQ(kit.consent(Network::AudienceNetwork), std::optional<bool>(false));
  init->ShowBannerAd();
  ASSERT_TRUE(kit.banner().has_value());
  EXPECT_EQ(kit.banner()->position, platform::MobileKit::BannerPosition::Top);
  init->HideBannerAd();
  EXPECT_FALSE(kit.banner().has_value());
}

TEST_F(KitTest, CreationStartsAKitThatIsNotRunning) {
  Start();
  EXPECT_TRUE(kit.IsInitialized());
  EXPECT_EQ(kit.initializeCount(), 1);
}

// The picker gets its name and debug flag through callbacks that hold copies of Start's arguments.
// The window and picker pointers refer to objects owned by the scene and are valid after Start.
class ChatTest : public ShellTest {
 protected:
  void Start(std::string playerName, bool debug) {
    Build([this, playerName, debug](engine::Scene& scene) {
      window = &scene.AddNode("ChatWindow");
      window->SetActive(false);
      auto& picker = scene.AddNode("NamePick")
                         .AddBehaviour<shell::NamePickGui>(
                             chat, prefs,
                             shell::NamePickGui::NameSource{[playerName] { return playerName; },
                                                            [debug] { return debug; }},
                             "debug-name");
      picker.chatWindow = window;
    });
    picker = harness.Behaviour<shell::NamePickGui>("NamePick");
  }

  platform::LocalChatClient chat;
  engine::Node* window = nullptr;
  shell::NamePickGui* picker = nullptr;
};

// Checks at 0.9 s and 1.1 s bracket the one-second delay. The name is read from the flushed
// entries, so setting it without writing it out would not be enough.
TEST_F(ChatTest, AutoStartConnectsASecondLaterUnderThePlayersName) {
  Start("권투왕", false);
  picker->AutoStartChat();
  harness.Advance(0.9);
  EXPECT_FALSE(chat.isConnected());
  harness.Advance(0.2);
  EXPECT_TRUE(chat.isConnected());
  EXPECT_EQ(chat.userName(), "권투왕");
  EXPECT_EQ(store.FlushedEntry("NamePickUserName")->textValue, "권투왕");
  EXPECT_FALSE(picker->enabled()) << "the picker stays on after connecting";
}

// ReConect connects at once, so unlike the automatic start it needs no time to pass before the
// check.
TEST_F(ChatTest, DebugBuildsUseTheDebugNickname) {
  Start("권투왕", true);
  picker->ReConect();
  EXPECT_EQ(chat.userName(), "debug-name");
}

// The window is hidden by hand between the calls, so the second StartChat has to show it again.
// Waiting 0.5 s, well beyond the 0.15 s that sufficed at first, would reveal a second connection.
TEST_F(ChatTest, StartChatShowsTheWindowAndConnectsOnlyTheFirstTime) {
  Start("player", false);
  picker->StartChat();
  EXPECT_TRUE(window->activeSelf());
  harness.Advance(0.15);
  EXPECT_EQ(chat.connectCount(), 1);
  window->SetActive(false);
  picker->StartChat();
  harness.Advance(0.5);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(chat.connectCount(), 1);
}

// An empty name stops the attempt before anything is stored, so no blank name is left behind in
// the preferences.
TEST_F(ChatTest, NoNameMeansNoConnectionAndNothingSaved) {
  Start("", false);
  picker->ReConect();
  EXPECT_FALSE(chat.isConnected());
  EXPECT_FALSE(store.HasKey("NamePickUserName"));
  EXPECT_TRUE(harness.Logged("no player name"));
}

class FriendTest : public ShellTest {
 protected:
  void SetUp() override {
    Build([this](engine::Scene& scene) {
      auto& panel = scene.AddNode("FriendPanel").AddBehaviour<shell::FriendManager>(prefs);
      panel.TestText = &scene.AddNode("TestText");
      // The panel writes the levels into this node's text, so the node needs a label before the
      // panel starts.
      panel.TestText->AddComponent<engine::TextLabel>();
      panel.friend_FirstBody = &scene.AddNode("Friend1");
      panel.friend_SecondBody = &scene.AddNode("Friend2");
      // Both bodies begin hidden, so a visible one later proves that its companion was raised.
      panel.friend_FirstBody->SetActive(false);
      panel.friend_SecondBody->SetActive(false);
    });
  }
};

// The call with 1 lifts the first companion to level 1 and shows just its body. The calls with 2
// and 0 together take the second from 0 to 2 and leave the first at 1, and that 2 must also reach
// the flushed store.
TEST_F(FriendTest, RaisesOneCompanionAtATimeAndSavesIt) {
  EXPECT_EQ(harness.Text("TestText"), "동료1_LV.0/ 동료2_LV.0");
  auto* panel = harness.Behaviour<shell::FriendManager>("FriendPanel");
  panel->TEST_Friend_UPDOWN(1);
  EXPECT_EQ(harness.Text("TestText"), "동료1_LV.1/ 동료2_LV.0");
  EXPECT_TRUE(harness.IsActive("Friend1"));
  EXPECT_FALSE(harness.IsActive("Friend2"));
  panel->TEST_Friend_UPDOWN(2);
  panel->TEST_Friend_UPDOWN(0);
  EXPECT_EQ(harness.Text("TestText"), "동료1_LV.1/ 동료2_LV.2");
  EXPECT_TRUE(harness.IsActive("Friend2"));
  EXPECT_EQ(store.FlushedEntry("Friend_02_OffTimeUp_Lv")->intValue, 2);
}

}  // namespace
}  // namespace shelltest
