// The pop-ups that pay nothing: the shared open/close guard, the booster and shop offers, the
// endurance entry and timer bar, the tower prize, the training tools and the cloud-data check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "shell/PopUpObjectManager.h"
#include "shell/PopUpScene.h"

namespace shell {
namespace {

// Builds the same pop-ups and wallet without an ad kit and checks how the windows open, close and
// fill themselves in. The scene is only registered on construction and built by Load, which leaves
// room to seed the store in between. Tests then call the manager through m() and read node
// visibility, label text and clip state. The open and close calls share one flag, isHideAnim, so
// the order of calls across different pop-ups matters, and Settle lets an opening clip finish
// before the next one.
struct WindowsGame {
  WindowsGame() {
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      auto& prefs = scene.AddNode("PlayerPrefsManager")
                        .AddBehaviour<core::PlayerPrefsManager>(store, reporter);
      prefs.questInfo.emplace_back();
      engine::Node& canvas = scene.AddNode("Canvas");
      auto popUps = BuildPopUpScene(canvas, prefs, nullptr);
      if (!popUps) return popUps.error();
      auto w = core::BuildUserWallet(canvas, prefs, nullptr, *popUps);
      if (!w) return w.error();
      if (auto linked = LinkWallet(**popUps, **w); !linked) return linked;
      return base::Ok();
    });
  }
  void Load() {
    ASSERT_TRUE(harness.Load("SampleScene"));
    harness.Step();
  }
  PopUpObjectManager& m() { return *PopUpObjectManager::GetInstance(); }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
  bool Shown(std::string_view name) { return harness.IsActive(name); }
  std::string Message() { return Shown("WarnningPopUP") ? harness.Text("WarnningText") : ""; }
  engine::Animator* Clip(std::string_view name) {
    return harness.Component<engine::Animator>(name);
  }
  void Settle() { harness.Advance(1.0); }

  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter reporter;
  engine::testing::GameHarness harness{7};
  engine::GameScope scope{harness.game()};
};

TEST(PopUpWindows, EveryPopUpStartsHidden) {
  WindowsGame g;
  g.Load();
  // Some names differ only in case and are separate nodes: InfinityPopUp is the endurance timer
  // bar, while InfinityPopUP shows a gupbap reward. Find is checked first so that an absent node
  // is told apart from a hidden one.
  for (const char* name :
       {"PVP_EnterPop",      "MINIMINIGAME",     "MuganCountinue",     "LuckyBoxPopUP",
        "GOSOPopUP",         "ShopPopUP",        "Buff_PopUP",         "Infiniti_PopUP",
        "MuganRewordpop",    "RoulettePopUp",    "NewPunchPopUp",      "OldPunchPopUp",
        "NewDefencePopUP",   "NewInfinityPopUp", "InfinityPopUp",      "InfinityPopUP",
        "InfinityPopUPSkip", "MiniGamereword",   "MiniGamerewordSkip", "DATA_CheackPop",
        "TutorialComp",      "TutorialSkip",     "WarnningPopUP",      "GettingGoldMessege"}) {
    ASSERT_NE(g.harness.Find(name), nullptr) << name;
    EXPECT_FALSE(g.Shown(name)) << name;
  }
}

// One sequence is run for each guarded pop-up: open, open again mid-clip, close with its own
// button, open once more. isHideAnim is false after an opening and true after a close.
TEST(PopUpWindows, GuardedOpenPlaysTheClipsAndCloseHides) {
  struct Case {
    const char* popUp;
    std::function<void(PopUpObjectManager&)> open;
    const char* closeButton;  // tapped where it is drawn, as a player closes the window
    const char* burst;        // the reward pop-ups' child that plays "Roll_Pop"
  };
  const std::vector<Case> cases = {
      {"PVP_EnterPop", [](auto& m) { m.EnterThe_PVP(); }, "HidePVPBtn", nullptr},
      {"MINIMINIGAME", [](auto& m) { m.EnterTheMiniGame(); }, "HideMiniGameBtn", nullptr},
      {"MuganCountinue", [](auto& m) { m.ShowMuganCountinue(); }, "HideMuganCountinueBtn", nullptr},
      {"LuckyBoxPopUP", [](auto& m) { m.ShowLuckyBoxProcess(); }, "HIdeLuckyBtn", nullptr},
      {"GOSOPopUP", [](auto& m) { m.ShowGoSoProcess(); }, "HIdeGoSoBtn", nullptr},
      {"ShopPopUP", [](auto& m) { m.ShowShopProcess(2); }, "HIdeShopBtn", nullptr},
      {"Buff_PopUP", [](auto& m) { m.ShowBuffProcess(1); }, "HIdeBuffBtn", nullptr},
      {"Infiniti_PopUP", [](auto& m) { (void)m.ShowInfiProcess(); }, "HIdeInfiBtn", nullptr},
      {"MuganRewordpop", [](auto& m) { m.ShowMuganRewordpop(0, 3); }, "HIdeMuganRewordBtn",
       "MuganRewordpopBurst"},
      {"RoulettePopUp", [](auto& m) { m.ShowRouletteReword(0, "x"); }, "HIdeRouletteBtn",
       "RoulettePopUpBurst"},
      {"NewPunchPopUp", [](auto& m) { m.ShowNewPunch(4); }, "HIdeNewPunchBtn",
       "NewPunchPopUpBurst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popUp);
    WindowsGame g;
    g.Load();
    c.open(g.m());
    EXPECT_TRUE(g.Shown(c.popUp));
    EXPECT_FALSE(g.m().isHideAnim);
    ASSERT_NE(g.Clip(c.popUp), nullptr);
    EXPECT_EQ(g.Clip(c.popUp)->currentClip(), "Roll_Incre");
    EXPECT_TRUE(g.Clip(c.popUp)->isPlaying());
    // A null burst marks a window without that child; only the reward pop-ups have a second clip
    // to check.
    if (c.burst) {
      EXPECT_EQ(g.Clip(c.burst)->currentClip(), "Roll_Pop");
    }
    // Opening again while the clip plays changes nothing.
    const int plays = g.Clip(c.popUp)->playCount();
    // The play count reveals a restart that the clip name would hide, since both openings use
    // "Roll_Incre".
    c.open(g.m());
    EXPECT_EQ(g.Clip(c.popUp)->playCount(), plays);
    g.Settle();
    ASSERT_TRUE(g.harness.Tap(c.closeButton));
    EXPECT_FALSE(g.Shown(c.popUp));
    EXPECT_TRUE(g.m().isHideAnim);
    c.open(g.m());
    EXPECT_TRUE(g.Shown(c.popUp));
    // Exactly one more play than before: the ignored opening must not have been queued up and
    // played later.
    EXPECT_EQ(g.Clip(c.popUp)->playCount(), plays + 1);
  }
}

// The closed state is shared by all these windows and not kept for each one. Closing the lucky box
// sets it, so the roulette's close is ignored although that window is still open. Opening
// MuganCountinue clears it, and the same roulette close then works.
TEST(PopUpWindows, OneCloseAbsorbsTheNextUntilSomethingOpens) {
  WindowsGame g;
  g.Load();
  g.m().ShowRouletteReword(7, "쌀밥");
  g.Settle();
  g.m().ShowLuckyBoxProcess();
  g.Settle();
  g.m().HIdeLuckyProcess();
  g.m().HIdeRouletteReword();  // ignored: nothing opened since the last close
  EXPECT_FALSE(g.Shown("LuckyBoxPopUP"));
  EXPECT_TRUE(g.Shown("RoulettePopUp"));
  // Index 7 shows icon 7 % 5 = 2. The ignored close must leave the icon alone as well, while the
  // later one hides window and icon together.
  EXPECT_TRUE(g.Shown("RouletteIcon2"));
  g.m().ShowMuganCountinue();
  g.Settle();
  g.m().HIdeRouletteReword();
  EXPECT_FALSE(g.Shown("RoulettePopUp"));
  EXPECT_FALSE(g.Shown("RouletteIcon2"));
  EXPECT_TRUE(g.Shown("MuganCountinue"));
}

// A pop-up closed while its clip still plays opens again next time.
TEST(PopUpWindows, ClosedMidClipOpensAgain) {
  WindowsGame g;
  g.Load();
  g.m().ShowShopProcess(1);
  // The close comes without a Settle, so the clip is cut short. If the manager still counted it as
  // playing, the next opening would be ignored.
  g.m().HIdeShopProcess();
  g.harness.Step();
  g.m().ShowShopProcess(3);
  EXPECT_TRUE(g.Shown("ShopPopUP"));
  // A different product is opened the second time, so an icon left over from the first would be
  // noticed.
  EXPECT_TRUE(g.Shown("ShopIcon3"));
  EXPECT_FALSE(g.Shown("ShopIcon1"));
}

// Each booster has its own list of owned packages that suppress the offer, and other values let it
// through: 649 blocks booster 1 but not 2, and 647 does not block booster 0. Booster 0 is also
// refused while isAutoAbsOn is set. Index 5 opens the window with no text and no icon.
TEST(PopUpWindows, BoosterOfferRespectsOwnedPackages) {
  struct Case {
    int index;
    int vip;
    bool autoAdRunning;
    bool opens;
    const char* text;
    const char* icon;
  };
  const std::vector<Case> cases = {
      {0, 0, false, true, "600초동안 자동공격", "AutoAtkIcon"},
      {0, 0, true, false, "", nullptr},
      {0, 646, false, false, "", nullptr},
      {0, 647, false, true, "600초동안 자동공격", "AutoAtkIcon"},
      {1, 0, false, true, "300초동안 골드 획득 3배", "Gold3XIcon"},
      {1, 649, false, false, "", nullptr},
      {1, 1046, false, false, "", nullptr},
      {1, 648, false, true, "300초동안 골드 획득 3배", "Gold3XIcon"},
      {2, 0, false, true, "300초동안 맷집 3배", "Mattzip3XIcon"},
      {2, 648649, false, false, "", nullptr},
      {2, 946, false, false, "", nullptr},
      {2, 649, false, true, "300초동안 맷집 3배", "Mattzip3XIcon"},
      {5, 746, false, true, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " / " << c.vip);
    WindowsGame g;
    g.store.SetInt("VIP", c.vip);
    g.Load();
    // This flag is set on the manager itself, so it has to wait until Load has created it.
    g.prefs().isAutoAbsOn = c.autoAdRunning;
    g.m().ShowBuffProcess(c.index);
    // BuffKind takes the requested index even when the offer is refused, so it does not tell
    // whether the window opened.
    EXPECT_EQ(g.m().BuffKind, c.index);
    EXPECT_EQ(g.Shown("Buff_PopUP"), c.opens);
    EXPECT_EQ(g.harness.Text("BuffDesc"), c.text);
    const char* icons[] = {"AutoAtkIcon", "Gold3XIcon", "Mattzip3XIcon"};
    const char* buttons[] = {"AutoAtkBtn", "Gold3XBtn", "Mattzip3XBtn"};
    for (int i = 0; i < 3; ++i) {
      // The null test comes first because a string cannot be built from a null pointer. Rows
      // without an icon then expect the three icons and three buttons to be hidden.
      const bool wanted = c.icon && std::string(c.icon) == icons[i];
      EXPECT_EQ(g.Shown(icons[i]), wanted) << icons[i];
      EXPECT_EQ(g.Shown(buttons[i]), wanted) << buttons[i];
    }
  }
}

// Product 6 is refused at VIP 646 but opens at 746, and 646 does not hold back product 3, so the
// refusal depends on the pair and not on owning something.
TEST(PopUpWindows, ShopShowsOneProduct) {
  struct Case {
    int index;
    int vip;
    bool opens;
  };
  const std::vector<Case> cases = {{6, 646, false}, {6, 746, true}, {3, 646, true}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " / " << c.vip);
    WindowsGame g;
    g.store.SetInt("VIP", c.vip);
    g.Load();
    g.m().ShowShopProcess(c.index);
    EXPECT_EQ(g.Shown("ShopPopUP"), c.opens);
    // The loop covers the eight products in every row. An open shop must show one icon with its
    // matching button, and a refused one must show none.
    for (int i = 0; i < 8; ++i) {  // the store's packages
      const bool wanted = c.opens && i == c.index;
      EXPECT_EQ(g.Shown("ShopIcon" + std::to_string(i)), wanted) << i;
      EXPECT_EQ(g.Shown("BuyBtn" + std::to_string(i)), wanted) << i;
    }
  }
}

// The rows fit a limit of 10^(n+2) for stage n: 1000 opens stage 1 and 10000 opens stage 2, while
// 999 and 9999 fall just short. 12345678 passes 10^7 and so opens five stages. At 1e12 the count
// stays at 9 because there is no further stage.
TEST(PopUpWindows, EnduranceStagesUnlockByToughness) {
  struct Case {
    float toughness;
    int open;  // stages 1 ... open are unlocked, the rest locked
  };
  const std::vector<Case> cases = {{0.0f, 0},     {999.0f, 0},      {1000.0f, 1}, {9999.0f, 1},
                                   {10000.0f, 2}, {12345678.0f, 5}, {1.0e9f, 7},  {1.0e12f, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toughness);
    WindowsGame g;
    g.store.SetFloat("Mat_Mattzip_Hit", c.toughness);
    g.Load();
    ASSERT_TRUE(g.m().ShowInfiProcess());
    EXPECT_TRUE(g.Shown("Infiniti_PopUP"));
    // Stage 0 has no requirement, so its lock is off even at toughness 0.
    EXPECT_FALSE(g.Shown("InfiStageLock0"));
    for (int i = 1; i <= 9; ++i) {
      EXPECT_EQ(g.Shown("InfiStageLock" + std::to_string(i)), i > c.open) << "stage " << i;
    }
  }
}

// The record is rewritten as ten numbers, each followed by "*". Short records are padded with 0,
// and anything unreadable, negative or above 600 becomes 0 in its own place. From
// "600*12*x*-5*601*1*2*3*4*5*6*7*" the first two stay, the next three turn to 0, 1 to 5 follow,
// and 6 and 7 are cut off.
TEST(PopUpWindows, EnduranceEntryNormalisesThePersonalRecords) {
  struct Case {
    const char* stored;
    const char* kept;
  };
  const std::vector<Case> cases = {{"1*2*3*", "1*2*3*0*0*0*0*0*0*0*"},
                                   {"1*2*3", "1*2*3*0*0*0*0*0*0*0*"},
                                   {"0*0*0*0*0*0*0*0*0*0*", "0*0*0*0*0*0*0*0*0*0*"},
                                   {"600*12*x*-5*601*1*2*3*4*5*6*7*", "600*12*0*0*0*1*2*3*4*5*"},
                                   {"garbage", "0*0*0*0*0*0*0*0*0*0*"},
                                   {"0", "0*0*0*0*0*0*0*0*0*0*"},
                                   {"", "0*0*0*0*0*0*0*0*0*0*"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WindowsGame g;
    g.store.SetString("InfiPersonalRecord", c.stored);
    g.Load();
    ASSERT_TRUE(g.m().ShowInfiProcess());
    EXPECT_EQ(g.store.GetString("InfiPersonalRecord"), c.kept);
    // The cleaned record is visible in the store at once and reaches the flushed copy with the
    // next tick.
    g.harness.Step();
    EXPECT_EQ(g.store.FlushedEntry("InfiPersonalRecord")->textValue, c.kept);
  }
}

// The combo count runs in tenths of a second against a total of 600. The text shows (600 − count)
// / 10 and the bar (600 − count) / 600, so a count of 300 gives 30.0 seconds and half a bar.
TEST(PopUpWindows, EnduranceTimerBar) {
  struct Case {
    int combo;
    const char* text;
    float fill;
  };
  const std::vector<Case> cases = {{0, "남은시간 : 60.0", 1.0f},
                                   {1, "남은시간 : 59.9", 599.0f / 600.0f},
                                   {300, "남은시간 : 30.0", 0.5f},
                                   {599, "남은시간 : 0.1", 1.0f / 600.0f}};
  WindowsGame g;
  g.Load();
  g.m().ShowInfiCombo(true);
  EXPECT_TRUE(g.Shown("InfinityPopUp"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    g.m().ComboCnt = c.combo;
    // Changing ComboCnt does not redraw anything in this test; SetComboText turns the current
    // count into text and fill.
    g.m().SetComboText();
    EXPECT_EQ(g.harness.Text("InfiTimerText"), c.text);
    EXPECT_FLOAT_EQ(g.harness.Component<engine::Image>("InfiTimerFill")->fillAmount, c.fill);
  }
  // Hiding also resets the display. The last row left it at 0.1 seconds, so 60.0 and a full bar
  // can only come from this call.
  g.m().ShowInfiCombo(false);
  EXPECT_FALSE(g.Shown("InfinityPopUp"));
  EXPECT_EQ(g.harness.Text("InfiTimerText"), "남은시간 : 60.0");
  EXPECT_FLOAT_EQ(g.harness.Component<engine::Image>("InfiTimerFill")->fillAmount, 1.0f);
}

TEST(PopUpWindows, TowerPrizeLabelAndIcon) {
  struct Case {
    int index;
    const char* text;
    const char* icon;
  };
  const std::vector<Case> cases = {{0, "열쇠 3개 획득하였습니다.", "MuganKeyIcon"},
                                   {1, "3다이아를 획득하였습니다.", "MuganDiaIcon"},
                                   {2, "국밥 3그릇 획득하였습니다.", "MuganGupIcon"},
                                   {3, "쌀밥 3그릇 획득하였습니다.", "MuganSSalIcon"},
                                   {4, "before", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    WindowsGame g;
    g.Load();
    // The marker text shows whether the label was written. For index 4, which has no prize, the
    // window still opens but the label must keep "before" and no icon may appear.
    g.harness.Component<engine::TextLabel>("MuganRewordText")->text = "before";
    g.m().ShowMuganRewordpop(c.index, 3);
    EXPECT_TRUE(g.Shown("MuganRewordpop"));
    EXPECT_EQ(g.harness.Text("MuganRewordText"), c.text);
    for (const char* icon : {"MuganKeyIcon", "MuganDiaIcon", "MuganGupIcon", "MuganSSalIcon"}) {
      EXPECT_EQ(g.Shown(icon), c.icon && std::string(c.icon) == icon) << icon;
    }
    // The prize is the caller's to credit.
    EXPECT_EQ(g.prefs().key(), 20);
  }
}

TEST(PopUpWindows, TrainingToolPopUps) {
  WindowsGame g;
  g.Load();
  g.m().ShowNewPunch(42);
  EXPECT_TRUE(g.Shown("IconDad42"));
  g.Settle();
  g.m().HIdeNewPunch();
  EXPECT_FALSE(g.Shown("IconDad42"));

  // The value 646 brings up a message in place of the pop-up, while the ordinary index 7 that
  // follows opens it with its icon.
  g.m().ShowOldPunch(646);
  EXPECT_FALSE(g.Shown("OldPunchPopUp"));
  EXPECT_EQ(g.Message(), "모든 훈련도구를 획득하셨습니다!");
  g.m().ShowOldPunch(7);
  EXPECT_TRUE(g.Shown("OldPunchPopUp"));
  EXPECT_TRUE(g.Shown("MotherIcon7"));
  EXPECT_EQ(g.Clip("OldPunchPopUp")->playCount(), 0);  // shown without a clip
  // No Settle is needed before this close, as the window opened without a clip.
  g.m().HIdeOldPunch();
  EXPECT_FALSE(g.Shown("OldPunchPopUp"));
  EXPECT_FALSE(g.Shown("MotherIcon7"));

  g.m().ShowNewPunch(100);  // no such tool: logged, nothing else shown
  EXPECT_TRUE(g.harness.Logged("no item 100"));
}

// A best score of 0 is taken as no earlier visit, so the mark is shown; a stored 35 removes it.
// The window opens in both cases.
TEST(PopUpWindows, MiniGameEntryMarksTheFirstVisit) {
  for (int best : {0, 35}) {
    SCOPED_TRACE(best);
    WindowsGame g;
    g.store.SetInt("MaxGet_MiniGame", best);
    g.Load();
    g.m().EnterTheMiniGame();
    EXPECT_TRUE(g.Shown("MINIMINIGAME"));
    EXPECT_EQ(g.Shown("MiniGameNewMark"), best == 0);
  }
}

TEST(PopUpWindows, ClosingTheLawsuitClearsItsFlag) {
  WindowsGame g;
  // The flag starts set, so reading it as cleared at the end has to be the work of the close.
  g.store.SetInt("isGoingGOSO", 1);
  g.Load();
  g.m().ShowGoSoProcess();
  g.Settle();
  g.m().HIdeGoSoProcess();
  EXPECT_FALSE(g.Shown("GOSOPopUP"));
  EXPECT_FALSE(g.prefs().isGoingGOSO());
  g.harness.Step();
  // The cleared flag is stored as the number 0 and must be flushed after one tick, or it would
  // come back on the next start.
  EXPECT_EQ(g.store.FlushedEntry("isGoingGOSO")->intValue, 0);
}

// The same saved values are seeded in each row, so "nothing saved" is decided by the argument and
// not by an empty store. An amount that is not a number, such as "12x", keeps the window closed
// and gives no message.
TEST(PopUpWindows, CloudDataCheck) {
  struct Case {
    const char* name;
    bool found;
    const char* dia;
    bool opens;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"found", true, "1234", true, ""},
      {"nothing saved", false, "1234", false, "저장된 데이터가 존재하지 않습니다."},
      {"corrupt amount", true, "12x", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowsGame g;
    g.store.SetString("Z_Date", "2024-06-11-10-00-00");
    g.store.SetString("Z_Mattzip", "999");
    g.store.SetString("Z_Dia", c.dia);
    g.store.SetString("Z_Gup", "5");
    g.store.SetString("Z_SSal", "1234567");
    g.store.SetString("Z_Key", "20");
    g.Load();
    g.m().ShowDataCheackPop(c.found);
    // The answer comes with a delay: nothing is open after 0.2 s, and the window is there by 0.3
    // s.
    g.harness.Advance(0.2);
    EXPECT_FALSE(g.Shown("DATA_CheackPop"));
    g.harness.Advance(0.1);
    EXPECT_EQ(g.Shown("DATA_CheackPop"), c.opens);
    EXPECT_EQ(g.Message(), c.message);
    if (c.opens) {
      // Amounts are shortened with two decimals and a letter for each factor of 1000: 1234 becomes
      // 1.23A, 1234567 becomes 1.23B, and 999 stays 999.00. The number of keys is printed as
      // stored.
      EXPECT_EQ(g.harness.Text("DataCheckText"),
                "데이터 저장 일시 : 2024-06-11-10-00-00\n맷집 : 999.00\n다이아몬드 : 1.23A\n"
                "국밥 : 5.00\n쌀밥 : 1.23B\n열쇠 : 20");
    }
  }
}

}  // namespace
}  // namespace shell
