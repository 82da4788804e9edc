/*
 * Runs the sign-in manager in a small boot scene against a scripted or local kit and moves game
 * time to just before and just after the moment its state should change. Until a sign-in or the
 * guest fallback is settled, the id and name both read "test", which the tests use as the sign of
 * an unpublished player. A second scene holds the linker, to check that the manager outlives a
 * scene change and can be found again. The kit is declared before the harness in each test, so it
 * outlives the manager that points to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "online/GPGSManager.h"
#include "online/GPGS_Linker.h"
#include "platform/AccountFile.h"
#include "platform/LocalGameServices.h"
#include "platform/ScriptedGameServices.h"
#include "tests/online/Folder.h"

namespace online {
namespace {

using engine::testing::GameHarness;

// A scene with the manager and its notice, as the loading scene has them.
void AddBootScene(GameHarness& h, platform::GameServices* kit) {
  h.AddScene("Boot", [kit](engine::Scene& scene) {
    engine::Node& notice = scene.AddNode("loginPlease");
    // Hidden at the start, so a notice seen later was put up by the manager.
    notice.SetActive(false);
    // The manager keeps the notice's id, not a pointer to the node.
    scene.AddNode("GPGSManager").AddBehaviour<GPGSManager>(kit).loginPlease = notice.id();
    return base::Ok();
  });
  h.AddScene("Main", [](engine::Scene& scene) {
    scene.AddNode("Scripts").AddBehaviour<GPGS_Linker>();
    return base::Ok();
  });
}

// Needs a loaded scene with the manager in it; a missing one is dereferenced without a check.
GPGSManager& Manager(GameHarness& h) { return *h.Behaviour<GPGSManager>("GPGSManager"); }

bool StartsWith(const std::string& text, const std::string& prefix) {
  // Searching backwards from position 0 can match at the very start and nowhere else.
  return text.rfind(prefix, 0) == 0;
}

TEST(GPGSManager, PublishesThePlayerWhenTheSignInSucceeds) {
  struct Case {
    int signInAt;        // the initialisation that signs in
    double publishedAt;  // seconds after the start
  };
  // The first try publishes at 5 s and each further try adds 2 s: the fourth gives 5 + 3 * 2 = 11.
  for (const Case c : {Case{1, 5.0}, Case{2, 7.0}, Case{4, 11.0}}) {
    SCOPED_TRACE(c.signInAt);
    platform::ScriptedGameServices kit;
    kit.signInAtInitialization = c.signInAt;
    GameHarness h;
    AddBootScene(h, &kit);
    ASSERT_TRUE(h.Load("Boot"));
    // Stops 0.1 s short of the moment; the 0.2 s step below then lands 0.1 s past it.
    h.Advance(c.publishedAt - 0.1);
    EXPECT_EQ(Manager(h).userID, "test");
    EXPECT_EQ(Manager(h).userName, "test");
    EXPECT_FALSE(Manager(h).isUserLogin);
    h.Advance(0.2);
    EXPECT_EQ(Manager(h).userID, kit.playerId);
    EXPECT_EQ(Manager(h).userName, kit.playerName);
    EXPECT_TRUE(Manager(h).isUserLogin);
    EXPECT_TRUE(Manager(h).isSignInDone);
    EXPECT_FALSE(h.IsActive("loginPlease"));
    // The static getters take no manager, so the harness's game is made the running one for them.
    engine::GameScope running(h.game());
    EXPECT_TRUE(GPGSManager::GPGS_Progress());
    EXPECT_EQ(GPGSManager::GetLocalUserName(), kit.playerName);
  }
}

TEST(GPGSManager, WithoutSignInThePlayerBecomesTheKeptGuestAfterFourTries) {
  platform::ScriptedGameServices kit;
  // Zero means that no initialisation signs in.
  kit.signInAtInitialization = 0;
  GameHarness h;
  AddBootScene(h, &kit);
  ASSERT_TRUE(h.Load("Boot"));
  // The fallback comes at 9 s: 8.9 s still shows the placeholder, 9.1 s shows the guest.
  h.Advance(8.9);
  EXPECT_EQ(Manager(h).userID, "test");
  EXPECT_FALSE(Manager(h).isSignInDone);
  h.Advance(0.2);
  EXPECT_EQ(kit.initializations, 4);
  ASSERT_TRUE(kit.guest.has_value());
  EXPECT_EQ(Manager(h).userID, kit.guest->id);
  EXPECT_TRUE(platform::IsSecretId(Manager(h).userID));
  EXPECT_FALSE(StartsWith(Manager(h).userID, "u-"));
  EXPECT_EQ(Manager(h).userName, "Geust-" + std::to_string(kit.guest->number));
  EXPECT_GE(kit.guest->number, 0);
  // Guest numbers run from 0 up to, but not including, kGuestNumbers.
  EXPECT_LT(kit.guest->number, GPGSManager::kGuestNumbers);
  EXPECT_FALSE(Manager(h).isUserLogin);
  EXPECT_TRUE(Manager(h).isSignInDone);
  EXPECT_TRUE(h.IsActive("loginPlease"));
}

TEST(GPGSManager, AGuestKeepsItsIdAndNameAcrossStarts) {
  testing::Folder folder;
  // A damaged account file: the local account cannot sign in, so the player is a guest.
  testing::WriteText(folder / platform::LocalGameServices::kAccountFileName, "not an account");
  std::vector<std::string> ids;
  std::vector<std::string> names;
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    // Kit and harness are built anew for each start, so the folder is the one thing that can carry
    // the guest over.
    platform::LocalGameServices kit(folder.Path());
    GameHarness h(seed);  // another seed draws another number at every start
    AddBootScene(h, &kit);
    ASSERT_TRUE(h.Load("Boot"));
    // Half a second past the guest fallback at 9 s.
    h.Advance(9.5);
    ASSERT_TRUE(Manager(h).isSignInDone);
    ASSERT_FALSE(Manager(h).isUserLogin);
    ids.push_back(Manager(h).userID);
    names.push_back(Manager(h).userName);
    for (const auto& line : h.logs()) {
      EXPECT_EQ(line.text.find(Manager(h).userID), std::string::npos) << "the id is never logged";
    }
  }
  EXPECT_TRUE(platform::IsSecretId(ids[0]));
  // The seeds differ, so equal ids and names mean that the guest was read back and not drawn
  // again.
  EXPECT_EQ(ids[1], ids[0]);
  EXPECT_EQ(ids[2], ids[0]);
  EXPECT_EQ(names[1], names[0]);
  EXPECT_EQ(names[2], names[0]);
  EXPECT_TRUE(StartsWith(names[0], "Geust-"));
}

// Whether the kit fails to keep the guest or there is no kit, the player still gets a usable id
// for this start, and the log says it is a new guest.
TEST(GPGSManager, AGuestThatCannotBeKeptStillGetsASecretId) {
  struct Case {
    const char* name;
    bool withKit;
  };
  for (const Case c : {Case{"kit refuses", true}, Case{"no kit", false}}) {
    SCOPED_TRACE(c.name);
    platform::ScriptedGameServices kit;
    kit.signInAtInitialization = 0;
    kit.guestError = "disk full";
    GameHarness h;
    AddBootScene(h, c.withKit ? &kit : nullptr);
    ASSERT_TRUE(h.Load("Boot"));
    h.Advance(9.5);
    EXPECT_TRUE(platform::IsSecretId(Manager(h).userID));
    EXPECT_TRUE(StartsWith(Manager(h).userName, "Geust-"));
    EXPECT_TRUE(Manager(h).isSignInDone);
    EXPECT_TRUE(h.Logged("this start plays as a new guest"));
  }
}

TEST(GPGSManager, SurvivesTheSceneChangeAndTheLinkerFindsIt) {
  platform::ScriptedGameServices kit;
  GameHarness h;
  AddBootScene(h, &kit);
  ASSERT_TRUE(h.Load("Boot"));
  // Past the 5 s at which a first-try sign-in is published, so the scene changes with the player
  // already known.
  h.Advance(6.0);
  ASSERT_TRUE(h.Load("Main"));
  h.Step();
  GPGS_Linker& linker = *h.Behaviour<GPGS_Linker>("Scripts");
  // Init looks the manager up, so it has to run before manager() is read.
  ASSERT_TRUE(linker.Init());
  ASSERT_NE(linker.manager(), nullptr);
  EXPECT_EQ(linker.manager()->userID, kit.playerId);
  EXPECT_EQ(h.Find("loginPlease"), nullptr) << "the notice stayed with its scene";
  engine::GameScope running(h.game());
  EXPECT_EQ(GPGSManager::GetLocalUserId(), kit.playerId);
}

TEST(GPGSManager, TheLinkerReportsAMissingManager) {
  GameHarness h;
  AddBootScene(h, nullptr);
  // The boot scene is skipped, so no manager was ever created and the getters fall back to their
  // defaults.
  ASSERT_TRUE(h.Load("Main"));
  GPGS_Linker& linker = *h.Behaviour<GPGS_Linker>("Scripts");
  EXPECT_FALSE(linker.Init());
  EXPECT_EQ(linker.manager(), nullptr);
  engine::GameScope running(h.game());
  EXPECT_EQ(GPGSManager::GetLocalUserId(), "test");
  EXPECT_FALSE(GPGSManager::GPGS_Progress());
}

TEST(GPGSManager, SetUserDatataTakesOnlyAnAccountIdAndAShowableName) {
  struct Case {
    std::string id;
    std::string name;
    bool taken;
  };
  // 64 lower-case letters; the table shows that 32 characters pass too, while 31, upper case or a
  // "u-" prefix do not.
  const std::string good(64, 'a');
  const std::vector<Case> cases = {
      {good, "맷집왕", true},
      {std::string(32, '0'), "player", true},
      {"u-123456", "Geust-123456", false},
      {std::string(31, 'a'), "short", false},
      {std::string(64, 'A'), "upper case", false},
      {"", "empty", false},
      {good, "", false},
      {good, "line\nbreak", false},
      {good, std::string(49, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " / " + c.name);
    // Built outside any scene and without a kit: checking the pair needs neither.
    GPGSManager manager(nullptr);
    const base::Status set = manager.SetUserDatata(c.id, c.name);
    EXPECT_EQ(static_cast<bool>(set), c.taken);
    // The pair is taken or refused whole: a good id with a bad name leaves both fields at "test".
    EXPECT_EQ(manager.userID, c.taken ? c.id : "test");
    EXPECT_EQ(manager.userName, c.taken ? c.name : "test");
  }
}

TEST(GPGSManager, ShowLeaderboardStartsTheKitFirstThenShowsItsScreen) {
  platform::ScriptedGameServices kit;
  GameHarness h;
  AddBootScene(h, &kit);
  ASSERT_TRUE(h.Load("Boot"));  // the sign-in waits a second before it starts the kit
  // Called within that first second, it finds the kit not started, so it starts it and shows
  // nothing yet.
  Manager(h).ShowLeaderboard();
  EXPECT_EQ(kit.initializations, 1);
  EXPECT_EQ(kit.leaderboardShows, 0);
  // The kit is up now, so this call shows the screen without a second initialisation.
  Manager(h).ShowLeaderboard();
  EXPECT_EQ(kit.initializations, 1);
  EXPECT_EQ(kit.leaderboardShows, 1);
  // A kit error ends up in the log under the manager's name.
  kit.leaderboardError = "no screen";
  Manager(h).ShowLeaderboard();
  EXPECT_TRUE(h.Logged("GPGSManager: no screen"));
}

}  // namespace
}  // namespace online
