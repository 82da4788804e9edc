/*
 * Steps the loading scene through frames over scripted doubles and checks the path from the store
 * page's answer, through the scene load, the sign-in and the two bars, to the tap that enters the
 * main scene. The fixture gathers the doubles in one Services value that the scene builder gets at
 * load time, so a test can script replies and saved values before it calls Open. Tests that loop
 * over whole scenes give each case its own harness and store, so no time or saved flag carries
 * over. The last tests call the version search, the interpolation and the link settings directly,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "flow/LoadingM.h"
#include "flow/LoadingScene.h"
#include "online/GPGSManager.h"
#include "platform/Application.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedGameServices.h"
#include "platform/ScriptedHttpClient.h"
#include "platform/Services.h"
#include "platform/StorePageSettings.h"
#include "tests/flow/LoadingServices.h"

namespace flow {
namespace {

using engine::testing::GameHarness;

using testing::kStoreUrl;
using testing::StorePage;

// The loading scene over test doubles, with a stand-in main scene to enter.
class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    services.store = &store;
    services.http = &http;
    services.gameServices = &kit;
    services.application = &app;
    services.storePage = &storePage;
    // Only registered here. The builder runs when Open loads the scene, so it sees what a test has
    // changed in the doubles by then.
    h.AddScene("LoadingScene",
               [this](engine::Scene& scene) { return BuildLoadingScene(scene, services); });
    h.AddScene("SampleScene", [](engine::Scene& scene) {
      scene.AddNode("MainSceneMarker");
      return base::Ok();
    });
  }

  void Open() { ASSERT_TRUE(h.Load("LoadingScene")); }
  // Usable while LoadingScene is loaded; SampleScene has no LoadingM node to dereference.
  LoadingM& loading() { return *h.Behaviour<LoadingM>("LoadingM"); }
  float Bar() { return h.Component<engine::Image>("Canvas/loadingBar")->fillAmount; }
  float Completion() { return h.Component<engine::Image>("Canvas/loadingComp")->fillAmount; }
  std::string SceneName() { return h.scene()->name(); }
  // Runs frames until the start button takes a tap; the time it took, or -1 within limit.
  double UntilStartable(double limit) {
    const double from = h.time();
    // The check comes before the step, so a button that already takes taps gives 0. Callers assert
    // a result above 0, which rules out both that and the -1 of a timeout.
    while (h.time() - from < limit) {
      if (h.game().CheckClickable(*h.Find("Canvas/ClikMe"))) return h.time() - from;
      h.Step();
    }
    return -1.0;
  }

  platform::MemoryKeyValueStore store;
  platform::ScriptedHttpClient http;
  platform::ScriptedGameServices kit;
  platform::BasicApplication app{platform::RuntimePlatform::Desktop, "1.0.4"};
  platform::StorePageSettings storePage{kStoreUrl};
  platform::Services services;
  // Declared last and so destroyed first, before the doubles that its scenes use.
  GameHarness h;
};

// --- the version check --------------------------------------------------------------------

struct VersionCase {
  const char* name;
  const char* running;
  // A page or an error. An error lets the game load, while a page without the running version
  // raises the pop-up.
  platform::HttpClient::Reply reply;
  bool popUp;
  const char* logged;
};

TEST_F(LoadingTest, VersionCheckLoadsOnTheSameVersionOrNoNetworkAndAsksOtherwise) {
  // Running 1.0.1 against an offered 1.0.10 catches a prefix match, which would take the two for
  // equal. The garbage page has an explicit length because it contains a zero byte, where a plain
  // C string would end.
  const std::vector<VersionCase> cases = {
      {"same version", "1.0.4", StorePage("1.0.4"), false, "playStoreVersion : 1.0.4"},
      {"newer version", "1.0.4", StorePage("1.0.5"), true, ""},
      {"a longer version that starts with ours", "1.0.1", StorePage("1.0.10"), true, ""},
      {"no network", "1.0.4", base::Error{"Couldn't connect to server"}, false,
       "연결 에러 Couldn't connect to server"},
      {"server error", "1.0.4", base::Error{"HTTP status 503"}, false, "연결 에러 HTTP status 503"},
      {"garbage page", "1.0.4", std::string("\x01\xff<<span class=\"htlgb\">>>\x00 tail", 30), true,
       ""},
      {"empty page", "1.0.4", std::string(), true, ""},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness fresh;
    platform::MemoryKeyValueStore freshStore;
    platform::ScriptedHttpClient freshHttp;
    platform::BasicApplication running{platform::RuntimePlatform::Desktop, c.running};
    // Copies the fixture's pointers and then replaces three, so the sign-in kit and the store page
    // settings stay shared while store, reply and version belong to the case.
    platform::Services s = services;
    s.store = &freshStore;
    s.http = &freshHttp;
    s.application = &running;
    freshHttp.Script(kStoreUrl, c.reply);
    fresh.AddScene("LoadingScene",
                   [&s](engine::Scene& scene) { return BuildLoadingScene(scene, s); });
    fresh.AddScene("SampleScene", [](engine::Scene&) { return base::Ok(); });
    ASSERT_TRUE(fresh.Load("LoadingScene"));
    fresh.Advance(0.5);

    // Exactly one request: the frames of half a second must not repeat it.
    ASSERT_EQ(freshHttp.requests(), std::vector<std::string>{kStoreUrl});
    EXPECT_EQ(fresh.IsActive("Canvas/updatePop"), c.popUp);
    const auto& load = fresh.Behaviour<LoadingM>("LoadingM")->sceneLoad();
    EXPECT_EQ(load != nullptr, !c.popUp) << "the main scene loads unless the pop-up asks";
    if (*c.logged) {
      EXPECT_TRUE(fresh.Logged(c.logged));
    }
  }
}

TEST_F(LoadingTest, TheUpdatePopUpsButtonGoesOnWithTheLoading) {
  // 2.0.0 against the running 1.0.4 raises the pop-up. Nothing may load during the second that
  // follows, because the button has to release the load.
  http.Script(kStoreUrl, StorePage("2.0.0"));
  Open();
  h.Advance(1.0);
  ASSERT_TRUE(h.IsActive("Canvas/updatePop"));
  EXPECT_EQ(loading().sceneLoad(), nullptr);
  ASSERT_TRUE(h.Tap("Canvas/updatePop/UpdateButton"));
  h.Advance(0.5);
  EXPECT_FALSE(h.IsActive("Canvas/updatePop"));
  ASSERT_NE(loading().sceneLoad(), nullptr);
  EXPECT_GT(Bar(), 0.0f);
}

TEST_F(LoadingTest, WhileTheStorePageHasNotAnsweredNothingLoads) {
  Open();  // no reply scripted: the request hangs
  // Six seconds is past the moment the sign-in publishes the player, so the empty bar shows that
  // the version answer alone holds back the load.
  h.Advance(6.0);
  EXPECT_EQ(loading().sceneLoad(), nullptr);
  EXPECT_EQ(Bar(), 0.0f);
  // Scripted after the request went out; the waiting request has to pick it up.
  http.Script(kStoreUrl, StorePage("1.0.4"));
  h.Advance(0.5);
  EXPECT_NE(loading().sceneLoad(), nullptr);
}

// --- bars, sign-in and the tap --------------------------------------------------------------

TEST_F(LoadingTest, BarsFillOnlyAfterSignInAndTheTapAloneEntersTheMainScene) {
  http.Script(kStoreUrl, StorePage("1.0.4"));
  Open();
  h.Advance(4.5);  // loaded to 0.9, but the sign-in publishes the player at 5 s
  EXPECT_FALSE(online::GPGSManager::GPGS_Progress());
  // Without the sign-in the bar stops at 0.7, however far the load is. The small margin absorbs
  // float rounding.
  EXPECT_LE(Bar(), 0.7f + 1e-6f);
  EXPECT_GT(Bar(), 0.6f);
  EXPECT_EQ(Completion(), 0.0f);
  EXPECT_EQ(h.TapAt({360, 900}), nullptr) << "a tap before the bars are full does nothing";

  h.Advance(10.0);
  EXPECT_EQ(Bar(), 1.0f);
  EXPECT_EQ(Completion(), 1.0f);
  EXPECT_TRUE(h.IsActive("Canvas/ClikMe"));
  h.Advance(30.0);
  EXPECT_EQ(SceneName(), "LoadingScene") << "without a tap the game waits";
  EXPECT_FALSE(loading().isClickToStart);

  ASSERT_EQ(h.TapAt({360, 900}), h.Find("Canvas/ClikMe")) << "a tap on the body starts";
  EXPECT_TRUE(loading().isClickToStart);
  // The tap sets its flag at once, but the scene change gets a few frames to take effect.
  h.Step(3);
  EXPECT_EQ(SceneName(), "SampleScene");
  // The flushed copy is read, not the live value: a flag that never got that far could bring the
  // sign-in prompt back at the next launch.
  ASSERT_TRUE(store.FlushedEntry("isSignFirst").has_value()) << "the tap is flushed";
  EXPECT_EQ(store.FlushedEntry("isSignFirst")->intValue, 1);
  ASSERT_NE(h.Find("GPGSManager"), nullptr) << "the sign-in outlives the loading scene";
  engine::GameScope running(h.game());
  EXPECT_EQ(online::GPGSManager::GetLocalUserId(), kit.playerId);
}

TEST_F(LoadingTest, FirstLaunchShowsTheSignInPromptForASecondThenTheButton) {
  struct Case {
    std::int32_t isSignFirst;
    bool promptFirst;
  };
  // 0 is the state before any start tap and brings up SignME first. 1 is what the tap saves, and
  // it leads straight to the button.
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.isSignFirst);
    GameHarness fresh;
    platform::MemoryKeyValueStore freshStore;
    platform::ScriptedHttpClient freshHttp;
    platform::ScriptedGameServices freshKit;
    freshStore.SetInt("isSignFirst", c.isSignFirst);
    freshHttp.Script(kStoreUrl, StorePage("1.0.4"));
    platform::Services s = services;
    s.store = &freshStore;
    s.http = &freshHttp;
    s.gameServices = &freshKit;
    fresh.AddScene("LoadingScene",
                   [&s](engine::Scene& scene) { return BuildLoadingScene(scene, s); });
    fresh.AddScene("SampleScene", [](engine::Scene&) { return base::Ok(); });
    ASSERT_TRUE(fresh.Load("LoadingScene"));
    // Up to the moment the entry routine shows its first object.
    while (!fresh.IsActive("Canvas/SignME") && !fresh.IsActive("Canvas/ClikMe")) {
      // Ends the wait when neither object appears, since a failed ASSERT returns from the test.
      ASSERT_LT(fresh.time(), 20.0);
      fresh.Step();
    }
    EXPECT_EQ(fresh.IsActive("Canvas/SignME"), c.promptFirst);
    EXPECT_EQ(fresh.IsActive("Canvas/ClikMe"), !c.promptFirst);
    EXPECT_EQ(fresh.TapAt({200, 400}), nullptr) << "not interactive during the first second";
    // 0.9 s and then 0.2 s more put one check on each side of the one-second mark. The button
    // refuses taps until then even when it is already visible.
    fresh.Advance(0.9);
    EXPECT_EQ(fresh.TapAt({200, 400}), nullptr);
    fresh.Advance(0.2);
    EXPECT_FALSE(fresh.IsActive("Canvas/SignME"));
    EXPECT_EQ(fresh.TapAt({200, 400}), fresh.Find("Canvas/ClikMe"));
  }
}

TEST_F(LoadingTest, DebugButtonEntersAtTheLoadWithoutSignInOrCompletionBar) {
  kit.signInAtInitialization = 0;
  store.SetInt("isSignFirst", 1);
  http.Script(kStoreUrl, StorePage("1.0.4"));
  Open();
  // Set after the load but before a frame is stepped, so the waits in the scene run with it on.
  loading().debugBtton = true;
  const double startable = UntilStartable(5.0);
  ASSERT_GT(startable, 0.0);
  EXPECT_LT(startable, 2.0) << "the load reaches 0.9 within a few frames";
  EXPECT_EQ(Completion(), 0.0f);
  EXPECT_FALSE(online::GPGSManager::GPGS_Progress());
  ASSERT_EQ(h.TapAt({700, 1250}), h.Find("Canvas/ClikMe")) << "a tap in the corner starts";
  h.Step(3);
  EXPECT_EQ(SceneName(), "SampleScene");
}

TEST_F(LoadingTest, AGuestEntersOnceTheSignInHasGivenUp) {
  kit.signInAtInitialization = 0;
  store.SetInt("isSignFirst", 1);
  http.Script(kStoreUrl, StorePage("1.0.4"));
  Open();
  // At 8.5 s the sign-in is still being tried, so neither button nor notice may show.
  // UntilStartable then allows 10 s more, which means the guest has to get in by about 18.5 s.
  h.Advance(8.5);
  EXPECT_FALSE(h.IsActive("Canvas/ClikMe"));
  EXPECT_NEAR(Bar(), 0.7f, 1e-4f) << "held near 0.7 while the sign-in is tried";
  EXPECT_FALSE(h.IsActive("Canvas/loginPlease"));
  const double startable = UntilStartable(10.0);
  ASSERT_GT(startable, 0.0);
  EXPECT_TRUE(h.IsActive("Canvas/loginPlease")) << "the guest is told why";
  EXPECT_EQ(Completion(), 1.0f);
  ASSERT_EQ(h.TapAt({360, 120}), h.Find("Canvas/ClikMe")) << "a tap on the notice starts";
  h.Step(3);
  EXPECT_EQ(SceneName(), "SampleScene");
  engine::GameScope running(h.game());
  // rfind from position 0 can match only at the front, so this checks how the name begins.
  EXPECT_EQ(online::GPGSManager::GetLocalUserName().rfind("Geust-", 0), 0u);
}

TEST_F(LoadingTest, TheBarFollowsTheLoadProgressUpwardWithoutOvershooting) {
  h.game().SetAsyncLoadFrames(40);  // a slow load, so the bar has progress to follow
  http.Script(kStoreUrl, StorePage("1.0.4"));
  Open();
  float last = 0.0f;
  bool sawBelowFull = false;
  for (int frame = 0; frame < 50; ++frame) {
    h.Step();
    const auto& load = loading().sceneLoad();
    // Skips the frames before the load exists and those from 0.9 on, where the bar may run ahead
    // of the reported progress up to 1.
    if (!load || load->progress() >= 0.9f) continue;
    EXPECT_LE(Bar(), load->progress() + 1e-6f);
    EXPECT_GE(Bar(), last) << "the bar never goes back while loading";
    last = Bar();
    sawBelowFull = sawBelowFull || Bar() > 0.0f;
  }
  // Fails when the bar stayed at 0 or no frame was compared, as the checks in the loop would then
  // prove nothing.
  EXPECT_TRUE(sawBelowFull);
}

TEST_F(LoadingTest, ReloadingTheLoadingSceneKeepsTheOneSignInManager) {
  http.Script(kStoreUrl, StorePage("1.0.4"));
  Open();
  h.Advance(6.0);
  engine::Node* manager = h.Find("GPGSManager");
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(h.Load("LoadingScene"));
  h.Step();
  // The same address means that the node outlived the reload and was not replaced by a new one.
  EXPECT_EQ(h.Find("GPGSManager"), manager);
  EXPECT_FALSE(h.Logged("a second GPGSManager"));
  EXPECT_EQ(kit.initializations, 1) << "the sign-in is not run again";
}

TEST(LoadingSceneBuild, RefusesToBuildWithoutTheSaveStore) {
  platform::Services none;
  GameHarness h;
  h.AddScene("LoadingScene",
             [&none](engine::Scene& scene) { return BuildLoadingScene(scene, none); });
  const base::Status loaded = h.Load("LoadingScene");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().message.find("save store"), std::string::npos);
}

// --- the pieces -----------------------------------------------------------------------------

TEST(StorePageOffersVersion, FindsOnlyTheWholeVersionInAVersionSpan) {
  struct Case {
    const char* page;
    const char* version;
    bool offered;
  };
  // A match needs a closed span of this class that holds the whole version, apart from blanks
  // around it. 1.0.45 does not offer 1.0.4, and an earlier span with a size in it does not end the
  // search.
  const Case cases[] = {
      {"<span class=\"htlgb\">1.0.4</span>", "1.0.4", true},
      {"<span class=\"htlgb\"> 1.0.4 </span>", "1.0.4", true},
      {"<span class=\"htlgb\">10 MB</span><span class=\"htlgb\">1.0.4</span>", "1.0.4", true},
      {"<span class=\"htlgb\">1.0.45</span>", "1.0.4", false},
      {"<span class=\"htlgb\">1.0.3</span>", "1.0.4", false},
      {"<span class=\"other\">1.0.4</span>", "1.0.4", false},
      {"<span class=\"htlgb\">1.0.4", "1.0.4", false},
      {"1.0.4", "1.0.4", false},
      {"<span class=\"htlgb\"></span>", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StorePageOffersVersion(c.page, c.version), c.offered) << c.page << " / " << c.version;
  }
}

TEST(Lerp, ClampsTheStepAndLandsExactlyOnTheTarget) {
  EXPECT_EQ(Lerp(0.2f, 0.7f, 0.0f), 0.2f);
  EXPECT_FLOAT_EQ(Lerp(0.2f, 0.7f, 0.5f), 0.45f);
  EXPECT_EQ(Lerp(0.7f, 1.0f, 1.0f), 1.0f);
  EXPECT_EQ(Lerp(0.7f, 1.0f, 1.7f), 1.0f);
  EXPECT_EQ(Lerp(0.3f, 0.9f, -2.0f), 0.3f);
}

TEST(StorePageSettings, TheEnvironmentOverridesTheStoreLinkAndMustBeAWebAddress) {
  platform::LinkSettings links;
  links.BUNDLE_ID = "com.example.tugra";
  // The environment comes in as a lookup function, so the real one is not touched. The lambda that
  // set returns keeps its own copy of the value, because it outlives the parameter.
  const auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  const auto set = [](std::string value) {
    return [value](const std::string& name) -> std::optional<std::string> {
      if (name == platform::kStorePageEnvironment) return value;
      return std::nullopt;
    };
  };
  auto fallback = platform::LoadStorePageSettings(links, none);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->url, links.PLAYSTORE_LINK + "com.example.tugra");
  auto chosen = platform::LoadStorePageSettings(links, set("https://store.example/tugra"));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->url, "https://store.example/tugra");
  // A bad override is an error that names the variable; it does not fall back to the built-in
  // link.
  for (const char* bad : {"file:///etc/passwd", "https://a b", "", "javascript:alert(1)"}) {
    auto refused = platform::LoadStorePageSettings(links, set(bad));
    ASSERT_FALSE(refused) << bad;
    EXPECT_NE(refused.error().message.find(platform::kStorePageEnvironment), std::string::npos);
  }
}

}  // namespace
}  // namespace flow
