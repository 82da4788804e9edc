#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AudioOut.h"

namespace app {

// The game's sound through SDL_mixer: WAV files from the sound folder by clip name
// ("hit" → hit.wav, "Audio/Voice/hello" → Audio/Voice/hello.wav). Music streams through the
// mixer's music channel; each effect and voice player gets a mixing channel of its own.
// Without a sound card it falls back to SDL's dummy driver and runs silently; a missing
// file is named once in the log and plays silence.
class SdlAudioOut final : public platform::AudioOut {
 public:
  using LogSink = std::function<void(std::string_view)>;

  // Opens the audio device (SDL's audio subsystem is started here if it is not yet).
  explicit SdlAudioOut(std::filesystem::path soundFolder, LogSink log = {});
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;
  ~SdlAudioOut() override;

  std::unique_ptr<platform::AudioPlayer> CreatePlayer(Channel channel) override;
  bool HasClip(std::string_view clip) const override;

  // False when no device, not even the dummy one, could be opened: everything is silent.
  bool isOpen() const;
  // The driver in use ("alsa", "pulseaudio", "dummy"), empty when closed.
  std::string driver() const;

  struct Mixer;

 private:
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace app
