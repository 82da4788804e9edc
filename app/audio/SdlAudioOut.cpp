/*
 * Plays sounds through SDL_mixer, with one music stream shared by the music players and a mixer
 * channel of its own for each other player. The Mixer struct holds the device state and the loaded
 * clips, and players share ownership of it, so it stays valid for a player that outlives
 * SdlAudioOut. Closing clears its open flag, which players check before they touch SDL_mixer, so
 * such a player just falls silent. A clip that cannot be loaded is reported once and plays as
 * silence.
 */
#include "app/audio/SdlAudioOut.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

namespace app {
namespace {

struct ChunkFree {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicFree {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

// Maps 0 to 1 onto SDL_mixer's 0 to 128: 0.5 gives 64, and 1.5 is cut to 128. NaN, infinity and
// negative values give silence.
int MixVolume(float volume) {
  if (!std::isfinite(volume) || volume <= 0.0f) return 0;
  return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

// Clip names are resource names of the game, but they still become paths: only plain
// segments of letters, digits, "_", "-" and "." are accepted, never "." or "..".
bool IsSafeClipName(std::string_view clip) {
  if (clip.empty() || clip.size() > 200) return false;
  std::size_t start = 0;
  // The "<=" lets a name ending in '/' make one more pass. For "bgm/" start becomes 4, the size,
  // and the empty segment is refused. For "bgm" start also becomes 4, past the size of 3, and the
  // loop ends.
  while (start <= clip.size()) {
    const std::size_t slash = std::min(clip.find('/', start), clip.size());
    const std::string_view segment = clip.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (const char ch : segment) {
      // isalnum is undefined for negative values, which a plain char may hold for bytes above 127.
      const auto c = static_cast<unsigned char>(ch);
      if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    }
    start = slash + 1;
  }
  return true;
}

}  // namespace

struct SdlAudioOut::Mixer {
  std::filesystem::path folder;
  LogSink log;
  bool open = false;
  // Set when Open started SDL's audio subsystem itself, which tells Close to quit it.
  bool startedAudio = false;
  std::string driver;
  int channelsUsed = 0;
  // std::less<> lets a clip be looked up by string_view without building a string.
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>, std::less<>> chunks;
  std::map<std::string, std::unique_ptr<Mix_Music, MusicFree>, std::less<>> music;
  std::set<std::string, std::less<>> reported;  // clips already named as missing
  const void* musicOwner = nullptr;             // the music player streaming now

  void Log(std::string_view text) const {
    if (log) {
      log(text);
    } else {
      std::cerr << text << '\n';
    }
  }

  std::filesystem::path PathOf(std::string_view clip) const {
    return folder / (std::string(clip) + ".wav");
  }

  void ReportMissing(std::string_view clip, std::string_view why) {
    if (reported.contains(clip)) return;
    reported.emplace(clip);
    Log("sound \"" + std::string(clip) + "\": " + std::string(why) + "; playing silence");
  }

  // The chunk belongs to the cache and stays valid until Close. A failed load is not cached, so
  // the next call tries the file again, but ReportMissing stays quiet after the first time.
  Mix_Chunk* Chunk(std::string_view clip) {
    if (!open) return nullptr;
    if (auto it = chunks.find(clip); it != chunks.end()) return it->second.get();
    if (!IsSafeClipName(clip)) {
      ReportMissing(clip, "not a valid clip name");
      return nullptr;
    }
    const std::filesystem::path path = PathOf(clip);
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (!chunk) {
      ReportMissing(clip, "cannot load " + path.string() + " (" + Mix_GetError() + ")");
      return nullptr;
    }
    return chunks.emplace(std::string(clip), chunk).first->second.get();
  }

  Mix_Music* Music(std::string_view clip) {
    if (!open) return nullptr;
    if (auto it = music.find(clip); it != music.end()) return it->second.get();
    if (!IsSafeClipName(clip)) {
      ReportMissing(clip, "not a valid clip name");
      return nullptr;
    }
    const std::filesystem::path path = PathOf(clip);
    Mix_Music* loaded = Mix_LoadMUS(path.string().c_str());
    if (!loaded) {
      ReportMissing(clip, "cannot load " + path.string() + " (" + Mix_GetError() + ")");
      return nullptr;
    }
    return music.emplace(std::string(clip), loaded).first->second.get();
  }

  int NewChannel() {
    if (!open) return -1;
    // Numbers are handed out in order and not given back: the first player gets channel 0 and the
    // mixer grows to one channel.
    const int channel = channelsUsed++;
    Mix_AllocateChannels(channelsUsed);
    return channel;
  }

  bool TryOpen() { return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }

  void Open() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) startedAudio = true;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0 && TryOpen()) {
      open = true;
    } else {
      // Copied now, because the calls below may replace SDL's error text.
      const std::string why = SDL_GetError();
      // No sound card: the dummy driver keeps the timing of sounds without output.
      if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_AudioQuit();
      if (SDL_AudioInit("dummy") == 0 && TryOpen()) {
        open = true;
        Log("audio: no sound device (" + why + "); running silently on the dummy driver");
      } else {
        Log("audio: no sound device (" + why + "), not even the dummy driver (" + SDL_GetError() +
            "); running without sound");
      }
    }
    if (open) {
      const char* name = SDL_GetCurrentAudioDriver();
      driver = name ? name : "";
      // SDL_mixer opens with some channels already allocated. Dropping them makes its count agree
      // with channelsUsed, which starts at 0.
      Mix_AllocateChannels(0);
    }
  }

  void Close() {
    // The order matters: playback stops first, then the clips are freed while the mixer is still
    // open, and the device closes last.
    if (open) {
      Mix_HaltMusic();
      Mix_HaltChannel(-1);
      chunks.clear();
      music.clear();
      Mix_CloseAudio();
      open = false;
    }
    if (startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedAudio = false;
  }
};

namespace {

// SDL_mixer has a single music stream, so the last player to start a clip owns it. For the others,
// volume, pause and stop do nothing and isPlaying is false.
class MusicPlayer final : public platform::AudioPlayer {
 public:
  explicit MusicPlayer(std::shared_ptr<SdlAudioOut::Mixer> mixer) : mixer_(std::move(mixer)) {}
  ~MusicPlayer() override {
    // Without this the music would play on, and musicOwner would keep the address of a dead
    // player, which a new one could happen to get.
    if (Owns()) Stop();
  }

  void Play(std::string_view clip, float volume, bool loop) override {
    Mix_Music* music = mixer_->Music(clip);
    if (!music) {
      // A missing clip still ends this player's own earlier music, but leaves another player's
      // running.
      if (Owns()) Mix_HaltMusic();
      return;
    }
    mixer_->musicOwner = this;
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(music, loop ? -1 : 1);
  }
  void SetVolume(float volume) override {
    if (Owns()) Mix_VolumeMusic(MixVolume(volume));
  }
  void Pause() override {
    if (Owns()) Mix_PauseMusic();
  }
  void UnPause() override {
    if (Owns()) Mix_ResumeMusic();
  }
  void Stop() override {
    if (!Owns()) return;
    Mix_HaltMusic();
    mixer_->musicOwner = nullptr;
  }
  bool isPlaying() const override {
    // SDL_mixer counts paused music as playing, hence the second test.
    return Owns() && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
  }

 private:
  bool Owns() const { return mixer_->open && mixer_->musicOwner == this; }

  std::shared_ptr<SdlAudioOut::Mixer> mixer_;
};

class ChannelPlayer final : public platform::AudioPlayer {
 public:
  explicit ChannelPlayer(std::shared_ptr<SdlAudioOut::Mixer> mixer)
      : mixer_(std::move(mixer)), channel_(mixer_->NewChannel()) {}

  void Play(std::string_view clip, float volume, bool loop) override {
    if (!Usable()) return;
    // Halted before the lookup, so a missing clip leaves silence instead of the previous sound.
    Mix_HaltChannel(channel_);
    Mix_Chunk* chunk = mixer_->Chunk(clip);
    if (!chunk) return;
    Mix_Volume(channel_, MixVolume(volume));
    // The count here is of extra repeats, so 0 plays the clip once, whereas Mix_PlayMusic above
    // takes 1 for that.
    Mix_PlayChannel(channel_, chunk, loop ? -1 : 0);
  }
  void SetVolume(float volume) override {
    if (Usable()) Mix_Volume(channel_, MixVolume(volume));
  }
  void Pause() override {
    if (Usable()) Mix_Pause(channel_);
  }
  void UnPause() override {
    if (Usable()) Mix_Resume(channel_);
  }
  void Stop() override {
    if (Usable()) Mix_HaltChannel(channel_);
  }
  bool isPlaying() const override {
    return Usable() && Mix_Playing(channel_) != 0 && Mix_Paused(channel_) == 0;
  }

 private:
  // A player made while the mixer was not open has channel -1. SDL_mixer reads -1 as every
  // channel, so without this test a Stop could silence the other players too.
  bool Usable() const { return mixer_->open && channel_ >= 0; }

  std::shared_ptr<SdlAudioOut::Mixer> mixer_;
  int channel_;
};

}  // namespace

SdlAudioOut::SdlAudioOut(std::filesystem::path soundFolder, LogSink log)
    : mixer_(std::make_shared<Mixer>()) {
  mixer_->folder = std::move(soundFolder);
  mixer_->log = std::move(log);
  mixer_->Open();
}

// Closes the device even while players still share the Mixer.
SdlAudioOut::~SdlAudioOut() { mixer_->Close(); }

std::unique_ptr<platform::AudioPlayer> SdlAudioOut::CreatePlayer(Channel channel) {
  if (channel == Channel::Music) return std::make_unique<MusicPlayer>(mixer_);
  return std::make_unique<ChannelPlayer>(mixer_);
}

bool SdlAudioOut::HasClip(std::string_view clip) const {
  // With an error_code, a failed file query gives false instead of throwing. The clip is not
  // loaded, so true means just that the file is there.
  std::error_code error;
  return IsSafeClipName(clip) && std::filesystem::is_regular_file(mixer_->PathOf(clip), error);
}

bool SdlAudioOut::isOpen() const { return mixer_->open; }
std::string SdlAudioOut::driver() const { return mixer_->driver; }

}  // namespace app
