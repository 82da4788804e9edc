// Every control a player can see answers a tap on it: in every scene and with every pop-up
// open, a tap at the centre of each shown, interactable button's box reaches that button,
// unless the window that state opened lies over it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"
#include "flow/LoadingScene.h"
#include "platform/AccountClient.h"
#include "platform/Clock.h"
#include "platform/GameServiceClient.h"
#include "platform/OfflineHttpClient.h"
#include "platform/SandboxAdsKit.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/PowerUPManager.h"
#include "shell/SandboxKitPanels.h"
#include "tests/flow/LoadingServices.h"
#include "tests/flow/MainSceneTestRun.h"
#include "training/CoinManager.h"
#include "training/PunchManager.h"

namespace flow {
namespace {

using engine::testing::GameHarness;
using Manager = shell::PopUpObjectManager;

// Counts a node as lying within itself. A null node or a null ancestor gives false, so callers can
// pass a missing cover without checking it first.
bool Within(const engine::Node* node, const engine::Node* ancestor) {
  for (; node; node = node->parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

// Rounds to whole pixels for the messages alone: (540.4, 959.6) is printed as "(540, 960)". The
// comparisons use the unrounded point.
std::string At(engine::Vec2 p) {
  return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

// The midpoint is taken in the quad's own coordinates and mapped to the screen afterwards: edges
// at -50 and 50 give 0, and ToScreen then places that point.
engine::Vec2 Centre(const engine::ui::Quad& quad) {
  return quad.ToScreen((quad.minX + quad.maxX) / 2.0f, (quad.minY + quad.maxY) / 2.0f);
}

// The outcome of one check. A state passes with no problems and at least one button reached; the
// second condition keeps a screen without buttons from passing.
struct Reach {
  std::vector<std::string> problems;
  int reached = 0;
  int covered = 0;  // by the window the state opened
};

// Every button of the tree that would take a click by name now.
void Clickable(const engine::Game& game, engine::Node& node, std::vector<engine::Node*>& out) {
  // An inactive node ends the descent, so its whole subtree is left out. As the walk starts at the
  // scene's root, looking at each node's own flag is enough to know that its ancestors are active
  // too.
  if (!node.activeSelf()) return;
  // A button is not the end of a branch: its children are still visited below, so buttons nested
  // in buttons are collected as well.
  if (node.HasComponent<engine::Button>() && game.CheckClickable(node)) out.push_back(&node);
  for (std::size_t i = 0; i < node.childCount(); ++i) Clickable(game, *node.GetChild(i), out);
}

// The modes' areas of the world lie thousands of pixels apart: a button of an area the camera
// stands away from is rightly out of sight.
bool InAnotherArea(GameHarness& h, const engine::Node& button) {
  // Climbs until the parent is the scene's root, so areas are compared by the position of the
  // root's direct child and not by the button's own place inside it.
  const engine::Node* top = &button;
  while (top->parent() && top->parent()->parent()) top = top->parent();
  const engine::Node* camera = h.Find("MainCamera");
  // Without a camera there is nothing to be far from. Buttons hung under the camera itself move
  // with it and so are never in another area.
  if (!camera || top == camera) return false;
  const engine::Vec3 a = top->WorldPosition();
  const engine::Vec3 c = camera->WorldPosition();
  // Depth is ignored. An area at (3000, 0) with the camera at (0, 0) is 3000 away and counts as
  // another; one at (300, 400) is 500 away and does not.
  return std::hypot(a.x - c.x, a.y - c.y) >= 1000.0f;
}

// Taps, by the layout of the frame on screen, the centre of every button that takes taps.
// A button outside `window` may lie under it; anything else that covers a button, a
// button whose centre is off the screen (but for those of `away`, the world's area the camera
// has left), or one that draws nothing to tap, is a problem named with its cover.
Reach CheckEveryButton(GameHarness& h, const engine::Node* window,
                       const engine::Node* away = nullptr) {
  // Works in two passes, because neither list is complete alone: the node tree shows clickable
  // buttons that have no box on screen, and the layout shows where the boxes lie and what is above
  // them. No tap is sent through the harness here, so one button's action cannot change the state
  // before the next is checked.
  Reach reach;
  const engine::ui::Layout& layout = h.layout();
  const engine::Node* camera = h.Find("MainCamera");
  // The home area has the camera at exactly x = 0, y = 0; any other local position counts as
  // standing in a mode.
  const bool awayFromHome = camera && (camera->transform.localPosition.x != 0.0f ||
                                       camera->transform.localPosition.y != 0.0f);
  std::vector<engine::Node*> buttons;
  Clickable(h.game(), h.scene()->root(), buttons);
  // These buttons would accept a click by name, yet a player has no box to touch. The loop over
  // hit areas below could not notice them, since they have no entry there.
  for (const engine::Node* button : buttons) {
    if (!engine::ui::ButtonArea(layout, *button)) {
      reach.problems.push_back("\"" + button->Path() + "\" draws nothing to tap");
    }
  }
  for (const engine::ui::HitArea& area : layout.hitAreas) {
    // Skipped only as buttons under test. Such areas stay in the layout handed to TargetAt, so
    // they can still be found as the cover of another button.
    if (!area.button || !area.takesTaps) continue;
    // The order of the tests that follow matters: a row clipped by its list, or a button in a
    // distant area, often has its centre off the screen too and must be passed over before the
    // bounds are checked.
    const engine::Vec2 centre = Centre(area.quad);
    // A row scrolled out of its list's view is not shown; scrolling brings it back.
    if (area.clip && !area.clip->Contains(centre)) continue;
    if (InAnotherArea(h, *area.node)) continue;
    const std::string name = "\"" + area.node->Path() + "\" at " + At(centre);
    // The far edges are exclusive: a centre at x = 0 is on the screen, one at x = kDesignWidth is
    // already off it.
    if (centre.x < 0 || centre.y < 0 || centre.x >= engine::ui::kDesignWidth ||
        centre.y >= engine::ui::kDesignHeight) {
      // The caller's named area is excused first, wherever the camera is. A button of that area
      // whose centre is still on the screen gets no such excuse and is tested like the others.
      if (away && Within(area.node, away)) continue;
      // In a mode the camera stands in the mode's area: the home area's buttons are out of
      // view there, as the world is, not misplaced.
      if (awayFromHome && !Within(area.node, camera)) continue;
      reach.problems.push_back(name + " is off the screen");
      continue;
    }
    // Gives both the button that would receive the tap and the topmost area at that point. The two
    // differ when something lies over the button, which is what lets the message name the cover.
    const engine::ui::TapTarget target = engine::ui::TargetAt(layout, centre);
    if (target.button == area.node) {
      ++reach.reached;
      continue;
    }
    // Null when no area at all lies at the point; the message then says the button is covered by
    // "nothing".
    const engine::Node* cover = target.topmost ? target.topmost->node : nullptr;
    // All three conditions are needed. A button of the window hidden by the window's own parts is
    // a problem, and so is an outside button hidden by something other than the window. With a
    // null window no cover is excused.
    if (window && !Within(area.node, window) && Within(cover, window)) {
      ++reach.covered;
      continue;
    }
    reach.problems.push_back(name + " is covered by " +
                             (cover ? "\"" + cover->Path() + "\"" : std::string("nothing")));
  }
  return reach;
}

// The kit and the online clients outlive the scene that uses them.
struct SandboxHolder {
  // Held in a base class rather than as a member of MainRun, because bases are destroyed in
  // reverse order after the members: MainSceneRun, listed last, goes first, and the kit is still
  // alive while it does.
  std::unique_ptr<platform::SandboxAdsKit> sandbox;
};
// The online services of a run without network: their windows are all there, their calls fail.
struct OfflineOnline {
  // Declared first because both clients below are built from it; members are initialised in this
  // order and destroyed in reverse.
  platform::OfflineHttpClient http;
  platform::AccountClient account{http, "http://127.0.0.1:1", "A1B2C"};
  platform::GameServiceClient gameService{http, "http://127.0.0.1:1"};
};

// The main scene of a player who finished the story, after its start-up, with a clock for
// its boosters and the online services offline; sandboxed, with the desktop's ads and purchase
// sandbox and its panels, as the window has them.
class MainRun : private SandboxHolder, private OfflineOnline, public testing::MainSceneRun {
 public:
  // A fixed starting time in microseconds, so results do not depend on when the test runs. The
  // case that returns after an hour counts back from it.
  platform::ManualClock clock{1'740'790'800'000'000, 9 * 3600};

  // Saved values and services have to be in place before Start runs the start-up. A test may add
  // further saved values between construction and Start, as the offline earnings case does.
  explicit MainRun(bool sandboxed = false) {
    store.SetInt("isFristGameStart", 1);
    store.SetString("Stat_Recov", "1");
    // The services receive addresses of this object's own members and bases, so a run has to stay
    // where it was constructed for as long as its scene is in use.
    services.clock = &clock;
    services.http = &http;
    services.account = &account;
    services.gameService = &gameService;
    if (sandboxed) {
      // The id "dia100" has to match the ending of "StoreBtn_dia100", the button that the sandbox
      // payment case taps.
      sandbox = std::make_unique<platform::SandboxAdsKit>(
          std::vector<platform::SandboxAdsKit::Product>{{"dia100", "다이아 100개", "₩1,200"}});
      // Only a raw pointer is handed over; the holder base keeps ownership.
      services.ads = sandbox.get();
      shell::InstallSandboxKitPanels(harness.game(), *sandbox, nullptr);
    }
  }
  bool Start() { return RunStartUp(30); }
  // Dereferences the instance without a check, so it is for use after Start has succeeded. The
  // table's cases are opened only after that is asserted.
  Manager& popUps() { return *Manager::GetInstance(); }

  // The first lucky box lying on the field, marker up, after tapping for one.
  engine::Node* LyingBox() {
    // Written before the tap, so that the value is already in the store when the tap is handled.
    store.SetFloat("LuckyProb", 100.0f);
    // A tap on the field that is not taken ends the search at once instead of waiting out all the
    // frames.
    if (!harness.Tap("SkyBox")) return nullptr;
    // Waits at most 300 frames and stops at the first frame in which a box is ready, so the caller
    // meets it soon after its marker appears.
    for (int frame = 0; frame < 5 * 60; ++frame) {
      harness.Step();
      engine::Node& root = harness.scene()->root();
      for (std::size_t i = 0; i < root.childCount(); ++i) {
        engine::Node* child = root.GetChild(i);
        // A box is told from other drops by isLuckyBox. Its marker is the first child of its first
        // child; each level is checked, so a drop without that structure is passed over.
        const auto* drop = child->GetBehaviour<training::CoinManager>();
        engine::Node* view = child->childCount() > 0 ? child->GetChild(0) : nullptr;
        engine::Node* marker = view && view->childCount() > 0 ? view->GetChild(0) : nullptr;
        // Finding the box is not enough: until its marker is active it does not count as lying
        // there, and the search goes on with the next frame.
        if (drop && drop->isLuckyBox() && child->activeInHierarchy() && marker &&
            marker->activeSelf()) {
          return child;
        }
      }
    }
    return nullptr;
  }
};

// What a state shows over the home screen.
enum class Over {
  Nothing,
  Window,        // a window or bar over part of the screen
  DimmedScreen,  // a window over the whole screen, dimmed: the home tap area lies under it
};

// Filled by position in the table below, so a case that needs a late field must spell out the ones
// before it. That is why some entries write an empty list, false or nullptr. Reordering the fields
// would change the meaning of those entries.
struct MainCase {
  const char* name;
  // Brings the state about as the game does; returns the window it opened (null for none).
  std::function<engine::Node*(MainRun&)> open;
  // Any value but Nothing makes a null result of `open` a failure. DimmedScreen also adds "SkyBox"
  // to the buttons that must be covered.
  Over over = Over::Nothing;
  std::vector<const char*> covered = {};  // buttons the window must lie over
  bool sandboxed = false;
  const char* away = nullptr;    // the world's area the camera left, off the screen
  bool backAfterAnHour = false;  // the game starts an hour after it last ran
};

// Null stands both for a node that does not exist and for one hidden by itself or an ancestor. The
// second spent here also passes in the game, so timed states such as the countdown must last
// longer than that.
engine::Node* Shown(MainRun& run, const char* name) {
  run.harness.Advance(1.0);  // the opening clips have run
  engine::Node* node = run.harness.Find(name);
  return node && node->activeInHierarchy() ? node : nullptr;
}

TEST(TapReach, EveryShownButtonOfTheMainSceneAnswersATapOnIt) {
  // Calls the manager directly instead of tapping a way to the pop-up. The name and the action are
  // captured by value, since the returned function is run long after this call has ended.
  const auto popUp = [](const char* name, std::function<void(Manager&)> open) {
    return [name, open](MainRun& run) {
      open(run.popUps());
      return Shown(run, name);
    };
  };
  // Passing notes let taps through to what lies below: nothing is covered.
  const auto note = [](std::function<void(Manager&)> show) {
    // Returns no window although something was shown, so a note that blocks any button is reported
    // as a problem. One frame is enough to show it; Shown's full second is not spent.
    return [show](MainRun& run) -> engine::Node* {
      show(run.popUps());
      run.harness.Step();
      return nullptr;
    };
  };
  // The shop's window on one of its pages, opened by taps from the home menu; the goods'
  // list scrolled to its end if asked.
  const auto shop = [](int page, bool toTheEnd = false) {
    // The tab's name is built from the page: page 3 taps "ShopTab3". The frame between the taps
    // lets the window appear before its tab is tapped.
    return [page, toTheEnd](MainRun& run) -> engine::Node* {
      EXPECT_TRUE(run.harness.Tap("ShopBtn"));
      run.harness.Step();
      EXPECT_TRUE(run.harness.Tap("ShopTab" + std::to_string(page)));
      // Rows clipped at the top position are passed over by the check, so the last rows are tested
      // only after scrolling. It is done before Shown, whose second of frames brings the new
      // offset into the layout.
      if (toTheEnd) {
        auto* scroll = run.harness.Component<engine::ScrollArea>("ShopGoodsView");
        scroll->SetOffset(scroll->MaxOffset());
      }
      return Shown(run, "ShopWindow");
    };
  };
  // The mission window opened by its home menu button, on one of its pages.
  const auto missions = [](const char* tab) {
    return [tab](MainRun& run) -> engine::Node* {
      EXPECT_TRUE(run.harness.Tap("QuestBtn"));
      run.harness.Step();
      EXPECT_TRUE(run.harness.Tap(tab));
      return Shown(run, "QuestWindow");
    };
  };
  const auto story = [](const char* name) {
    return [name](MainRun& run) {
      // The node is used unchecked, so the name must exist in the scene even while it is inactive.
      run.harness.Find(name)->SetActive(true);  // the story shows its end pop-ups so
      return Shown(run, name);
    };
  };
  // The upgrade window opened by its home menu button, its list scrolled to the end if asked.
  const auto upgrades = [](const char* menuButton, bool toTheEnd) {
    // The stats, weapons and flags buttons all lead to the same "POWERUP_POP" window, so one
    // helper serves the three and differs only in the button it taps.
    return [menuButton, toTheEnd](MainRun& run) -> engine::Node* {
      EXPECT_TRUE(run.harness.Tap(menuButton));
      if (toTheEnd) {
        // The scroll area is taken from the window's manager after the tap, so its limit is read
        // for the list that this button opened.
        engine::ScrollArea* scroll =
            run.harness.Behaviour<shell::PowerUPManager>("POWERUP_POP")->thisSCRect;
        scroll->SetOffset(scroll->MaxOffset());
      }
      return Shown(run, "POWERUP_POP");
    };
  };
  // A progression window opened by its home menu button, on a tab and scrolled to the end
  // of a list if asked.
  const auto window = [](const char* menuButton, const char* tab, const char* list,
                         const char* name) {
    // A null tab leaves the window on the page it opens with, and a null list leaves it
    // unscrolled. The frame after the tab's tap comes before the list's limit is read, as the page
    // may just have changed.
    return [=](MainRun& run) -> engine::Node* {
      EXPECT_TRUE(run.harness.Tap(menuButton));
      run.harness.Step();
      if (tab) {
        EXPECT_TRUE(run.harness.Tap(tab));
      }
      run.harness.Step();
      if (list) {
        auto* scroll = run.harness.Component<engine::ScrollArea>(list);
        // A missing list is reported and then skipped, so the rest of the case still runs and no
        // null pointer is used.
        EXPECT_NE(scroll, nullptr) << list;
        if (scroll) scroll->SetOffset(scroll->MaxOffset());
      }
      return Shown(run, name);
    };
  };
  // A mini game started from its door and its entry, as a player starts one.
  const auto miniGame = [](MainRun& run) {
    // Leaves the game just started. The countdown case then spends one second in Shown and must
    // still find the countdown, while the case of the game being played waits four seconds and
    // must find it gone.
    EXPECT_TRUE(run.harness.Tap("MiniGameBtn"));
    run.harness.Advance(1.0);
    EXPECT_TRUE(run.harness.Tap("MiniGameStartBtn"));
  };
  const std::vector<MainCase> cases = {
      {"home", [](MainRun&) -> engine::Node* { return nullptr; }},
      {"a lucky box on the floor",
       [](MainRun& run) -> engine::Node* {
         // The box is not returned as a window: it is itself one of the buttons on the field, and
         // nothing may be excused for lying under it.
         EXPECT_NE(run.LyingBox(), nullptr) << "no box fell";
         return nullptr;
       }},
      {"the lucky-box window",
       [](MainRun& run) -> engine::Node* {
         engine::Node* box = run.LyingBox();
         if (!box) return nullptr;
         EXPECT_TRUE(run.harness.Tap(box->Path()));
         return Shown(run, "LuckyBoxPopUP");
       },
       Over::DimmedScreen},
      {"knocked out",
       [](MainRun& run) -> engine::Node* {
         // Damage of 5000 against 100 health leaves a wide margin, so that a single tap is enough
         // for the knock-out. Both the maximum and the current health are set before that tap.
         run.store.SetString("RawAttackDamage", "5000");
         run.store.SetString("Mat_MaxHP", "100");
         run.prefs().set_Mat_currentHP("100");
         EXPECT_TRUE(run.harness.Tap("SkyBox"));
         run.harness.Advance(2.0);
         return Shown(run, "PANEL");
       },
       Over::Window},
      {"the booster window",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("BoosterBtn"));
         return Shown(run, "BoosterWindow");
       },
       Over::DimmedScreen,
       {"Gold3XBuff", "BoosterBtn"}},
      {"a booster offer over the booster window",
       [](MainRun& run) -> engine::Node* {
         // The offer is returned, not the booster window beneath it. The booster window's buttons
         // therefore count as outside ones, and the case lists three that the offer must cover.
         EXPECT_TRUE(run.harness.Tap("BoosterBtn"));
         run.harness.Advance(0.1);
         EXPECT_TRUE(run.harness.Tap("AutoAtkOfferBtn"));
         return Shown(run, "Buff_PopUP");
       },
       Over::DimmedScreen,
       {"Gold3XOfferBtn", "IdleModeBtn", "BoosterCloseBtn"}},
      {"the idle screen",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("BoosterBtn"));
         run.harness.Advance(0.1);
         EXPECT_TRUE(run.harness.Tap("IdleModeBtn"));
         return Shown(run, "IdlePanel");
       },
       Over::DimmedScreen,
       {"AutoAtkBuff", "BoosterBtn"}},
      {"the ranking window",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("RankingBtn"));
         return Shown(run, "RankingPage");
       },
       Over::DimmedScreen},
      {"the PVP window's Fight tab",
       [](MainRun& run) {
         EXPECT_TRUE(run.harness.Tap("PvpBtn"));
         return Shown(run, "pvppoup");
       },
       Over::DimmedScreen},
      {"the PVP window's Ranking tab",
       [](MainRun& run) {
         EXPECT_TRUE(run.harness.Tap("PvpBtn"));
         run.harness.Advance(1.0);
         EXPECT_TRUE(run.harness.Tap("PvpRankingTab"));
         return Shown(run, "pvppoup");
       },
       Over::DimmedScreen},
      {"the PVP window's Reward tab",
       [](MainRun& run) {
         EXPECT_TRUE(run.harness.Tap("PvpBtn"));
         run.harness.Advance(1.0);
         EXPECT_TRUE(run.harness.Tap("RewardTab"));
         return Shown(run, "pvppoup");
       },
       Over::DimmedScreen},
      {"the online menu",
       [](MainRun& run) {
         EXPECT_TRUE(run.harness.Tap("OnlineBtn"));
         return Shown(run, "OnlineMenuPop");
       },
       Over::DimmedScreen},
      {"the mailbox",
       [](MainRun& run) {
         EXPECT_TRUE(run.harness.Tap("PostBoxBtn"));
         return Shown(run, "PostBox");
       },
       Over::DimmedScreen},
      {"the coupon window",
       [](MainRun& run) {
         EXPECT_TRUE(run.harness.Tap("OnlineBtn"));
         run.harness.Advance(0.2);
         EXPECT_TRUE(run.harness.Tap("CouponBtn"));
         return Shown(run, "CouponPop");
       },
       Over::DimmedScreen},
      {"the cloud window",
       [](MainRun& run) {
         EXPECT_TRUE(run.harness.Tap("OnlineBtn"));
         run.harness.Advance(0.2);
         EXPECT_TRUE(run.harness.Tap("CloudBtn"));
         return Shown(run, "CloudPop");
       },
       Over::DimmedScreen},
      {"the question before a cloud load",
       [](MainRun& run) {
         // The cloud window is shown first so that the question has something to lie over: its
         // "StorageSaveBtn" must not take a tap. Both are activated directly, as online calls fail
         // in this run.
         run.harness.Find("CloudPop")->SetActive(true);
         run.harness.Find("CloudConflictPop")->SetActive(true);
         return Shown(run, "CloudConflictPop");
       },
       Over::DimmedScreen,
       {"StorageSaveBtn"}},
      {"the notice",
       [](MainRun& run) {
         run.harness.Find("NoticeBanner")->SetActive(true);
         return Shown(run, "NoticeBanner");
       },
       Over::DimmedScreen},
      {"waiting for an ad or a purchase",
       [](MainRun& run) {
         run.harness.Find("IN_APP")->SetActive(true);
         return Shown(run, "IN_APP");
       },
       Over::DimmedScreen},
      {"a message", note([](Manager& m) { m.ShowWarnnigProcess("광고를 준비중입니다."); })},
      {"a gold note", note([](Manager& m) { m.GettingGoldMessage(12.0); })},
      {"PVP entry", popUp("PVP_EnterPop", [](Manager& m) { m.EnterThe_PVP(); }),
       Over::DimmedScreen},
      {"mini-game entry", popUp("MINIMINIGAME", [](Manager& m) { m.EnterTheMiniGame(); }),
       Over::DimmedScreen},
      {"the mini game's countdown",
       [miniGame](MainRun& run) {
         miniGame(run);
         return Shown(run, "PreparedPanel");
       },
       Over::Window,
       {"MiniLeftBtn", "MiniRightBtn"},
       false,
       "HomeArea"},
      {"the mini game played",
       [miniGame](MainRun& run) -> engine::Node* {
         // After the countdown no window is left, so null is returned and the game's own buttons
         // must all be free. The home area is excused when off the screen, as the camera has left
         // it.
         miniGame(run);
         run.harness.Advance(4.0);
         EXPECT_FALSE(run.harness.IsActive("PreparedPanel")) << "the countdown goes on";
         return nullptr;
       },
       Over::Nothing,
       {},
       false,
       "HomeArea"},
      {"tower continue", popUp("MuganCountinue", [](Manager& m) { m.ShowMuganCountinue(); }),
       Over::DimmedScreen},
      {"settlement", popUp("GOSOPopUP", [](Manager& m) { m.ShowGoSoProcess(); }),
       Over::DimmedScreen},
      {"booster", popUp("Buff_PopUP", [](Manager& m) { m.ShowBuffProcess(1); }),
       Over::DimmedScreen},
      {"endurance entry", popUp("Infiniti_PopUP", [](Manager& m) { (void)m.ShowInfiProcess(); }),
       Over::DimmedScreen},
      {"endurance timer", popUp("InfinityPopUp", [](Manager& m) { m.ShowInfiCombo(true); }),
       Over::Window},
      {"tower prize", popUp("MuganRewordpop", [](Manager& m) { m.ShowMuganRewordpop(1, 3); }),
       Over::DimmedScreen},
      {"roulette prize", popUp("RoulettePopUp", [](Manager& m) { m.ShowRouletteReword(0, "3"); }),
       Over::DimmedScreen},
      {"new training tool", popUp("NewPunchPopUp", [](Manager& m) { m.ShowNewPunch(4); }),
       Over::DimmedScreen},
      {"training tool at stake", popUp("OldPunchPopUp", [](Manager& m) { m.ShowOldPunch(4); }),
       Over::DimmedScreen},
      {"new Defence", popUp("NewDefencePopUP", [](Manager& m) { m.ShowNewDefencePop(); }),
       Over::DimmedScreen},
      {"endurance reward",
       popUp("InfinityPopUP", [](Manager& m) { (void)m.ShowInfinityPopUP(100.0); }),
       Over::DimmedScreen},
      {"endurance reward, skipped",
       popUp("InfinityPopUPSkip", [](Manager& m) { (void)m.ShowInfinityPopUPSkip(100.0); }),
       Over::DimmedScreen},
      {"mini-game reward", popUp("MiniGamereword", [](Manager& m) { (void)m.ShowSSalPopUP(10); }),
       Over::DimmedScreen},
      {"mini-game reward, skipped",
       popUp("MiniGamerewordSkip", [](Manager& m) { (void)m.ShowSSalPopUPSkip(10); }),
       Over::DimmedScreen},
      {"cloud data check", popUp("DATA_CheackPop", [](Manager& m) { m.ShowDataCheackPop(true); }),
       Over::DimmedScreen},
      {"the upgrade window's stats", upgrades("UpgradeBtn", false), Over::DimmedScreen},
      {"the upgrade window's stats at the end of the list", upgrades("UpgradeBtn", true),
       Over::DimmedScreen},
      {"the upgrade window's weapons", upgrades("WeaponBtn", false), Over::DimmedScreen},
      {"the upgrade window's weapons, all unlocked, at the end of the list",
       [&upgrades](MainRun& run) {
         // Unlocking comes before the window is opened, so the list is built from the larger set
         // and its end lies further down. The helper can be captured by reference because it is a
         // local of this test, as the table is.
         auto* punches = run.harness.Behaviour<training::PunchManager>("PunchManager");
         for (int i = 0; i < 99; ++i) punches->UnlockNextPunch();
         return upgrades("WeaponBtn", true)(run);
       },
       Over::DimmedScreen},
      {"the upgrade window's flags", upgrades("FlagBtn", false), Over::DimmedScreen},
      {"the story of a first start",
       [](MainRun& run) {
         run.harness.Find("StoryScreen")->SetActive(true);
         run.harness.Find("Tutorial")->SetActive(true);
         return Shown(run, "StoryScreen");
       },
       Over::DimmedScreen},
      {"the shop's goods", shop(0), Over::DimmedScreen, {"ShopBtn", "RankingBtn"}},
      {"the shop's goods at the end of the list", shop(0, true), Over::DimmedScreen},
      {"the shop's backgrounds", shop(1), Over::DimmedScreen},
      {"the shop's packages", shop(2), Over::DimmedScreen},
      {"the shop's diamonds", shop(3), Over::DimmedScreen},
      {"the shop's pets", shop(4), Over::DimmedScreen},
      {"the shop's uniforms", shop(5), Over::DimmedScreen},
      {"the artifact window",
       window("GatChaBtn", nullptr, nullptr, "GatChaPopUp"),
       Over::DimmedScreen,
       {"GatChaBtn", "ShopBtn"}},
      {"the artifact window at the end of its list",
       window("GatChaBtn", nullptr, "GatChaView", "GatChaPopUp"), Over::DimmedScreen},
      {"an artifact drawn",
       [](MainRun& run) -> engine::Node* {
         // The diamonds are granted before the window opens, so that the draw can be paid for.
         run.prefs().set_dDiamond(100.0f);
         EXPECT_TRUE(run.harness.Tap("GatChaBtn"));
         run.harness.Step();
         EXPECT_TRUE(run.harness.Tap("GatCha1Btn"));
         return Shown(run, "ArtifactPop");
       },
       Over::DimmedScreen},
      {"the character's uniforms",
       window("CharacterBtn", "CharaTabUniform", nullptr, "CharacterPopUp"),
       Over::DimmedScreen,
       {"CharacterBtn"}},
      {"the character's uniforms at the end of the list",
       window("CharacterBtn", "CharaTabUniform", "UniformView", "CharacterPopUp"),
       Over::DimmedScreen},
      {"the character's skills at the end of the list",
       window("CharacterBtn", "CharaTabSkill", "SkillView", "CharacterPopUp"), Over::DimmedScreen},
      {"the character's pets, all owned",
       [&window](MainRun& run) {
         // Ownership is stored before the window is opened, so that the pets page is laid out from
         // these values.
         run.store.SetInt("Pet_BuyData", 111);
         run.store.SetInt("Pet_BuyData_Cape", 1);
         run.store.SetInt("Pet_BuyData_Something", 1);
         run.store.SetInt("Pet_Curent", 2);
         return window("CharacterBtn", "CharaTabPet", "PetView", "CharacterPopUp")(run);
       },
       Over::DimmedScreen},
      {"a package shown alone",
       [shop](MainRun& run) -> engine::Node* {
         (void)shop(2)(run);
         // The shop stays open below, and its returned window is dropped on purpose: the package's
         // own pop-up is the window under test, and the shop's close button must be covered by it.
         EXPECT_TRUE(run.harness.Tap("PackageInfoBtn2"));
         return Shown(run, "ShopPopUP");
       },
       Over::DimmedScreen,
       {"StoreBtn_mattzipbuff", "ShopCloseBtn"}},
      {"a gold box's contents",
       [shop](MainRun& run) -> engine::Node* {
         (void)shop(0, true)(run);
         EXPECT_TRUE(run.harness.Tap("GoldBoxHintBtn2"));
         return Shown(run, "GoldBoxHint");
       },
       Over::DimmedScreen,
       {"ShopCloseBtn"}},
      {"the sandbox's rewarded ad",
       [](MainRun& run) -> engine::Node* {
         // One frame and no call to Shown, so the ad is checked right after it appears and not a
         // second into its run.
         EXPECT_TRUE(run.harness.Tap("FreeDiamondAdBtn"));
         run.harness.Step();
         return run.harness.IsActive("SandboxAd") ? run.harness.Find("SandboxAd") : nullptr;
       },
       Over::DimmedScreen,
       {"ShopBtn"},
       true},
      {"the sandbox's payment",
       [shop](MainRun& run) -> engine::Node* {
         (void)shop(3)(run);
         // The check is made while the payment is still waiting for an answer. "StoreBtn_dia600"
         // is a neighbouring offer that must not be tappable at that moment.
         EXPECT_TRUE(run.harness.Tap("StoreBtn_dia100"));
         run.harness.Step();
         return run.harness.IsActive("SandboxPurchase") ? run.harness.Find("SandboxPurchase")
                                                        : nullptr;
       },
       Over::DimmedScreen,
       {"StoreBtn_dia600", "ShopCloseBtn"},
       true},
      {"the mission window's daily page",
       missions("QuestTabDaily"),
       Over::DimmedScreen,
       {"QuestBtn"}},
      {"the mission window's weapons page",
       missions("QuestTabSpecial"),
       Over::DimmedScreen,
       {"QuestBtn"}},
      {"the mission window's cumulative page",
       missions("QuestTabAll"),
       Over::DimmedScreen,
       {"QuestBtn"}},
      {"the daily board",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("DailyCheckBtn"));
         return Shown(run, "DailyRewardWindow");
       },
       Over::DimmedScreen,
       {"DailyCheckBtn"}},
      {"the daily board's prize",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("DailyCheckBtn"));
         run.harness.Step();
         EXPECT_TRUE(run.harness.Tap("GrabDailyRewardBtn"));
         return Shown(run, "DailyRewardPopUp");
       },
       Over::DimmedScreen,
       {"DailyRewardWindowClose"}},
      {"the roulette",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("RouletteBtn"));
         return Shown(run, "RouletteWindow");
       },
       Over::DimmedScreen,
       {"RouletteBtn"}},
      {"the offline earnings",
       [](MainRun& run) { return Shown(run, "OfflinePopUp"); },
       Over::DimmedScreen,
       {"QuestBtn"},
       false,
       nullptr,
       true},
      {"the tower's entry",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("MuganBtn"));
         return Shown(run, "popupMugan");
       },
       Over::DimmedScreen,
       {"MuganBtn"}},
      {"the tower's fight",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("MuganBtn"));
         EXPECT_TRUE(run.harness.Tap("MuganEnterBtn"));
         return Shown(run, "MuGanGameCanvas");
       },
       Over::Window},
      {"Defence's trial",
       [](MainRun& run) -> engine::Node* {
         EXPECT_TRUE(run.harness.Tap("DefendMode"));
         EXPECT_TRUE(run.harness.Tap("DefenceEnterBtn"));
         return Shown(run, "DefenceModeCanvas");
       },
       Over::Window},
      {"the endurance run's entry, over its grade list",
       [](MainRun& run) {
         // The entry is returned as the window, so the grade list below counts as outside it. The
         // next grade, "InfiStage1", and the list's close button must be covered.
         EXPECT_TRUE(run.harness.Tap("InfiBtn"));
         run.harness.Advance(1.0);
         EXPECT_TRUE(run.harness.Tap("InfiStage0"));
         return Shown(run, "InfiEnterPop");
       },
       Over::DimmedScreen,
       {"HIdeInfiBtn", "InfiStage1"}},
      {"an endurance run",
       [](MainRun& run) -> engine::Node* {
         run.store.SetFloat("Mat_Mattzip_Hit", 1e9f);  // no punch fells the body
         EXPECT_TRUE(run.harness.Tap("InfiBtn"));
         run.harness.Advance(1.0);
         EXPECT_TRUE(run.harness.Tap("InfiStage0"));
         EXPECT_TRUE(run.harness.Tap("InfiEnterBtn"));
         // The end button shows that the run has begun. Null is returned because the run opens no
         // window, so a covered button in it is a problem.
         EXPECT_NE(Shown(run, "InfiEndBtn"), nullptr) << "no run";
         return nullptr;
       }},
      {"story cleared", story("TutorialComp"), Over::DimmedScreen},
      {"story skipped", story("TutorialSkip"), Over::DimmedScreen},
  };
  // Each case gets a new run with its own store and scene, so what one state saves or leaves open
  // cannot affect the next. The trace adds the case's name to a failure.
  for (const MainCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainRun run(c.sandboxed);
    if (c.backAfterAnHour) {
      // One hour is 3'600'000'000 microseconds, so the saved time is 1'740'787'200'000'000,
      // written as local civil text. It has to be stored before Start, because the start-up is
      // what brings up the earnings window.
      run.store.SetString(
          "DateTime",
          core::CivilText(run.clock.LocalTime(run.clock.NowUnixMicros() - 3'600'000'000)));
    }
    // An ASSERT leaves the whole test, so the remaining cases do not run; the EXPECT checks
    // further down let the loop go on.
    ASSERT_TRUE(run.Start());
    engine::Node* window = c.open(run);
    if (c.over != Over::Nothing) {
      ASSERT_NE(window, nullptr) << "the window did not open";
    }
    const Reach reach =
        CheckEveryButton(run.harness, window, c.away ? run.harness.Find(c.away) : nullptr);
    // Compared with an empty list rather than tested for emptiness, so that a failure prints every
    // problem found.
    EXPECT_EQ(reach.problems, std::vector<std::string>{});
    EXPECT_GT(reach.reached, 0) << "no button took a tap";
    // The table's entry is constant, so the list is copied before the field's button is added to
    // it.
    std::vector<const char*> covered = c.covered;
    if (c.over == Over::DimmedScreen) covered.push_back("SkyBox");  // no training beside it
    // CheckEveryButton merely allows the window to cover outside buttons; this demands it for the
    // named ones. Each must still have a box in the layout, as a button that vanished would prove
    // nothing about the window.
    for (const char* name : covered) {
      const engine::ui::HitArea* area =
          engine::ui::ButtonArea(run.harness.layout(), *run.harness.Find(name));
      ASSERT_NE(area, nullptr) << name;
      EXPECT_NE(engine::ui::TargetAt(run.harness.layout(), Centre(area->quad)).button, area->node)
          << name << " is not covered";
    }
  }
}

// The loading scene with the bars full (and, asked for, a newer version in the store).
// The settlement panel stands where the home menu's second row reaches: the menu steps aside
// while the panel shows and comes back when the knock-out ends.
TEST(TapReach, TheHomeMenuStepsAsideWhileTheSettlementPanelIsUp) {
  MainRun run;
  ASSERT_TRUE(run.Start());
  // The same one-blow knock-out as in the table above, here followed through to its end.
  run.store.SetString("RawAttackDamage", "5000");
  run.store.SetString("Mat_MaxHP", "100");
  run.prefs().set_Mat_currentHP("100");
  ASSERT_TRUE(run.harness.Tap("SkyBox"));
  run.harness.Advance(2.0);
  ASSERT_TRUE(run.harness.IsActive("PANEL"));
  EXPECT_FALSE(run.harness.IsActive(shell::kHomeMenuName));
  // A tap by name must fail as well, which shows that the button is out of use and not merely out
  // of sight.
  EXPECT_FALSE(run.harness.Tap("QuestBtn"));
  // Polls once a second for up to 60 seconds and stops as soon as the panel has gone, so the test
  // does not depend on the exact length of the knock-out.
  for (int second = 0; second < 60 && run.harness.IsActive("PANEL"); ++second) {
    run.harness.Advance(1.0);
  }
  ASSERT_FALSE(run.harness.IsActive("PANEL")) << "the knock-out never ended";
  // One further frame passes before the menu is looked at, leaving it time to react to the panel's
  // closing.
  run.harness.Step();
  EXPECT_TRUE(run.harness.IsActive(shell::kHomeMenuName));
  // Being active again is not enough: the tap has to open the mission window, so the menu must
  // also work.
  EXPECT_TRUE(run.harness.Tap("QuestBtn"));
  run.harness.Advance(1.0);
  EXPECT_TRUE(run.harness.IsActive("QuestWindow"));
}

TEST(TapReach, EveryShownButtonOfTheLoadingSceneAnswersATapOnIt) {
  struct Case {
    const char* name;
    const char* offered;
    const char* button;
    const char* window;
  };
  // The offered version decides the state: with "1.0.4" the start prompt is expected, with "1.0.5"
  // the update pop-up over it. The prompt has no window, so nothing may cover a button there.
  for (const Case c :
       {Case{"the start prompt", "1.0.4", "Canvas/ClikMe", nullptr},
        Case{"a newer version", "1.0.5", "Canvas/updatePop/UpdateButton", "Canvas/updatePop"}}) {
    SCOPED_TRACE(c.name);
    // Declared before the harness, and so destroyed after it, because the scene's builder holds a
    // reference to these services.
    testing::LoadingServices outside(c.offered);
    GameHarness h;
    h.AddScene("LoadingScene", [&outside](engine::Scene& scene) {
      return BuildLoadingScene(scene, outside.services);
    });
    // An empty scene under this name gives the loading scene something to move on to without
    // building the real main scene.
    h.AddScene("SampleScene", [](engine::Scene&) { return base::Ok(); });
    ASSERT_TRUE(h.Load("LoadingScene"));
    h.Advance(20.0);
    // Done before the real tap below, which may change the scene. The result holds only texts and
    // counts, so it can still be read after that.
    const Reach reach = CheckEveryButton(h, c.window ? h.Find(c.window) : nullptr);
    EXPECT_EQ(reach.problems, std::vector<std::string>{});
    // Names the button expected in this state, so the case cannot pass on other buttons alone.
    ASSERT_TRUE(h.TapBox(c.button)) << "not shown";
    EXPECT_GT(reach.reached, 0);
  }
}

}  // namespace
}  // namespace flow
