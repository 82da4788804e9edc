/*
 * Tests single engine parts: animation clips, scroll areas, text inputs, events, physics impulses,
 * the log and fill bars. Most tests create the part directly and drive it without a game; the log
 * and fill tests need a GameHarness, which supplies a game with its log and node tree. A shared
 * theme is how bad or extreme input is handled: it is refused with a message, cut to a limit or
 * clamped to a range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/testing/GameHarness.h"

namespace {

using engine::Vec2;

TEST(Animator, PlaysOnlyRegisteredClips) {
  engine::Animator animator;
  // A clip needs a positive length and a name: zero seconds or an empty name is refused.
  EXPECT_FALSE(animator.AddClip("Bad", 0.0));
  EXPECT_FALSE(animator.AddClip("", 1.0));
  ASSERT_TRUE(animator.AddClip("Idle", 1.0, true));
  // The misspelt name must fail without side effects: no clip becomes current, and the count of 1
  // at the end covers only the later successful Play.
  base::Status played = animator.Play("Idel");
  ASSERT_FALSE(played);
  EXPECT_EQ(played.error().message, "no animation clip \"Idel\"");
  EXPECT_EQ(animator.currentClip(), "");
  ASSERT_TRUE(animator.Play("Idle"));
  // Advance takes microseconds: 2.5 s into a looping clip of 1 s is two full rounds and a half,
  // hence 0.5.
  animator.Advance(2'500'000);
  EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5) << "a looping clip wraps";
  EXPECT_TRUE(animator.isPlaying());
  EXPECT_EQ(animator.playCount(), 1);
}

// One drag from the zero offset, with the axes that may move and the offset expected afterwards.
struct ScrollCase {
  const char* name;
  bool horizontal, vertical;
  Vec2 drag;
  Vec2 expected;
};

class Scroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scroll, StaysWithinTheContent) {
  engine::ScrollArea area;
  // The offset can reach content minus viewport on each axis: 300 - 200 = 100 across and 1000 -
  // 400 = 600 down.
  area.contentSize = {300, 1000};
  area.viewportSize = {200, 400};
  area.horizontal = GetParam().horizontal;
  area.vertical = GetParam().vertical;
  int changes = 0;
  area.onValueChanged.AddListener([&changes](Vec2) { ++changes; });
  area.Drag(GetParam().drag);
  EXPECT_EQ(area.offset(), GetParam().expected);
  // Listeners hear of a change only when the offset really moved; a drag clamped back to zero must
  // stay silent.
  EXPECT_EQ(changes, area.offset() == Vec2{} ? 0 : 1);
}

// A drag of 5000 stops at 600, and one of 500 across stops at 100. Each axis is handled by itself:
// a NaN across leaves that axis at 0 while the 20 down still applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scroll,
    ::testing::Values(ScrollCase{"WithinRange", false, true, {0, 250}, {0, 250}},
                      ScrollCase{"PastTheEnd", false, true, {0, 5000}, {0, 600}},
                      ScrollCase{"BeforeTheStart", false, true, {0, -50}, {0, 0}},
                      ScrollCase{"LockedAxisIgnored", false, true, {80, 10}, {0, 10}},
                      ScrollCase{"BothAxes", true, true, {500, 100}, {100, 100}},
                      ScrollCase{"NotANumber", true, true, {std::nanf(""), 20}, {0, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  // Counted in bytes of UTF-8, not in characters; 0 means no limit.
  std::size_t limit;
  const char* typed;
  const char* kept;
};

class TextLimit : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextLimit, CutsOnACharacterBoundary) {
  engine::TextInput input;
  input.characterLimit = GetParam().limit;
  input.SetText(GetParam().typed);
  EXPECT_EQ(input.text, GetParam().kept);
}

// Each Korean syllable takes 3 bytes. A limit of 7 would end inside the third syllable, so the
// text is cut back to two syllables, 6 bytes, and no broken character remains.
INSTANTIATE_TEST_SUITE_P(Cases, TextLimit,
                         ::testing::Values(TextCase{"NoLimit", 0, "투그라챔피언", "투그라챔피언"},
                                           TextCase{"Fits", 9, "투그라", "투그라"},
                                           TextCase{"CutBetweenSyllables", 6, "투그라", "투그"},
                                           TextCase{"CutInsideASyllable", 7, "투그라", "투그"},
                                           TextCase{"Latin", 3, "abcdef", "abc"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextInput, EndEditHandsOverTheText) {
  engine::TextInput input;
  std::vector<std::string> seen;
  input.onEndEdit.AddListener([&seen](const std::string& text) { seen.push_back(text); });
  input.SetText("COUPON2024");
  input.EndEdit();
  EXPECT_EQ(seen, std::vector<std::string>{"COUPON2024"});
}

TEST(Event, AHandlerMayClearTheListWhileItRuns) {
  engine::Event<> event;
  int calls = 0;
  // The first handler removes both listeners during the call, yet the second one still runs in
  // that Invoke, giving 2. The next Invoke finds no listeners, so the count stays at 2.
  event.AddListener([&] {
    ++calls;
    event.RemoveAllListeners();
  });
  event.AddListener([&] { ++calls; });
  event.Invoke();
  EXPECT_EQ(calls, 2);
  event.Invoke();
  EXPECT_EQ(calls, 2);
}

TEST(PhysicsBody, ImpulsesAreHandedOverOnce) {
  engine::PhysicsBody body;
  body.AddImpulse({1, 2});
  body.AddImpulse({3, 4});
  // Impulses are kept apart and in order, not summed, and taking them empties the body, so none is
  // applied twice.
  EXPECT_EQ(body.TakeImpulses(), (std::vector<Vec2>{{1, 2}, {3, 4}}));
  EXPECT_TRUE(body.TakeImpulses().empty());
}

TEST(Log, TheSwitchSilencesInfoLinesButNeverWarningsOrErrors) {
  engine::testing::GameHarness h;
  h.AddScene("Main", [](engine::Scene&) {
    engine::Log("StorageSave Fail");  // written from game code: goes to this game's log
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Main"));
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_EQ(h.logs()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(h.logs()[0].text, "StorageSave Fail");
  h.game().log().SetEnabled(false);
  h.game().log().Info("hidden");
  h.game().log().Warning("gold held \"abc\"");
  h.game().log().Error("the save could not be written");
  // One line from the scene plus the warning and the error make three; the info line sent while
  // the log was off is not kept for later either.
  ASSERT_EQ(h.logs().size(), 3u);
  EXPECT_EQ(h.logs()[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(h.logs()[2].level, engine::LogLevel::Error);
}

// A bar shows a ratio worked out from saved numbers: one out of range, or no number at all
// (0 / 0 of a save without HP), shows as a bar can.
TEST(SetFill, KeepsABarWithinEmptyAndFull) {
  struct Case {
    float amount;
    float shown;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{nan, 0.0f},
                       Case{inf, 1.0f}, Case{-inf, 0.0f}}) {
    engine::testing::GameHarness h;
    engine::Node& bar = h.game().persistentRoot().AddChild("Bar");
    // Starts at a value that no case expects, so a SetFill that left the bar untouched would fail
    // in each case.
    bar.AddComponent<engine::Image>().fillAmount = 0.5f;
    engine::SetFill(&bar, c.amount);
    EXPECT_EQ(engine::FillOf(&bar), c.shown) << c.amount;
  }
}

}  // namespace
