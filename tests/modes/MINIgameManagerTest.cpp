// The mini game played on the real main scene by taps on the screen: a game with its fever,
// the ends (a wrong tap, the clock, a give-up) each running once and paying at most once,
// taps that count only while a game runs, one key per start or speed clear however the taps
// fall, and the reward's arithmetic.
#include "modes/MINIgameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "modes/GotoMINIgame.h"
#include "platform/Clock.h"
#include "tests/flow/MainSceneTestRun.h"

namespace modes {
namespace {

constexpr const char* kGameOver = "미니게임 종료.";

// The main scene of a player past the story, after its start-up, with a clock for the key
// regeneration.
class MiniRun : public flow::testing::MainSceneRun {
 public:
  platform::ManualClock clock{1'740'790'800'000'000, 9 * 3600};

  MiniRun() {
    store.SetInt("isFristGameStart", 1);
    services.clock = &clock;
  }
  bool Start() {
    if (!RunStartUp(30)) return false;
    harness.Advance(1.0);  // the home screen's intros have run
    return true;
  }

  MINIgameManager& game() { return *harness.Behaviour<MINIgameManager>("MINIgameManager"); }
  GotoMINIgame& views() { return *harness.Behaviour<GotoMINIgame>("GotoMINIgame"); }
  std::int32_t Keys() { return prefs().key(); }
  std::string Ssalbap() { return Text("ssalbap"); }
  std::int64_t GamesCounted() { return prefs().questInfo3.at(0).All_MiniGame; }
  bool Shown(const char* name) { return harness.IsActive(name); }
  std::string Said() {
    return harness.IsActive("WarnningPopUP") ? harness.Text("WarnningText") : std::string();
  }
  // What the reward pop-up says, or "" while it is closed.
  std::string RewardSaid() {
    engine::Node* popUp = harness.Find("MiniGamereword");
    if (!popUp || !popUp->activeInHierarchy()) return {};
    const auto* label = popUp->GetChild(1)->GetChild(2)->GetComponent<engine::TextLabel>();
    return label ? label->text : std::string("<no label>");
  }

  // The entry pop-up opened by its door on the home screen.
  void OpenEntry() {
    EXPECT_TRUE(harness.Tap("MiniGameBtn"));
    harness.Advance(1.0);  // its opening clip
  }
  // From the home screen into a running game: the door, the start, the countdown.
  void StartGame() {
    OpenEntry();
    EXPECT_TRUE(harness.Tap("MiniGameStartBtn"));
    harness.Advance(4.1);
    EXPECT_TRUE(game().isStart) << "the countdown has not ended";
  }

  // The half that eats the box in front of the hero (in fever either does).
  const char* RightHalf() { return Shown("CenterRightBox") ? "MiniRightBtn" : "MiniLeftBtn"; }
  const char* WrongHalf() { return Shown("CenterRightBox") ? "MiniLeftBtn" : "MiniRightBtn"; }
  // A tap on the half of the box in front, then the row's advance to its end.
  void Eat() {
    EXPECT_TRUE(harness.Tap(RightHalf()));
    for (int frame = 0; frame < 60 && game().isAnimPlaying; ++frame) harness.Step();
    EXPECT_FALSE(game().isAnimPlaying);
  }
  void Eat(int boxes) {
    for (int box = 0; box < boxes; ++box) Eat();
  }
  // The first two boxes of a new board are left boxes: the one in front and the next.
  void ExpectANewBoard() {
    EXPECT_TRUE(Shown("CenterLeftBox"));
    EXPECT_FALSE(Shown("CenterRightBox"));
    EXPECT_FALSE(Shown("CenterCenterBox"));
    ASSERT_FALSE(game().CenterImgIndx.empty());
    EXPECT_EQ(game().CenterImgIndx.front(), 0);
  }
};

TEST(MiniGame, AGameWithFeverPaysItsComboOnceAndGoesHome) {
  MiniRun run;
  ASSERT_TRUE(run.Start());
  const std::int32_t keys = run.Keys();
  run.OpenEntry();
  ASSERT_TRUE(run.harness.Tap("MiniGameStartBtn"));
  EXPECT_EQ(run.Keys(), keys - 1);
  EXPECT_FALSE(run.Shown("MINIMINIGAME")) << "the entry gives way to the game";
  EXPECT_TRUE(run.Shown("MiniGameCanvas"));
  EXPECT_TRUE(run.Shown("PreparedPanel"));
  run.harness.Advance(4.1);
  ASSERT_TRUE(run.game().isStart);
  EXPECT_FALSE(run.Shown("PreparedPanel"));
  run.ExpectANewBoard();

  // The 50th box fills the gauge; the 51st starts the fever.
  run.Eat(50);
  EXPECT_EQ(run.game().Combo, 50);
  EXPECT_EQ(run.harness.Text("ComboText"), "50");
  EXPECT_FALSE(run.game().isFeverTime);
  EXPECT_FALSE(run.Shown("CenterCenterBox"));
  run.Eat();
  ASSERT_TRUE(run.game().isFeverTime);
  EXPECT_TRUE(run.Shown("CenterCenterBox"));
  EXPECT_FALSE(run.Shown("CenterLeftBox"));
  EXPECT_FALSE(run.Shown("CenterRightBox"));
  EXPECT_TRUE(run.Shown("FlashFlash"));
  const double feverFrom = run.harness.time();

  // In fever either half scores two and adds a tenth of a second.
  for (const char* half : {"MiniLeftBtn", "MiniRightBtn", "MiniRightBtn", "MiniLeftBtn"}) {
    SCOPED_TRACE(half);
    const std::int32_t combo = run.game().Combo;
    run.game().cnt = 20.0f;
    ASSERT_TRUE(run.harness.Tap(half));
    EXPECT_EQ(run.game().Combo, combo + 2);
    EXPECT_NEAR(run.game().cnt, 20.1f, 1e-4f);
    run.harness.Advance(0.2);
  }
  EXPECT_FALSE(run.Shown("FlashFlash")) << "the fever's flash lasts half a second";

  // Five seconds of running clock, then a new board.
  while (run.game().isFeverTime && run.harness.time() - feverFrom < 10.0) run.harness.Step();
  EXPECT_NEAR(run.harness.time() - feverFrom, 5.0, 0.1);
  EXPECT_FLOAT_EQ(run.harness.Component<engine::Image>("FeverFillamount")->fillAmount, 0.0f);
  run.ExpectANewBoard();
  run.Eat(2);
  const std::int32_t combo = run.game().Combo;
  EXPECT_EQ(combo, 51 + 4 * 2 + 2);

  // A wrong tap ends it; a second later the combo is paid and the view goes home.
  ASSERT_TRUE(run.harness.Tap(run.WrongHalf()));
  EXPECT_EQ(run.Said(), kGameOver);
  EXPECT_FALSE(run.game().isStart);
  run.harness.Advance(1.1);
  const std::string paid = std::to_string(combo);
  EXPECT_EQ(run.RewardSaid(), "쌀밥 " + paid + " 그릇을 얻었다!");
  EXPECT_EQ(run.Ssalbap(), paid);
  EXPECT_EQ(run.prefs().MaxGet_MiniGame(), combo);
  EXPECT_EQ(run.prefs().questInfo3.at(0).daily_MiniGameCombo, combo);
  EXPECT_EQ(run.GamesCounted(), 1);
  EXPECT_TRUE(run.views().isHome());
  EXPECT_FALSE(run.Shown("MiniGameCanvas"));
  run.harness.Advance(5.0);
  EXPECT_EQ(run.Ssalbap(), paid);
}

// However a game ends, and whatever taps follow in the same tick or the second after, the
// end runs once: one game counted, the combo paid at most once, the view home.
TEST(MiniGame, EachEndRunsOnceHoweverTheTapsFall) {
  struct Case {
    const char* what;
    std::function<void(MiniRun&)> end;
    bool pays;
  };
  const auto tap = [](MiniRun& run, const char* name) { EXPECT_TRUE(run.harness.Tap(name)); };
  const std::vector<Case> cases = {
      {"two wrong taps in one tick",
       [](MiniRun& run) {
         const char* wrong = run.WrongHalf();
         EXPECT_TRUE(run.harness.Tap(wrong));
         EXPECT_TRUE(run.harness.Tap(wrong));
       },
       true},
      {"a wrong tap, then the give-up",
       [tap](MiniRun& run) {
         tap(run, run.WrongHalf());
         run.harness.Advance(0.3);
         tap(run, "MiniGameEndBtn");
       },
       true},
      {"the clock running out, with taps after it",
       [tap](MiniRun& run) {
         run.game().cnt = 0.3f;
         run.harness.Advance(0.4);
         EXPECT_EQ(run.Said(), kGameOver);
         tap(run, run.WrongHalf());
         tap(run, "MiniGameEndBtn");
       },
       true},
      {"the clock running out in the tick of a wrong tap",
       [tap](MiniRun& run) {
         run.game().cnt = 0.01f;
         tap(run, run.WrongHalf());
       },
       true},
      {"a give-up, then a wrong tap",
       [tap](MiniRun& run) {
         tap(run, "MiniGameEndBtn");
         tap(run, run.WrongHalf());
         tap(run, "MiniGameEndBtn");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniRun run;
    ASSERT_TRUE(run.Start());
    run.prefs().set_MaxGet_MiniGame(40);  // a better game before this one
    run.StartGame();
    run.Eat(3);
    c.end(run);
    EXPECT_FALSE(run.game().isStart);
    run.harness.Advance(3.0);
    EXPECT_EQ(run.GamesCounted(), 1);
    EXPECT_EQ(run.Ssalbap(), c.pays ? "3" : "0");
    EXPECT_EQ(run.RewardSaid(), c.pays ? "쌀밥 3 그릇을 얻었다!" : "");
    EXPECT_EQ(run.prefs().MaxGet_MiniGame(), 40) << "a lower combo is not kept";
    EXPECT_EQ(run.prefs().questInfo3.at(0).daily_MiniGameCombo, c.pays ? 3 : 0);
    EXPECT_TRUE(run.views().isHome());
    EXPECT_FALSE(run.game().isInGame());
  }
}

TEST(MiniGame, AGiveUpDuringTheCountdownGoesHomeAndNoGameStartsBehindIt) {
  MiniRun run;
  ASSERT_TRUE(run.Start());
  run.OpenEntry();
  ASSERT_TRUE(run.harness.Tap("MiniGameStartBtn"));
  run.harness.Advance(1.5);
  ASSERT_TRUE(run.harness.Tap("MiniGameEndBtn")) << "the give-up lies over the countdown";
  EXPECT_EQ(run.Said(), kGameOver);
  run.harness.Advance(5.0);
  EXPECT_TRUE(run.views().isHome());
  EXPECT_FALSE(run.game().isStart) << "the stopped countdown never starts the clock";
  EXPECT_EQ(run.GamesCounted(), 1);
  EXPECT_EQ(run.Ssalbap(), "0");
  EXPECT_EQ(run.RewardSaid(), "");
}

TEST(MiniGame, TapsCountOnlyWhileAGameRuns) {
  MiniRun run;
  ASSERT_TRUE(run.Start());
  // At home, with no game: the halves do nothing (their layer is hidden, and a call counts
  // nothing either).
  EXPECT_FALSE(run.harness.Tap("MiniLeftBtn"));
  run.game().RightClicked();
  EXPECT_EQ(run.game().Combo, 0);
  EXPECT_EQ(run.Said(), "");
  EXPECT_EQ(run.GamesCounted(), 0);

  // During the countdown its panel takes the taps, and a tap that gets through anyway (the
  // wrong side here) neither scores nor ends the game.
  run.OpenEntry();
  ASSERT_TRUE(run.harness.Tap("MiniGameStartBtn"));
  run.harness.Advance(1.0);
  EXPECT_FALSE(run.harness.Tap("MiniLeftBtn"));
  run.game().RightClicked();
  run.game().LeftClicked();
  EXPECT_EQ(run.game().Combo, 0);
  EXPECT_FALSE(run.game().isGameEnding);
  run.harness.Advance(3.1);
  ASSERT_TRUE(run.game().isStart);
  run.Eat(2);
  EXPECT_EQ(run.game().Combo, 2);

  // In the second between the end and the pay-out, taps count nothing.
  ASSERT_TRUE(run.harness.Tap(run.WrongHalf()));
  run.game().LeftClicked();
  run.game().RightClicked();
  EXPECT_EQ(run.game().Combo, 2);
  run.harness.Advance(1.1);
  EXPECT_EQ(run.Ssalbap(), "2");
}

TEST(MiniGame, EachStartOrSpeedClearSpendsOneKeyHoweverManyTapsArrive) {
  struct Case {
    const char* what;
    const char* button;
    int taps;
    const char* ssalbap;  // paid by the speed clear at once
  };
  for (const Case& c : {
           Case{"one start", "MiniGameStartBtn", 1, "0"},
           Case{"two starts in one tick", "MiniGameStartBtn", 2, "0"},
           Case{"one speed clear", "MiniGameSpeedClearBtn", 1, "12"},
           Case{"three speed clears in one tick", "MiniGameSpeedClearBtn", 3, "12"},
       }) {
    SCOPED_TRACE(c.what);
    MiniRun run;
    ASSERT_TRUE(run.Start());
    run.prefs().set_MaxGet_MiniGame(12);
    const std::int32_t keys = run.Keys();
    run.OpenEntry();
    // Queued in one tick, as a player's quick taps arrive between two frames.
    for (int i = 0; i < c.taps; ++i) run.harness.game().QueueClick(c.button);
    run.harness.Step();
    EXPECT_EQ(run.Keys(), keys - 1);
    EXPECT_EQ(run.Ssalbap(), c.ssalbap);
  }
  // A start asked for while a game runs is turned down and spends nothing.
  MiniRun run;
  ASSERT_TRUE(run.Start());
  run.StartGame();
  const std::int32_t keys = run.Keys();
  EXPECT_FALSE(run.game().InitMiniGame());
  EXPECT_FALSE(run.game().ExGameClear());
  EXPECT_EQ(run.Keys(), keys);
  EXPECT_TRUE(run.game().isStart) << "the running game goes on";
}

// Tapped even before the entry's opening clip has ended, a start or a speed clear closes the
// entry, and the door opens it again afterwards.
TEST(MiniGame, TheEntryGivesWayToWhatItStartedAndOpensAgain) {
  struct Case {
    const char* what;
    const char* button;
    std::function<void(MiniRun&)> back;  // home again
  };
  for (const Case& c : {
           Case{"a game given up", "MiniGameStartBtn",
                [](MiniRun& run) {
                  run.harness.Advance(4.5);
                  EXPECT_TRUE(run.harness.Tap("MiniGameEndBtn"));
                  run.harness.Advance(1.5);
                }},
           Case{"a speed clear", "MiniGameSpeedClearBtn",
                [](MiniRun& run) {
                  run.harness.Advance(1.0);
                  EXPECT_TRUE(run.Shown("MiniGamerewordSkip"));
                  EXPECT_TRUE(run.harness.Tap("MiniGameSkipCloseBtn"));
                }},
       }) {
    SCOPED_TRACE(c.what);
    MiniRun run;
    ASSERT_TRUE(run.Start());
    run.prefs().set_MaxGet_MiniGame(5);
    ASSERT_TRUE(run.harness.Tap("MiniGameBtn"));
    run.harness.Step();
    ASSERT_TRUE(run.harness.Tap(c.button));
    EXPECT_FALSE(run.Shown("MINIMINIGAME"));
    c.back(run);
    ASSERT_TRUE(run.views().isHome());
    EXPECT_FALSE(run.Shown("MiniGamerewordSkip"));
    run.OpenEntry();
    EXPECT_TRUE(run.Shown("MINIMINIGAME"));
  }
}

TEST(MiniGame, WithoutAKeyOrABestComboTheEntryRefusesAndSpendsNothing) {
  struct Case {
    const char* what;
    std::int32_t keys;
    std::int32_t best;
    const char* button;
    const char* said;
  };
  for (const Case& c : {
           Case{"a game without a key", 0, 10, "MiniGameStartBtn",
                "열쇠가 부족하여 입장할 수 없습니다."},
           Case{"a speed clear without a key", 0, 10, "MiniGameSpeedClearBtn",
                "열쇠가 부족하여 소탕할 수 없습니다."},
           Case{"a speed clear before a first game", 5, 0, "MiniGameSpeedClearBtn", ""},
       }) {
    SCOPED_TRACE(c.what);
    MiniRun run;
    ASSERT_TRUE(run.Start());
    run.prefs().set_key(c.keys);
    run.prefs().set_MaxGet_MiniGame(c.best);
    run.OpenEntry();
    ASSERT_EQ(run.Keys(), c.keys);
    EXPECT_TRUE(run.harness.Tap(c.button));
    EXPECT_EQ(run.Said(), c.said);
    EXPECT_EQ(run.Keys(), c.keys);
    EXPECT_EQ(run.Ssalbap(), "0");
    EXPECT_TRUE(run.views().isHome());
    EXPECT_FALSE(run.game().isInGame());
  }
}

TEST(MiniGame, TheClockRunsThirtySecondsAndTheArtifactsAndTheBonusLengthenIt) {
  // The clock's length by the artifact's level.
  for (const auto& [level, seconds] : {std::pair{0, 30.0f}, std::pair{300, 60.0f}}) {
    SCOPED_TRACE(level);
    MiniRun run;
    ASSERT_TRUE(run.Start());
    run.prefs().set_Arti_MiniGameTime(level);
    run.OpenEntry();
    ASSERT_TRUE(run.harness.Tap("MiniGameStartBtn"));
    run.harness.Advance(0.1);
    EXPECT_FLOAT_EQ(run.game().cnt, seconds);
    run.harness.Advance(4.0 + static_cast<double>(seconds) - 0.5);
    EXPECT_TRUE(run.game().isStart) << "the clock stands still during the countdown";
    run.harness.Advance(1.0);
    EXPECT_FALSE(run.game().isStart);
    EXPECT_EQ(run.Said(), kGameOver);
  }
  // The bonus of a box eaten: none from 29.8 s on.
  struct Bonus {
    float before;
    float after;
  };
  MiniRun run;
  ASSERT_TRUE(run.Start());
  run.StartGame();
  for (const Bonus& b :
       {Bonus{29.7f, 29.9f}, Bonus{29.8f, 29.8f}, Bonus{29.95f, 29.95f}, Bonus{10.0f, 10.2f}}) {
    SCOPED_TRACE(b.before);
    run.game().cnt = b.before;
    ASSERT_TRUE(run.harness.Tap(run.RightHalf()));
    EXPECT_NEAR(run.game().cnt, b.after, 1e-4f);
    run.harness.Advance(0.2);
  }
}

TEST(MiniGame, TheRewardIsTheComboRaisedByTheArtifactTheUniformsAndTheSkill) {
  struct Case {
    const char* what;
    std::int32_t combo;
    std::int32_t artifact;
    std::int32_t uniformFive, uniformSix, skillSix;
    std::size_t uniforms;                 // records in the list
    std::optional<std::int32_t> game;     // paid for the combo after a game; none: refused
    std::optional<std::int32_t> cleared;  // paid by a speed clear with the combo as the best
  };
  for (const Case& c : {
           Case{"a combo of 0", 0, 50, 10, 10, 10, 12, 0, 0},
           Case{"no bonus", 37, 0, 0, 0, 0, 12, 37, 37},
           Case{"the artifact", 100, 50, 0, 0, 0, 12, 150, 150},
           Case{"the uniforms and the skill: 12.5, half to the even", 10, 0, 10, 10, 10, 12, 12,
                10},
           Case{"37.5, half to the even", 30, 0, 10, 10, 10, 12, 38, 30},
           Case{"a list too short for uniform six reads it as level 0", 10, 0, 20, 50, 50, 6, 12,
                10},
           Case{"no uniform list at all", 10, 10, 20, 50, 50, 0, 11, 11},
           Case{"an artifact level that makes the reward no int", 1000, 2'000'000'000, 0, 0, 0, 12,
                std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(c.what);
    MiniRun run;
    ASSERT_TRUE(run.Start());
    run.prefs().set_Arti_MiniReword(c.artifact);
    auto& uniforms = run.prefs().uniformInfo;
    ASSERT_GE(uniforms.size(), 7u);
    uniforms[5].Uniform_LV = c.uniformFive;
    uniforms[6].Uniform_LV = c.uniformSix;
    uniforms[6].Skill_LV = c.skillSix;
    uniforms.resize(c.uniforms);
    EXPECT_EQ(run.game().Reward(c.combo, true), c.game);

    // The speed clear pays from the best combo without the uniforms, by taps.
    run.prefs().set_MaxGet_MiniGame(c.combo);
    run.OpenEntry();
    if (c.combo == 0) continue;  // locked until a first game
    const std::int32_t keys = run.Keys();
    ASSERT_TRUE(run.harness.Tap("MiniGameSpeedClearBtn"));
    EXPECT_EQ(run.Ssalbap(), c.cleared ? std::to_string(*c.cleared) : "0");
    EXPECT_EQ(run.Keys(), c.cleared ? keys - 1 : keys) << "a refused clear spends nothing";
  }
}

}  // namespace
}  // namespace modes
