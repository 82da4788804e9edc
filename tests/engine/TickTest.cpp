/*
 * Drives the engine's Tick with chosen frame lengths in microseconds and checks what a frame does:
 * the order of its phases, the number of fixed steps, and how clocks, key input and animators
 * follow. Tests that need nodes load a scene through GameHarness, where probes and routines append
 * words to a shared list; the others tick a bare Game. The expected numbers rest on a fixed step
 * of 20000 microseconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/testing/GameHarness.h"
#include "tests/engine/Probe.h"

namespace {

using engine::Micros;
using engine::Node;
using engine::Routine;
using engine::Scene;
using engine::testing::GameHarness;
using enginetest::Probe;
using enginetest::Trace;

// The trace is taken by value so that the suspended coroutine owns a share of it. The mark comes
// after the await, so starting the routine records nothing by itself.
Routine MarkEachFixedStep(std::shared_ptr<Trace> trace) {
  for (;;) {
    co_await engine::NextFixedStep{};
    trace->Add("fixed-routine");
  }
}

Routine MarkEachFrame(std::shared_ptr<Trace> trace) {
  for (;;) {
    co_await engine::NextFrame{};
    trace->Add("frame-routine");
  }
}

TEST(Tick, RunsThePhasesInOrder) {
  auto trace = std::make_shared<Trace>();
  GameHarness h;
  h.AddScene("Test", [trace](Scene& scene) {
    Node& body = scene.AddNode("Body");
    body.SetTag("Player");
    body.AddComponent<engine::TriggerVolume>();
    auto& probe = body.AddBehaviour<Probe>(trace, "body");
    probe.onFixedUpdate = [](Probe& p) { p.trace().Add("FixedUpdate"); };
    probe.onUpdate = [](Probe& p) { p.trace().Add("Update"); };
    scene.AddNode("Punch");
    Node& button = scene.AddNode("Tap");
    button.AddComponent<engine::Button>().onClick.AddListener([trace] { trace->Add("input"); });
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Test"));
  Probe& body = *h.Behaviour<Probe>("Body");
  // Reporting the entry from within the physics step shows that OnTriggerEnter is delivered after
  // physics but before FixedUpdate of the same step.
  h.game().SetPhysicsStep([trace](engine::Game& game, Micros step) {
    trace->Add("physics " + std::to_string(step));
    game.ReportTriggerEnter(*game.Find("Body"), *game.Find("Punch"));
  });
  body.StartRoutine(MarkEachFixedStep(trace));
  body.StartRoutine(MarkEachFrame(trace));
  h.game().QueueClick("Tap");
  // Drops whatever was recorded so far, so that the expected string covers one tick alone. Start
  // still appears in it, because it runs in the first tick, after input.
  trace->Clear();

  h.game().Tick(engine::kFixedStepMicros);
  EXPECT_EQ(trace->Joined(),
            "input body.Start physics 20000 body.OnTriggerEnter(Punch) FixedUpdate fixed-routine "
            "Update frame-routine");
}

struct StepCase {
  const char* name;
  double timeScale;
  std::vector<Micros> frames;
  std::vector<std::uint64_t> stepsAfterEach;  // total fixed steps after each frame
  Micros dropped;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

// Unused time carries over to the next frame, and past five steps in one frame the whole steps
// still due are dropped. For 130000, six steps are due: five run, 20000 is dropped and 10000
// remains, so the next frame of 10000 completes the sixth step.
TEST_P(FixedSteps, CatchUpAndAreCapped) {
  const StepCase& c = GetParam();
  engine::Game game;
  ASSERT_TRUE(game.SetTimeScale(c.timeScale));
  for (std::size_t i = 0; i < c.frames.size(); ++i) {
    game.Tick(c.frames[i]);
    EXPECT_EQ(game.fixedStepCount(), c.stepsAfterEach[i]) << "after frame " << i;
  }
  EXPECT_EQ(game.droppedLagMicros(), c.dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedSteps,
    ::testing::Values(
        StepCase{"SixtyFramesASecond", 1.0, {16667, 16667, 16667, 16667}, {0, 1, 2, 3}, 0},
        StepCase{"ExactlyOneStep", 1.0, {20000}, {1}, 0},
        StepCase{"RemainderCarriesOver", 1.0, {50000, 10000}, {2, 3}, 0},
        StepCase{"CapFitsExactly", 1.0, {100000}, {5}, 0},
        StepCase{"StallIsCappedAndTheRestDropped", 1.0, {1000000, 20000}, {5, 6}, 900000},
        StepCase{"PartialStepSurvivesTheDrop", 1.0, {130000, 10000}, {5, 6}, 20000},
        StepCase{"HalfSpeed", 0.5, {40000, 40000}, {1, 2}, 0},
        StepCase{"PausedRunsNoSteps", 0.0, {100000}, {0}, 0},
        StepCase{"NegativeDeltaCountsAsNothing", 1.0, {-50000, 20000}, {0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tick, ClocksFollowTheTimeScale) {
  engine::Game game;
  game.Tick(100000);
  ASSERT_TRUE(game.SetTimeScale(0.0));
  game.Tick(100000);
  // The paused frame adds its 0.1 s to the unscaled clock only. The deltas describe the last frame
  // alone, hence 0 and 0.1.
  EXPECT_DOUBLE_EQ(game.time(), 0.1);
  EXPECT_DOUBLE_EQ(game.unscaledTime(), 0.2);
  EXPECT_DOUBLE_EQ(game.deltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(game.unscaledDeltaTime(), 0.1);
  ASSERT_TRUE(game.SetTimeScale(2.0));
  game.Tick(100000);
  EXPECT_DOUBLE_EQ(game.time(), 0.3);
}

TEST(Tick, AdvanceFeedsFramesThatSumExactly) {
  engine::Game game;
  game.Advance(1.0);
  // A sixtieth of a second is not a whole number of microseconds, so 60 frames of one rounded
  // length would miss 1000000, and a sum that fell short would leave the fiftieth fixed step
  // unrun.
  EXPECT_EQ(game.frameCount(), 60u);
  EXPECT_EQ(game.clocks().time, engine::kMicrosPerSecond);
  EXPECT_EQ(game.fixedStepCount(), 50u);
  game.Advance(0.01);  // less than a frame still runs one frame
  EXPECT_EQ(game.frameCount(), 61u);
  game.Advance(0.01);
  EXPECT_EQ(game.frameCount(), 62u);
  ASSERT_TRUE(game.SetTargetFrameRate(30));
  const auto before = game.frameCount();
  game.Advance(1.0);
  EXPECT_EQ(game.frameCount() - before, 30u);
}

TEST(Tick, BackKeyIsSeenDuringItsOwnTickOnly) {
  auto seen = std::make_shared<std::vector<std::string>>();
  GameHarness h;
  h.AddScene("Test", [seen](Scene& scene) {
    auto& probe = scene.AddNode("Back").AddBehaviour<Probe>(std::make_shared<Trace>(), "p");
    probe.onFixedUpdate = [seen](Probe& p) {
      seen->push_back(std::string("fixed:") + (p.game().BackKeyDown() ? "down" : "up"));
    };
    probe.onUpdate = [seen](Probe& p) {
      seen->push_back(std::string("frame:") + (p.game().BackKeyDown() ? "down" : "up"));
    };
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Test"));
  h.game().QueueBackKey();
  h.game().Tick(engine::kFixedStepMicros);
  h.game().Tick(engine::kFixedStepMicros);
  // Each tick is exactly one fixed step long, so it adds one fixed and one frame entry.
  EXPECT_EQ(*seen, (std::vector<std::string>{"fixed:down", "frame:down", "fixed:up", "frame:up"}));
  EXPECT_FALSE(h.game().BackKeyDown());
}

TEST(Tick, RejectsBadSettings) {
  engine::Game game;
  for (double scale : {-1.0, std::nan(""), 1.0 / 0.0}) {
    EXPECT_FALSE(game.SetTimeScale(scale)) << scale;
  }
  // A refused value leaves the earlier setting in force.
  EXPECT_DOUBLE_EQ(game.timeScale(), 1.0);
  for (int fps : {0, -60, 100000}) EXPECT_FALSE(game.SetTargetFrameRate(fps)) << fps;
  EXPECT_EQ(game.targetFrameRate(), 60);
}

TEST(Tick, ATickFromInsideTheGameIsRefused) {
  GameHarness h;
  h.AddScene("Test", [](Scene& scene) {
    auto& probe = scene.AddNode("Nested").AddBehaviour<Probe>(std::make_shared<Trace>(), "p");
    probe.onUpdate = [](Probe& p) { p.game().Tick(1000); };
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Test"));
  h.Step();
  // The inner call must neither count as a frame nor run the updates again, or onUpdate would
  // recurse without end.
  EXPECT_EQ(h.game().frameCount(), 1u);
  EXPECT_TRUE(h.Logged("Tick was called from inside"));
}

TEST(Tick, AnimatorsAdvanceWithScaledTime) {
  GameHarness h;
  h.AddScene("Test", [](Scene& scene) {
    auto& animator = scene.AddNode("Body").AddComponent<engine::Animator>();
    if (base::Status s = animator.AddClip("Hit", 0.5); !s) return s;
    return animator.Play("Hit");
  });
  ASSERT_TRUE(h.Load("Test"));
  auto* animator = h.Component<engine::Animator>("Body");
  h.game().Tick(100000);
  // 0.1 s of a 0.5 s clip is 0.2. At speed 2 the next 0.1 s adds 0.4, and the last frame would add
  // 2.0 but is held at the end of the clip, where playing stops.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.2f);
  animator->speed = 2.0f;
  h.game().Tick(100000);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.6f);
  h.game().Tick(500000);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
  EXPECT_FALSE(animator->isPlaying());
}

}  // namespace
