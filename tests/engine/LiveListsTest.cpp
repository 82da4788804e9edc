// The engine keeps its lists of what a tick runs as the tree changes; these tests hold the
// callback order to a plain walk of the tree, which is what the engine did every frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Game.h"
#include "engine/ObjectPool.h"
#include "engine/testing/GameHarness.h"
#include "tests/engine/Probe.h"

namespace {

using engine::Node;
using engine::Scene;
using engine::testing::GameHarness;
using enginetest::Probe;
using enginetest::Trace;

// The probes' Update calls among the events, in order.
std::string Updates(const Trace& trace) {
  // Keeps the part before the dot of events that end in exactly ".Update": A.Update,
  // A.FixedUpdate, B.Update gives "A B". An event needs a dot, since compare throws when dot is
  // npos, and a probe's name must hold none, since the first dot splits it.
  std::string out;
  for (const std::string& event : trace.events) {
    const std::size_t dot = event.find('.');
    if (event.compare(dot, std::string::npos, ".Update") != 0) continue;
    out += (out.empty() ? "" : " ") + event.substr(0, dot);
  }
  return out;
}

struct MidFrameCase {
  const char* name;
  const char* actor;  // the probe whose Update makes the change, once
  std::function<void(GameHarness&, const std::shared_ptr<Trace>&)> change;
  const char* thatFrame;  // the Updates of the frame of the change
  const char* nextFrame;
  std::function<void(Scene&)> beforeLoad = nullptr;
};

void PrintTo(const MidFrameCase& c, std::ostream* out) { *out << c.name; }

class MidFrame : public ::testing::TestWithParam<MidFrameCase> {};

// Scene: Root(A) { Child(B) }, Other(C); the template "Punch" carries probe P.
TEST_P(MidFrame, TheNextFrameRunsInTheNewTreeOrder) {
  // Three frames: one to settle, one in which the actor makes its change, one in the order that is
  // left. The last two are compared separately, because a hide already acts on the rest of its own
  // frame while an added child waits for the next.
  const MidFrameCase& param = GetParam();
  auto trace = std::make_shared<Trace>();
  GameHarness h;
  h.AddTemplate("Punch", [trace](Node& root) {
    root.AddBehaviour<Probe>(trace, "P", true);
    return base::Ok();
  });
  h.AddScene("Test", [&](Scene& scene) {
    Node& root = scene.AddNode("Root");
    root.AddBehaviour<Probe>(trace, "A", true);
    root.AddChild("Child").AddBehaviour<Probe>(trace, "B", true);
    scene.AddNode("Other").AddBehaviour<Probe>(trace, "C", true);
    if (param.beforeLoad) param.beforeLoad(scene);
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Test"));
  h.Step();
  Probe* actor = nullptr;
  for (const char* node : {"Root", "Child", "Other"}) {
    Probe* probe = h.Behaviour<Probe>(node);
    if (probe && probe->name() == param.actor) actor = probe;
  }
  ASSERT_NE(actor, nullptr);
  // done lives in the stored lambda and lasts from one Update to the next, so the third frame
  // makes no second change. Probe::Update records its event before calling this, so an actor that
  // hides its own node is still listed in thatFrame.
  actor->onUpdate = [&, done = false](Probe&) mutable {
    if (std::exchange(done, true)) return;
    param.change(h, trace);
  };
  trace->Clear();
  h.Step();
  EXPECT_EQ(Updates(*trace), param.thatFrame);
  trace->Clear();
  h.Step();
  EXPECT_EQ(Updates(*trace), param.nextFrame);
}

// In the frame of the change, probes not yet reached drop out when hidden, destroyed or returned
// to the pool; those already passed are not run again, and moved ones keep their old turn. The
// next frame takes the new tree order: a node's behaviours, then its children, scene nodes before
// persistent ones. So when C moves Root under Other, its own frame stays "A B C" and the next is
// "C A B".
INSTANTIATE_TEST_SUITE_P(
    Cases, MidFrame,
    ::testing::Values(
        MidFrameCase{"HidesItsOwnNode", "A",
                     [](GameHarness& h, auto&) { h.Find("Root")->SetActive(false); }, "A C", "C"},
        MidFrameCase{"DestroysALaterSibling", "A",
                     [](GameHarness& h, auto&) { h.game().Destroy(*h.Find("Other")); }, "A B",
                     "A B"},
        MidFrameCase{"AddsAChildBetweenTwoOthers", "C",
                     [](GameHarness& h, const auto& trace) {
                       h.Find("Root")->AddChild("Late").AddBehaviour<Probe>(trace, "D", true);
                     },
                     "A B C", "A B D C"},
        MidFrameCase{"AddsABehaviourToAnEarlierNode", "C",
                     [](GameHarness& h, const auto& trace) {
                       h.Find("Root")->AddBehaviour<Probe>(trace, "A2", true);
                     },
                     "A B C", "A A2 B C"},
        MidFrameCase{
            "MovesAnEarlierObjectUnderALaterOne", "C",
            [](GameHarness& h, auto&) { (void)h.Find("Root")->SetParent(*h.Find("Other")); },
            "A B C", "C A B"},
        MidFrameCase{
            "MovesAChildAfterItsParentsSibling", "A",
            [](GameHarness& h, auto&) { (void)h.Find("Child")->SetParent(*h.Find("Other")); },
            "A B C", "A C B"},
        MidFrameCase{"ShowsAnEarlierHiddenObject", "C",
                     [](GameHarness& h, auto&) { h.Find("Child")->SetActive(true); }, "A C",
                     "A B C", [](Scene& s) { s.Find("Child")->SetActive(false); }},
        MidFrameCase{"DisablesAndEnablesALaterBehaviour", "A",
                     [](GameHarness& h, auto&) {
                       // C has not run yet in this frame. Going off and on again must neither cost
                       // it its turn nor give it a second one.
                       h.Behaviour<Probe>("Other")->SetEnabled(false);
                       h.Behaviour<Probe>("Other")->SetEnabled(true);
                     },
                     "A B C", "A B C"},
        MidFrameCase{"TakesAPooledCopyUnderAnEarlierNode", "C",
                     [](GameHarness& h, auto&) {
                       ASSERT_TRUE(h.game().pool()->Take("Punch", {}, 0.0f, h.Find("Root")));
                     },
                     "A B C", "A B P C"},
        MidFrameCase{
            "ReturnsAPooledCopy", "A",
            [](GameHarness& h, auto&) { ASSERT_TRUE(h.game().pool()->Return(*h.Find("Punch"))); },
            "A B C", "A B C",
            [](Scene& s) { ASSERT_TRUE(s.pool().Take("Punch", {}, 0.0f, s.Find("Other"))); }},
        MidFrameCase{
            "KeepsAnEarlierObjectThroughSceneChanges", "C",
            [](GameHarness& h, auto&) { ASSERT_TRUE(h.game().DontDestroyOnLoad(*h.Find("Root"))); },
            "A B C", "C A B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiveLists, AnimatorsAndPhysicsPartsCountOnlyOnShownNodes) {
  GameHarness h;
  h.AddScene("Test", [](Scene& scene) {
    Node& hidden = scene.AddNode("Hidden");
    hidden.SetActive(false);
    auto& animator = hidden.AddChild("Body").AddComponent<engine::Animator>();
    if (base::Status added = animator.AddClip("Idle", 1.0, /*loop=*/true); !added) return added;
    scene.AddNode("Shown");
    return animator.Play("Idle");
  });
  ASSERT_TRUE(h.Load("Test"));
  Node& body = *h.Find("Body");
  auto& animator = *body.GetComponent<engine::Animator>();
  // Tick counts in microseconds: 100000 is 0.1 s, a tenth of the 1.0 s clip. Body is hidden only
  // through its parent, yet the clip must not move, hence the exact 0. The same tick after showing
  // gives 0.1, not 0.2: hidden time is not made up.
  h.game().Tick(100000);
  EXPECT_EQ(animator.normalizedTime(), 0.0f);
  h.Find("Hidden")->SetActive(true);
  h.game().Tick(100000);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.1f);
  body.RemoveComponent<engine::Animator>();
  h.game().Tick(100000);  // nothing left of it to advance

  EXPECT_TRUE(h.game().physicsNodes().empty());
  Node& shown = *h.Find("Shown");
  // Shown gets its part first but comes second in the list, because the order is that of the tree,
  // where Body sits under Hidden, ahead of Shown.
  shown.AddComponent<engine::TriggerVolume>();
  body.AddComponent<engine::PhysicsBody>();
  EXPECT_EQ(h.game().physicsNodes(), (std::vector<Node*>{&body, &shown}));
  (void)body.SetParent(shown);
  EXPECT_EQ(h.game().physicsNodes(), (std::vector<Node*>{&shown, &body}));
  shown.RemoveComponent<engine::TriggerVolume>();
  EXPECT_EQ(h.game().physicsNodes(), (std::vector<Node*>{&body}));
  // Body goes with its parent, so its PhysicsBody leaves the list too. No tick is running, so the
  // destroy takes effect at once, and neither reference may be used after it.
  h.game().Destroy(shown);
  EXPECT_TRUE(h.game().physicsNodes().empty());
}

// Random changes to the tree made from inside Update (so destroys wait for the end of the
// phase) and from outside the game, with shows and hides nested inside OnEnable: after each,
// a frame must call the behaviours in the order a walk of the tree finds them, and the
// physics list must hold what the walk finds.
class Shuffle {
 public:
  // Only registers the builders; Run loads the scene. The lambdas hold this, so a Shuffle has to
  // stay where it was made for as long as h_ can call them.
  explicit Shuffle(unsigned seed) : random_(seed) {
    h_.AddTemplate("Pooled", [this](Node& root) {
      AddProbe(root);
      root.AddChild("Fist").AddComponent<engine::TriggerVolume>();
      return base::Ok();
    });
    h_.AddScene("Mix", [this](Scene& scene) {
      // The driver is the scene's first node, so a pending change is made before the other probes
      // have their turns. It does not record frames, which keeps it out of Updates. Each load of
      // Mix builds a new one.
      driver_ = &scene.AddNode("Driver").AddBehaviour<Probe>(trace_, "driver");
      driver_->onUpdate = [this](Probe&) {
        if (std::function<void()> action = std::exchange(pending_, nullptr)) action();
      };
      for (int i = 0; i < 12; ++i) {
        std::vector<Node*> nodes = Nodes();
        Node& parent = nodes.empty() || Chance(4) ? scene.root() : *Pick(nodes);
        Decorate(parent.AddChild("N" + std::to_string(i)));
      }
      return base::Ok();
    });
  }

  // Even frames make a change and step; odd frames change nothing and compare a whole frame with
  // Walk. Run(400) thus makes 200 changes, each followed by a compared frame, with the scene
  // change ahead of frame 200.
  void Run(int frames) {
    ASSERT_TRUE(h_.Load("Mix"));
    h_.Step();
    for (int frame = 0; frame < frames; ++frame) {
      if (frame == frames / 2) {
        // A fresh scene, with the objects kept through the change.
        pending_ = [this] { ASSERT_TRUE(h_.game().LoadScene("Mix")); };
        h_.Step();
        h_.Step();
      }
      if (frame % 2 == 0) {
        ChangeOnce();
        // A fatal failure in a helper returns only from that helper, so this macro is needed to
        // end Run as well.
        ASSERT_NO_FATAL_FAILURE(CheckPhysicsList());
        continue;
      }
      const std::string expected = Walk();
      trace_->Clear();
      h_.Step();
      ASSERT_EQ(Updates(*trace_), expected) << "frame " << frame;
      ASSERT_NO_FATAL_FAILURE(CheckPhysicsList());
    }
  }

 private:
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
  template <class T>
  T Pick(const std::vector<T>& from) {
    // The vector must not be empty: size() - 1 would wrap round and the index would run out of
    // bounds.
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
  }

  void AddProbe(Node& node) {
    // A scene change does not reset probes_, so a name stands for one probe in the whole run and a
    // mismatch points at it.
    Probe& probe = node.AddBehaviour<Probe>(trace_, "P" + std::to_string(probes_++), true);
    if (!Chance(3)) return;
    // Showing this one hides or shows another on the way.
    probe.onEnable = [this](Probe&) {
      // The SetActive below may enable other probes with this hook. They return here, which holds
      // the chain to one extra toggle; otherwise toggles could set each other off without end. The
      // pick may be this very node or an ancestor, so a node can be hidden while it is being
      // shown.
      if (nested_) return;
      std::vector<Node*> nodes = Nodes();
      if (nodes.empty()) return;
      nested_ = true;
      Node* other = Pick(nodes);
      other->SetActive(!other->activeSelf());
      nested_ = false;
    };
  }

  void Decorate(Node& node) {
    if (Chance(2)) AddProbe(node);
    if (Chance(3)) AddProbe(node);
    if (Chance(3)) node.AddComponent<engine::PhysicsBody>();
    if (Chance(3)) node.AddComponent<engine::TriggerVolume>();
    if (Chance(6)) node.SetActive(false);
  }

  // Every node of the game but the roots, the driver and what is being destroyed.
  std::vector<Node*> Nodes() {
    std::vector<Node*> nodes;
    const std::function<void(Node&)> collect = [&](Node& node) {
      for (std::size_t i = 0; i < node.childCount(); ++i) {
        Node& child = *node.GetChild(i);
        // Skipping a child skips all below it. Hidden nodes stay in, unlike in Reached, so that a
        // change can show them again.
        if (child.isPendingDestroy() || child.name() == "Driver") continue;
        nodes.push_back(&child);
        collect(child);
      }
    };
    if (Scene* scene = h_.scene()) collect(scene->root());
    collect(h_.game().persistentRoot());
    return nodes;
  }

  // What a walk of the tree reaches, in its order.
  template <class Visit>
  void Reached(Visit&& visit) {
    const std::function<void(Node&)> walk = [&](Node& node) {
      // Returning here leaves out the whole subtree, so activeSelf is enough: a node is visited
      // only after its ancestors have passed the same test.
      if (!node.activeSelf() || node.isPendingDestroy()) return;
      visit(node);
      for (std::size_t i = 0; i < node.childCount(); ++i) walk(*node.GetChild(i));
    };
    walk(h_.scene()->root());
    walk(h_.game().persistentRoot());
  }

  std::string Walk() {
    std::string out;
    Reached([&](Node& node) {
      for (std::size_t i = 0; i < node.behaviourCount(); ++i) {
        auto* probe = dynamic_cast<Probe*>(&node.GetBehaviourAt(i));
        // The driver is left out because its Updates are not recorded, so its name would have no
        // match in the trace.
        if (!probe || !probe->isActiveAndEnabled() || probe->name() == "driver") continue;
        out += (out.empty() ? "" : " ") + probe->name();
      }
    });
    return out;
  }

  void CheckPhysicsList() {
    std::vector<Node*> expected;
    Reached([&](Node& node) {
      if (node.HasComponent<engine::PhysicsBody>() || node.HasComponent<engine::TriggerVolume>()) {
        expected.push_back(&node);
      }
    });
    ASSERT_EQ(h_.game().physicsNodes(), expected);
  }

  void ChangeOnce() {
    if (Chance(3)) {
      Change();  // from outside the game: destroys happen at once
      h_.Step();
      return;
    }
    // Left for the driver, so the change falls inside Update with the other probes still to run in
    // that frame.
    pending_ = [this] { Change(); };
    h_.Step();
  }

  void Change() {
    std::vector<Node*> nodes = Nodes();
    // Keeps Pick from an empty list and the tree from dying out, as destroying a node takes its
    // subtree along.
    if (nodes.size() < 4) {
      Decorate(h_.scene()->AddNode("Regrown" + std::to_string(probes_)));
      return;
    }
    Node& node = *Pick(nodes);
    // May be node itself or one below it. SetParent refuses such a move, and case 1 accepts that
    // by dropping the status.
    Node& other = *Pick(nodes);
    switch (std::uniform_int_distribution<int>(0, 9)(random_)) {
      case 0:
        node.SetActive(!node.activeSelf());
        break;
      case 1:
        (void)node.SetParent(Chance(4) ? h_.scene()->root() : other);
        break;
      case 2:
        if (nodes.size() > 8) h_.game().Destroy(node);
        break;
      case 3:
        Decorate(node.AddChild("Added" + std::to_string(probes_)));
        break;
      case 4:
        AddProbe(node);
        break;
      case 5:
        if (node.behaviourCount() > 0) {
          engine::Behaviour& behaviour = node.GetBehaviourAt(0);
          behaviour.SetEnabled(!behaviour.enabled());
        }
        break;
      case 6:
        if (node.HasComponent<engine::PhysicsBody>()) {
          node.RemoveComponent<engine::PhysicsBody>();
        } else {
          node.AddComponent<engine::PhysicsBody>();
        }
        break;
      case 7:
        if (node.HasComponent<engine::TriggerVolume>()) {
          node.RemoveComponent<engine::TriggerVolume>();
        } else {
          node.AddComponent<engine::TriggerVolume>();
        }
        break;
      case 8:
        // A copy from a template goes back to its pool, and a refused Return is accepted. Another
        // node gets a new copy under it, but only if it belongs to the current scene; that Take
        // has to succeed.
        if (!node.templateName().empty()) {
          (void)h_.game().pool()->Return(node);
        } else if (node.scene() == h_.scene()) {
          ASSERT_TRUE(h_.game().pool()->Take("Pooled", {}, 0.0f, &node));
        }
        break;
      default:
        if (node.parent() == &h_.scene()->root()) (void)h_.game().DontDestroyOnLoad(node);
        break;
    }
  }

  // A seed repeats its changes under the same standard library; another may map the same random
  // numbers to different picks.
  std::mt19937 random_;
  std::shared_ptr<Trace> trace_ = std::make_shared<Trace>();
  GameHarness h_;
  Probe* driver_ = nullptr;
  std::function<void()> pending_;  // what the driver does in its next Update
  int probes_ = 0;
  bool nested_ = false;
};

TEST(LiveLists, StayInTreeOrderThroughRandomChanges) {
  // Each seed gets a fresh game. A failed ASSERT in Run ends that seed only, and the loop goes on
  // to the next.
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Shuffle(seed).Run(400);
  }
}

}  // namespace
