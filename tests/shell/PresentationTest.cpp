/*
 * Checks four visual helpers: a shaker that moves nodes and puts them back, a notice window that
 * counts down and hides itself, notification dots, and a panel opened and closed by animation
 * clips. Fixtures build a small scene through Build, then the tests call the component, move game
 * time on with Advance or Step, and read positions, label texts and active flags. Many waits stop
 * just before and just after a deadline, so they rely on the default times of one second for a
 * shake and two for the notice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shell/AutoDisposePopUp.h"
#include "shell/CameraShaker.h"
#include "shell/CloseSkillUIWhithAnim.h"
#include "shell/RedDotManager.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

using shell::CameraShaker;
using shell::SHAKE_OPTION;
using shell::SPACE_TYPE;

// A camera at the top and a body inside a moved parent, as the home view has them.
class ShakeTest : public ShellTest {
 protected:
  // Builds the scene and returns the shaker found in it; camera and body are set along the way and
  // are null before this call.
  CameraShaker& Make(SPACE_TYPE space, SHAKE_OPTION option) {
    Build([&](engine::Scene& scene) {
      camera = &scene.AddNode("Camera");
      camera->transform.localPosition = {1.0f, 2.0f, -10.0f};
      engine::Node& parent = scene.AddNode("Home");
      // The parent's offset makes the body's local and world positions differ: local (1, 1, 0) is
      // world (11, -4, 0). A shaker that mixed up the two spaces would put the body back in the
      // wrong place.
      parent.transform.localPosition = {10.0f, -5.0f, 0.0f};
      body = &parent.AddChild("Body");
      body->transform.localPosition = {1.0f, 1.0f, 0.0f};
      auto& shaker = scene.AddNode("Shaker").AddBehaviour<CameraShaker>(
          std::vector<engine::Node*>{camera, body});
      shaker.set_spaceType(space);
      shaker.set_shakeOption(option);
    });
    return *harness.Behaviour<CameraShaker>("Shaker");
  }

  engine::Node* camera = nullptr;
  engine::Node* body = nullptr;
};

struct ShakeCase {
  SPACE_TYPE space;
  SHAKE_OPTION option;
};

class ShakeModes : public ShakeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeModes, ShakesThenReturnsExactlyToRest) {
  CameraShaker& shaker = Make(GetParam().space, GetParam().option);
  // Copies, not references, because the shake changes these positions in place.
  const engine::Vec3 cameraRest = camera->transform.localPosition;
  const engine::Vec3 bodyRest = body->transform.localPosition;

  shaker.Shake();
  harness.Advance(0.5);
  EXPECT_TRUE(shaker.isShaking());
  EXPECT_NE(camera->transform.localPosition, cameraRest);
  EXPECT_NE(body->transform.localPosition, bodyRest);

  // This makes 1.1 s in total, just past the one-second shake.
  harness.Advance(0.6);
  EXPECT_FALSE(shaker.isShaking());
  // The comparison is exact, so a shaker that only added and subtracted offsets could fail through
  // float rounding.
  EXPECT_EQ(camera->transform.localPosition, cameraRest);
  EXPECT_EQ(body->transform.localPosition, bodyRest);
}

INSTANTIATE_TEST_SUITE_P(AllSpacesAndOptions, ShakeModes,
                         ::testing::Values(ShakeCase{SPACE_TYPE::WORD, SHAKE_OPTION::WITH},
                                           ShakeCase{SPACE_TYPE::WORD, SHAKE_OPTION::ALONE},
                                           ShakeCase{SPACE_TYPE::LOCAL, SHAKE_OPTION::WITH},
                                           ShakeCase{SPACE_TYPE::LOCAL, SHAKE_OPTION::ALONE}),
                         [](const auto& info) {
                           return std::string(info.param.space == SPACE_TYPE::WORD ? "World"
                                                                                   : "Local") +
                                  (info.param.option == SHAKE_OPTION::WITH ? "Together" : "Alone");
                         });

TEST_F(ShakeTest, ASecondShakeMakesTheRunningOneLastLonger) {
  CameraShaker& shaker = Make(SPACE_TYPE::LOCAL, SHAKE_OPTION::WITH);
  shaker.Shake();
  harness.Advance(0.5);
  // Restarting at 0.5 s moves the end from 1.0 s to 1.5 s, so the shake runs at 1.4 s and is over
  // at 1.55 s. Adding a full second to the time left would end it at 2.0 s and fail the last
  // check.
  shaker.Shake();
  harness.Advance(0.9);  // 1.4 s after the first
  EXPECT_TRUE(shaker.isShaking());
  harness.Advance(0.15);
  EXPECT_FALSE(shaker.isShaking());
  // The second shake began while the camera was displaced, so a rest position read again at that
  // moment would show up here.
  EXPECT_EQ(camera->transform.localPosition, (engine::Vec3{1.0f, 2.0f, -10.0f}));
}

TEST(ShakeOption, TogetherTargetsShareAnOffsetAloneTheyDoNot) {
  for (SHAKE_OPTION option : {SHAKE_OPTION::WITH, SHAKE_OPTION::ALONE}) {
    SCOPED_TRACE(option == SHAKE_OPTION::WITH ? "WITH" : "ALONE");
    // Each pass has its own harness and scene, so the second option starts with nodes that were
    // never shaken.
    engine::testing::GameHarness local;
    engine::GameScope scope(local.game());
    engine::Node* a = nullptr;
    engine::Node* b = nullptr;
    local.AddScene("Two", [&](engine::Scene& scene) -> base::Status {
      // Both nodes keep the same default position, so equal positions after shaking mean equal
      // offsets.
      a = &scene.AddNode("A");
      b = &scene.AddNode("B");
      auto& shaker =
          scene.AddNode("Shaker").AddBehaviour<CameraShaker>(std::vector<engine::Node*>{a, b});
      shaker.set_spaceType(SPACE_TYPE::LOCAL);
      shaker.set_shakeOption(option);
      return base::Ok();
    });
    ASSERT_TRUE(local.Load("Two"));
    local.Step();
    local.Behaviour<CameraShaker>("Shaker")->Shake();
    local.Step(10);
    const bool same = a->transform.localPosition == b->transform.localPosition;
    EXPECT_EQ(same, option == SHAKE_OPTION::WITH);
  }
}

TEST_F(ShakeTest, HidingTheShakerPutsTheTargetsBackAndTheNextShakeRuns) {
  CameraShaker& shaker = Make(SPACE_TYPE::WORD, SHAKE_OPTION::WITH);
  shaker.Shake();
  harness.Advance(0.3);
  harness.Find("Shaker")->SetActive(false);
  EXPECT_FALSE(shaker.isShaking());
  // Checked with no frame in between, so hiding the shaker must itself put the targets back. The
  // world position is the parent's (10, -5, 0) plus the local (1, 1, 0).
  EXPECT_EQ(body->WorldPosition(), (engine::Vec3{11.0f, -4.0f, 0.0f}));

  // The second half makes sure that the interrupted shake leaves nothing behind that blocks a new
  // one.
  harness.Find("Shaker")->SetActive(true);
  shaker.Shake();
  harness.Advance(0.3);
  EXPECT_TRUE(shaker.isShaking());
  EXPECT_NE(body->WorldPosition(), (engine::Vec3{11.0f, -4.0f, 0.0f}));
}

TEST_F(ShakeTest, SettingsThatWouldBreakAShakeAreRefused) {
  CameraShaker& shaker = Make(SPACE_TYPE::LOCAL, SHAKE_OPTION::WITH);
  // NaN compares false with every number, so a plain test for values below zero would let it
  // through.
  const float nan = std::nanf("");
  // The lambdas hold the setter calls back until the loop below runs them, each with the text that
  // names it on failure.
  const std::vector<std::pair<std::function<base::Status()>, const char*>> refused{
      {[&] { return shaker.set_decreaseFactor(0.0f); }, "decrease 0"},
      {[&] { return shaker.set_decreaseFactor(-1.0f); }, "decrease -1"},
      {[&] { return shaker.set_shakeDuration(nan); }, "duration NaN"},
      {[&] { return shaker.set_shakeAmount(-0.5f); }, "amount -0.5"},
      {[&] { return shaker.set_shakeAmount(INFINITY); }, "amount inf"}};
  for (const auto& [set, what] : refused) EXPECT_FALSE(set()) << what;
  // A refused value must leave the setting at its default of 1, not merely report an error.
  EXPECT_EQ(shaker.decreaseFactor(), 1.0f);
  EXPECT_EQ(shaker.shakeDuration(), 1.0f);
  EXPECT_EQ(shaker.shakeAmount(), 1.0f);
  EXPECT_TRUE(shaker.set_shakeDuration(0.0f)) << "a zero-length shake is allowed";
}

class PopUpTest : public ShellTest {
 protected:
  void SetUp() override {
    Build([](engine::Scene& scene) {
      engine::Node& window = scene.AddNode("NoticePop");
      engine::Node& notice = window.AddChild("Notice");
      notice.AddComponent<engine::TextLabel>();
      window.AddBehaviour<shell::AutoDisposePopUp>(&notice);
      // The countdown starts when the window is activated, so it is built hidden and each test
      // picks the moment.
      window.SetActive(false);
    });
    window = harness.Find("NoticePop");
  }

  engine::Node* window = nullptr;
};

TEST_F(PopUpTest, CountsDownAndClosesAfterItsTime) {
  window->SetActive(true);
  // The first text ends with a full stop and the later ones do not; both are compared exactly.
  EXPECT_EQ(harness.Text("NoticePop/Notice"), "2 초 뒤 창 닫힘.");
  harness.Advance(1.0);
  EXPECT_EQ(harness.Text("NoticePop/Notice"), "1 초 뒤 창 닫힘");
  // The window is still open at 1.95 s and closed at 2.05 s, which brackets the two-second limit.
  harness.Advance(0.95);
  EXPECT_TRUE(window->activeSelf());
  harness.Advance(0.1);
  EXPECT_FALSE(window->activeSelf());
}

TEST_F(PopUpTest, ReopeningStartsTheCountdownAgain) {
  window->SetActive(true);
  // Only 0.5 s of the first countdown is left here, so if it survived the hiding it would close
  // the window during the next wait.
  harness.Advance(1.5);
  window->SetActive(false);
  window->SetActive(true);
  EXPECT_EQ(harness.Text("NoticePop/Notice"), "2 초 뒤 창 닫힘.");
  harness.Advance(1.0);  // 2.5 s after the first showing
  EXPECT_TRUE(window->activeSelf()) << "the first countdown closed the reopened window";
  // This is 2.05 s after the reopening, when the new countdown has run out.
  harness.Advance(1.05);
  EXPECT_FALSE(window->activeSelf());
}

TEST_F(PopUpTest, AFractionalTimeShowsWholeSecondsLeft) {
  // Set while the window is still hidden, because the first text is written on activation.
  harness.Behaviour<shell::AutoDisposePopUp>("NoticePop")->conuntTime = 1.5f;
  window->SetActive(true);
  EXPECT_EQ(harness.Text("NoticePop/Notice"), "1.5 초 뒤 창 닫힘.");
  harness.Advance(1.0);
  // The opening text shows 1.5 as given, but later texts drop the fraction: 1.5 - 1.0 leaves 0.5,
  // shown as 0. The window stays open at that point although the label already says zero.
  EXPECT_EQ(harness.Text("NoticePop/Notice"), "0 초 뒤 창 닫힘");
  EXPECT_TRUE(window->activeSelf());
  harness.Advance(1.0);
  EXPECT_FALSE(window->activeSelf());
}

class RedDotTest : public ShellTest {
 protected:
  void SetUp() override {
    Build([](engine::Scene& scene) {
      auto& dots = scene.AddNode("RedDotManager").AddBehaviour<shell::RedDotManager>();
      engine::Node& holder = scene.AddNode("Dots");
      dots.QuestDot0 = &holder.AddChild("QuestDot0");
      dots.QuestDot1 = &holder.AddChild("QuestDot1");
      dots.QuestDot2 = &holder.AddChild("QuestDot2");
      dots.PostDot0 = &holder.AddChild("PostDot0");
      dots.PostDot1 = &holder.AddChild("PostDot1");
    });
  }
};

TEST_F(RedDotTest, EachSwitchTurnsOnlyItsOwnDot) {
  using shell::RedDotManager;
  // Holds a pointer to the member function, so one loop can run all ten switches.
  struct Case {
    void (RedDotManager::*call)();
    const char* dot;
    bool on;
  };
  const std::vector<Case> cases{{&RedDotManager::QuestDotOn0, "QuestDot0", true},
                                {&RedDotManager::QuestDotOn1, "QuestDot1", true},
                                {&RedDotManager::QuestDotOn2, "QuestDot2", true},
                                {&RedDotManager::QuestDotOff0, "QuestDot0", false},
                                {&RedDotManager::QuestDotOff1, "QuestDot1", false},
                                {&RedDotManager::QuestDotOff2, "QuestDot2", false},
                                {&RedDotManager::PostDotOn0, "PostDot0", true},
                                {&RedDotManager::PostDotOn1, "PostDot1", true},
                                {&RedDotManager::PostDotOff0, "PostDot0", false},
                                {&RedDotManager::PostDotOff1, "PostDot1", false}};
  const std::vector<std::string> all{"QuestDot0", "QuestDot1", "QuestDot2", "PostDot0", "PostDot1"};
  // Returns the component built in SetUp, whose dot pointers were wired there.
  RedDotManager* dots = RedDotManager::GetInstance();
  ASSERT_NE(dots, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dot);
    // Every dot starts in the opposite state, so a switch of the wrong dot shows.
    for (const std::string& name : all) harness.Find(name)->SetActive(!c.on);
    (dots->*c.call)();
    for (const std::string& name : all) {
      // The named dot must reach the new state and the other four must keep the opposite one.
      EXPECT_EQ(harness.Find(name)->activeSelf(), name == c.dot ? c.on : !c.on) << name;
    }
  }
}

TEST_F(RedDotTest, AnUnwiredDotIsLogged) {
  shell::RedDotManager* dots = shell::RedDotManager::GetInstance();
  // The call must log the missing dot by name instead of using the null pointer.
  dots->PostDot1 = nullptr;
  dots->PostDotOn1();
  EXPECT_TRUE(harness.Logged("PostDot1 is not wired"));
}

class SkillPanelTest : public ShellTest {
 protected:
  void SetUp() override {
    Build([this](engine::Scene& scene) {
      engine::Node& panel = scene.AddNode("SkillBack");
      auto& animator = panel.AddComponent<engine::Animator>();
      // The clip names must be the ones the component plays. A failed ASSERT leaves only this
      // lambda, not the whole test.
      ASSERT_TRUE(animator.AddClip("OpenSkillBack", 0.2));
      ASSERT_TRUE(animator.AddClip("CloseSkillBack", 0.2));
      panel.AddBehaviour<shell::CloseSkillUIWhithAnim>(prefs);
      panel.SetActive(false);
    });
    panel = harness.Find("SkillBack");
    skill = panel->GetBehaviour<shell::CloseSkillUIWhithAnim>();
  }

  engine::Node* panel = nullptr;
  shell::CloseSkillUIWhithAnim* skill = nullptr;
};

TEST_F(SkillPanelTest, OpensAndClosesWithItsClips) {
  skill->ShowUIAnim();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->GetComponent<engine::Animator>()->currentClip(), "OpenSkillBack");
  skill->HideUIAnim();
  EXPECT_EQ(panel->GetComponent<engine::Animator>()->currentClip(), "CloseSkillBack");
  // The closing clip lasts 0.2 s: the panel is still shown at 0.15 s and hidden by 0.25 s, so
  // hiding waits for the clip to end.
  harness.Advance(0.15);
  EXPECT_TRUE(panel->activeSelf());
  harness.Advance(0.1);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SkillPanelTest, ReopeningDuringTheCloseKeepsItOpen) {
  skill->ShowUIAnim();
  skill->HideUIAnim();
  // The close is half done here. Waiting another 0.5 s goes well past its end, so a pending hide
  // that was not dropped would close the panel.
  harness.Advance(0.1);
  skill->ShowUIAnim();
  harness.Advance(0.5);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(SkillPanelTest, StaysAsItIsWhileAnInterfaceAnimationPlays) {
  prefs.isUIAinmPlay = true;
  skill->ShowUIAnim();
  EXPECT_FALSE(panel->activeSelf());
  // The flag is lowered just long enough to open the panel, so that the hide below has something
  // to refuse.
  prefs.isUIAinmPlay = false;
  skill->ShowUIAnim();
  prefs.isUIAinmPlay = true;
  skill->HideUIAnim();
  // Longer than the 0.2 s clip, so a close that had started would be finished by now.
  harness.Advance(0.5);
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace shelltest
