/*
 * Drives the upgrade window of a started main scene with taps and scrolling, then checks which
 * nodes are active, how the managers are linked and what the labels say. Each test works on its
 * own UpgradeRun, so no open page or scroll offset carries over. Start, or StartAndOpen, has to
 * succeed first, because the later lines dereference nodes and managers found in the loaded scene;
 * that is why those calls sit in ASSERT_TRUE.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/training/UpgradeWindowTestScene.h"
#include "training/TrainingScene.h"
#include "training/UpgradeWindow.h"

namespace training {
namespace {

using testing::UpgradeRun;

TEST(UpgradeWindow, EachHomeMenuButtonOpensTheWindowOnItsPage) {
  struct Case {
    const char* button;
    const char* view;
    const char* tab;
  };
  const std::vector<const char*> views = {"power_View", "train_View", "Viewport_4"};
  for (const Case& c : {Case{"UpgradeBtn", "power_View", "powerUP_TAP"},
                        Case{"WeaponBtn", "train_View", "trainnig_TAP"},
                        Case{"FlagBtn", "Viewport_4", "Flag_TAP"}}) {
    SCOPED_TRACE(c.button);
    // A fresh scene per button, so a page left open by the previous case cannot make this one
    // pass.
    UpgradeRun run;
    ASSERT_TRUE(run.StartAndOpen(c.button));
    const std::string window(UpgradeRun::kWindow);
    EXPECT_TRUE(run.harness.IsActive(window));
    for (const char* view : views) {
      // Compares both ways: the case's own view must be active and the other two inactive, so a
      // page left showing under the new one fails as well.
      EXPECT_EQ(run.harness.IsActive(window + "/" + view), std::string(view) == c.view) << view;
    }
    EXPECT_TRUE(run.harness.IsActive(c.tab));
    // The other pages are a tab away; the close button puts the home screen back.
    ASSERT_TRUE(run.TapNow("UpgradeTabFlag"));
    EXPECT_TRUE(run.harness.IsActive(window + "/Viewport_4"));
    ASSERT_TRUE(run.TapNow("POWERUP_Close"));
    EXPECT_FALSE(run.harness.IsActive(window));
    EXPECT_TRUE(run.harness.Tap("SkyBox"));
  }
}

TEST(UpgradeWindow, TheStartUpHandsOverToTheFlagsThePanelAndTheWeapons) {
  UpgradeRun run;
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.start().flagManager, &run.flags());
  EXPECT_EQ(run.start().punchManager, &run.punches());
  EXPECT_EQ(run.pages().groggyManager, &run.groggy());
  // Their refreshes ran: the flags' bonuses, the panel's level texts, the weapons' names.
  EXPECT_EQ(run.store.GetFloat("Stat_is3ATK"), 1.0f);
  EXPECT_EQ(run.harness.Text("HP_UP_LV"), "Lv. 0");
  EXPECT_EQ(run.harness.Text(UpgradeRun::WeaponPart(0, "Name")), "맨주먹");
  // The page switch knows every weapon's price label.
  run.pages().OpenPopUP();
  // The size is asserted before index 4 is read. Indexes count from 0 while node names count from
  // 1, so entry 4 has to be the label under "Weapon5".
  ASSERT_EQ(run.pages().punchSet.size(), 100u);
  EXPECT_EQ(run.pages().punchSet[4],
            run.harness.Find(UpgradeRun::WeaponPart(4, "Buttons/Upgrade")));
}

TEST(UpgradeWindow, TheWeaponPageKeepsOnlyTheRowsInViewActive) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  const auto activeRows = [&run] {
    engine::Node& list =
        *run.harness.Find(std::string(UpgradeRun::kWindow) + "/train_View/train_Rect");
    int active = 0;
    for (std::size_t i = 0; i < list.childCount(); ++i) active += list.GetChild(i)->activeSelf();
    return active;
  };
  // A 900-pixel view holds parts of up to nine 126-pixel rows; one more beyond each edge.
  EXPECT_LE(activeRows(), 11);
  EXPECT_TRUE(run.harness.IsActive(UpgradeRun::WeaponPart(0, "Name")));
  EXPECT_FALSE(run.harness.IsActive(UpgradeRun::WeaponPart(49, "Name")));
  // The offset becomes 45 * 126 = 5670, so the view spans 5670 to 6570. Row 49 starts at 6174 and
  // comes into view, while row 0 is far above it.
  run.ScrollToRow(45);
  EXPECT_LE(activeRows(), 11);
  EXPECT_FALSE(run.harness.IsActive(UpgradeRun::WeaponPart(0, "Name")));
  EXPECT_TRUE(run.harness.IsActive(UpgradeRun::WeaponPart(49, "Name")));
}

TEST(UpgradeWindow, ALoopWithoutItsPartsBuildsNothing) {
  UpgradeRun run;
  ASSERT_TRUE(run.Start());
  engine::Node& canvas = *run.harness.Find("Canvas");
  // Counted before the call, so that a window partly built before the refusal would show up as an
  // extra child of the canvas.
  const std::size_t children = canvas.childCount();
  const base::Expected<UpgradeWindow> built =
      BuildUpgradeWindow(canvas, *run.harness.Find("HomeArea"), TrainingLoop{}, run.services);
  ASSERT_FALSE(built);
  EXPECT_NE(built.error().message.find("training loop"), std::string::npos);
  EXPECT_EQ(canvas.childCount(), children);
}

}  // namespace
}  // namespace training
