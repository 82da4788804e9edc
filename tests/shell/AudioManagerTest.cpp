/*
 * Runs AudioManager against an output that records what each player was told, so clip, volume,
 * loop and playing state can be checked without sound. Make builds the scene, calls AudioInit and
 * returns the manager; the tests then call it and look at the players through Music, Voice and
 * Effects. Muting shows in several places that must agree: the volumes in bgmInfo and seInfo, the
 * players, and the saved isAllmute value. A saved value that should affect start-up has to be set
 * before Make.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/RecordingAudioOut.h"
#include "shell/AudioManager.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

using Channel = platform::AudioOut::Channel;
using shell::AudioManager;

class AudioManagerTest : public ShellTest {
 protected:
  // The manager belongs to the scene, so the reference is good only as long as that scene.
  // AudioInit is called here because the players do not exist before it.
  AudioManager& Make() {
    Build([this](engine::Scene& scene) {
      engine::Node& node = scene.AddNode("AudioManager");
      icon = &scene.AddNode("SoundIcon");
      auto& manager = node.AddBehaviour<AudioManager>(out, prefs);
      manager.soundIcon = icon;
    });
    AudioManager* manager = AudioManager::GetInstance();
    EXPECT_NE(manager, nullptr);
    manager->AudioInit();
    return *manager;
  }

  // Dereferences the player without a check, so it may be used only after AudioInit has created
  // one.
  const platform::RecordingAudioOut::PlayerState& Music() { return *out.Player(Channel::Music); }
  const platform::RecordingAudioOut::PlayerState& Voice() { return *out.Player(Channel::Voice); }
  std::vector<const platform::RecordingAudioOut::PlayerState*> Effects() {
    std::vector<const platform::RecordingAudioOut::PlayerState*> effects;
    for (int i = 0; i < out.PlayerCount(Channel::Effect); ++i) {
      effects.push_back(out.Player(Channel::Effect, i));
    }
    return effects;
  }
  bool AnythingPlaying() {
    for (const auto& player : out.players()) {
      if (player.playing) return true;
    }
    return false;
  }

  platform::RecordingAudioOut out;
  // Null until Make has built the scene, which owns the node.
  engine::Node* icon = nullptr;
};

TEST_F(AudioManagerTest, InitCreatesMusicVoiceAndOneEffectPlayerPerEffect) {
  Make();
  EXPECT_EQ(out.PlayerCount(Channel::Music), 1);
  EXPECT_EQ(out.PlayerCount(Channel::Voice), 1);
  EXPECT_EQ(out.PlayerCount(Channel::Effect), 8);
}

TEST_F(AudioManagerTest, MuteSilencesEveryChannelAndIsSaved) {
  AudioManager& audio = Make();
  // Music, an effect and a voice are all started first, so the mute has something to stop on each
  // channel.
  audio.PlayMainBGM();
  audio.Btn_hit();
  audio.PlayVoice("hello", 1.0f);

  audio.AllMute();

  EXPECT_FALSE(AnythingPlaying());
  // Looks at what was flushed, not just set, and asserts first because the next line dereferences
  // the optional.
  ASSERT_TRUE(store.FlushedEntry("isAllmute").has_value()) << "mute not flushed";
  EXPECT_EQ(store.FlushedEntry("isAllmute")->intValue, 1);
  EXPECT_TRUE(prefs.isAllmute());

  // Whatever plays while muted plays at volume 0, on all three channels.
  audio.MuganBGM();
  audio.Btn_popup();
  audio.PlayVoice("hello", 1.0f);
  EXPECT_EQ(Music().clip, "bgm_mugan");
  EXPECT_EQ(Music().volume, 0.0f);
  for (const auto* effect : Effects()) {
    EXPECT_EQ(effect->clip, "se_popup");
    EXPECT_EQ(effect->volume, 0.0f);
  }
  EXPECT_EQ(Voice().clip, "Audio/Voice/hello");
  EXPECT_EQ(Voice().volume, 0.0f);
}

TEST_F(AudioManagerTest, UnMuteRestoresTheVolumeTableSavesAndPlaysMainAtOnce) {
  AudioManager& audio = Make();
  audio.AllMute();
  audio.AllUnMute();

  // Expected volumes by index. Values above 1, as in the last two music entries, are kept in the
  // table and not cut to 1.
  const std::vector<float> music{0.8f, 0.8f, 0.8f, 2.0f, 2.5f};
  const std::vector<float> effects{0.3f, 0.3f, 0.15f, 0.3f, 0.3f, 0.3f, 0.3f, 0.25f};
  // Exact comparison of floats is fine here: the values are assigned from constants and not
  // computed.
  for (std::size_t i = 0; i < music.size(); ++i) EXPECT_EQ(audio.bgmInfo[i].volume, music[i]) << i;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    EXPECT_EQ(audio.seInfo[i].volume, effects[i]) << i;
  }
  EXPECT_EQ(store.FlushedEntry("isAllmute")->intValue, 0);
  EXPECT_EQ(Music().clip, "bgm_main");
  EXPECT_TRUE(Music().playing);
  EXPECT_EQ(Music().volume, 0.8f);
  EXPECT_TRUE(Music().loop);
}

TEST_F(AudioManagerTest, EntriesBeyondTheVolumeTableGetTheirOwnVolumeBack) {
  AudioManager& audio = Make();
  // Becomes index 5, just past the five volumes of the music table, so unmuting has to remember
  // its 0.6 from before the mute.
  audio.bgmInfo.push_back({"extra", 0.6f, true, "extra"});
  audio.seInfo.resize(2);  // a scene with fewer effects than the table
  // Make already ran AudioInit on the old lists; it has to run again to take in the changed ones.
  audio.AudioInit();
  audio.AllMute();
  audio.AllUnMute();
  EXPECT_EQ(audio.bgmInfo[5].volume, 0.6f);
  EXPECT_EQ(audio.seInfo[1].volume, 0.3f);
}

struct StartUpCase {
  bool saved;
  bool iconShown;
  float mainVolume;
};

// A derived fixture adds the parameter, so the TEST_F tests can go on using AudioManagerTest
// without one.
class AudioStartUpTest : public AudioManagerTest,
                         public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(AudioStartUpTest, StartUpAppliesTheSavedMuteState) {
  const StartUpCase& c = GetParam();
  // Must precede Make, which builds the manager that reads the saved state.
  prefs.set_isAllmute(c.saved);
  AudioManager& audio = Make();
  audio.AudioSetting();
  // The icon stands for sound being on, so a saved mute hides it.
  EXPECT_EQ(icon->activeSelf(), c.iconShown);
  EXPECT_EQ(audio.bgmInfo[0].volume, c.mainVolume);
  EXPECT_EQ(audio.seInfo[7].volume, c.saved ? 0.0f : 0.25f);
  EXPECT_FALSE(Music().playing) << "music waits for the home view";
  EXPECT_EQ(prefs.isAllmute(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(SavedMute, AudioStartUpTest,
                         ::testing::Values(StartUpCase{true, false, 0.0f},
                                           StartUpCase{false, true, 0.8f}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ within the suite.
                           return info.param.saved ? std::string("SavedMuted")
                                                   : std::string("SavedSounding");
                         });

TEST_F(AudioManagerTest, MusicSelection) {
  AudioManager& audio = Make();

  audio.PVP_BGM();
  // The last of the five entries, 0 to 4, so the next one has to wrap.
  EXPECT_EQ(audio.currentBGMIndex, 4);
  audio.PlayNextBGM();  // the last entry wraps to the first
  EXPECT_EQ(audio.currentBGMIndex, 0);
  EXPECT_EQ(Music().clip, "bgm_main");

  harness.ClearLogs();
  audio.PlayBGM("nope");
  EXPECT_TRUE(harness.Logged("nope에 해당하는 배경음악이 없습니다"));
  EXPECT_EQ(Music().clip, "bgm_main");
  EXPECT_TRUE(Music().playing);

  // With five entries, a pick that allowed repeats would get through 30 rounds only about once in
  // 800 runs (0.8 to the power of 30).
  for (int i = 0; i < 30; ++i) {
    const int before = audio.currentBGMIndex;
    audio.PlayRandomBGM();
    EXPECT_NE(audio.currentBGMIndex, before);
  }

  audio.bgmInfo.resize(1);
  audio.PlayMainBGM();
  // Drops the calls made by PlayMainBGM, so whatever is recorded below comes from PlayRandomBGM.
  // With one entry, drawing until the index differs would never end.
  out.ClearCalls();
  audio.PlayRandomBGM();
  EXPECT_TRUE(out.calls().empty()) << "one entry: nothing to change to";
}

TEST_F(AudioManagerTest, AnEffectPlaysOnEveryEffectPlayer) {
  AudioManager& audio = Make();
  audio.Btn_hit();
  for (const auto* effect : Effects()) {
    EXPECT_EQ(effect->clip, "se_hit");
    EXPECT_EQ(effect->volume, 0.15f);
    EXPECT_FALSE(effect->loop);
    EXPECT_TRUE(effect->playing);
  }
}

TEST_F(AudioManagerTest, PlayAndStopByType) {
  AudioManager& audio = Make();
  // Used when PlayAudio gets no volume: the first voice plays at 0.7, the second at the 0.4 passed
  // to it.
  audio.defualtVolume = 0.7f;

  audio.PlayAudio("mini", "BGM");
  EXPECT_EQ(Music().clip, "bgm_mini");
  audio.PlayAudio("YAM", "SE");
  EXPECT_EQ(Effects().front()->clip, "se_yam");
  audio.PlayAudio("hello", "VOICE");
  EXPECT_EQ(Voice().clip, "Audio/Voice/hello");
  EXPECT_EQ(Voice().volume, 0.7f);
  audio.PlayAudio("hello", "VOICE", 0.4f);
  EXPECT_EQ(Voice().volume, 0.4f);

  struct Stop {
    const char* type;
    bool musicStops, effectsStop, voiceStops;
  };
  // The stops build on each other: nothing is started again in between, so each row also expects
  // the channels stopped before it to stay silent. The order of the rows matters.
  for (const Stop& s : {Stop{"VOICE", false, false, true}, Stop{"SE", false, true, true},
                        Stop{"BGM", true, true, true}}) {
    audio.StopAudio(s.type);
    EXPECT_EQ(!Music().playing, s.musicStops) << s.type;
    EXPECT_EQ(!Effects().front()->playing, s.effectsStop) << s.type;
    EXPECT_EQ(!Voice().playing, s.voiceStops) << s.type;
  }

  // Types are matched with their case: "bgm" is refused although "BGM" is known.
  for (const char* type : {"MUSIC", "", "bgm"}) {
    harness.ClearLogs();
    audio.PlayAudio("main", type);
    EXPECT_TRUE(harness.Logged("해당하는 타입의 오디오플레이어가 없습니다")) << type;
    harness.ClearLogs();
    audio.StopAudio(type);
    EXPECT_TRUE(harness.Logged("해당하는 타입의 오디오플레이어가 없습니다")) << type;
  }
}

TEST_F(AudioManagerTest, PauseKeepsTheMusicAndUnPauseGoesOn) {
  AudioManager& audio = Make();
  audio.PlayMainBGM();
  audio.PauseBGM();
  EXPECT_TRUE(Music().paused);
  audio.UnPauseBGM();
  EXPECT_FALSE(Music().paused);
  EXPECT_EQ(Music().clip, "bgm_main");
}

TEST_F(AudioManagerTest, AMissingVoiceIsLoggedAndNotPlayed) {
  AudioManager& audio = Make();
  // Voices are looked up as "Audio/Voice/" plus the name, so this is the clip that
  // PlayVoice("gone") asks for.
  out.RemoveClip("Audio/Voice/gone");
  audio.PlayVoice("gone", 1.0f);
  EXPECT_TRUE(harness.Logged("gone에 해당하는 음성파일이 없습니다"));
  EXPECT_FALSE(Voice().playing);
}

TEST_F(AudioManagerTest, PlayingBeforeInitIsAnErrorNotACrash) {
  // Builds the scene by hand because Make would call AudioInit.
  Build([this](engine::Scene& scene) {
    scene.AddNode("AudioManager").AddBehaviour<AudioManager>(out, prefs);
  });
  AudioManager* audio = AudioManager::GetInstance();
  ASSERT_NE(audio, nullptr);
  audio->PlayMainBGM();
  audio->Btn_hit();
  audio->PlayNextBGM();
  audio->AllMute();
  EXPECT_TRUE(harness.Logged("AudioInit"));
  // No players at all: the early calls must not create them on demand either.
  EXPECT_TRUE(out.players().empty());
}

}  // namespace
}  // namespace shelltest
