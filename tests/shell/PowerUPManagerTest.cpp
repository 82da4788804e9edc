/*
 * Builds an upgrade window with five tabs, five viewports and a page component, then checks which
 * tab, viewport and scroll content are current after clicks and openings, along with the weapon
 * price labels and stat panel refreshes. Make creates the scene under a chosen window name,
 * because the same component behaves differently in POWERUP_POP and STATUS_POP. It must run first
 * in a test, since the window and pages pointers are null until then. The tests call the component
 * directly, and ExpectPage compares the resulting state with one expected row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/PowerUPManager.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

using shell::PowerUPManager;

// Each name here and in kViews must match a node added by Make, because ExpectPage uses the result
// of Find directly.
const std::vector<std::string> kTabs{"powerUP_TAP", "trainnig_TAP", "artfact_TAP", "Flag_TAP",
                                     "Special_TAP"};
const std::vector<std::string> kViews{"power_View", "train_View", "arti_View", "Viewport_4",
                                      "Viewport_5"};

// ExpectPage compares only the three names; page is the argument for the click and the trace text.
struct PageCase {
  int page;
  std::string tab;      // the one tab shown
  std::string view;     // the one viewport shown
  std::string content;  // what the scroll area holds
};

// The upgrade window with every page; the training page has three weapon rows whose fifth
// child holds the equip button and then the upgrade button, whose label is the price.
class PagesTest : public ShellTest {
 protected:
  void Make(const std::string& windowName) {
    prefs.punchAmont = 3;
    Build([this, windowName](engine::Scene& scene) {
      engine::Node& window = scene.AddNode(windowName);
      auto& scroll = window.AddComponent<engine::ScrollArea>();
      scroll.horizontal = true;
      // The content exceeds the viewport by 1300 across and 2000 down, so the offset of 300 and
      // 500 in the opening test lies inside that range.
      scroll.contentSize = {2000.0f, 3000.0f};
      scroll.viewportSize = {700.0f, 1000.0f};
      auto& pages = window.AddBehaviour<PowerUPManager>(prefs);
      // Every part is a direct child of the window, which is why the price paths later read
      // window/train_Rect/Row1.
      auto add = [&](const std::string& name) { return &window.AddChild(name); };
      pages.powerUP_TAP = add("powerUP_TAP");
      pages.trainnig_TAP = add("trainnig_TAP");
      pages.artfact_TAP = add("artfact_TAP");
      pages.Flag_TAP = add("Flag_TAP");
      pages.Special_TAP = add("Special_TAP");
      pages.power_View = add("power_View");
      pages.train_View = add("train_View");
      pages.arti_View = add("arti_View");
      pages.Viewport_4 = add("Viewport_4");
      pages.Viewport_5 = add("Viewport_5");
      pages.power_Rect = add("power_Rect");
      pages.train_Rect = add("train_Rect");
      pages.artf_Rect = add("artf_Rect");
      pages.Conent_4 = add("Conent_4");
      pages.Conent_5 = add("Conent_5");
      for (int row = 0; row < 3; ++row) {
        engine::Node& r = pages.train_Rect->AddChild("Row" + std::to_string(row + 1));
        // Six parts leave one more after index 4, so a lookup that took the last child would miss
        // the buttons.
        for (int child = 0; child < 6; ++child) r.AddChild("Part" + std::to_string(child));
        // The equip button's caption comes first; the upgrade button's label is the price.
        engine::Node& buttons = *r.GetChild(4);
        buttons.AddChild("Equip").AddComponent<engine::TextLabel>().text = "장착";
        // Labels count from zero while row names count from one, so Row1 holds "price 0" and Row3
        // holds "price 2".
        buttons.AddChild("Price").AddComponent<engine::TextLabel>().text =
            "price " + std::to_string(row);
      }
      // Starting hidden lets the opening tests prove that OpenPopUP shows the window. The click
      // tests run with it hidden, which works because activeSelf reads a node's own flag.
      window.SetActive(false);
    });
    // The lambda's window and pages are local references that hide these members, so the members
    // are filled by lookup after Build.
    window = harness.Find(windowName);
    pages = window->GetBehaviour<PowerUPManager>();
  }

  // Walks the full lists rather than just the expected names, so a tab or view left on by an
  // earlier page fails too.
  void ExpectPage(const PageCase& c) {
    for (const std::string& tab : kTabs) {
      EXPECT_EQ(harness.Find(tab)->activeSelf(), tab == c.tab) << "tab " << tab;
    }
    for (const std::string& view : kViews) {
      EXPECT_EQ(harness.Find(view)->activeSelf(), view == c.view) << "view " << view;
    }
    // Guards the name() call below, but it returns only from this helper; the calling test carries
    // on.
    ASSERT_NE(pages->scrollContent(), nullptr);
    EXPECT_EQ(pages->scrollContent()->name(), c.content);
    EXPECT_EQ(pages->scrollViewport()->name(), c.view);
  }

  engine::Node* window = nullptr;
  PowerUPManager* pages = nullptr;
};

TEST_F(PagesTest, TabClickShowsItsPage) {
  Make("POWERUP_POP");
  // Pages 3 and 4 share a tab and a viewport and differ only in content, train_Rect against
  // artf_Rect. All cases run on one window, so each also checks that the page before it was
  // switched off.
  const std::vector<PageCase> cases{{1, "powerUP_TAP", "power_View", "power_Rect"},
                                    {2, "trainnig_TAP", "train_View", "train_Rect"},
                                    {3, "artfact_TAP", "arti_View", "train_Rect"},
                                    {4, "artfact_TAP", "arti_View", "artf_Rect"},
                                    {5, "Flag_TAP", "Viewport_4", "Conent_4"},
                                    {6, "Special_TAP", "Viewport_5", "Conent_5"}};
  for (const PageCase& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    pages->Tap_Click(c.page);
    ExpectPage(c);
  }
}

TEST_F(PagesTest, FirstTabClickOfTheStatusWindowUsesItsOwnOrder) {
  Make("STATUS_POP");
  // Pages 1 and 3 swap viewports compared with Tap_Click: page 1 shows arti_View and page 3 shows
  // power_View. Page 4 is absent because Tap_Click_First treats it as unknown.
  const std::vector<PageCase> cases{{1, "powerUP_TAP", "arti_View", "train_Rect"},
                                    {2, "trainnig_TAP", "train_View", "train_Rect"},
                                    {3, "artfact_TAP", "power_View", "power_Rect"},
                                    {5, "Flag_TAP", "Viewport_4", "Conent_4"}};
  for (const PageCase& c : cases) {
    SCOPED_TRACE("first page " + std::to_string(c.page));
    pages->Tap_Click_First(c.page);
    ExpectPage(c);
  }
}

TEST_F(PagesTest, AnUnknownPageChangesNothing) {
  Make("POWERUP_POP");
  // Starting from page 2 makes a silent fall back to the first page visible.
  pages->Tap_Click(2);
  // 0 and 7 lie just outside the range 1 to 6.
  for (int page : {0, 7, -1}) {
    pages->Tap_Click(page);
    pages->Tap_Click_First(page);
  }
  // Page 4 is valid for Tap_Click but must change nothing here.
  pages->Tap_Click_First(4);
  ExpectPage({2, "trainnig_TAP", "train_View", "train_Rect"});
  EXPECT_TRUE(harness.Logged("no page 7"));
}

struct OpenCase {
  std::string window;
  PageCase first;
};

class OpenTest : public PagesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, OpeningShowsTheWindowAtItsFirstPageScrolledHome) {
  Make(GetParam().window);
  // The offset is moved away from zero first, otherwise the check for scrolling home would pass
  // without any work being done.
  window->GetComponent<engine::ScrollArea>()->SetOffset({300.0f, 500.0f});
  pages->OpenPopUP();
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(window->GetComponent<engine::ScrollArea>()->offset(), (engine::Vec2{0.0f, 0.0f}));
  ExpectPage(GetParam().first);
}

// The window name becomes part of the test name, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, OpenTest,
    ::testing::Values(OpenCase{"POWERUP_POP", {1, "powerUP_TAP", "power_View", "power_Rect"}},
                      OpenCase{"STATUS_POP", {1, "powerUP_TAP", "arti_View", "train_Rect"}}),
    [](const auto& info) { return std::string(info.param.window); });

TEST_F(PagesTest, WeaponPricesAreFoundOnceInTheUpgradeWindowAndCanBeCleared) {
  Make("POWERUP_POP");
  pages->OpenPopUP();
  ASSERT_EQ(pages->punchSet.size(), 3u);
  // The weapon index counts from zero, so 1 clears the price in Row2. The neighbouring rows and
  // the Equip caption in the same row must stay.
  pages->SetThisPunchPrice(1);
  EXPECT_EQ(harness.Text("POWERUP_POP/train_Rect/Row1/Part4/Price"), "price 0");
  EXPECT_EQ(harness.Text("POWERUP_POP/train_Rect/Row2/Part4/Price"), "");
  EXPECT_EQ(harness.Text("POWERUP_POP/train_Rect/Row2/Part4/Equip"), "장착");
  EXPECT_EQ(harness.Text("POWERUP_POP/train_Rect/Row3/Part4/Price"), "price 2");
  EXPECT_TRUE(pages->isInitFinish);

  // With three weapons the valid indexes are 0 to 2, so 3 is the first one past the end. Logs are
  // cleared each time so that the message must come from this call.
  for (int weapon : {3, -1}) {
    harness.ClearLogs();
    pages->SetThisPunchPrice(weapon);
    EXPECT_TRUE(harness.Logged("no price label for weapon " + std::to_string(weapon)));
  }
}

// Counts the refreshes the page switch asks for.
class CountingPanel : public shell::StatUpgradePanel {
 public:
  void PowerUP_Init() override { ++refreshes; }
  int refreshes = 0;
};

class PanelRefreshTest : public PagesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PanelRefreshTest, OnlyTheUpgradeWindowRefreshesItsStatPanelAtEverySwitch) {
  CountingPanel panel;
  Make(GetParam());
  // Set after Make has created pages and before the first opening, whose refreshes are counted
  // too.
  pages->groggyManager = &panel;
  const bool upgrade = std::string(GetParam()) == "POWERUP_POP";
  pages->OpenPopUP();
  // The first opening prepares the window once, then shows its first page.
  EXPECT_EQ(panel.refreshes, upgrade ? 2 : 0);
  pages->Tap_Click(2);
  pages->Tap_Click(5);
  // Two refreshes from the opening plus one for each of the two clicks gives 4. Reopening then
  // adds only one, because the preparation is not repeated.
  EXPECT_EQ(panel.refreshes, upgrade ? 4 : 0);
  window->SetActive(false);
  pages->OpenPopUP();
  EXPECT_EQ(panel.refreshes, upgrade ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, PanelRefreshTest, ::testing::Values("POWERUP_POP", "STATUS_POP"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PagesTest, APageWithItsOwnScrollAreaIsTheOneThatScrolls) {
  Make("POWERUP_POP");
  auto& own = harness.Find("Viewport_4")->AddComponent<engine::ScrollArea>();
  pages->OpenPopUP();
  // The first page's viewport has no scroll area of its own, so the window's area is in use until
  // page 5 is chosen.
  EXPECT_EQ(pages->thisSCRect, window->GetComponent<engine::ScrollArea>());
  pages->Tap_Click(5);
  EXPECT_EQ(pages->thisSCRect, &own);
}

TEST_F(PagesTest, ScrollingToTheEnds) {
  Make("POWERUP_POP");
  pages->OpenPopUP();
  auto* scroll = window->GetComponent<engine::ScrollArea>();
  pages->ScrollEndRight();
  EXPECT_EQ(scroll->offset().x, scroll->MaxOffset().x);
  // Without this check the comparison above would also pass if both values were zero.
  EXPECT_GT(scroll->offset().x, 0.0f);
  pages->ScrollEndLeft();
  EXPECT_EQ(scroll->offset().x, 0.0f);
}

}  // namespace
}  // namespace shelltest
