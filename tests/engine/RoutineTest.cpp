/*
 * Exercises coroutine routines and delayed calls on a small scene, mostly by stepping the game and
 * comparing what was recorded. StartRoutine runs a body up to its first wait before it returns;
 * later parts run inside the game's ticks. Results go into shared_ptr counters and logs that the
 * routines hold by value, so they can still be read after a node, a routine or the whole game is
 * gone. Sentinel counts in the live counter show when a coroutine frame is really freed. Times are
 * in microseconds of game time.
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
using engine::RoutineHandle;
using engine::Scene;
using engine::testing::GameHarness;
using enginetest::Probe;
using enginetest::Sentinel;
using enginetest::Trace;

// One probe on "Story" (child of "Canvas"), and a second on "Other".
struct RoutineFixture {
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
  GameHarness h;
  RoutineFixture() {
    // The init-capture copies the shared_ptr, so the builder does not depend on the fixture's
    // address.
    h.AddScene("Test", [trace = trace](Scene& scene) {
      scene.AddNode("Canvas").AddChild("Story").AddBehaviour<Probe>(trace, "story");
      scene.AddNode("Other").AddBehaviour<Probe>(trace, "other");
      return base::Ok();
    });
    // ASSERT_TRUE returns from the function and cannot be used in a constructor, hence
    // EXPECT_TRUE.
    EXPECT_TRUE(h.Load("Test"));
    // Drops what the load itself recorded, so a test sees only its own events.
    trace->Clear();
  }
  Probe& story() { return *h.Behaviour<Probe>("Story"); }
  Probe& other() { return *h.Behaviour<Probe>("Other"); }
};

Routine RecordResumeTime(std::shared_ptr<std::vector<Micros>> times, engine::Game& game,
                         double seconds) {
  // The parameters live in the coroutine frame: times is shared, but game is a plain reference and
  // must outlive the wait.
  co_await engine::Seconds{seconds};
  times->push_back(game.clocks().time);
}

struct WaitCase {
  const char* name;
  double waitSeconds;
  Micros frame;
  double timeScale;
};

class SecondsWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SecondsWait, ResumesOnTheFirstFrameAtOrAfterTheMoment) {
  const WaitCase& c = GetParam();
  RoutineFixture f;
  ASSERT_TRUE(f.h.game().SetTimeScale(c.timeScale));
  f.h.game().Tick(c.frame);  // start at a time that is not 0
  const Micros start = f.h.game().clocks().time;
  // For the 30 ms case the deadline is start + 500000: frame 16 reaches +480000, too early, and
  // frame 17 reaches +510000, where the routine must resume.
  const Micros deadline = start + engine::SecondsToMicros(c.waitSeconds);
  auto times = std::make_shared<std::vector<Micros>>();
  f.story().StartRoutine(RecordResumeTime(times, f.h.game(), c.waitSeconds));
  Micros previous = f.h.game().clocks().time;
  // The limit of 1000 frames turns a routine that never resumes into a failed size check instead
  // of a hang.
  for (int i = 0; i < 1000 && times->empty(); ++i) {
    // Read before the tick, so after the loop it holds the last frame time at which the routine
    // was still waiting.
    previous = f.h.game().clocks().time;
    f.h.game().Tick(c.frame);
  }
  ASSERT_EQ(times->size(), 1u);
  EXPECT_GE(times->front(), deadline);
  EXPECT_GT(times->front(), start) << "never in the frame it started waiting";
  // With a zero or negative wait the deadline is not after start, so previous, which is start
  // itself, could not be below it. The check against start covers those cases.
  if (deadline > start) {
    EXPECT_LT(previous, deadline) << "resumed a frame late";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondsWait,
                         ::testing::Values(WaitCase{"HalfASecondAt60", 0.5, 16667, 1.0},
                                           WaitCase{"HalfASecondInTenthFrames", 0.5, 100000, 1.0},
                                           WaitCase{"HalfASecondIn30msFrames", 0.5, 30000, 1.0},
                                           WaitCase{"LandsExactlyOnAFrame", 0.06, 20000, 1.0},
                                           WaitCase{"ZeroWaitsOneFrame", 0.0, 16667, 1.0},
                                           WaitCase{"NegativeWaitsOneFrame", -3.0, 16667, 1.0},
                                           WaitCase{"DoubleSpeed", 0.5, 16667, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, HalfASecondAtSixtyFramesResumesOnFrameThirty) {
  RoutineFixture f;
  auto times = std::make_shared<std::vector<Micros>>();
  f.story().StartRoutine(RecordResumeTime(times, f.h.game(), 0.5));
  f.h.Step(29);
  EXPECT_TRUE(times->empty());
  f.h.Step();
  ASSERT_EQ(times->size(), 1u);
  // Thirty harness steps add up to exactly 500000; thirty frames of 16667 would give 500010.
  EXPECT_EQ(times->front(), 500000);
}

Routine HoldSentinelForever(std::shared_ptr<int> live, std::shared_ptr<int> resumes) {
  // The sentinel is a local of a loop without an exit, so it goes away only when the coroutine
  // frame is destroyed from outside.
  Sentinel held(live);
  for (;;) {
    co_await engine::NextFrame{};
    ++*resumes;
  }
}

TEST(Routine, HidingTheNodeEndsItsRoutinesAndFreesTheirFrames) {
  RoutineFixture f;
  auto live = std::make_shared<int>(0);
  auto resumes = std::make_shared<int>(0);
  RoutineHandle handle = f.story().StartRoutine(HoldSentinelForever(live, resumes));
  // This one has a resume counter of its own, so resumes counts the routine on "Story" alone.
  // "Other" lies outside "Canvas" and keeps its routine when the canvas is hidden.
  f.other().StartRoutine(HoldSentinelForever(live, std::make_shared<int>(0)));
  f.h.Step(3);
  EXPECT_EQ(*resumes, 3);
  EXPECT_EQ(*live, 2);
  f.h.Find("Canvas")->SetActive(false);  // hiding an ancestor is enough
  // Checked without a tick in between: SetActive frees the frame before it returns.
  EXPECT_EQ(*live, 1);
  EXPECT_FALSE(handle.IsRunning());
  f.h.Find("Canvas")->SetActive(true);
  f.h.Step(3);
  EXPECT_EQ(*resumes, 3) << "a hidden routine does not come back";
}

TEST(Routine, DestroyingTheNodeFreesTheFrames) {
  RoutineFixture f;
  auto live = std::make_shared<int>(0);
  f.story().StartRoutine(HoldSentinelForever(live, std::make_shared<int>(0)));
  f.story().StartRoutine(HoldSentinelForever(live, std::make_shared<int>(0)));
  EXPECT_EQ(*live, 2);
  f.h.game().Destroy(*f.h.Find("Canvas"));
  // Destroy ends the routines of the whole subtree at once, before any further step.
  EXPECT_EQ(*live, 0);
  EXPECT_EQ(f.h.game().scheduler().RunningCount(), 0u);
}

TEST(Routine, StoppingByHandle) {
  RoutineFixture f;
  auto live = std::make_shared<int>(0);
  auto resumes = std::make_shared<int>(0);
  RoutineHandle a = f.story().StartRoutine(HoldSentinelForever(live, resumes));
  RoutineHandle b = f.story().StartRoutine(HoldSentinelForever(live, std::make_shared<int>(0)));
  RoutineHandle copyOfA = a;
  f.h.Step();
  // Copies of a handle refer to the same routine, so stopping one ends it for both, while b goes
  // on.
  copyOfA.Stop();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  EXPECT_EQ(*live, 1);
  a.Stop();  // again: harmless
  f.h.Step(2);
  EXPECT_EQ(*resumes, 1);
  RoutineHandle empty;
  empty.Stop();
  EXPECT_FALSE(empty.IsRunning());
}

TEST(Routine, AHandleOutlivesItsGame) {
  RoutineHandle handle;
  auto live = std::make_shared<int>(0);
  {
    auto game = std::make_unique<engine::Game>();
    // Started on the game itself, so the routine belongs to no node.
    handle = game->StartRoutine(HoldSentinelForever(live, std::make_shared<int>(0)));
    EXPECT_TRUE(handle.IsRunning());
  }
  // Destroying the game freed the frame. The handle must now answer without reaching into the
  // scheduler that went with it.
  EXPECT_EQ(*live, 0);
  EXPECT_FALSE(handle.IsRunning());
  handle.Stop();
}

Routine WaitUntilFlag(std::shared_ptr<bool> flag, std::shared_ptr<std::vector<std::string>> log) {
  auto raised = [flag] { return *flag; };
  // The condition is a named local in the coroutine frame, and its own copy of flag keeps the bool
  // alive for as long as the wait lasts.
  co_await engine::Until{raised};
  log->push_back("resumed");
}

TEST(Routine, UntilIsCheckedOnceAFrameAfterUpdate) {
  RoutineFixture f;
  auto flag = std::make_shared<bool>(false);
  auto log = std::make_shared<std::vector<std::string>>();
  f.story().StartRoutine(WaitUntilFlag(flag, log));
  f.h.Step(5);
  EXPECT_TRUE(log->empty());
  // Set during an Update: seen by the routine pass of that same frame.
  f.other().onUpdate = [flag, log](Probe&) {
    // The guard logs only the first update, the one that raises the flag.
    if (!*flag) log->push_back("update");
    *flag = true;
  };
  f.h.Step();
  // Both entries come from a single step, so the condition is polled after the updates of that
  // frame.
  EXPECT_EQ(*log, (std::vector<std::string>{"update", "resumed"}));
}

TEST(Routine, UntilAlreadyTrueDoesNotWait) {
  RoutineFixture f;
  auto flag = std::make_shared<bool>(true);
  auto log = std::make_shared<std::vector<std::string>>();
  RoutineHandle handle = f.story().StartRoutine(WaitUntilFlag(flag, log));
  // The condition is tested before suspending, so the body runs to its end inside StartRoutine and
  // no step is needed.
  EXPECT_EQ(log->size(), 1u);
  EXPECT_FALSE(handle.IsRunning());
}

// The usual form in the game: a member routine waiting on the behaviour's own state.
class Loader : public engine::Behaviour {
 public:
  bool ready = false;
  int stage = 0;
  // The frame and the condition hold only the this pointer, so the Loader has to live as long as
  // the wait. Starting the routine on the Loader itself ties it to that node.
  Routine Run() {
    stage = 1;
    co_await engine::Until{[this] { return ready; }};
    stage = 2;
  }
};

TEST(Routine, UntilWrittenInPlaceOnAMember) {
  RoutineFixture f;
  Loader& loader = f.h.Find("Other")->AddBehaviour<Loader>();
  loader.StartRoutine(loader.Run());
  f.h.Step(3);
  EXPECT_EQ(loader.stage, 1);
  loader.ready = true;
  f.h.Step();
  EXPECT_EQ(loader.stage, 2);
}

Routine WaitReal(std::shared_ptr<std::vector<std::string>> log, double seconds) {
  co_await engine::RealSeconds{seconds};
  log->push_back("real");
}

Routine WaitScaled(std::shared_ptr<std::vector<std::string>> log, double seconds) {
  co_await engine::Seconds{seconds};
  log->push_back("scaled");
}

TEST(Routine, RealSecondsRunWhileTheGameIsPaused) {
  RoutineFixture f;
  ASSERT_TRUE(f.h.game().SetTimeScale(0.0));
  auto log = std::make_shared<std::vector<std::string>>();
  f.story().StartRoutine(WaitReal(log, 1.0));
  f.story().StartRoutine(WaitScaled(log, 1.0));
  f.h.Advance(0.98);  // 59 frames: 0.9833 s
  EXPECT_TRUE(log->empty());
  // Brings real time to the full second. The scaled wait has not moved, because game time stands
  // still at scale 0.
  f.h.Advance(0.02);
  EXPECT_EQ(*log, std::vector<std::string>{"real"});
  f.h.Advance(5.0);
  EXPECT_EQ(*log, std::vector<std::string>{"real"});
  ASSERT_TRUE(f.h.game().SetTimeScale(1.0));
  // A whole second is needed here: the more than five real seconds spent paused count nothing
  // towards the scaled wait.
  f.h.Advance(1.0);
  EXPECT_EQ(*log, (std::vector<std::string>{"real", "scaled"}));
}

Routine CountFixedSteps(std::shared_ptr<int> count) {
  for (;;) {
    co_await engine::NextFixedStep{};
    ++*count;
  }
}

TEST(Routine, NextFixedStepResumesOncePerStep) {
  RoutineFixture f;
  auto count = std::make_shared<int>(0);
  f.story().StartRoutine(CountFixedSteps(count));
  f.h.game().Tick(100000);
  // One tick of 100000 runs five fixed steps, which fits a step of 20000, and the routine resumes
  // in each of them. The 10000 that follows is half a step and resumes nothing.
  EXPECT_EQ(*count, 5);
  f.h.game().Tick(10000);
  EXPECT_EQ(*count, 5);
}

// The name is taken by value, since a reference to the caller's temporary string would dangle once
// the routine waits.
Routine Named(std::shared_ptr<Trace> trace, std::string name, double seconds) {
  co_await engine::Seconds{seconds};
  trace->Add(name);
}

TEST(Routine, RoutinesDueInTheSameFrameResumeInStartOrder) {
  RoutineFixture f;
  auto order = std::make_shared<Trace>();
  const std::vector<std::pair<const char*, double>> started = {
      {"a", 0.2}, {"b", 0.1}, {"c", 0.15}, {"d", 0.05}, {"e", 0.2}};
  for (const auto& [name, wait] : started) {
    // The third routine gets another owner, so the expected order holds across nodes and not just
    // within one.
    Probe& owner = std::string(name) == "c" ? f.other() : f.story();
    owner.StartRoutine(Named(order, name, wait));
  }
  // One tick passes all five deadlines at once. By deadline the order would be d b c a e; by start
  // it is a b c d e.
  f.h.game().Tick(250000);
  EXPECT_EQ(order->Joined(), "a b c d e");
}

Routine Child(std::shared_ptr<Trace> trace) {
  trace->Add("child starts");
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  trace->Add("child ends");
}

Routine Parent(Probe& owner, std::shared_ptr<Trace> trace) {
  trace->Add("parent starts");
  // Starting the child runs it to its first wait, so "child starts" is recorded before the parent
  // suspends. The parent then waits on the child's handle.
  co_await owner.StartRoutine(Child(trace));
  trace->Add("parent goes on");
}

TEST(Routine, ARoutineCanAwaitAnother) {
  RoutineFixture f;
  auto order = std::make_shared<Trace>();
  f.story().StartRoutine(Parent(f.story(), order));
  EXPECT_EQ(order->Joined(), "parent starts child starts");
  f.h.Step();
  EXPECT_EQ(order->Joined(), "parent starts child starts");
  // The second step ends the child's second wait, and the parent goes on in that same frame rather
  // than one later.
  f.h.Step();
  EXPECT_EQ(order->Joined(), "parent starts child starts child ends parent goes on");
}

Routine HideOwnNode(Node& node, std::shared_ptr<int> live, std::shared_ptr<int> after) {
  Sentinel held(live);
  co_await engine::NextFrame{};
  // A running coroutine cannot have its frame destroyed under it, so the routine is ended only
  // once it reaches the next wait. The second increment is thus never run and after stays 1.
  node.SetActive(false);
  ++*after;  // the code up to the next wait still runs
  co_await engine::NextFrame{};
  ++*after;
}

TEST(Routine, ARoutineThatHidesItsOwnNodeEndsCleanly) {
  RoutineFixture f;
  auto live = std::make_shared<int>(0);
  auto after = std::make_shared<int>(0);
  f.story().StartRoutine(HideOwnNode(*f.h.Find("Story"), live, after));
  f.h.Step(3);
  EXPECT_EQ(*after, 1);
  EXPECT_EQ(*live, 0);
}

TEST(Routine, CannotStartOnAHiddenNode) {
  RoutineFixture f;
  f.h.Find("Story")->SetActive(false);
  auto live = std::make_shared<int>(0);
  RoutineHandle handle =
      f.story().StartRoutine(HoldSentinelForever(live, std::make_shared<int>(0)));
  // The refusal shows as a handle that is not running and a log line with the node's path; no
  // sentinel is left behind.
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(*live, 0);
  EXPECT_TRUE(f.h.Logged("cannot start a routine on \"Canvas/Story\""));
}

TEST(Routine, StopAllRoutinesKeepsDelayedCalls) {
  RoutineFixture f;
  auto live = std::make_shared<int>(0);
  auto calls = std::make_shared<int>(0);
  f.story().StartRoutine(HoldSentinelForever(live, std::make_shared<int>(0)));
  f.story().Invoke([calls] { ++*calls; }, 0.1, "Ping");
  // Ends the routines at once but leaves the pending "Ping", which still fires when its 0.1 s are
  // up.
  f.story().StopAllRoutines();
  EXPECT_EQ(*live, 0);
  EXPECT_TRUE(f.story().IsInvoking("Ping"));
  f.h.Advance(0.2);
  EXPECT_EQ(*calls, 1);
}

// One scenario: act sets up the calls on the probe, the game advances by that many seconds, and
// the recorded call times must equal expectedCalls. An empty list means that nothing may fire.
struct InvokeCase {
  const char* name;
  std::function<void(Probe&, std::shared_ptr<std::vector<Micros>>)> act;
  double advance;
  std::vector<Micros> expectedCalls;
};

class DelayedCalls : public ::testing::TestWithParam<InvokeCase> {};

TEST_P(DelayedCalls, FireAndCancelAsAsked) {
  RoutineFixture f;
  auto calls = std::make_shared<std::vector<Micros>>();
  GetParam().act(f.story(), calls);
  f.h.Advance(GetParam().advance);
  EXPECT_EQ(*calls, GetParam().expectedCalls);
}

auto Recorder(Probe& p, std::shared_ptr<std::vector<Micros>> calls) {
  // The callback captures the game rather than the probe, so it holds no reference to a node that
  // a case destroys.
  return [calls, &game = p.game()] { calls->push_back(game.clocks().time); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedCalls,
    ::testing::Values(
        InvokeCase{"FiresOnceOnTheFirstFrameAfterTheDelay",
                   [](Probe& p, auto calls) { p.Invoke(Recorder(p, calls), 1.5, "Return"); },
                   3.0,
                   {1500000}},
        InvokeCase{"CancelledByName",
                   [](Probe& p, auto calls) {
                     p.Invoke(Recorder(p, calls), 1.0, "Return");
                     p.Invoke(Recorder(p, calls), 1.0, "Keep");
                     p.CancelInvoke("Return");
                   },
                   2.0,
                   {1000000}},
        InvokeCase{"CancelledAll",
                   [](Probe& p, auto calls) {
                     p.Invoke(Recorder(p, calls), 1.0, "Return");
                     // This call has no name; CancelInvoke without an argument must drop it as
                     // well.
                     p.Invoke(Recorder(p, calls), 1.0);
                     p.CancelInvoke();
                   },
                   2.0,
                   {}},
        InvokeCase{"CancelledByHandle",
                   [](Probe& p, auto calls) {
                     // Invoke returns the same kind of handle as StartRoutine, and stopping it
                     // cancels the call.
                     RoutineHandle h = p.Invoke(Recorder(p, calls), 1.0);
                     h.Stop();
                   },
                   2.0,
                   {}},
        InvokeCase{"KeepsRunningWhileTheNodeIsHidden",
                   [](Probe& p, auto calls) {
                     p.Invoke(Recorder(p, calls), 0.5);
                     // Unlike a routine, a delayed call survives hiding its node.
                     p.node().SetActive(false);
                   },
                   1.0,
                   {500000}},
        InvokeCase{"Repeating",
                   [](Probe& p, auto calls) { p.InvokeRepeating(Recorder(p, calls), 0.2, 0.5); },
                   1.3,
                   {200000, 700000, 1200000}},
        InvokeCase{"RepeatingWithoutAPeriodIsRefused",
                   [](Probe& p, auto calls) { p.InvokeRepeating(Recorder(p, calls), 0.2, 0.0); },
                   1.0,
                   {}},
        InvokeCase{"EndsWithItsNode",
                   [](Probe& p, auto calls) {
                     p.Invoke(Recorder(p, calls), 0.5);
                     // Destroying the node does cancel the call, half a second before it was due.
                     p.game().Destroy(p.node());
                   },
                   1.0,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, IsInvokingTracksPendingCalls) {
  RoutineFixture f;
  EXPECT_FALSE(f.story().IsInvoking());
  f.story().Invoke([] {}, 0.5, "Hide");
  EXPECT_TRUE(f.story().IsInvoking("Hide"));
  EXPECT_FALSE(f.story().IsInvoking("Show"));
  // Pending calls are tracked per behaviour, so a call on "Story" does not show on "Other".
  EXPECT_FALSE(f.other().IsInvoking());
  f.h.Advance(0.6);
  EXPECT_FALSE(f.story().IsInvoking("Hide"));
}

}  // namespace
