/*
 * Keeps a table of music and one of effects, each entry with its own volume, and plays them by
 * name through players made by the audio output. AudioInit has to run first: it creates the
 * players and records the entries' volumes, and before it the play calls only log an error. Muting
 * writes zero into the entries and saves the switch; un-muting refills them by position from the
 * constant tables, or from the recorded volumes past a table's end. Music and effects are thus
 * silenced through their entries, voice lines by reading the saved switch.
 */
#include "shell/AudioManager.h"

#include <array>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace shell {
namespace {

// Matched to bgmInfo by position, not by name: slot 3 is "MiniGame" at 2.0. Reordering the entries
// without this table gives them each other's volumes.
constexpr std::array kBgmUnmutedVolume{0.8f, 0.8f, 0.8f, 2.0f, 2.5f};
constexpr std::array kSeUnmutedVolume{0.3f, 0.3f, 0.15f, 0.3f, 0.3f, 0.3f, 0.3f, 0.25f};
constexpr const char* kVoiceFolder = "Audio/Voice/";
constexpr const char* kNoPlayerForType = "해당하는 타입의 오디오플레이어가 없습니다";

// The table wins for the first N entries, and the recorded volumes serve the rest: with N = 5, a
// sixth music entry (i = 5) takes own[5]. An entry beyond both keeps the volume it has, which
// after AllMute is 0.
template <std::size_t N>
void ApplyVolumes(std::vector<AudioInfomation>& entries, const std::array<float, N>& table,
                  const std::vector<float>& own) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i < N) {
      entries[i].volume = table[i];
    } else if (i < own.size()) {
      entries[i].volume = own[i];
    }
  }
}

}  // namespace

// Clips are the sound files of data/sound, by file name without ".wav".
std::vector<AudioInfomation> AudioManager::DefaultBgmInfo() {
  const std::array<std::pair<const char*, const char*>, 5> music{{{"main", "bgm_main"},
                                                                  {"mini", "bgm_mini"},
                                                                  {"MUGAN", "bgm_mugan"},
                                                                  {"MiniGame", "bgm_minigame"},
                                                                  {"PvPGame", "bgm_pvpgame"}}};
  std::vector<AudioInfomation> entries;
  // Indexes the volume table with the same i, so the list must not grow longer than
  // kBgmUnmutedVolume.
  for (std::size_t i = 0; i < music.size(); ++i) {
    entries.push_back({music[i].first, kBgmUnmutedVolume[i], true, music[i].second});
  }
  return entries;
}

std::vector<AudioInfomation> AudioManager::DefaultSeInfo() {
  const std::array<std::pair<const char*, const char*>, 8> effects{{{"YAM", "se_yam"},
                                                                    {"healing", "se_healing"},
                                                                    {"hit", "se_hit"},
                                                                    {"muganBlock", "se_muganblock"},
                                                                    {"muganHit", "se_muganhit"},
                                                                    {"button", "se_button"},
                                                                    {"warnnig", "se_warnnig"},
                                                                    {"popup", "se_popup"}}};
  std::vector<AudioInfomation> entries;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    entries.push_back({effects[i].first, kSeUnmutedVolume[i], false, effects[i].second});
  }
  return entries;
}

AudioManager::AudioManager(platform::AudioOut& audioOut, core::PlayerPrefsManager& prefs)
    : audioOut_(audioOut), prefs_(prefs) {}

// Records whatever volumes the entries hold now, so it belongs before any AllMute; afterwards it
// would record zeros for entries past the tables.
void AudioManager::AudioInit() {
  using Channel = platform::AudioOut::Channel;
  // The players belong to this scene's manager; a second call keeps them.
  if (!bgmPlayer) bgmPlayer = audioOut_.CreatePlayer(Channel::Music);
  if (!voicePlayer) voicePlayer = audioOut_.CreatePlayer(Channel::Voice);
  // One effect player per entry. The pool only grows, so a second call adds players just for
  // entries added since.
  while (sePlayer.size() < seInfo.size())
    sePlayer.push_back(audioOut_.CreatePlayer(Channel::Effect));
  bgmOwnVolume_.clear();
  for (const AudioInfomation& entry : bgmInfo) bgmOwnVolume_.push_back(entry.volume);
  seOwnVolume_.clear();
  for (const AudioInfomation& entry : seInfo) seOwnVolume_.push_back(entry.volume);
}

// Checks the music and voice players only, because AudioInit fills the effect pool in the same
// call.
bool AudioManager::Ready(std::string_view what) {
  if (bgmPlayer && voicePlayer) return true;
  engine::LogError(std::string(what) + ": the audio players are not created yet (AudioInit)");
  return false;
}

void AudioManager::AudioSetting() {
  if (prefs_.isAllmute()) {
    if (soundIcon) soundIcon->SetActive(false);
    AllMute();
  } else {
    // AllUnMute starts "main" as a side effect, so StopBGM has to come after it to leave the scene
    // without music.
    AllUnMute();
    StopBGM();
  }
}

void AudioManager::SaveMute(bool muted) {
  prefs_.set_isAllmute(muted);
  // A failed flush is only logged; the callers go on with the volumes they have already changed.
  if (base::Status flushed = prefs_.Store().Flush(); !flushed) {
    engine::LogError("mute setting not saved: " + flushed.error().message);
  }
}

void AudioManager::AllMute() {
  for (AudioInfomation& entry : bgmInfo) entry.volume = 0.0f;
  for (AudioInfomation& entry : seInfo) entry.volume = 0.0f;
  SaveMute(true);
  // A volume is handed over when Play is called, so zeroed entries affect later sounds; those
  // already playing have to be stopped.
  StopAllAudio();
}

void AudioManager::AllUnMute() {
  ApplyVolumes(bgmInfo, kBgmUnmutedVolume, bgmOwnVolume_);
  ApplyVolumes(seInfo, kSeUnmutedVolume, seOwnVolume_);
  SaveMute(false);
  // Comes after the volumes are refilled, since PlayBGMAt passes on the entry's volume. The music
  // restarts at "main", whichever track played before the mute.
  PlayBGM("main");
}

// Checks nothing: callers must have passed Ready and give an index inside bgmInfo. The index
// stored here is where PlayNextBGM and PlayRandomBGM go on from.
void AudioManager::PlayBGMAt(std::size_t index) {
  const AudioInfomation& entry = bgmInfo[index];
  bgmPlayer->Play(entry.clip, entry.volume, entry.isLoop);
  currentBGMIndex = static_cast<std::int32_t>(index);
}

void AudioManager::PlayBGM(std::string_view name) {
  if (!Ready("PlayBGM")) return;
  for (std::size_t i = 0; i < bgmInfo.size(); ++i) {
    if (bgmInfo[i].name == name) {
      PlayBGMAt(i);
      return;
    }
  }
  engine::Log(std::string(name) + "에 해당하는 배경음악이 없습니다");
}

void AudioManager::PlaySE(std::string_view name) {
  if (!Ready("PlaySE")) return;
  for (const AudioInfomation& entry : seInfo) {
    if (entry.name != name) continue;
    for (auto& player : sePlayer) player->Play(entry.clip, entry.volume, false);
  }
}

void AudioManager::PlayVoice(std::string_view name, float volume) {
  if (!Ready("PlayVoice")) return;
  const std::string clip = kVoiceFolder + std::string(name);
  if (!audioOut_.HasClip(clip)) {
    engine::Log(std::string(name) + "에 해당하는 음성파일이 없습니다");
    return;
  }
  // Voices have no entry for the mute switch to silence, so the switch is read here.
  voicePlayer->Play(clip, prefs_.isAllmute() ? 0.0f : volume, false);
}

void AudioManager::PlayAudio(std::string_view name, std::string_view type) {
  PlayAudio(name, type, defualtVolume);
}

// The volume reaches voice lines only; music and effects play at their entries' volumes. The type
// must match exactly, including case.
void AudioManager::PlayAudio(std::string_view name, std::string_view type, float volume) {
  if (type == "BGM") {
    PlayBGM(name);
  } else if (type == "SE") {
    PlaySE(name);
  } else if (type == "VOICE") {
    PlayVoice(name, volume);
  } else {
    engine::Log(kNoPlayerForType);
  }
}

void AudioManager::StopAudio(std::string_view type) {
  if (type == "BGM") {
    StopBGM();
  } else if (type == "SE") {
    StopAllSE();
  } else if (type == "VOICE") {
    StopVoice();
  } else {
    engine::Log(kNoPlayerForType);
  }
}

// Tests the pointer instead of calling Ready, so stopping before AudioInit does nothing and logs
// nothing. currentBGMIndex stays, so PlayNextBGM still follows the stopped track.
void AudioManager::StopBGM() {
  if (bgmPlayer) bgmPlayer->Stop();
}

void AudioManager::PauseBGM() {
  if (bgmPlayer) bgmPlayer->Pause();
}

void AudioManager::UnPauseBGM() {
  if (bgmPlayer) bgmPlayer->UnPause();
}

void AudioManager::StopAllSE() {
  for (auto& player : sePlayer) player->Stop();
}

void AudioManager::StopVoice() {
  if (voicePlayer) voicePlayer->Stop();
}

void AudioManager::StopAllAudio() {
  StopBGM();
  StopAllSE();
  StopVoice();
}

void AudioManager::PlayNextBGM() {
  if (!Ready("PlayNextBGM") || bgmInfo.empty()) return;
  // Wraps at the end: with five tracks, index 4 gives (4 + 1) % 5 = 0. A negative index starts at
  // the first track.
  const std::size_t next =
      currentBGMIndex < 0 ? 0 : (static_cast<std::size_t>(currentBGMIndex) + 1) % bgmInfo.size();
  PlayBGMAt(next);
}

void AudioManager::PlayRandomBGM() {
  // Needs two entries or more: with a single one, the loop below could never draw an index other
  // than the current one.
  if (!Ready("PlayRandomBGM") || bgmInfo.size() <= 1) return;
  const int count = static_cast<int>(bgmInfo.size());
  int index = currentBGMIndex;
  while (index == currentBGMIndex) index = game().random().Range(0, count);
  PlayBGMAt(static_cast<std::size_t>(index));
}

}  // namespace shell
