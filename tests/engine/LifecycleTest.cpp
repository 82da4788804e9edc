/*
 * Tests when the engine calls the hooks of a behaviour, from Awake to OnDestroy. Three probes in a
 * small tree write their hook calls to one shared trace, and the tests compare that text after
 * loading, stepping, hiding, moving or destroying nodes. Hooks caused by a load or a change of
 * activity run within that call, while Start, FixedUpdate and Update need a tick. Many tests clear
 * the trace after the load, so that only the later calls are compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Game.h"
#include "engine/testing/GameHarness.h"
#include "tests/engine/Probe.h"

namespace {

using engine::Node;
using engine::Scene;
using engine::testing::GameHarness;
using enginetest::Probe;
using enginetest::Trace;

// Scene: Root(A) { Child(B) }, Other(C).
struct ThreeProbes {
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
  GameHarness harness;
  // Makes the probes trace Update and FixedUpdate too; Start is traced either way. It is handed to
  // the probes while the scene is built, so it must be set before Load.
  bool recordFrames = false;
  // Optional last step of building the scene. It runs before any Awake, so a node hidden here has
  // not been awake when the load ends.
  std::function<void(Scene&)> tweak;

  base::Status Load() {
    // The builder captures this, so the fixture must stay where it is while the harness may still
    // build the scene.
    harness.AddScene("Test", [this](Scene& scene) {
      Node& root = scene.AddNode("Root");
      root.AddBehaviour<Probe>(trace, "A", recordFrames);
      root.AddChild("Child").AddBehaviour<Probe>(trace, "B", recordFrames);
      scene.AddNode("Other").AddBehaviour<Probe>(trace, "C", recordFrames);
      if (tweak) tweak(scene);
      return base::Ok();
    });
    return harness.Load("Test");
  }
  // Dereferences the result unchecked: the node must exist and carry a Probe, so do not call it
  // for a node that has been destroyed.
  Probe& probe(const char* node) { return *harness.Behaviour<Probe>(node); }
};

TEST(Lifecycle, LoadAwakensInTreeOrderAndStartsBeforeTheFirstUpdate) {
  ThreeProbes t;
  t.recordFrames = true;
  ASSERT_TRUE(t.Load());
  // Each behaviour gets Awake and OnEnable together before the next one's turn, parents before
  // children. No Start appears yet, because that waits for the first tick.
  EXPECT_EQ(t.trace->Joined(), "A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable");
  t.trace->Clear();
  t.harness.Step();  // 1/60 s: no fixed step is due yet
  EXPECT_EQ(t.trace->Joined(), "A.Start B.Start C.Start A.Update B.Update C.Update");
  t.trace->Clear();
  // Two frames make about 33 ms, enough for one fixed step but not for two. Fixed updates of all
  // probes come before the first Update.
  t.harness.Step();
  EXPECT_EQ(t.trace->Joined(),
            "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update B.Update C.Update");
}

TEST(Lifecycle, StartComesBeforeTheFirstFixedUpdate) {
  ThreeProbes t;
  t.recordFrames = true;
  ASSERT_TRUE(t.Load());
  t.trace->Clear();
  // A tick as long as one fixed step makes that step due at once, which a frame of 1/60 s would
  // not; this way Start and FixedUpdate compete in the same tick.
  t.harness.game().Tick(engine::kFixedStepMicros);
  EXPECT_EQ(t.trace->events.front(), "A.Start");
  EXPECT_EQ(t.trace->Joined(),
            "A.Start B.Start C.Start A.FixedUpdate B.FixedUpdate C.FixedUpdate "
            "A.Update B.Update C.Update");
}

// A change made before the load, an action after it, and the hooks that the action alone must
// cause.
struct ActivationCase {
  const char* name;
  std::function<void(Scene&)> beforeLoad;
  std::function<void(GameHarness&)> action;
  const char* expected;  // events after the load
};

class Activation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(Activation, CallsTheHooksTheGameExpects) {
  ThreeProbes t;
  t.tweak = GetParam().beforeLoad;
  ASSERT_TRUE(t.Load());
  // Drops the hooks of the load itself, so the expected text holds only what the action causes. No
  // Step follows, so the hooks must run inside the action.
  t.trace->Clear();
  GetParam().action(t.harness);
  EXPECT_EQ(t.trace->Joined(), GetParam().expected);
}

// Hooks follow whether a node is shown in effect, which needs its own flag and those of all its
// parents. Awake runs once, when a behaviour's node is first shown, even if the behaviour is
// disabled; OnEnable and OnDisable run on each change after that.
INSTANTIATE_TEST_SUITE_P(
    Cases, Activation,
    ::testing::Values(
        ActivationCase{"HidingAParentDisablesItsSubtree", nullptr,
                       [](GameHarness& h) { h.Find("Root")->SetActive(false); },
                       "A.OnDisable B.OnDisable"},
        ActivationCase{"ShowingAgainEnablesWithoutASecondAwake", nullptr,
                       [](GameHarness& h) {
                         h.Find("Root")->SetActive(false);
                         h.Find("Root")->SetActive(true);
                       },
                       "A.OnDisable B.OnDisable A.OnEnable B.OnEnable"},
        ActivationCase{"AnObjectBuiltHiddenAwakesOnFirstShow",
                       [](Scene& s) { s.Find("Child")->SetActive(false); },
                       [](GameHarness& h) { h.Find("Child")->SetActive(true); },
                       "B.Awake B.OnEnable"},
        ActivationCase{"AHiddenChildStaysAsleepWhileItsParentToggles",
                       [](Scene& s) { s.Find("Child")->SetActive(false); },
                       [](GameHarness& h) {
                         // The child keeps its own hidden flag while the parent toggles, so B gets
                         // no hook in either direction.
                         h.Find("Root")->SetActive(false);
                         h.Find("Root")->SetActive(true);
                       },
                       "A.OnDisable A.OnEnable"},
        ActivationCase{"ShowingAChildOfAHiddenParentDoesNothing",
                       [](Scene& s) {
                         // With both nodes hidden, showing the child changes its own flag but not
                         // what is visible, so no hook may run.
                         s.Find("Root")->SetActive(false);
                         s.Find("Child")->SetActive(false);
                       },
                       [](GameHarness& h) { h.Find("Child")->SetActive(true); }, ""},
        ActivationCase{
            "ADisabledBehaviourAwakesButIsNotEnabled",
            [](Scene& s) { s.Find("Other")->GetBehaviour<Probe>()->SetEnabled(false); },
            [](GameHarness& h) { h.Find("Other")->GetBehaviour<Probe>()->SetEnabled(true); },
            "C.OnEnable"},
        ActivationCase{
            "DisablingABehaviourOnlyDisablesIt", nullptr,
            [](GameHarness& h) { h.Find("Root")->GetBehaviour<Probe>()->SetEnabled(false); },
            "A.OnDisable"},
        ActivationCase{"ABehaviourAddedAtRunTimeAwakesAtOnce", nullptr,
                       [](GameHarness& h) {
                         // The new probe takes the trace of an existing one, so its calls land in
                         // the text being compared.
                         auto shared = h.Find("Root")->GetBehaviour<Probe>()->sharedTrace();
                         h.Find("Other")->AddChild("Late").AddBehaviour<Probe>(shared, "D");
                       },
                       "D.Awake D.OnEnable"},
        ActivationCase{"MovingUnderAHiddenParentDisables",
                       [](Scene& s) { s.Find("Other")->SetActive(false); },
                       [](GameHarness& h) { (void)h.Find("Child")->SetParent(*h.Find("Other")); },
                       "B.OnDisable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, DisabledAndHiddenBehavioursGetNoFrames) {
  ThreeProbes t;
  ASSERT_TRUE(t.Load());
  t.probe("Other").SetEnabled(false);
  t.harness.Find("Child")->SetActive(false);
  // 0.1 s is six frames of 1/60 s and contains five fixed steps, which gives the two counts
  // expected for the untouched probe.
  t.harness.Advance(0.1);
  EXPECT_EQ(t.probe("Root").updates, 6);
  EXPECT_EQ(t.probe("Root").fixedUpdates, 5);
  EXPECT_EQ(t.probe("Child").updates, 0);
  EXPECT_EQ(t.probe("Other").updates, 0);
  EXPECT_EQ(t.probe("Other").fixedUpdates, 0);
}

TEST(Lifecycle, StartRunsOnceEvenWhenShownAgain) {
  ThreeProbes t;
  ASSERT_TRUE(t.Load());
  t.harness.Step();
  t.harness.Find("Root")->SetActive(false);
  t.harness.Step();
  t.harness.Find("Root")->SetActive(true);
  t.harness.Step();
  int starts = 0;
  // Adds 1 for each matching entry, as the comparison yields a bool. The probe has been stepped,
  // hidden and shown again by now, so a repeated Start would give 2.
  for (const auto& e : t.trace->events) starts += e == "A.Start";
  EXPECT_EQ(starts, 1);
}

// Which probe destroys which node from within its Update, and what must hold once that frame is
// over.
struct DestroyCase {
  const char* name;
  const char* destroyer;  // the probe whose Update destroys
  const char* victim;     // the node it destroys
  int otherUpdates;       // Updates of C in that frame
  const char* gone;       // nodes that must be gone afterwards
};

class DestroyDuringUpdate : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyDuringUpdate, IsSafeAndFinishesAfterThePhase) {
  ThreeProbes t;
  ASSERT_TRUE(t.Load());
  // Gets Start out of the way, so the next Step is an ordinary frame in which the destroyer's
  // Update runs.
  t.harness.Step();
  const auto& param = GetParam();
  Probe& destroyer = t.probe(param.destroyer);
  std::string victim = param.victim;
  destroyer.onUpdate = [victim](Probe& self) {
    // The callback runs again in later frames if the destroyer survives; by then the victim is
    // gone, Find returns null and nothing is destroyed twice.
    if (engine::Node* node = self.game().Find(victim)) {
      self.game().Destroy(*node);
      // The node is still there for the rest of this callback.
      EXPECT_EQ(self.game().Find(victim), node);
    }
  };
  const int cBefore = t.probe("Other").updates;
  t.trace->Clear();
  t.harness.Step();
  EXPECT_EQ(t.harness.Find(param.gone), nullptr);
  // When Other is the victim its probe no longer exists, so its count cannot be read; the trace in
  // the next test shows the skipped Update instead.
  if (std::string(param.victim) != "Other") {
    EXPECT_EQ(t.probe("Other").updates - cBefore, param.otherUpdates);
  }
  // Destroyed probes were disabled, then destroyed.
  EXPECT_NE(t.trace->Joined().find(".OnDisable"), std::string::npos);
  EXPECT_NE(t.trace->Joined().find(".OnDestroy"), std::string::npos);
  t.harness.Advance(0.1);  // nothing left over touches freed memory
}

// Checking Child after destroying Root proves that the subtree goes too. A probe may destroy its
// own node or its parent during its Update, and the unrelated C still gets its one Update in that
// frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyDuringUpdate,
    ::testing::Values(DestroyCase{"ItsOwnNode", "Root", "Root", 1, "Child"},
                      DestroyCase{"ALaterSibling", "Root", "Other", 0, "Other"},
                      DestroyCase{"ItsParent", "Child", "Root", 1, "Root"},
                      DestroyCase{"AnEarlierObject", "Other", "Root", 1, "Child"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, DestroyingALaterSiblingSkipsItsUpdate) {
  ThreeProbes t;
  t.recordFrames = true;
  ASSERT_TRUE(t.Load());
  t.harness.Step();
  // Dereferences Find without a check, which holds because just one Step follows; in a second one
  // Other would no longer be found.
  t.probe("Root").onUpdate = [](Probe& self) { self.game().Destroy(*self.game().Find("Other")); };
  t.trace->Clear();
  t.harness.Step();
  // C still has its FixedUpdate, as that phase came before the destroying Update. Its own Update
  // is skipped, and OnDisable and OnDestroy follow only after B has finished the phase.
  EXPECT_EQ(t.trace->Joined(),
            "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update B.Update C.OnDisable C.OnDestroy");
}

TEST(Lifecycle, OnDestroyOnlyForBehavioursThatWereAwake) {
  ThreeProbes t;
  t.tweak = [](Scene& s) { s.Find("Child")->SetActive(false); };
  ASSERT_TRUE(t.Load());
  t.trace->Clear();
  // Called outside a frame, so the destruction completes at once and no Step is needed. The hidden
  // child never had its Awake and therefore gets neither OnDisable nor OnDestroy.
  t.harness.game().Destroy(*t.harness.Find("Root"));
  EXPECT_EQ(t.trace->Joined(), "A.OnDisable A.OnDestroy");
}

TEST(Lifecycle, DestroyingTheRootIsRefused) {
  ThreeProbes t;
  ASSERT_TRUE(t.Load());
  // This is the scene's own root, not the node named "Root", which hangs below it. The call is
  // refused with a log line and the tree stays as it was.
  t.harness.game().Destroy(t.harness.scene()->root());
  EXPECT_TRUE(t.harness.Logged("cannot be destroyed"));
  EXPECT_NE(t.harness.Find("Root"), nullptr);
}

TEST(Lifecycle, ApplicationEventsReachActiveBehavioursInTreeOrder) {
  ThreeProbes t;
  t.tweak = [](Scene& s) { s.Find("Child")->SetActive(false); };
  ASSERT_TRUE(t.Load());
  t.trace->Clear();
  // These events are delivered within the call, without a tick. B gets none because its node is
  // hidden.
  t.harness.game().Pause(true);
  t.harness.game().Focus(false);
  t.harness.game().Quit();
  EXPECT_EQ(t.trace->Joined(),
            "A.OnApplicationPause(true) C.OnApplicationPause(true) A.OnApplicationFocus(false) "
            "C.OnApplicationFocus(false) A.OnApplicationQuit C.OnApplicationQuit");
}

TEST(Lifecycle, AwakeSeesTheFieldsTheBuilderSetAfterAddingTheBehaviour) {
  struct Configured : engine::Behaviour {
    int gold = 0;
    // Starts at -1 so that an Awake that never ran differs from one that saw the default gold of
    // 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = gold; }
  };
  GameHarness h;
  h.AddScene("Test", [](Scene& scene) {
    // The field is set after AddBehaviour returns, which is early enough only because Awake waits
    // until the builder is done. A behaviour added at run time awakes at once, so a field set this
    // way would come too late for its Awake.
    scene.AddNode("Wallet").AddBehaviour<Configured>().gold = 500;
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Test"));
  EXPECT_EQ(h.Behaviour<Configured>("Wallet")->seenInAwake, 500);
}

}  // namespace
