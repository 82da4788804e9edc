/*
 * Plays far more clips than the recorder keeps and checks that its list stays bounded while the
 * total count and the latest state stay exact.
 */
#include "platform/RecordingAudioOut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

namespace platform {
namespace {

using Channel = AudioOut::Channel;

// A silent run of any length: the record keeps the latest calls, in order, within its bound.
TEST(RecordingAudioOut, KeepsABoundedTailOfTheCalls) {
  RecordingAudioOut out;
  std::unique_ptr<AudioPlayer> effect = out.CreatePlayer(Channel::Effect);
  constexpr std::size_t kCalls = 5 * RecordingAudioOut::kKeptCalls + 7;
  std::size_t most = 0;
  for (std::size_t i = 0; i < kCalls; ++i) {
    effect->Play("hit" + std::to_string(i), 1.0f, false);
    most = std::max(most, out.calls().size());
  }
  // The list may grow to twice kKeptCalls between trims, yet must never end below kKeptCalls.
  EXPECT_LE(most, 2 * RecordingAudioOut::kKeptCalls);
  EXPECT_EQ(out.callCount(), kCalls);
  ASSERT_GE(out.calls().size(), RecordingAudioOut::kKeptCalls);
  EXPECT_EQ(out.calls().back().clip, "hit" + std::to_string(kCalls - 1));
  // The number of dropped calls is also the index of the oldest one kept, since the clips are
  // numbered from zero.
  const std::size_t first = kCalls - out.calls().size();
  EXPECT_EQ(out.calls().front().clip, "hit" + std::to_string(first)) << "in order, none lost";
  EXPECT_EQ(out.Player(Channel::Effect)->clip, "hit" + std::to_string(kCalls - 1));
}

}  // namespace
}  // namespace platform
