/*
 * Hands out players that make no sound but write their state and calls into one Shared block,
 * which the RecordingAudioOut queries read. CreatePlayer adds a PlayerState and gives the new
 * Recorder its slot in that list. Each control method changes the state first and then records the
 * call, so a Call shows the values after the change.
 */
#include "platform/RecordingAudioOut.h"

#include <utility>

namespace platform {

class RecordingAudioOut::Recorder final : public AudioPlayer {
 public:
  Recorder(std::shared_ptr<Shared> shared, std::size_t slot)
      : shared_(std::move(shared)), slot_(slot) {}

  void Play(std::string_view clip, float volume, bool loop) override {
    PlayerState& state = State();
    state.clip = std::string(clip);
    state.volume = volume;
    state.loop = loop;
    state.playing = true;
    state.paused = false;
    Record(Call::Kind::Play);
  }
  void SetVolume(float volume) override {
    State().volume = volume;
    Record(Call::Kind::SetVolume);
  }
  void Pause() override {
    // Pausing a stopped player leaves its state alone, but the call is still recorded.
    if (State().playing) State().paused = true;
    Record(Call::Kind::Pause);
  }
  void UnPause() override {
    State().paused = false;
    Record(Call::Kind::UnPause);
  }
  void Stop() override {
    State().playing = false;
    State().paused = false;
    Record(Call::Kind::Stop);
  }
  bool isPlaying() const override {
    const PlayerState& state = shared_->players[slot_];
    return state.playing && !state.paused;
  }

 private:
  // Looked up by slot each time, because CreatePlayer may reallocate the vector and a kept
  // reference would dangle.
  PlayerState& State() { return shared_->players[slot_]; }
  void Record(Call::Kind kind) {
    const PlayerState& state = State();
    std::vector<Call>& calls = shared_->calls;
    // Dropping the older half at once keeps a long run's cost per call constant.
    if (calls.size() >= 2 * kKeptCalls) {
      // At 8192 calls the oldest 4096 go, and the push below makes 4097.
      calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(kKeptCalls));
    }
    calls.push_back({kind, state.channel, state.index, state.clip, state.volume, state.loop});
    ++shared_->callCount;
  }

  // Shared ownership lets a player outlive the RecordingAudioOut that created it.
  std::shared_ptr<Shared> shared_;
  std::size_t slot_;
};

RecordingAudioOut::RecordingAudioOut() : shared_(std::make_shared<Shared>()) {}

std::unique_ptr<AudioPlayer> RecordingAudioOut::CreatePlayer(Channel channel) {
  // Counted before the push, so a channel's first player gets index 0 whatever other channels
  // hold.
  const int index = PlayerCount(channel);
  shared_->players.push_back({channel, index, {}, 1.0f, false, false, false});
  return std::make_unique<Recorder>(shared_, shared_->players.size() - 1);
}

bool RecordingAudioOut::HasClip(std::string_view clip) const {
  return !clip.empty() && !shared_->missing.contains(clip);
}

// The pointer leads into the players vector, so it is good only until the next CreatePlayer.
const RecordingAudioOut::PlayerState* RecordingAudioOut::Player(Channel channel, int index) const {
  for (const PlayerState& state : shared_->players) {
    if (state.channel == channel && state.index == index) return &state;
  }
  return nullptr;
}

int RecordingAudioOut::PlayerCount(Channel channel) const {
  int count = 0;
  for (const PlayerState& state : shared_->players) {
    if (state.channel == channel) ++count;
  }
  return count;
}

}  // namespace platform
