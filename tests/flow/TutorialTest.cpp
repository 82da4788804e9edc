// The first-start story, played as a player plays it: every tap lands at the centre of what
// its control draws, through the layout and the game's input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Components.h"
#include "engine/Game.h"
#include "flow/TutorialManager.h"
#include "platform/KeyValueCache.h"
#include "platform/RecordingAudioOut.h"
#include "shell/ButtonSoundListner.h"
#include "tests/flow/MainSceneTestRun.h"

namespace flow {
namespace {

using Entry = platform::KeyValueStore::Entry;
using Channel = platform::AudioOut::Channel;

constexpr int kFrameRate = 60;
constexpr float kGiftDiamonds = 100.0f;
constexpr std::int32_t kKeysOfANewSave = 20;

// The main scene with sound, on the run's own store or on one shared with another run.
class StoryRun : public testing::MainSceneRun {
 public:
  platform::RecordingAudioOut audio;

  explicit StoryRun(platform::KeyValueStore* shared = nullptr) {
    services.audio = &audio;
    if (shared) services.store = shared;
  }

  platform::KeyValueStore& save() { return *services.store; }
  TutorialManager& story() { return *harness.Behaviour<TutorialManager>("Tutorial"); }

  // A player's tap at the centre of what the control draws, through the layout and the
  // game's input now.
  base::Status TapNow(std::string_view name) { return harness.Tap(name); }
  // The same, then the frame it is seen in.
  base::Status Tap(std::string_view name) {
    base::Status tapped = TapNow(name);
    harness.Step();
    return tapped;
  }

  // Frames until the line is typed out in full under its panel.
  ::testing::AssertionResult UntilTyped(int line, double seconds = 5.0) {
    const std::string label = "HeroChatText" + std::to_string(line);
    for (int frame = 0; frame < seconds * kFrameRate; ++frame) {
      if (harness.Text(label) == TutorialManager::Lines()[line])
        return ::testing::AssertionSuccess();
      harness.Step();
    }
    return ::testing::AssertionFailure()
           << "line " << line << " shows \"" << harness.Text(label) << "\"";
  }

  // Frames until the story has moved past the line.
  ::testing::AssertionResult UntilPast(int line, double seconds = 2.0) {
    for (int frame = 0; frame < seconds * kFrameRate; ++frame) {
      if (story().NextNarration > line) return ::testing::AssertionSuccess();
      harness.Step();
    }
    return ::testing::AssertionFailure() << "still on line " << story().NextNarration;
  }

  // Reads each line to its end and taps on, from the current line to the last one.
  ::testing::AssertionResult ReadToTheEnd() {
    for (int line = story().NextNarration; line < TutorialManager::kLineCount; ++line) {
      if (auto typed = UntilTyped(line); !typed) return typed;
      if (base::Status tapped = Tap("TutorialTapArea"); !tapped) {
        return ::testing::AssertionFailure() << tapped.error().message;
      }
      if (auto past = UntilPast(line); !past) return past;
    }
    return ::testing::AssertionSuccess();
  }

  // Frames until the story screen has gone (cleared or skipped).
  bool UntilStoryGone(double seconds = 5.0) {
    for (int frame = 0; frame < seconds * kFrameRate; ++frame) {
      if (!harness.IsActive("StoryScreen")) return true;
      harness.Step();
    }
    return false;
  }

  const platform::RecordingAudioOut::PlayerState* Music() {
    return audio.Player(Channel::Music, 0);
  }
  bool MainMusicPlays() {
    const auto* music = Music();
    return music && music->playing && music->clip == "bgm_main";
  }
  // The effects the last tap played, by clip.
  std::vector<std::string> EffectsPlayed() const {
    std::vector<std::string> clips;
    for (const auto& call : audio.calls()) {
      if (call.kind == platform::RecordingAudioOut::Call::Kind::Play &&
          call.channel == Channel::Effect && call.player == 0) {
        clips.push_back(call.clip);
      }
    }
    return clips;
  }
};

struct Gift {
  bool flag = false;
  float diamonds = 0.0f;
  std::string gupbap;
  std::int32_t keys = 0;
};

template <class Read>
Gift GiftIn(Read&& read) {
  return {read("isFristGameStart").intValue == 1, read("dDiamond").floatValue,
          read("gupbap").textValue, read("key").intValue};
}

Entry Absent(std::string_view key) {
  Entry entry;
  entry.key = std::string(key);
  entry.type = platform::KeyValueStore::Type::Int;
  if (key == "key") entry.intValue = kKeysOfANewSave;
  if (key == "gupbap") entry.textValue = "0";
  return entry;
}

Gift OnDisk(const platform::MemoryKeyValueStore& store) {
  return GiftIn(
      [&](std::string_view key) { return store.FlushedEntry(key).value_or(Absent(key)); });
}

Gift InCommit(const std::vector<Entry>& commit) {
  return GiftIn([&](std::string_view key) {
    for (const Entry& entry : commit) {
      if (entry.key == key) return entry;
    }
    return Absent(key);
  });
}

void ExpectGiftOnce(const Gift& gift) {
  EXPECT_TRUE(gift.flag);
  EXPECT_EQ(gift.diamonds, kGiftDiamonds);
  EXPECT_EQ(gift.gupbap, "100");
  EXPECT_EQ(gift.keys, kKeysOfANewSave + 10);
}

void ExpectNoGift(const Gift& gift) {
  EXPECT_EQ(gift.diamonds, 0.0f);
  EXPECT_EQ(gift.gupbap, "0");
  EXPECT_EQ(gift.keys, kKeysOfANewSave);
}

// --- the story, tap by tap -------------------------------------------------------------------

TEST(Story, AFirstStartIsToldTapByTapAndEndsWithTheGift) {
  StoryRun run;
  ASSERT_TRUE(run.RunStartUp());
  EXPECT_TRUE(run.harness.IsActive("StoryScreen"));
  EXPECT_FALSE(run.harness.IsActive("FakeLoading")) << "the cover goes when the story starts";
  EXPECT_FALSE(run.MainMusicPlays()) << "the story is told in silence";
  EXPECT_EQ(run.store.GetInt("ATK_Lv"), 1);

  for (int line = 0; line < TutorialManager::kLineCount; ++line) {
    SCOPED_TRACE("line " + std::to_string(line));
    const int page = line / TutorialManager::kLinesPerPage;
    ASSERT_TRUE(run.UntilTyped(line));
    // The panel has faded in and its box shows; the page before is gone.
    EXPECT_FLOAT_EQ(
        run.harness.Component<engine::Image>("HeroCut" + std::to_string(line))->colour.a, 1.0f);
    EXPECT_TRUE(run.harness.IsActive("HeroChatBox" + std::to_string(line)));
    EXPECT_TRUE(run.harness.IsActive("StoryPage" + std::to_string(page)));
    if (page > 0) {
      EXPECT_FALSE(run.harness.IsActive("StoryPage" + std::to_string(page - 1)));
    }
    if (line + 1 < TutorialManager::kLineCount) {
      EXPECT_FLOAT_EQ(
          run.harness.Component<engine::Image>("HeroCut" + std::to_string(line + 1))->colour.a,
          0.0f);
    }

    // Without a tap the line stays.
    run.harness.Advance(2.0);
    EXPECT_EQ(run.story().NextNarration, line);
    ASSERT_TRUE(run.Tap("TutorialTapArea"));
    ASSERT_TRUE(run.UntilPast(line));
    EXPECT_EQ(OnDisk(run.store).diamonds, 0.0f) << "nothing is paid before the end";
  }

  ASSERT_TRUE(run.UntilStoryGone());
  EXPECT_TRUE(run.harness.IsActive("TutorialComp"));
  EXPECT_EQ(run.harness.Text("TutorialCompText"),
            "다이아몬드 100개, 국밥 100그릇,\n열쇠 10개를 받았다!");
  ExpectGiftOnce(OnDisk(run.store));
  EXPECT_EQ(run.story().giftsPaid(), 1);
  EXPECT_TRUE(run.MainMusicPlays());
  EXPECT_EQ(run.harness.Text("DiaText"), "100");
  EXPECT_FALSE(run.story().Tutorial.IsRunning());
  ASSERT_TRUE(run.Tap("TutorialCompCloseBtn"));
  EXPECT_FALSE(run.harness.IsActive("TutorialComp"));

  // Nothing more comes of the story: no second clear, no tap area.
  run.harness.Advance(10.0);
  ExpectGiftOnce(OnDisk(run.store));
  EXPECT_FALSE(run.Tap("TutorialTapArea"));
}

TEST(Story, ATapWhileALineIsTypedIsKeptEvenInAFrameWithoutAPhysicsStep) {
  StoryRun run;
  ASSERT_TRUE(run.RunStartUp());
  const std::string label = "HeroChatText0";
  const std::string_view line = TutorialManager::Lines()[0];
  // Into the typing, then on to a frame that runs no fixed step (one frame in six at 60 a
  // second against 50 steps a second).
  while (run.harness.Text(label).empty()) run.harness.Step();
  int framesSinceStepless = -1;
  for (int frame = 0; frame < 12; ++frame) {
    const auto steps = run.harness.game().fixedStepCount();
    run.harness.Step();
    if (run.harness.game().fixedStepCount() == steps)
      framesSinceStepless = 0;
    else if (framesSinceStepless >= 0)
      ++framesSinceStepless;
    if (framesSinceStepless == 5) break;
  }
  ASSERT_EQ(framesSinceStepless, 5) << "no frame without a fixed step found";
  ASSERT_NE(run.harness.Text(label), line) << "the line was typed out already";

  // The tap lands just before the stepless frame.
  ASSERT_TRUE(run.TapNow("TutorialTapArea"));
  const auto steps = run.harness.game().fixedStepCount();
  run.harness.Step();
  ASSERT_EQ(run.harness.game().fixedStepCount(), steps) << "the tap's frame ran a fixed step";

  ASSERT_TRUE(run.UntilTyped(0));
  const double typedAt = run.harness.time();
  ASSERT_TRUE(run.UntilPast(0));
  const double waited = run.harness.time() - typedAt;
  EXPECT_GE(waited, TutorialManager::kTapCheckSeconds - 1e-9);
  EXPECT_LE(waited, TutorialManager::kTapCheckSeconds + 1.0 / kFrameRate + 1e-9)
      << "the kept tap ends the line at the first check";
  // One tap, one line: the next line waits for its own.
  ASSERT_TRUE(run.UntilTyped(1));
  run.harness.Advance(2.0);
  EXPECT_EQ(run.story().NextNarration, 1);
}

TEST(Story, TheStartSetsANewPlayersAttackLevelToOneAndKeepsAHigherOne) {
  struct Case {
    std::optional<std::int32_t> saved;
    bool storyDone;
    std::int32_t after;
  };
  for (const Case& c : {Case{std::nullopt, false, 1}, Case{0, false, 1}, Case{7, false, 7},
                        Case{0, true, 1}, Case{12, true, 12}}) {
    SCOPED_TRACE("ATK_Lv " + (c.saved ? std::to_string(*c.saved) : std::string("absent")) +
                 (c.storyDone ? ", story done" : ""));
    StoryRun run;
    if (c.saved) run.store.SetInt("ATK_Lv", *c.saved);
    if (c.storyDone) run.store.SetInt("isFristGameStart", 1);
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.store.GetInt("ATK_Lv", -1), c.after);
  }
}

// --- skipping -----------------------------------------------------------------------------------

TEST(Story, SkippingAtAnyPointEndsTheStoryForGoodWithoutTheGift) {
  struct Case {
    const char* when;
    int line;          // the line reached before the skip
    bool midTyping;    // skip while that line is still typed, else once it is shown
    bool cancelFirst;  // the question is turned down once first
  };
  for (const Case& c : {Case{"at the first line", 0, true, false},
                        Case{"once the fourth line shows", 3, false, false},
                        Case{"after a page change", 4, true, false},
                        Case{"at the last line, after saying no once", 11, false, true}}) {
    SCOPED_TRACE(c.when);
    StoryRun run;
    ASSERT_TRUE(run.RunStartUp());
    for (int line = 0; line < c.line; ++line) {
      ASSERT_TRUE(run.UntilTyped(line));
      ASSERT_TRUE(run.Tap("TutorialTapArea"));
      ASSERT_TRUE(run.UntilPast(line));
    }
    if (c.midTyping) {
      while (run.harness.Text("HeroChatText" + std::to_string(c.line)).empty()) run.harness.Step();
    } else {
      ASSERT_TRUE(run.UntilTyped(c.line));
    }
    if (c.cancelFirst) {
      ASSERT_TRUE(run.Tap("TutoSkipBtn"));
      ASSERT_TRUE(run.harness.IsActive("TutorialSkip"));
      // The question covers the story: a tap beside it does not move the story on.
      EXPECT_FALSE(run.Tap("TutorialTapArea"));
      EXPECT_FALSE(run.story().isButtonClicked);
      ASSERT_TRUE(run.Tap("TutorialSkipCloseBtn"));
      EXPECT_FALSE(run.harness.IsActive("TutorialSkip"));
      EXPECT_TRUE(run.story().Tutorial.IsRunning()) << "saying no leaves the story running";
      EXPECT_FALSE(run.store.GetInt("isFristGameStart"));
    }

    ASSERT_TRUE(run.Tap("TutoSkipBtn"));
    ASSERT_TRUE(run.harness.IsActive("TutorialSkip"));
    ASSERT_TRUE(run.Tap("RealSkipBtn"));
    EXPECT_FALSE(run.harness.IsActive("TutorialSkip"));
    EXPECT_FALSE(run.harness.IsActive("StoryScreen"));
    EXPECT_FALSE(run.story().Tutorial.IsRunning());
    EXPECT_TRUE(run.MainMusicPlays());
    const Gift disk = OnDisk(run.store);
    EXPECT_TRUE(disk.flag) << "the skip is saved at once";
    ExpectNoGift(disk);

    run.harness.Advance(10.0);
    EXPECT_FALSE(run.harness.IsActive("TutorialComp"));
    ExpectNoGift(OnDisk(run.store));
    EXPECT_EQ(run.story().giftsPaid(), 0);
  }
}

// --- later starts
// ---------------------------------------------------------------------------------

TEST(Story, ALaterStartPassesThroughTheStoryInOneFrame) {
  StoryRun run;
  run.store.SetInt("isFristGameStart", 1);
  ASSERT_TRUE(run.harness.Load("SampleScene"));
  EXPECT_FALSE(run.harness.IsActive("StoryScreen"));
  for (int frame = 0; frame < 10 && !run.start().isStartUpDone(); ++frame) {
    run.harness.Step();
    EXPECT_FALSE(run.harness.IsActive("StoryScreen")) << "frame " << frame;
  }
  ASSERT_TRUE(run.start().isStartUpDone());
  EXPECT_FALSE(run.harness.IsActive("FakeLoading"));
  EXPECT_FALSE(run.story().Tutorial.IsRunning());
  EXPECT_TRUE(run.MainMusicPlays()) << "the home music follows the start-up";
  EXPECT_EQ(run.story().giftsPaid(), 0);

  // Taps reach the home area; the story takes none.
  run.harness.Advance(5.0);
  EXPECT_FALSE(run.harness.IsActive("TutorialComp"));
  EXPECT_FALSE(run.story().isButtonClicked);
  EXPECT_TRUE(run.Tap("SkyBox"));
}

// --- the gift, exactly once ---------------------------------------------------------------------

TEST(StoryGift, IsPaidOnceWhenTwoStartsOnOneSaveClearTogether) {
  // Two starts of the game on one save, each read up to its last line.
  StoryRun first;
  ASSERT_TRUE(first.RunStartUp());
  StoryRun second(&first.store);
  ASSERT_TRUE(second.RunStartUp());
  for (StoryRun* run : {&first, &second}) {
    for (int line = 0; line + 1 < TutorialManager::kLineCount; ++line) {
      ASSERT_TRUE(run->UntilTyped(line));
      ASSERT_TRUE(run->Tap("TutorialTapArea"));
      ASSERT_TRUE(run->UntilPast(line));
    }
    ASSERT_TRUE(run->UntilTyped(TutorialManager::kLineCount - 1));
  }
  // Both tap on, and both clears run, frame by frame side by side: the first to begin pays.
  ASSERT_TRUE(first.Tap("TutorialTapArea"));
  ASSERT_TRUE(second.Tap("TutorialTapArea"));
  for (int frame = 0; frame < 5 * kFrameRate; ++frame) {
    if (!first.harness.IsActive("StoryScreen") && !second.harness.IsActive("StoryScreen")) break;
    first.harness.Step();
    second.harness.Step();
  }
  ASSERT_FALSE(first.harness.IsActive("StoryScreen"));
  ASSERT_FALSE(second.harness.IsActive("StoryScreen"));
  ExpectGiftOnce(OnDisk(first.store));
  EXPECT_EQ(first.story().giftsPaid(), 1);
  EXPECT_EQ(second.story().giftsPaid(), 0);
  EXPECT_FALSE(second.harness.IsActive("TutorialComp")) << "no second gift is announced";

  // A third start now finds the story done and passes through it.
  StoryRun third(&first.store);
  ASSERT_TRUE(third.RunStartUp());
  EXPECT_FALSE(third.harness.IsActive("StoryScreen"));
  ExpectGiftOnce(OnDisk(first.store));
}

// A save that a test can kill: from the moment the story is marked done in memory, no flush
// reaches the disk any more, as when the game dies before it writes the clear. Every commit
// that does reach the disk is kept.
class KillableStore final : public platform::CachedKeyValueStore {
 public:
  explicit KillableStore(const std::vector<Entry>& disk = {}) : CachedKeyValueStore(Load(disk)) {
    disk_ = disk;
  }

  bool killOnStoryDone = false;
  std::vector<std::vector<Entry>> commits;

  void SetInt(std::string_view key, std::int32_t value) override {
    CachedKeyValueStore::SetInt(key, value);
    if (killOnStoryDone && key == "isFristGameStart" && value == 1) killed_ = true;
  }
  base::Status Flush() override {
    if (killed_) return base::Error{"the game was killed"};
    disk_ = cache_.Sorted();
    cache_.MarkFlushed();
    commits.push_back(disk_);
    return base::Ok();
  }
  bool killed() const { return killed_; }
  const std::vector<Entry>& disk() const { return disk_; }

 private:
  static platform::KeyValueCache Load(const std::vector<Entry>& disk) {
    platform::KeyValueCache cache;
    for (const Entry& entry : disk) cache.Load(entry);
    return cache;
  }
  std::vector<Entry> disk_;
  bool killed_ = false;
};

// The flag and the gift are committed together, or neither is.
void ExpectEveryCommitWhole(const KillableStore& store) {
  for (std::size_t i = 0; i < store.commits.size(); ++i) {
    SCOPED_TRACE("commit " + std::to_string(i));
    const Gift gift = InCommit(store.commits[i]);
    if (gift.flag) {
      ExpectGiftOnce(gift);
    } else {
      ExpectNoGift(gift);
    }
  }
}

TEST(StoryGift, AKillBetweenTheGiftAndItsFlushLosesBothAndTheNextStartPaysOnce) {
  KillableStore firstSave;
  firstSave.killOnStoryDone = true;
  {
    StoryRun run(&firstSave);
    ASSERT_TRUE(run.RunStartUp());
    ASSERT_TRUE(run.ReadToTheEnd());
    ASSERT_TRUE(run.UntilStoryGone());
    ASSERT_TRUE(firstSave.killed());
    EXPECT_EQ(run.story().giftsPaid(), 1) << "the gift was written, only never saved";
  }
  ExpectEveryCommitWhole(firstSave);
  const Gift lost = InCommit(firstSave.disk());
  EXPECT_FALSE(lost.flag);
  ExpectNoGift(lost);

  // The game comes back on what reached the disk: the story again, and the gift once.
  KillableStore secondSave(firstSave.disk());
  StoryRun again(&secondSave);
  ASSERT_TRUE(again.RunStartUp());
  EXPECT_TRUE(again.harness.IsActive("StoryScreen"));
  ASSERT_TRUE(again.ReadToTheEnd());
  ASSERT_TRUE(again.UntilStoryGone());
  ExpectEveryCommitWhole(secondSave);
  ExpectGiftOnce(InCommit(secondSave.disk()));
}

// --- home, sound --------------------------------------------------------------------------------

TEST(Story, AfterTheStoryTheHomeLoopPaysTrainsAndHeals) {
  StoryRun run;
  run.store.SetString("RawAttackDamage", "3");  // hits that hurt, but never knock out
  ASSERT_TRUE(run.RunStartUp());
  ASSERT_TRUE(run.ReadToTheEnd());
  ASSERT_TRUE(run.UntilStoryGone());
  ASSERT_TRUE(run.Tap("TutorialCompCloseBtn"));
  run.harness.ClearLogs();

  // Three seconds of taps on the home area, then rest.
  for (int frame = 0; frame < 3 * kFrameRate; ++frame) {
    (void)run.Tap("SkyBox");
  }
  const double hurt = std::stod(run.store.GetString("Mat_currentHP"));
  run.harness.Advance(4.0);
  const double rested = std::stod(run.store.GetString("Mat_currentHP"));

  EXPECT_NE(run.store.GetString("gold", "0"), "0") << "the hits' coins paid gold";
  EXPECT_GT(run.store.GetInt("Mat_100"), 0) << "the toughness gauge counts the hits";
  EXPECT_LT(hurt, 100.0);
  EXPECT_GT(hurt, 0.0);
  EXPECT_FALSE(run.prefs().isGroggy);
  EXPECT_GT(rested, hurt) << "HP regenerates";
  for (const auto& line : run.harness.logs()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

TEST(StorySound, TheStorysButtonsSoundByTheirTags) {
  StoryRun run;
  ASSERT_TRUE(run.RunStartUp());
  run.audio.ClearCalls();
  ASSERT_TRUE(run.Tap("TutoSkipBtn"));
  EXPECT_EQ(run.EffectsPlayed(), std::vector<std::string>{"se_popup"});
  run.audio.ClearCalls();
  ASSERT_TRUE(run.Tap("TutorialSkipCloseBtn"));
  EXPECT_EQ(run.EffectsPlayed(), std::vector<std::string>{"se_button"});
  run.audio.ClearCalls();
  ASSERT_TRUE(run.Tap("TutorialTapArea"));
  EXPECT_TRUE(run.EffectsPlayed().empty()) << "a tap on the story itself is silent";
}

TEST(StorySound, EveryButtonTheHomeScreenShowsHasItsSound) {
  StoryRun run;
  run.store.SetInt("isFristGameStart", 1);
  ASSERT_TRUE(run.RunStartUp());
  std::vector<std::string> silent;
  const auto walk = [&](auto&& self, engine::Node& node) -> void {
    for (std::size_t i = 0; i < node.childCount(); ++i) self(self, *node.GetChild(i));
    const auto* button = node.GetComponent<engine::Button>();
    if (!button || button->onClick.ListenerCount() == 0) return;
    const auto* image = node.GetComponent<engine::Image>();
    if (!node.GetBehaviour<shell::ButtonSoundListner>() && image && image->enabled) {
      silent.push_back(node.Path());
    }
  };
  walk(walk, run.harness.scene()->root());
  EXPECT_TRUE(silent.empty()) << silent.front();
  for (const char* tapArea : {"SkyBox", "TutorialTapArea", "IN_APP", "FakeLoading"}) {
    EXPECT_EQ(run.harness.Behaviour<shell::ButtonSoundListner>(tapArea), nullptr) << tapArea;
  }
}

TEST(StorySound, TheSoundButtonMutesAndUnmutesAndTheSaveRemembers) {
  platform::MemoryKeyValueStore save;
  save.SetInt("isFristGameStart", 1);
  {
    StoryRun run(&save);
    ASSERT_TRUE(run.RunStartUp());
    ASSERT_TRUE(run.MainMusicPlays());
    ASSERT_TRUE(run.harness.IsActive("SoundOnIcon"));

    ASSERT_TRUE(run.Tap("SoundBtn"));
    EXPECT_EQ(save.FlushedEntry("isAllmute").value_or(Absent("")).intValue, 1);
    EXPECT_FALSE(run.Music()->playing);
    EXPECT_FALSE(run.harness.IsActive("SoundOnIcon"));
    ASSERT_TRUE(run.Tap("SoundBtn"));
    EXPECT_EQ(save.FlushedEntry("isAllmute").value_or(Absent("")).intValue, 0);
    EXPECT_TRUE(run.MainMusicPlays());
    EXPECT_FLOAT_EQ(run.Music()->volume, 0.8f);
    EXPECT_TRUE(run.harness.IsActive("SoundOnIcon"));

    ASSERT_TRUE(run.Tap("SoundBtn"));  // muted again for the next start
  }
  StoryRun next(&save);
  ASSERT_TRUE(next.RunStartUp());
  EXPECT_FALSE(next.harness.IsActive("SoundOnIcon"));
  ASSERT_NE(next.Music(), nullptr);
  EXPECT_EQ(next.Music()->volume, 0.0f) << "the home music starts silent while muted";
  next.audio.ClearCalls();
  ASSERT_TRUE(next.Tap("SoundBtn"));
  EXPECT_TRUE(next.MainMusicPlays());
  EXPECT_FLOAT_EQ(next.Music()->volume, 0.8f);
}

}  // namespace
}  // namespace flow
