/*
 * Moves a started main scene between the home screen and its modes by direct calls, then reads
 * back the camera position, the active layers and the player's HP. ViewRun builds the scene and
 * gives the readings; Trips pairs each mode's view and layer with its enter and leave calls. The
 * first two tests walk that table with a fresh ViewRun per trip, so nothing carries over from one
 * mode to the next. The later tests take the conditions of single doors and a camera shake that
 * overlaps a switch. Start has to succeed before a test reads the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Node.h"
#include "modes/GotoMINIgame.h"
#include "platform/Clock.h"
#include "shell/CameraShaker.h"
#include "tests/flow/MainSceneTestRun.h"

namespace modes {
namespace {

// The main scene of a player past the story, after its start-up, with a clock for the
// boosters (the auto attack's switch is one of the things a view change touches).
class ViewRun : public flow::testing::MainSceneRun {
 public:
  platform::ManualClock clock{1'740'790'800'000'000, 9 * 3600};

  // Both settings are made here so that the start-up run by Start already finds them.
  ViewRun() {
    store.SetInt("isFristGameStart", 1);
    services.clock = &clock;
  }
  bool Start() { return RunStartUp(30); }

  GotoMINIgame& views() { return *harness.Behaviour<GotoMINIgame>("GotoMINIgame"); }
  engine::Vec2 Camera() {
    const engine::Vec3 at = harness.Find("MainCamera")->transform.localPosition;
    return {at.x, at.y};
  }
  bool Shown(const char* name) { return harness.IsActive(name); }
  bool AutoPaused() { return harness.Find("AutoAtkBuff")->GetChild(0)->activeSelf(); }
  // Gives "" while the pop-up is closed, so a text left in the label does not count as a message.
  std::string Said() {
    return harness.IsActive("WarnningPopUP") ? harness.Text("WarnningText") : std::string();
  }
  // Weapons 0 ... last unlocked, the rest locked, and `equipped` in hand.
  void Weapons(int last, int equipped) {
    // Weapons(4, 3) unlocks indexes 0 to 4, locks 5 onward and puts weapon 3 in hand.
    for (std::size_t i = 0; i < prefs().weaponInfo.size(); ++i) {
      prefs().weaponInfo[i].isUnlock = static_cast<int>(i) <= last;
    }
    prefs().set_PunchIndex(equipped);
  }
};

// Exact on purpose: a leftover shake offset, however small, counts as a different view.
bool SameView(engine::Vec2 a, engine::Vec2 b) { return a.x == b.x && a.y == b.y; }

struct Trip {
  const char* mode;
  engine::Vec2 view;
  const char* layer;  // the mode's interface layer, shown while in the mode; null: none
  bool hidesHomeLayer;
  // Returns whether the mode was entered, which is how the tests tell a refusal.
  std::function<bool(GotoMINIgame&)> enter;
  std::function<void(GotoMINIgame&)> leave;
};

const std::vector<Trip>& Trips() {
  // Built once and shared by the tests; the lambdas capture nothing and take the views as a
  // parameter, so they work on each new scene.
  static const std::vector<Trip> trips = {
      {"endurance", kInfinityView, nullptr, false,
       [](GotoMINIgame& v) { return v.ChangeCamToMiniView(); },
       [](GotoMINIgame& v) { v.ChangeCamToHomePage(); }},
      {"Defence", kDefenceView, "DefenceModeCanvas", true,
       [](GotoMINIgame& v) { return v.DefenceModeOn(); },
       [](GotoMINIgame& v) { v.DefenceModeOff(); }},
      {"the tower", kMuganView, "MuGanGameCanvas", true,
       [](GotoMINIgame& v) { return v.ChangeCamMUGANTOP(); },
       [](GotoMINIgame& v) { v.ChangeCamToHomeMuGan(); }},
      {"the mini game", kMiniGameView, "MiniGameCanvas", true,
       [](GotoMINIgame& v) { return v.EnterTheMiniGameView(); },
       [](GotoMINIgame& v) { v.BackFromMiniGameView(); }},
  };
  return trips;
}

TEST(ViewSwitch, EachModeIsEnteredAndLeftWithTheHomeScreenPutBackAtFullHp) {
  for (const Trip& trip : Trips()) {
    SCOPED_TRACE(trip.mode);
    ViewRun run;
    ASSERT_TRUE(run.Start());
    run.Weapons(4, 4);  // Defence's door: the newest weapon is in hand
    const std::string fullBar = run.harness.Text("HP_BarText");

    ASSERT_TRUE(trip.enter(run.views()));
    EXPECT_TRUE(SameView(run.Camera(), trip.view));
    if (trip.layer) {
      EXPECT_TRUE(run.Shown(trip.layer));
    }
    EXPECT_EQ(run.Shown("MainCanvas"), !trip.hidesHomeLayer);
    EXPECT_FALSE(run.Shown("HomeMenu"));
    EXPECT_FALSE(run.Shown("HomeSideMenu"));
    EXPECT_TRUE(run.AutoPaused()) << "the auto attack rests in a mode";
    run.harness.Step(5);
    EXPECT_FALSE(run.Shown("HomeMenu")) << "the home menu stays hidden while the mode runs";

    // Lowers the HP so that leaving has something to restore; otherwise the full HP checks below
    // could pass with no refill.
    run.prefs().set_Mat_currentHP("3");
    trip.leave(run.views());
    EXPECT_TRUE(SameView(run.Camera(), kHomeView));
    if (trip.layer) {
      EXPECT_FALSE(run.Shown(trip.layer));
    }
    EXPECT_TRUE(run.Shown("MainCanvas"));
    EXPECT_TRUE(run.Shown("HomeMenu"));
    EXPECT_TRUE(run.Shown("HomeSideMenu"));
    EXPECT_EQ(run.prefs().Mat_currentHP(), run.prefs().Mat_MaxHP().value());
    EXPECT_EQ(run.harness.Text("HP_BarText"), fullBar);
    EXPECT_FLOAT_EQ(run.harness.Component<engine::Image>("HP_Bar")->fillAmount, 1.0f);
  }
}

TEST(ViewSwitch, NoModeOpensDuringAKnockOutOrFromAnotherMode) {
  for (const Trip& trip : Trips()) {
    SCOPED_TRACE(trip.mode);
    ViewRun run;
    ASSERT_TRUE(run.Start());
    run.Weapons(4, 4);

    run.prefs().isGroggy = true;
    EXPECT_FALSE(trip.enter(run.views()));
    EXPECT_TRUE(SameView(run.Camera(), kHomeView));
    EXPECT_TRUE(run.Shown("HomeMenu"));
    EXPECT_TRUE(run.prefs().isGroggy) << "a refused entry leaves the knock-out alone";
    // Cleared because the tower's door is refused in a knock-out too, and the next step needs it
    // to open.
    run.prefs().isGroggy = false;

    // Standing in the tower, no other door opens (and the tower's own does not open twice).
    ASSERT_TRUE(run.views().ChangeCamMUGANTOP());
    EXPECT_FALSE(trip.enter(run.views()));
    EXPECT_TRUE(SameView(run.Camera(), kMuganView));
  }
}

TEST(ViewSwitch, DefenceOpensOnlyWithTheNewestWeaponInHand) {
  struct Case {
    const char* what;
    int lastUnlocked;
    int equipped;
    bool covered;
    bool enters;
    const char* said;
  };
  // The first and last cases both hold weapon 4 with 4 the last unlocked, so only the cover
  // decides between them. With 99 and 99 the newest weapon is in hand as well, yet the door
  // refuses with its own message.
  for (const Case& c : {
           Case{"the newest weapon in hand", 4, 4, false, true, ""},
           Case{"an older weapon in hand", 4, 3, false, false,
                "먼저 새로운 훈련 장비를 장착하세요."},
           Case{"every weapon won", 99, 99, false, false, "모든 훈련도구를 획득하셨습니다!"},
           Case{"Defence still locked", 4, 4, true, false, ""},
       }) {
    SCOPED_TRACE(c.what);
    ViewRun run;
    ASSERT_TRUE(run.Start());
    run.Weapons(c.lastUnlocked, c.equipped);
    if (c.covered) {
      run.views().coverImg = &run.harness.Find("MainCanvas")->AddChild("DefenceCover");
    }

    EXPECT_EQ(run.views().DefenceModeOn(), c.enters);
    EXPECT_EQ(SameView(run.Camera(), kDefenceView), c.enters);
    // The locked case expects no warning text, as its answer is the separate pop-up checked next.
    EXPECT_EQ(run.Said(), c.said);
    EXPECT_EQ(run.Shown("NewDefencePopUP"), c.covered) << "a locked Defence says why";
  }
}

TEST(ViewSwitch, TheMiniGameWantsAKeyToEnterAndToClear) {
  ViewRun run;
  ASSERT_TRUE(run.Start());
  run.store.SetInt("key", 0);
  EXPECT_FALSE(run.views().EnterTheMiniGameView());
  EXPECT_EQ(run.Said(), "열쇠가 부족하여 입장할 수 없습니다.");
  EXPECT_TRUE(SameView(run.Camera(), kHomeView));
  EXPECT_TRUE(run.Shown("MainCanvas"));
  EXPECT_FALSE(run.Shown("MiniGameCanvas"));

  // (No frame runs between: the key regeneration would refill the keys.)
  EXPECT_FALSE(run.views().MiniGameSpeedClear());
  EXPECT_EQ(run.Said(), "열쇠가 부족하여 소탕할 수 없습니다.");
  // The default of -1 tells a missing entry from a count of 0.
  EXPECT_EQ(run.store.GetInt("key", -1), 0) << "the doors spend nothing";
}

TEST(ViewSwitch, AShakeRunningWhenTheCameraMovesLeavesItInTheNewArea) {
  ViewRun run;
  ASSERT_TRUE(run.Start());
  run.Weapons(4, 4);
  auto* shaker = run.harness.Behaviour<shell::CameraShaker>("HomeArea");
  ASSERT_NE(shaker, nullptr);
  shaker->Shake();
  run.harness.Step(3);
  // Makes sure the switch really meets a running shake; had it ended already, the test would show
  // nothing.
  ASSERT_TRUE(shaker->isShaking());

  ASSERT_TRUE(run.views().DefenceModeOn()) << "a shaking camera still stands at home";
  run.harness.Advance(1.0);
  // The shake began at home, so this fails if its end puts the camera back where it started.
  EXPECT_TRUE(SameView(run.Camera(), kDefenceView));

  // A shake in the new area rests there too.
  shaker->Shake();
  run.harness.Advance(1.0);
  EXPECT_FALSE(shaker->isShaking());
  EXPECT_TRUE(SameView(run.Camera(), kDefenceView));
  run.views().DefenceModeOff();
  EXPECT_TRUE(SameView(run.Camera(), kHomeView));
}

}  // namespace
}  // namespace modes
