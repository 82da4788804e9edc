#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "engine/SceneSingleton.h"
#include "platform/AudioOut.h"
#include "shell/AudioInfomation.h"

namespace shell {

// Plays the music, the effects and the voice lines, and owns the saved mute switch.
class AudioManager : public engine::SceneSingleton<AudioManager> {
 public:
  // The game's music and effects in their scene order; the order decides which volume each
  // gets when the sound is switched back on.
  static std::vector<AudioInfomation> DefaultBgmInfo();
  static std::vector<AudioInfomation> DefaultSeInfo();

  // Both must outlive the manager.
  AudioManager(platform::AudioOut& audioOut, core::PlayerPrefsManager& prefs);

  void AudioInit();
  void AudioSetting();
  void AllMute();
  void AllUnMute();
  // The saved mute switch.
  bool isMuted() const { return prefs_.isAllmute(); }

  void PlayBGM(std::string_view name);
  void PlaySE(std::string_view name);
  void PlayVoice(std::string_view name, float volume);
  void PlayAudio(std::string_view name, std::string_view type);
  void PlayAudio(std::string_view name, std::string_view type, float volume);
  void StopAudio(std::string_view type);
  void StopBGM();
  void PauseBGM();
  void UnPauseBGM();
  void StopAllSE();
  void StopVoice();
  void StopAllAudio();
  void PlayNextBGM();
  void PlayRandomBGM();

  void PlayMainBGM() { PlayBGM("main"); }
  void BnextBGM() { PlayBGM("mini"); }
  void MuganBGM() { PlayBGM("MUGAN"); }
  void MiniGameBGM() { PlayBGM("MiniGame"); }
  void PVP_BGM() { PlayBGM("PvPGame"); }
  void MiniGameYAM() { PlaySE("YAM"); }
  void Btn_healing() { PlaySE("healing"); }
  void Btn_hit() { PlaySE("hit"); }
  void Mugan_Block() { PlaySE("muganBlock"); }
  void Mugan_Hit() { PlaySE("muganHit"); }
  void Btn_button() { PlaySE("button"); }
  void Btn_warnnig() { PlaySE("warnnig"); }
  void Btn_popup() { PlaySE("popup"); }

  std::vector<AudioInfomation> bgmInfo = DefaultBgmInfo();
  std::unique_ptr<platform::AudioPlayer> bgmPlayer;
  std::int32_t currentBGMIndex = 0;
  std::vector<AudioInfomation> seInfo = DefaultSeInfo();
  std::vector<std::unique_ptr<platform::AudioPlayer>> sePlayer;
  std::unique_ptr<platform::AudioPlayer> voicePlayer;
  float defualtVolume = 1.0f;
  engine::Node* soundIcon = nullptr;

 private:
  bool Ready(std::string_view what);
  void PlayBGMAt(std::size_t index);
  void SaveMute(bool muted);

  platform::AudioOut& audioOut_;
  core::PlayerPrefsManager& prefs_;
  // Volumes the entries beyond the un-mute table return to: their own, kept at AudioInit.
  std::vector<float> bgmOwnVolume_;
  std::vector<float> seOwnVolume_;
};

}  // namespace shell
