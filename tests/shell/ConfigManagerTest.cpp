/*
 * Tests the manager that owns the game's outside links and its quit question. The fixture hands it
 * link settings, a fake browser, a fake alert and an application of a chosen platform, all of
 * which live in the fixture so that they outlast the scene using them. A test calls Make, acts on
 * the manager or presses the back key, then reads which addresses were recorded, which alerts were
 * shown and whether quitting was requested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Browser.h"
#include "platform/Links.h"
#include "platform/NativeAlert.h"
#include "shell/ConfigManager.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

using platform::RuntimePlatform;
using shell::ConfigManager;

// Stands in for the browser but still runs the real address check first, so a refused address
// returns its error and is absent from the list.
class RecordingBrowser final : public platform::Browser {
 public:
  base::Status Open(std::string_view address) override {
    if (base::Status ok = platform::CheckOpenableAddress(address); !ok) return ok;
    opened.emplace_back(address);
    return base::Ok();
  }
  std::vector<std::string> opened;
};

// Keeps the choice handler instead of showing anything, so the question stays open until the test
// calls Choose.
class ScriptedAlert final : public platform::NativeAlert {
 public:
  void Show(platform::AlertRequest request, ChoiceHandler onChoice) override {
    shown.push_back(std::move(request));
    pending = std::move(onChoice);
  }
  void Choose(int index) {
    // The handler is taken out and the field cleared before the call. An alert shown from inside
    // the handler therefore keeps its own handler, and a second Choose without a new alert does
    // nothing.
    ChoiceHandler handler = std::move(pending);
    pending = nullptr;
    if (handler) handler(index);
  }
  std::vector<platform::AlertRequest> shown;
  ChoiceHandler pending;
};

class ConfigTest : public ShellTest {
 protected:
  // The application has to exist before Build, because the builder dereferences it. The same
  // builder is registered again as the scene "Next", so that loading it creates a second manager
  // beside the first.
  ConfigManager& Make(RuntimePlatform runtime = RuntimePlatform::Desktop) {
    application = std::make_unique<platform::BasicApplication>(runtime, "1.2.3");
    auto builder = [this](engine::Scene& scene) {
      scene.AddNode("ConfigManager")
          .AddBehaviour<ConfigManager>(settings, browser, alert, *application);
    };
    Build(builder);
    harness.AddScene("Next", [builder](engine::Scene& scene) -> base::Status {
      builder(scene);
      return base::Ok();
    });
    return *ConfigManager::Instance();
  }

  platform::LinkSettings settings;
  RecordingBrowser browser;
  ScriptedAlert alert;
  std::unique_ptr<platform::BasicApplication> application;
};

// Index 1 is the quit button; index 0, the cancel button, and -1, no button at all, must both
// leave the game running.
TEST_F(ConfigTest, BackKeyAsksBeforeQuitting) {
  struct Case {
    int choice;
    bool quits;
  };
  Make();
  // The cases share one application, so the choice that quits comes last; placed earlier, its
  // request could still be standing when the others expect none.
  for (const Case& c : {Case{0, false}, Case{-1, false}, Case{1, true}}) {
    SCOPED_TRACE(c.choice);
    alert.shown.clear();
    harness.PressBack();
    ASSERT_EQ(alert.shown.size(), 1u);
    const platform::AlertRequest& request = alert.shown.front();
    EXPECT_EQ(request.title, "종료");
    EXPECT_EQ(request.message, "투 그라를 종료할까요?");
    EXPECT_EQ(request.buttons[0], "취소");
    EXPECT_EQ(request.buttons[1], "종료");
    harness.PressBack();  // pressed again while the question is open
    EXPECT_EQ(alert.shown.size(), 1u);
    // Answering closes the question, which is what lets the back key ask again in the next case.
    alert.Choose(c.choice);
    harness.Step();
    EXPECT_EQ(application->quitRequested(), c.quits);
  }
}

TEST_F(ConfigTest, TheBackKeyIsSeenInFramesWithoutAFixedStep) {
  Make();
  // At 60 frames a second some frames run no 20 ms step; the key must not be lost there.
  int asked = 0;
  // Twelve frames at that rate last 200 ms, room for about ten steps of 20 ms, so the loop is long
  // enough to include frames without one. Each question is answered at once, or the next press
  // would not ask.
  for (int i = 0; i < 12; ++i) {
    alert.shown.clear();
    harness.PressBack();
    asked += static_cast<int>(alert.shown.size());
    alert.Choose(0);
  }
  EXPECT_EQ(asked, 12);
}

// The manager joins each store link with its id at start. The second manager gets the same
// settings, so the last check would show an id appended twice if the links were completed again.
TEST_F(ConfigTest, LinksAreCompletedOnceAndALaterManagerRemovesItself) {
  ConfigManager& first = Make();
  EXPECT_EQ(first.PLAYSTORE_LINK,
            "https://play.google.com/store/apps/details?id=com.example.tugra");
  EXPECT_EQ(first.APPSTORE_LINK, "https://apps.apple.com/app/id0000000000");
  EXPECT_EQ(first.APPSTORE_SHARE_LINK, "https://apps.apple.com/app/id0000000000");
  EXPECT_EQ(first.PLAYSTORE_SHARE_LINK,
            "https://play.google.com/store/apps/details?id=com.example.tugra");
  EXPECT_EQ(first.FACEBOOK_LINK, "https://www.facebook.com/example");

  ASSERT_TRUE(harness.Load("Next"));
  harness.Step(2);
  // The first manager is still the instance after the scene change, while the new scene no longer
  // holds the one its builder added.
  EXPECT_EQ(ConfigManager::Instance(), &first);
  EXPECT_EQ(harness.scene()->Find("ConfigManager"), nullptr) << "the later manager stayed";
  EXPECT_EQ(first.PLAYSTORE_LINK,
            "https://play.google.com/store/apps/details?id=com.example.tugra");
}

TEST_F(ConfigTest, StoreLinksFollowThePlatform) {
  struct Case {
    RuntimePlatform runtime;
    std::vector<std::string> opened;
  };
  // The expected addresses are put together from default settings, which match the fixture's
  // because this test leaves those unchanged.
  const platform::LinkSettings d;
  const std::vector<Case> cases{
      {RuntimePlatform::Android, {d.PLAYSTORE_LINK + d.BUNDLE_ID, d.PLAYSTORE_HOMEPAGE}},
      {RuntimePlatform::IPhone, {d.APPSTORE_LINK + d.APPSTORE_ID, d.APPSTORE_HOMEPAGE}},
      {RuntimePlatform::Desktop, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.runtime));
    browser.opened.clear();
    application = std::make_unique<platform::BasicApplication>(c.runtime, "1.2.3");
    // Each case gets a game of its own, so the manager of the previous platform is gone before the
    // next one starts. The old game ends with its loop pass, before the application it refers to
    // is replaced.
    engine::testing::GameHarness game;
    engine::GameScope scope(game.game());
    game.AddScene("S", [&](engine::Scene& scene) -> base::Status {
      scene.AddNode("ConfigManager")
          .AddBehaviour<ConfigManager>(settings, browser, alert, *application);
      return base::Ok();
    });
    ASSERT_TRUE(game.Load("S"));
    game.Step();
    ConfigManager* config = ConfigManager::Instance();
    config->RateApp();
    config->ShowMoreGames();
    EXPECT_EQ(browser.opened, c.opened);
  }
}

TEST_F(ConfigTest, PagesOpenTheirLinks) {
  ConfigManager& config = Make();
  config.OpenFacebookPage();
  config.OpenHelpPage();
  config.OpenDocumentA();
  config.OpenDocumentB();
  EXPECT_EQ(browser.opened,
            (std::vector<std::string>{"https://www.facebook.com/example", settings.HELP_LINK,
                                      settings.DOCUMENT_A, settings.DOCUMENT_B}));
}

// The subject is the app name, the version in brackets and the word Support, escaped as a whole:
// "Tugra [1.2.3] Support" turns into "Tugra%20%5B1.2.3%5D%20Support". The name is changed after
// the manager has started, so it has to be read when the mail is made.
TEST_F(ConfigTest, ContactMailEscapesTheSubject) {
  struct Case {
    std::string appName;
    std::string subject;  // as escaped in the link
  };
  const std::vector<Case> cases{{"Tugra", "Tugra%20%5B1.2.3%5D%20Support"},
                                {"Tu Gra & Co", "Tu%20Gra%20%26%20Co%20%5B1.2.3%5D%20Support"},
                                {"투그라", "%ED%88%AC%EA%B7%B8%EB%9D%BC%20%5B1.2.3%5D%20Support"},
                                {"a+b=c?#", "a%2Bb%3Dc%3F%23%20%5B1.2.3%5D%20Support"}};
  ConfigManager& config = Make();
  for (const Case& c : cases) {
    browser.opened.clear();
    config.APP_NAME = c.appName;
    config.ContactUs();
    ASSERT_EQ(browser.opened.size(), 1u) << c.appName;
    EXPECT_EQ(browser.opened[0], "mailto:support@example.com?subject=" + c.subject + "&body=")
        << c.appName;
  }
}

// The four addresses carry a query, a space, no at sign and two at signs. The empty list covers
// all four, while the log check at the end needs just one matching message.
TEST_F(ConfigTest, AForgedSupportAddressOpensNothing) {
  ConfigManager& config = Make();
  for (const char* address :
       {"help@example.com?cc=all@example.com", "a b@example.com", "no-at-sign", "x@y@z"}) {
    config.SUPPORT_EMAIL = address;
    config.ContactUs();
  }
  EXPECT_TRUE(browser.opened.empty());
  EXPECT_TRUE(harness.Logged("not a mail address"));
}

}  // namespace
}  // namespace shelltest
