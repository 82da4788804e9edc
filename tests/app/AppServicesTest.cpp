// The program's services: what a headless run is given, and the deferred dialogs and offline
// network it relies on to repeat exactly.

#include "app/AppServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeferredAlert.h"
#include "platform/AdsKit.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/GameServices.h"
#include "platform/HttpClient.h"
#include "platform/Links.h"
#include "platform/OfflineHttpClient.h"
#include "platform/RecordingAudioOut.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/TextResources.h"
#include "tests/platform/TempFolder.h"

namespace app {
namespace {

using platform::testing::ReadBytes;
using platform::testing::TempFolder;
using platform::testing::WriteBytes;

// GoogleTest builds a new fixture for each test, so the folder and the collected log lines start
// afresh and one test's files cannot answer for another's.
class AppServicesTest : public ::testing::Test {
 protected:
  // The log callback holds the fixture's address, so services opened from this configuration must
  // be gone before the fixture is. The tests keep them in local variables, which end with the test
  // body.
  AppServices::Config Headless() {
    AppServices::Config config;
    config.headless = true;
    // The data folder and the save share one temporary folder, which lets a test check by file
    // name what a run wrote or left untouched.
    config.dataFolder = dir_.Path();
    config.saveFile = dir_ / "save.db";
    config.clockStartUnixSeconds = 1'700'000'000;
    // The text arrives as a view, so it is copied into a string to be searched after the call has
    // returned.
    config.log = [this](std::string_view text) { logged_.emplace_back(text); };
    return config;
  }
  // A fragment is enough because log lines also carry details such as paths. With nothing logged
  // the answer is false.
  bool Logged(std::string_view fragment) const {
    for (const std::string& line : logged_) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  TempFolder dir_;
  std::vector<std::string> logged_;
};

TEST_F(AppServicesTest, AHeadlessRunGetsEveryServiceWithRepeatableStandIns) {
  auto opened = AppServices::Open(Headless());
  ASSERT_TRUE(opened) << opened.error().message;
  // The first star opens the result and the second follows the pointer inside it, so the success
  // check above has to come first.
  AppServices& services = **opened;
  const platform::Services& s = services.services();
  // The services have unrelated types. Storing them as untyped pointers lets one loop check them
  // for null and name the one that is absent.
  const std::vector<std::pair<const char*, const void*>> members = {
      {"store", s.store},
      {"clock", s.clock},
      {"ads", s.ads},
      {"resources", s.resources},
      {"http", s.http},
      {"gameServices", s.gameServices},
      {"application", s.application},
      {"storePage", s.storePage},
      {"audio", s.audio},
      {"browser", s.browser},
      {"alert", s.alert},
      {"links", s.links},
      {"mobileKit", s.mobileKit},
      {"analytics", s.analytics},
      {"messaging", s.messaging},
      {"chat", s.chat},
      {"account", s.account},
      {"gameService", s.gameService},
  };
  for (const auto& [name, pointer] : members) EXPECT_NE(pointer, nullptr) << name;
  EXPECT_EQ(services.localServer(), nullptr) << "a headless run starts no server";

  // Virtual wall-clock time from the configured start; silence; the game's version.
  ASSERT_NE(services.manualClock(), nullptr);
  // Seconds become microseconds: 1'700'000'000 times 1'000'000 is 1.7e15, which needs 64 bits,
  // hence the LL. Exact equality also shows that opening the services moved no time forward.
  EXPECT_EQ(s.clock->NowUnixMicros(), 1'700'000'000LL * 1'000'000);
  // The cast gives null for another kind of audio output, so a wrong choice fails the check
  // instead of crashing.
  EXPECT_NE(dynamic_cast<platform::RecordingAudioOut*>(s.audio), nullptr);
  EXPECT_EQ(s.application->version(), kGameVersion);
  EXPECT_EQ(s.application->platform(), platform::RuntimePlatform::Desktop);
  EXPECT_TRUE(s.resources->Load("MainGameDam")) << "the build's tables are found";

  // No network: the answer comes at the next poll, never inside the request.
  std::optional<platform::HttpClient::Reply> reply;
  s.http->Get("https://example.com/page", [&](platform::HttpClient::Reply r) { reply = r; });
  EXPECT_FALSE(reply.has_value());
  s.http->Poll();
  ASSERT_TRUE(reply.has_value());
  ASSERT_FALSE(*reply);
  EXPECT_EQ(reply->error().message, platform::OfflineHttpClient::kNoNetwork);

  // The account and the logs go into the run's own folder, not the player's.
  s.gameServices->Initialize();
  // Collection is switched on before the event, since the check below expects that event in the
  // log file.
  s.analytics->SetAnalyticsCollectionEnabled(true);
  s.analytics->LogEvent(platform::Analytics::kEventLogin);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "game-services-account"));
  EXPECT_NE(ReadBytes(dir_ / "analytics.log").find("login"), std::string::npos);
}

TEST_F(AppServicesTest, TheLinkSettingsOfTheDataFolderApplyAndABadFileKeepsTheDefaults) {
  struct Case {
    std::string name;
    std::string file;  // links.conf; empty: none
    std::string supportEmail;
    std::string logFragment;  // empty: nothing logged about the links
  };
  // The expected values come from a default-constructed object, so changing a built-in link does
  // not break this test.
  const platform::LinkSettings defaults;
  // The third case misspells the key (SUPPORT_MAIL) and the fourth gives a link that is not a web
  // address. Both must leave the default in force and say so in the log, while a valid override
  // applies silently.
  const std::vector<Case> cases = {
      {"NoFile", "", defaults.SUPPORT_EMAIL, ""},
      {"Override", "SUPPORT_EMAIL = help@tugra.test\n", "help@tugra.test", ""},
      {"UnknownKey", "SUPPORT_MAIL = help@tugra.test\n", defaults.SUPPORT_EMAIL, "link settings"},
      {"NotAnAddress", "HELP_LINK = javascript:alert(1)\n", defaults.SUPPORT_EMAIL,
       "link settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case keeps one case's settings file and save away from the next.
    TempFolder folder;
    // Empty text stands for a file that is absent, so none is written, not even an empty one.
    if (!c.file.empty()) WriteBytes(folder / platform::kLinkSettingsFileName, c.file);
    // Cleared before opening, because a complaint left by the previous case would satisfy or spoil
    // the checks below.
    logged_.clear();
    AppServices::Config config = Headless();
    // Headless() points both paths at the fixture's folder, so both have to be redirected to the
    // folder of this case.
    config.dataFolder = folder.Path();
    config.saveFile = folder / "save.db";
    auto opened = AppServices::Open(config);
    ASSERT_TRUE(opened) << opened.error().message;
    const platform::LinkSettings& links = *(*opened)->services().links;
    EXPECT_EQ(links.SUPPORT_EMAIL, c.supportEmail);
    EXPECT_EQ(links.HELP_LINK, defaults.HELP_LINK);
    if (c.logFragment.empty()) {
      EXPECT_FALSE(Logged("link settings"));
    } else {
      EXPECT_TRUE(Logged(c.logFragment));
    }
  }
}

TEST_F(AppServicesTest, AHeadlessRunHasNoAdsNorStoreAndItsAnswersMoveOnlyBetweenFrames) {
  auto opened = AppServices::Open(Headless());
  ASSERT_TRUE(opened) << opened.error().message;
  AppServices& services = **opened;
  platform::AdsKit& ads = *services.services().ads;

  // No one is there to watch an ad or to pay, and the sandbox's panels are the window's.
  EXPECT_EQ(services.sandboxAds(), nullptr);
  EXPECT_FALSE(ads.IsRewardedAdReady(platform::AdsKit::AdNetwork::AdMob,
                                     platform::AdsKit::kDefaultPlacement));
  // The catalogue is still filled without a store, so code that lists products has names to work
  // with.
  EXPECT_EQ(ads.ProductNames().size(), 24u);
  std::vector<std::string> failed;
  // The success callback fails the test outright, and the other one collects the reason. Both
  // refer to local state, which therefore has to outlive the AfterFrame call below.
  ads.Purchase("dia100",
               {[](std::string_view, std::string_view) { ADD_FAILURE() << "paid"; },
                [&](std::string_view, std::string_view why) { failed.emplace_back(why); }});
  EXPECT_TRUE(failed.empty()) << "no answer inside the call that asked";
  services.AfterFrame(16'667);
  // Comparing the whole list checks the reason and also that it came exactly once.
  EXPECT_EQ(failed, std::vector<std::string>{std::string(kNoStoreHeadless)});

  std::vector<int> choices;
  services.services().alert->Show({"종료", "투 그라를 종료할까요?", {"취소", "종료"}},
                                  [&](int choice) { choices.push_back(choice); });
  EXPECT_TRUE(choices.empty()) << "no answer inside the call that asked";
  services.AfterFrame(16'667);
  // With two buttons the valid choices are 0 and 1. The headless dialog reports -1, closed without
  // a choice, so neither button's action is taken.
  EXPECT_EQ(choices, std::vector<int>{-1});
  EXPECT_TRUE(Logged("alert \"종료\""));
  // Showing the question does not end the run by itself; the request appears only after Quit() is
  // called.
  EXPECT_FALSE(services.quitRequested());
  services.services().application->Quit();
  EXPECT_TRUE(services.quitRequested());
}

TEST_F(AppServicesTest, ASaveThatCannotBeOpenedOpensNothing) {
  // A block of one repeated byte has no SQLite header, so the file exists but cannot be read as a
  // database.
  const std::string garbage(4096, '\x5a');
  WriteBytes(dir_ / "save.db", garbage);
  auto opened = AppServices::Open(Headless());
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("cannot open the save"), std::string::npos);
  // The failed attempt must not replace or repair the player's file, so its bytes are compared
  // with what was written.
  EXPECT_EQ(ReadBytes(dir_ / "save.db"), garbage);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "game-services-account"));
}

TEST_F(AppServicesTest, TheSaveFolderOptionHoldsTheSaveAndTheLocalFiles) {
  Options options;
  options.headless = true;
  // Neither level of this path exists yet, so the check below shows that ConfigFor creates the
  // parents too, before any service is opened.
  options.saveDir = dir_ / "deeper" / "run";
  options.clockStart = 42;
  auto config = AppServices::ConfigFor(options, {});
  ASSERT_TRUE(config) << config.error().message;
  EXPECT_TRUE(std::filesystem::is_directory(*options.saveDir));
  EXPECT_EQ(config->saveFile, *options.saveDir / "save.db");
  EXPECT_EQ(config->dataFolder, *options.saveDir);
  EXPECT_EQ(config->clockStartUnixSeconds, 42);

  // A regular file stands where a folder is needed, so nothing can be created beneath it. The
  // failure has to come back as an error result.
  WriteBytes(dir_ / "file", "x");
  options.saveDir = dir_ / "file" / "run";
  auto blocked = AppServices::ConfigFor(options, {});
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().message.find("cannot make the save folder"), std::string::npos);
}

TEST(DeferredAlertTest, AnswersInOrderBetweenFramesAndOnlyWithAButton) {
  struct Case {
    const char* name;
    int answer;
    int delivered;
  };
  // The dialog has two buttons, so 0 and 1 pass through unchanged. The 7 lies outside that range
  // and is delivered as -1, the same as a closed dialog, which spares callers an index they have
  // no button for.
  const std::vector<Case> cases = {
      {"First", 0, 0},
      {"Second", 1, 1},
      {"Closed", -1, -1},
      {"NoSuchButton", 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeferredAlert alert([&c](const platform::AlertRequest&) { return c.answer; });
    std::vector<int> got;
    alert.Show({"t", "m", {"a", "b"}}, [&](int choice) { got.push_back(choice); });
    // Show() only queues the question; its callback runs inside Deliver(), which returns how many
    // were answered.
    EXPECT_EQ(alert.pendingCount(), 1u);
    EXPECT_EQ(alert.Deliver(), 1u);
    EXPECT_EQ(got, std::vector<int>{c.delivered});
    EXPECT_EQ(alert.Deliver(), 0u) << "each question is answered once";
  }
}

TEST(DeferredAlertTest, AQuestionAskedByAnAnswerWaitsForTheNextFrame) {
  std::vector<std::string> asked;
  DeferredAlert alert([&](const platform::AlertRequest& request) {
    asked.push_back(request.title);
    return 0;
  });
  // The callback queues another question while Deliver() is still running. That one must wait for
  // the next call, or a chain of questions could hold a single frame forever. The second question
  // has an empty callback, which Deliver() has to accept.
  alert.Show({"first", "", {"a", "b"}}, [&](int) { alert.Show({"second", "", {"a", "b"}}, {}); });
  EXPECT_EQ(alert.Deliver(), 1u);
  // The list is filled when the question is put, so it also shows that Show() alone has not put
  // the second one yet.
  EXPECT_EQ(asked, std::vector<std::string>{"first"});
  EXPECT_EQ(alert.Deliver(), 1u);
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
}

TEST(OfflineHttpClientTest, EveryRequestFailsAtTheNextPollInOrder) {
  platform::OfflineHttpClient http;
  std::vector<std::string> answers;
  // A success would be recorded as "page" and so show up as a mismatch in the list below.
  const auto record = [&](platform::HttpClient::Reply reply) {
    answers.push_back(reply ? "page" : reply.error().message);
  };
  http.Get("https://example.com/a", record);
  // The scheme is refused with its own message, yet the refusal still waits its turn in the queue:
  // three requests are pending before the poll.
  http.Get("ftp://example.com/b", record);
  http.Get("http://example.com/c", [&](platform::HttpClient::Reply reply) {
    record(std::move(reply));
    http.Get("https://example.com/again", record);  // waits for the next poll
  });
  EXPECT_EQ(http.PendingCount(), 3u);
  http.Poll();
  EXPECT_EQ(answers, (std::vector<std::string>{platform::OfflineHttpClient::kNoNetwork,
                                               "not an http or https address",
                                               platform::OfflineHttpClient::kNoNetwork}));
  // Three requests were answered and the one made from inside the third callback was kept, so the
  // count is 1 and the next poll brings the answers to four.
  EXPECT_EQ(http.PendingCount(), 1u);
  http.Poll();
  EXPECT_EQ(answers.size(), 4u);
  EXPECT_EQ(http.PendingCount(), 0u);
}

}  // namespace
}  // namespace app
