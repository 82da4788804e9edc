#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioOut.h"

namespace platform {

// Audio output for tests and silent runs: plays nothing, remembers the recent calls and the
// state of each player. A run of any length keeps at most the last 2 x kKeptCalls calls.
class RecordingAudioOut final : public AudioOut {
 public:
  static constexpr std::size_t kKeptCalls = 4096;

  struct Call {
    enum class Kind { Play, SetVolume, Pause, UnPause, Stop };
    Kind kind;
    Channel channel;
    int player;  // creation order within its channel, from 0
    std::string clip;
    float volume = 0.0f;
    bool loop = false;
  };

  struct PlayerState {
    Channel channel;
    int index;
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
  };

  RecordingAudioOut();

  std::unique_ptr<AudioPlayer> CreatePlayer(Channel channel) override;
  bool HasClip(std::string_view clip) const override;

  // Makes HasClip false for the clip, as if its file were missing.
  void RemoveClip(std::string clip) { shared_->missing.insert(std::move(clip)); }

  // The most recent calls, oldest first: all of them until there were 2 x kKeptCalls, then
  // at least the last kKeptCalls.
  const std::vector<Call>& calls() const { return shared_->calls; }
  // Every call made, including those no longer kept.
  std::uint64_t callCount() const { return shared_->callCount; }
  void ClearCalls() { shared_->calls.clear(); }
  // The players created so far, in creation order.
  const std::vector<PlayerState>& players() const { return shared_->players; }
  // The state of one channel's player; null when it was never created.
  const PlayerState* Player(Channel channel, int index = 0) const;
  int PlayerCount(Channel channel) const;

 private:
  struct Shared {
    std::vector<Call> calls;
    std::uint64_t callCount = 0;
    std::vector<PlayerState> players;
    std::set<std::string, std::less<>> missing;
  };
  class Recorder;

  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
