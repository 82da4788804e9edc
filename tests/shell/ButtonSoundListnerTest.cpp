/*
 * Checks the listener that plays a button's sound on release and, while certain buttons are held,
 * repeats an action on the fixed steps. The fixture gives it callbacks that append an action name
 * and a row to done, and the tests press, wait and release through the harness and compare that
 * list. Which action and row apply follows from the button's place in the scene: the tags and
 * names of the nodes above it. DigitsOfName, which reads a number out of such a name, is tested by
 * itself at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/RecordingAudioOut.h"
#include "shell/AudioManager.h"
#include "shell/ButtonSoundListner.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

using shell::ButtonSoundListner;

struct Done {
  std::string action;
  std::int32_t row;
  // Lets whole entries be compared at once, action and row together.
  friend bool operator==(const Done&, const Done&) = default;
};

// An upgrade list and the three mission boards, laid out as the windows are:
//   WeaponList (UPGRADE) / Row3 / Buttons / [Info, Upgrade]
//   GRID_QUEST_n (GRID_QUEST) / Quest12 / Claim
class HoldTest : public ShellTest {
 protected:
  void SetUp() override {
    Build([this](engine::Scene& scene) {
      // The callbacks are told apart by position: upgrade, daily, special, all.
      const ButtonSoundListner::HoldActions actions{[this](std::int32_t row) {
                                                      done.push_back({"upgrade", row});
                                                    },
                                                    [this](std::int32_t row) {
                                                      done.push_back({"daily", row});
                                                    },
                                                    [this](std::int32_t row) {
                                                      done.push_back({"special", row});
                                                    },
                                                    [this](std::int32_t row) {
                                                      done.push_back({"all", row});
                                                    }};
      // Created before the buttons, because each listener is handed a pointer to it.
      auto& audio = scene.AddNode("AudioManager").AddBehaviour<shell::AudioManager>(out, prefs);
      // The tag selects the sound: a button tagged "popup" plays the clip "se_popup" on release.
      auto button = [&](engine::Node& parent, const std::string& name, const std::string& tag) {
        engine::Node& node = Tagged(parent.AddChild(name), tag);
        node.AddComponent<engine::Button>();
        node.AddBehaviour<ButtonSoundListner>(actions).audio = &audio;
      };
      engine::Node& buttons =
          Tagged(scene.AddNode("WeaponList"), "UPGRADE").AddChild("Row3").AddChild("Buttons");
      // The order of these two matters: the listener repeats for the second button of a row, not
      // the first.
      button(buttons, "Info", "popup");
      button(buttons, "Upgrade", "button");
      for (const char* board : {"GRID_QUEST_1", "GRID_QUEST_2", "GRID_QUEST_3"}) {
        button(Tagged(scene.AddNode(board), "GRID_QUEST").AddChild("Quest12"),
               std::string(board) + "_Claim", "warnnig");
      }
    });
    // Without this there would be no effect players, and the sound test would dereference a null
    // player.
    shell::AudioManager::GetInstance()->AudioInit();
  }

  ButtonSoundListner* Listener(const std::string& path) {
    return harness.Behaviour<ButtonSoundListner>(path);
  }

  std::vector<Done> done;
  platform::RecordingAudioOut out;
};

TEST_F(HoldTest, HeldUpgradeBuysOncePerFixedStepFromAFractionOfASecondUntilRelease) {
  const std::string path = "WeaponList/Row3/Buttons/Upgrade";
  ButtonSoundListner* listener = Listener(path);
  ASSERT_NE(listener, nullptr);

  const double pressedAt = harness.time();
  ASSERT_TRUE(harness.Press(path));
  // Steps until the hold begins. The limit of one second ends the loop if it never does, and the
  // assertion after it then fails.
  while (!listener->isBtnDown && harness.time() < pressedAt + 1.0) {
    EXPECT_TRUE(done.empty()) << "bought before the hold began at " << harness.time();
    harness.Step();
  }
  ASSERT_TRUE(listener->isBtnDown);
  const double heldAfter = harness.time() - pressedAt;
  // The hold begins after 0.3 s, noticed at the latest one fixed step later; the 1e-9 absorbs
  // rounding in the summed times.
  EXPECT_GE(heldAfter, 0.3 - 1e-9);
  EXPECT_LT(heldAfter, 0.3 + harness.game().fixedDeltaTime() + 1e-9);
  // Rows are counted from 0, so Row3 gives 2.
  EXPECT_EQ(listener->p_index, 2);

  // Counted from here on, since the step that began the hold may already have bought something.
  const auto stepsBefore = harness.game().fixedStepCount();
  const std::size_t boughtBefore = done.size();
  harness.Advance(1.0);
  const auto steps = harness.game().fixedStepCount() - stepsBefore;
  // Makes sure that steps really passed; otherwise the equality below could hold as 0 == 0.
  EXPECT_GE(steps, 49u);
  EXPECT_EQ(done.size() - boughtBefore, steps);
  for (const Done& d : done) EXPECT_EQ(d, (Done{"upgrade", 2}));

  ASSERT_TRUE(harness.Release(path));
  const std::size_t atRelease = done.size();
  harness.Advance(1.0);
  EXPECT_EQ(done.size(), atRelease);
  EXPECT_FALSE(listener->isBtnDown);
}

TEST_F(HoldTest, ReleasingBeforeTheHoldBeginsBuysNothing) {
  const std::string path = "WeaponList/Row3/Buttons/Upgrade";
  ASSERT_TRUE(harness.Press(path));
  // Shorter than the 0.3 s the hold needs. The further second after the release shows that the
  // pending hold was cancelled and not merely late.
  harness.Advance(0.2);
  ASSERT_TRUE(harness.Release(path));
  harness.Advance(1.0);
  EXPECT_TRUE(done.empty());
  EXPECT_FALSE(Listener(path)->isBtnDown);
}

TEST_F(HoldTest, OnlyTheSecondButtonOfAnUpgradeRowRepeats) {
  // Info shares all its parent nodes with Upgrade, so only its position among the children can
  // keep it from repeating.
  ASSERT_TRUE(harness.Press("WeaponList/Row3/Buttons/Info"));
  harness.Advance(1.0);
  EXPECT_TRUE(done.empty());
}

TEST_F(HoldTest, HeldMissionButtonClaimsOnItsBoard) {
  const std::vector<std::pair<std::string, std::string>> boards{
      {"GRID_QUEST_1", "daily"}, {"GRID_QUEST_2", "special"}, {"GRID_QUEST_3", "all"}};
  for (const auto& [board, action] : boards) {
    SCOPED_TRACE(board);
    done.clear();
    const std::string path = board + "/Quest12/" + board + "_Claim";
    ASSERT_TRUE(harness.Press(path));
    // Leaves about 0.2 s of repeating once the hold has begun.
    harness.Advance(0.5);
    ASSERT_TRUE(harness.Release(path));
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(done.empty());
    // Quest12 gives row 11, again the number less one; the action depends on the board alone.
    for (const Done& d : done) EXPECT_EQ(d, (Done{action, 11}));
    const std::size_t claimed = done.size();
    harness.Advance(0.5);
    EXPECT_EQ(done.size(), claimed);
  }
}

TEST_F(HoldTest, ReleasePlaysTheButtonsOwnSound) {
  const std::vector<std::pair<std::string, std::string>> buttons{
      {"WeaponList/Row3/Buttons/Info", "se_popup"},
      {"WeaponList/Row3/Buttons/Upgrade", "se_button"},
      {"GRID_QUEST_1/Quest12/GRID_QUEST_1_Claim", "se_warnnig"}};
  for (const auto& [path, clip] : buttons) {
    // No time passes between press and release, so the sound cannot depend on a hold.
    ASSERT_TRUE(harness.Press(path));
    ASSERT_TRUE(harness.Release(path));
    EXPECT_EQ(out.Player(platform::AudioOut::Channel::Effect, 0)->clip, clip) << path;
  }
}

TEST(DigitsOfName, ReadsTheNumberInAName) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> number;
  };
  // All digits are joined before reading, so "Row_1_0" gives 10. A name without digits gives no
  // number, not 0, and so does 99999999999, which is beyond the 32-bit maximum of 2147483647.
  for (const Case& c :
       {Case{"Quest12", 12}, Case{"Row_1_0", 10}, Case{"7", 7}, Case{"Claim", std::nullopt},
        Case{"", std::nullopt}, Case{"Row99999999999", std::nullopt}}) {
    EXPECT_EQ(shell::DigitsOfName(c.name), c.number) << c.name;
  }
}

}  // namespace
}  // namespace shelltest
