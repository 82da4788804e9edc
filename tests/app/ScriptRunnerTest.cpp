/*
 * Plays input scripts against a small game and checks what the clicks left in its store. Play
 * builds a harness, an in-memory store and a one-button scene, parses the script, runs it through
 * the pointer input and returns copies of the store dump, the report and the logs. The tests
 * compare these to check repeatability, input timing, cutting and padding, and failed steps. A
 * separate test checks the events and the flush when the player quits.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/StoreDump.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "tests/engine/ui/TestScenes.h"

namespace app {
namespace {

using engine::ui::testing::AddButton;
using engine::ui::testing::FixedMeasure;

// Remembers the application events the game sent.
class EventProbe final : public engine::Behaviour {
 public:
  explicit EventProbe(std::vector<std::string>& events) : events_(events) {}
  // Writing "resume" for false makes an unexpected resume show up in the recorded list.
  void OnApplicationPause(bool paused) override { events_.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { events_.push_back("quit"); }

 private:
  std::vector<std::string>& events_;
};

// A scene whose "Roll" button saves a random draw and the game time of every click, so a
// run's store shows whether its inputs landed at the same moments with the same draws.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  struct Run {
    std::string dump;
    RunReport report;
    std::vector<std::string> logs;
  };

  // Everything is built anew, so two runs share nothing but their arguments. Without until, the
  // run ends one frame after the last input.
  Run Play(std::string_view scriptText, std::uint32_t seed, std::optional<double> until = {}) {
    engine::testing::GameHarness harness(seed);
    platform::MemoryKeyValueStore store;
    int clicks = 0;
    harness.AddScene("Test", [&](engine::Scene& scene) {
      engine::Node& roll = AddButton(scene.AddNode("Canvas"), "Roll", "panel", {0, 0, 0});
      roll.GetComponent<engine::Button>()->onClick.AddListener([&] {
        // Numbers the keys from 1, so a later click does not overwrite an earlier one: roll1 and
        // time1, then roll2 and time2.
        const std::string n = std::to_string(++clicks);
        // The wide range makes it very unlikely that two seeds give the same draws by chance.
        store.SetInt("roll" + n, harness.game().random().Range(0, 1 << 30));
        store.SetFloat("time" + n, static_cast<float>(harness.game().time()));
      });
      return base::Ok();
    });
    EXPECT_TRUE(harness.Load("Test"));
    // The measure, the layout cache and the pointer each feed the next, so they are declared in
    // this order and live until the run is over.
    FixedMeasure measure;
    engine::ui::LayoutCache layouts(measure);
    engine::ui::PointerInput pointer(harness.game(), layouts);
    auto script = ParseScript(scriptText);
    EXPECT_TRUE(script) << script.error().message;
    ScriptRunner runner(harness.game(), pointer, {});
    Run run;
    run.report = runner.Run(*script, until);
    run.dump = StoreToJson(store.Entries());
    for (const auto& line : harness.logs()) run.logs.push_back(line.text);
    return run;
  }
};

// Clicks the button three times, at 0.5, 1.5 and 1.75 seconds. The tap in the middle hits "Roll"
// by its screen position instead of its name.
constexpr std::string_view kPlay =
    "wait 0.5\n"
    "click Roll\n"
    "wait 1\n"
    "tap 400 650\n"
    "wait 0.25\n"
    "click Roll\n";

TEST_F(ScriptRunnerTest, TheSameScriptAndSeedGiveTheSameStore) {
  const Run first = Play(kPlay, 7);
  const Run second = Play(kPlay, 7);
  const Run otherSeed = Play(kPlay, 8);
  EXPECT_EQ(first.dump, second.dump);
  EXPECT_NE(first.dump, otherSeed.dump) << "the seed reaches the game's generator";
  // Guards against two dumps that are equal because nothing was clicked.
  EXPECT_NE(first.dump.find("\"roll3\""), std::string::npos) << first.dump;
  EXPECT_EQ(first.report.failedSteps, 0);
}

TEST_F(ScriptRunnerTest, InputsLandInTheFrameAfterTheirMoment) {
  const Run run = Play(kPlay, 7);
  // Frames are 1/60 s: the click queued at 0.5 s is applied by the frame ending at 0.5167.
  const auto timeOf = [&](const std::string& key) {
    const std::size_t at = run.dump.find("\"" + key + "\": ");
    EXPECT_NE(at, std::string::npos) << key;
    // Skips the key, its two quotes, the colon and the blank: for "time1" that is 5 + 4 = 9
    // characters. stod stops at the first character after the number, so the rest of the JSON does
    // not matter.
    return std::stod(run.dump.substr(at + key.size() + 4));
  };
  EXPECT_NEAR(timeOf("time1"), 0.5 + 1.0 / 60, 1e-3);
  // The one-frame delay does not add up: waits count from the scripted moment of the previous
  // input, so this is 1.5 s plus one frame, not two.
  EXPECT_NEAR(timeOf("time2"), 1.5 + 1.0 / 60, 1e-3);
  EXPECT_NEAR(timeOf("time3"), 1.75 + 1.0 / 60, 1e-3);
  EXPECT_NEAR(run.report.endSeconds, 1.75 + 1.0 / 60, 1e-3) << "one frame after the last input";
}

TEST_F(ScriptRunnerTest, UntilCutsOrPadsTheRun) {
  const Run cut = Play("click Roll\nwait 10\nclick Roll\n", 1, 2.0);
  // A run ends on a frame boundary, so it may miss the asked time by up to one frame.
  EXPECT_NEAR(cut.report.endSeconds, 2.0, 1.0 / 60);
  EXPECT_EQ(cut.dump.find("roll2"), std::string::npos) << "the click after the cut is not played";
  const Run padded = Play("click Roll\n", 1, 3.0);
  EXPECT_NEAR(padded.report.endSeconds, 3.0, 1.0 / 60);
  EXPECT_NE(padded.dump.find("roll1"), std::string::npos);
}

TEST_F(ScriptRunnerTest, StepsThatCannotBePlayedAreCountedWithTheirLine) {
  const Run run = Play("wait 0.1\nclick Nobody\nrelease Canvas\nclick Roll\nscreenshot a.png\n", 1);
  EXPECT_EQ(run.report.failedSteps, 3);
  const auto logged = [&](const std::string& fragment) {
    for (const auto& line : run.logs) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(logged("script line 2: click: no object named \"Nobody\""));
  EXPECT_TRUE(logged("script line 3: release: \"Canvas\" is not a button"));
  EXPECT_TRUE(logged("script line 5: screenshot:"));
  EXPECT_NE(run.dump.find("roll1"), std::string::npos) << "the run goes on after a bad step";
}

TEST(QuitAsPlayerTest, SendsPauseAndQuitThenFlushes) {
  engine::testing::GameHarness harness;
  std::vector<std::string> events;
  harness.AddScene("Test", [&](engine::Scene& scene) {
    scene.AddNode("Probe").AddBehaviour<EventProbe>(events);
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Test"));
  platform::MemoryKeyValueStore store;
  store.SetInt("leftAt", 5);
  ASSERT_TRUE(QuitAsPlayer(harness.game(), store));
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "quit"}));
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_TRUE(store.FlushedEntry("leftAt").has_value());

  // Writes again so that there is something pending when the flush fails. The error must reach the
  // caller with the store's own reason in it.
  store.SetInt("leftAt", 6);
  store.FailNextFlush("disk full");
  const base::Status failed = QuitAsPlayer(harness.game(), store);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().message.find("disk full"), std::string::npos);
}

}  // namespace
}  // namespace app
