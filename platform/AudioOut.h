#pragma once

#include <memory>
#include <string_view>

namespace platform {

// One source of sound, like a speaker on a channel: it plays one clip at a time, and a new
// Play replaces whatever it was playing.
class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;

  // Volume 0 is silent and 1 the clip as recorded; louder values are allowed (some music is
  // mixed quiet) and an output may clip them at its maximum.
  virtual void Play(std::string_view clip, float volume, bool loop) = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void Pause() = 0;
  virtual void UnPause() = 0;
  virtual void Stop() = 0;
  virtual bool isPlaying() const = 0;
};

// The game's sound output: music, effect and voice channels. Clips are named like game
// resources ("main", "hit", "Audio/Voice/hello"); a clip that cannot be found plays silence.
class AudioOut {
 public:
  enum class Channel { Music, Effect, Voice };

  virtual ~AudioOut() = default;

  // The player stays usable for as long as the caller keeps it, even past this output.
  virtual std::unique_ptr<AudioPlayer> CreatePlayer(Channel channel) = 0;
  virtual bool HasClip(std::string_view clip) const = 0;
};

}  // namespace platform
