/*
 * Checks how scenes are built, replaced, searched and loaded in the background, and how per-game
 * singletons follow them. Scenes are registered as builder functions that run anew for a load, so
 * a reload gives fresh nodes, while a builder that fails leaves the running scene in place.
 * GetInstance depends on which game is current: that is set while a game ticks, or by a GameScope
 * in test code. The order of teardown and wake-up is read from the Probe events in a shared trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Game.h"
#include "engine/SceneSingleton.h"
#include "engine/testing/GameHarness.h"
#include "tests/engine/Probe.h"

namespace {

using engine::Node;
using engine::Scene;
using engine::SceneRefs;
using engine::testing::GameHarness;
using enginetest::Probe;
using enginetest::Trace;

// The hp passed by the builder marks which instance a lookup found, so tests can tell one game's
// manager from another's.
class GroggyManager : public engine::SceneSingleton<GroggyManager> {
 public:
  explicit GroggyManager(int hp) : hp(hp) {}
  int hp;
  // Filled while Start runs, when the owning game is current, and read later by tests that have no
  // current game.
  GroggyManager* seenInStart = nullptr;
  void Start() override { seenInStart = GetInstance(); }
};

// Needs no members: it is there to see whether a singleton on a surviving node stays registered.
class UserWallet : public engine::SceneSingleton<UserWallet> {};

// Scene "Main": GroggyManager with the given hp, a Canvas with a gold label and a button
// that reloads the scene.
void AddMainScene(GameHarness& h, int hp, std::shared_ptr<Trace> trace) {
  // The builder runs at load time, after this function has returned, and again on a reload, so it
  // keeps hp and trace by value.
  h.AddScene("Main", [hp, trace](Scene& scene) {
    scene.AddNode("GroggyManager").AddBehaviour<GroggyManager>(hp);
    Node& canvas = scene.AddNode("Canvas");
    canvas.AddChild("Home").AddChild("GoldText").AddComponent<engine::TextLabel>().text = "0";
    canvas.AddBehaviour<Probe>(trace, "canvas");
    Node& reload = canvas.AddChild("Reload");
    // The handler relies on being called from inside a tick, where CurrentGame is set. The second
    // entry proves that asking for a load does not cut the handler short.
    reload.AddComponent<engine::Button>().onClick.AddListener([trace] {
      trace->Add("reload asked");
      (void)engine::CurrentGame()->LoadScene("Main");
      trace->Add("handler goes on");
    });
    return base::Ok();
  });
}

TEST(Scene, UnknownSceneNamesAreErrors) {
  GameHarness h;
  base::Status loaded = h.Load("SampelScene");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message, "no scene named \"SampelScene\"");
  EXPECT_FALSE(h.game().LoadSceneAsync("Nope"));
  // Nothing was loaded before, so a failed load leaves no scene at all.
  EXPECT_EQ(h.scene(), nullptr);
}

TEST(Scene, ABuilderReportsEveryMissingReferenceAtOnce) {
  GameHarness h;
  AddMainScene(h, 10, std::make_shared<Trace>());
  h.AddScene("Broken", [](Scene& scene) {
    scene.AddNode("Canvas").AddChild("Home").AddComponent<engine::Image>();
    // The refs object collects problems and Check reports them together. "Canvas/Home" exists and
    // is not listed by itself, but it lacks a TextLabel and so appears with the type in brackets.
    // The manager's node is missing altogether and appears as a bare path.
    SceneRefs refs(scene);
    refs.Need("Canvas/Home");
    refs.Need("Canvas/Home/GoldText");
    refs.NeedComponent<engine::TextLabel>("Canvas/Home", "TextLabel");
    refs.NeedBehaviour<GroggyManager>("GroggyManager", "GroggyManager");
    return refs.Check();
  });
  // A good scene has to be running first, so that there is one to keep when the next load fails.
  ASSERT_TRUE(h.Load("Main"));
  base::Status loaded = h.Load("Broken");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message,
            "scene \"Broken\" is missing: Canvas/Home/GoldText, Canvas/Home (TextLabel), "
            "GroggyManager");
  // The running scene is kept.
  EXPECT_EQ(h.scene()->name(), "Main");
  EXPECT_NE(h.Find("Canvas/Home/GoldText"), nullptr);
}

TEST(Scene, ReloadBuildsEverythingAnewWithNewInstances) {
  auto trace = std::make_shared<Trace>();
  GameHarness h;
  AddMainScene(h, 10, trace);
  ASSERT_TRUE(h.Load("Main"));
  // Makes this game current for the rest of the test; outside a tick GetInstance would give null.
  engine::GameScope running(h.game());
  GroggyManager* first = GroggyManager::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, h.Behaviour<GroggyManager>("GroggyManager"));
  // Ids are kept because a new node could land at a freed address, where comparing pointers would
  // prove nothing.
  const engine::NodeId oldLabel = h.Find("GoldText")->id();
  const engine::NodeId oldManager = h.Find("GroggyManager")->id();
  // Changes the running scene, so that "0" after the reload can only come from the builder.
  h.Component<engine::TextLabel>("GoldText")->text = "999";
  trace->Clear();

  ASSERT_TRUE(h.Load("Main"));
  // The old scene is disabled and destroyed completely before anything in the new one wakes.
  EXPECT_EQ(trace->Joined(), "canvas.OnDisable canvas.OnDestroy canvas.Awake canvas.OnEnable");
  EXPECT_EQ(h.game().FindNode(oldLabel), nullptr);
  EXPECT_EQ(h.Text("Canvas/Home/GoldText"), "0");
  GroggyManager* second = GroggyManager::GetInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, h.Behaviour<GroggyManager>("GroggyManager"));
  EXPECT_EQ(h.game().FindNode(oldManager), nullptr);
  EXPECT_NE(h.Find("GroggyManager")->id(), oldManager);
}

TEST(Scene, ALoadAskedByAButtonHappensAtTheEndOfTheTick) {
  auto trace = std::make_shared<Trace>();
  GameHarness h;
  AddMainScene(h, 10, trace);
  ASSERT_TRUE(h.Load("Main"));
  // Gets the first frame out of the way before the trace is cleared, so only the click and its
  // effects are recorded.
  h.Step();
  trace->Clear();
  h.game().QueueClick("Canvas/Reload");
  h.Step();
  // The load waits until the handler has returned. Tearing the scene down at once would destroy
  // the button while its own listener was still running.
  EXPECT_EQ(trace->Joined(),
            "reload asked handler goes on canvas.OnDisable canvas.OnDestroy canvas.Awake "
            "canvas.OnEnable");
}

TEST(Scene, SurvivorsKeepTheirStateAndInstanceThroughAReload) {
  auto trace = std::make_shared<Trace>();
  GameHarness h;
  AddMainScene(h, 10, trace);
  ASSERT_TRUE(h.Load("Main"));
  // Added by the test and not by the builder, so the reload does not create a second
  // "AudioManager".
  Node* audio = &h.scene()->AddNode("AudioManager");
  audio->AddBehaviour<UserWallet>();
  ASSERT_TRUE(h.game().DontDestroyOnLoad(*audio));
  // Refused for a node below another one; the accepted node is at the top of the scene.
  EXPECT_FALSE(h.game().DontDestroyOnLoad(*h.Find("Canvas/Home")));
  const engine::NodeId id = audio->id();
  ASSERT_TRUE(h.Load("Main"));
  // Same id and same address: the node was carried over, not rebuilt.
  ASSERT_EQ(h.game().FindNode(id), audio);
  EXPECT_EQ(h.Find("AudioManager"), audio);
  engine::GameScope running(h.game());
  EXPECT_EQ(UserWallet::GetInstance(), audio->GetBehaviour<UserWallet>());
}

TEST(Scene, ASecondInstanceInTheSameSceneIsRefused) {
  GameHarness h;
  h.AddScene("Twice", [](Scene& scene) {
    scene.AddNode("First").AddBehaviour<GroggyManager>(1);
    scene.AddNode("Second").AddBehaviour<GroggyManager>(2);
    return base::Ok();
  });
  // The duplicate does not make the load fail. The first instance stays registered and the second
  // is only reported in the log.
  ASSERT_TRUE(h.Load("Twice"));
  engine::GameScope running(h.game());
  EXPECT_EQ(GroggyManager::GetInstance()->hp, 1);
  EXPECT_TRUE(h.Logged("a second GroggyManager on \"Second\" was ignored"));
  h.game().Destroy(*h.Find("First"));
  // The ignored second manager is not promoted when the first one goes.
  EXPECT_EQ(GroggyManager::GetInstance(), nullptr);
}

TEST(Scene, TwoGamesInOneProcessSeeTheirOwnInstances) {
  GameHarness one;
  GameHarness two;
  AddMainScene(one, 100, std::make_shared<Trace>());
  AddMainScene(two, 200, std::make_shared<Trace>());
  ASSERT_TRUE(one.Load("Main"));
  ASSERT_TRUE(two.Load("Main"));
  // Steps alternate between the games, so a current game left over from one would show up in the
  // other's Start.
  for (int i = 0; i < 3; ++i) {
    one.Step();
    two.Step();
  }
  EXPECT_EQ(one.Behaviour<GroggyManager>("GroggyManager")->seenInStart->hp, 100);
  EXPECT_EQ(two.Behaviour<GroggyManager>("GroggyManager")->seenInStart->hp, 200);
  EXPECT_EQ(GroggyManager::GetInstance(), nullptr) << "no game is running here";
  EXPECT_EQ(one.Instance<GroggyManager>()->hp, 100);
  EXPECT_EQ(two.Instance<GroggyManager>()->hp, 200);
  {
    engine::GameScope running(two.game());
    EXPECT_EQ(GroggyManager::GetInstance()->hp, 200);
    // The inner scope wins while both are open. They close in reverse order and leave no current
    // game behind.
    engine::GameScope nested(one.game());
    EXPECT_EQ(GroggyManager::GetInstance()->hp, 100);
  }
  EXPECT_EQ(engine::CurrentGame(), nullptr);
}

TEST(Scene, FindsObjectsByPathNameIndexAndComponent) {
  GameHarness h;
  AddMainScene(h, 1, std::make_shared<Trace>());
  ASSERT_TRUE(h.Load("Main"));
  Scene& scene = *h.scene();
  Node* gold = scene.Find("Canvas/Home/GoldText");
  ASSERT_NE(gold, nullptr);
  // A name without a slash is looked up at any depth, whereas a text with slashes must be a full
  // path from a top node.
  EXPECT_EQ(scene.Find("GoldText"), gold);
  EXPECT_EQ(gold->Path(), "Canvas/Home/GoldText");
  EXPECT_EQ(scene.Find("Canvas")->GetChild(0)->GetChild(0), gold);
  // An index past the last child gives null rather than an error.
  EXPECT_EQ(scene.Find("Canvas")->GetChild(5), nullptr);
  EXPECT_EQ(scene.FindWithComponent<engine::TextLabel>(), gold);
  EXPECT_EQ(scene.Find("Home/GoldText"), nullptr) << "paths start at the top objects";
  EXPECT_EQ(scene.Find("Canvas")->FindByPath("Home/GoldText"), gold);
  EXPECT_NE(scene.FindBehaviour<GroggyManager>(), nullptr);
  EXPECT_EQ(scene.Find(""), nullptr);
  EXPECT_EQ(scene.Find("Canvas/Nope"), nullptr);
}

// A search by name answers with the first node of that name depth first in child order,
// whether few nodes bear the name or many, and follows renames, new nodes and freed ones.
TEST(Scene, FindByNameAnswersTheFirstOfItsNameDepthFirst) {
  GameHarness h;
  h.AddScene("Names", [](Scene& scene) {
    // The tree is A > B > Dup > Inner beside C > Dup, Other. Depth first, A's whole branch is
    // visited before C.
    Node& a = scene.AddNode("A");
    a.AddChild("B").AddChild("Dup").AddChild("Inner");
    Node& c = scene.AddNode("C");
    c.AddChild("Dup");
    c.AddChild("Other");
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Names"));
  Scene& scene = *h.scene();
  Node* deep = scene.Find("A/B/Dup");
  Node* shallow = scene.Find("C/Dup");
  ASSERT_NE(deep, nullptr);
  ASSERT_NE(shallow, nullptr);
  EXPECT_EQ(scene.Find("Dup"), deep) << "deeper but in an earlier branch";
  EXPECT_EQ(scene.Find("C")->FindByName("Dup"), shallow) << "only the subtree searched";
  EXPECT_EQ(deep->FindByName("Dup"), nullptr) << "a node is not in its own search";
  EXPECT_EQ(scene.Find("Inner"), scene.Find("A/B/Dup/Inner"));

  // A rename must move the node from its old name to the new one, so the next "Dup" is the one
  // under C.
  deep->SetName("Renamed");
  EXPECT_EQ(scene.Find("Dup"), shallow);
  EXPECT_EQ(scene.Find("Renamed"), deep);
  scene.Find("C/Other")->SetName("Dup");
  EXPECT_EQ(scene.Find("Dup"), shallow) << "an earlier sibling comes first";
  // It becomes A's last child: after B's branch but before C.
  Node& front = scene.Find("A")->AddChild("Dup");
  EXPECT_EQ(scene.Find("Dup"), &front) << "A's tree comes before C's";
  deep->SetName("Dup");
  EXPECT_EQ(scene.Find("Dup"), deep) << "B's tree comes before A's later child";
  // From here on deep must not be used; the step lets the game finish removing the node before the
  // lookups.
  h.game().Destroy(*deep);
  h.Step();
  EXPECT_EQ(scene.Find("Dup"), &front);
  // The node bore this name for a while, so a leftover entry for it would be found here.
  EXPECT_EQ(scene.Find("Renamed"), nullptr);

  // Many of one name: the answer is the same first one.
  Node& crowd = scene.AddNode("Crowd");
  // "Crowd" is the last top node, so its twenty children do not change the answer for the scene,
  // only for a search within "Crowd".
  for (int i = 0; i < 20; ++i) crowd.AddChild("Dup");
  EXPECT_EQ(scene.Find("Dup"), &front);
  EXPECT_EQ(crowd.FindByName("Dup"), crowd.GetChild(0));
}

TEST(Scene, BackgroundLoadHoldsActivationUntilAllowed) {
  auto trace = std::make_shared<Trace>();
  GameHarness h;
  AddMainScene(h, 7, trace);
  h.AddScene("Loading", [](Scene& scene) {
    scene.AddNode("LoadingM");
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Loading"));
  // An unknown name is refused at the call, without producing a load to wait for, so the next
  // request is accepted.
  auto loaded = h.game().LoadSceneAsync("SampleScene");
  EXPECT_FALSE(loaded);
  auto load = h.game().LoadSceneAsync("Main");
  ASSERT_TRUE(load);
  std::shared_ptr<engine::SceneLoad> op = *load;
  // Must be set before the steps below, or the scene would activate once it is ready.
  op->allowSceneActivation = false;
  EXPECT_FALSE(h.game().LoadSceneAsync("Main")) << "one background load at a time";

  std::vector<float> progress;
  for (int i = 0; i < 5; ++i) {
    h.Step();
    progress.push_back(op->progress());
  }
  // Progress grows by 0.3 a step and stops at 0.9 after the third, which means ready but held
  // back. It reaches 1 only with activation.
  const std::vector<float> expected = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(progress[i], expected[i], 1e-6) << i;
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(h.scene()->name(), "Loading");
  EXPECT_TRUE(trace->events.empty()) << "nothing of the new scene wakes before activation";

  op->allowSceneActivation = true;
  h.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(op->error().has_value());
  EXPECT_EQ(h.scene()->name(), "Main");
  // Only wake-up events appear, since the "Loading" scene has no probe to record its teardown.
  EXPECT_EQ(trace->Joined(), "canvas.Awake canvas.OnEnable");
}

TEST(Scene, AFailedBackgroundLoadReportsAndKeepsTheScene) {
  GameHarness h;
  h.AddScene("Loading", [](Scene& scene) {
    scene.AddNode("LoadingM");
    return base::Ok();
  });
  h.AddScene("Main", [](Scene& scene) {
    SceneRefs refs(scene);
    refs.Need("PlayNanoo");
    return refs.Check();
  });
  ASSERT_TRUE(h.Load("Loading"));
  auto op = *h.game().LoadSceneAsync("Main");
  // The held load above was ready after three steps and took one more to activate; four are enough
  // here too, with activation left at its default.
  h.Step(4);
  // A failed load also counts as done, so a caller has to look at error() to tell it from success.
  EXPECT_TRUE(op->isDone());
  ASSERT_TRUE(op->error().has_value());
  EXPECT_EQ(op->error()->message, "scene \"Main\" is missing: PlayNanoo");
  EXPECT_EQ(h.scene()->name(), "Loading");
  EXPECT_TRUE(h.Logged("could not load scene \"Main\""));
}

}  // namespace
