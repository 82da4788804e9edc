#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The game's one random generator: xoshiro128** 1.0 (Blackman and Vigna), seeded through
// SplitMix64. The algorithm is fixed here rather than taken from <random> so a seed gives
// the same draws on every machine and standard library.
class Random {
 public:
  Random() { InitState(0); }
  explicit Random(std::uint32_t seed) { InitState(seed); }

  // The four state words are the low and high halves of the first two SplitMix64
  // outputs for the seed.
  void InitState(std::uint32_t seed);
  // Sets the raw state; an all-zero state (which would only ever yield zeros) is refused
  // and leaves the generator unchanged.
  bool SetState(const std::array<std::uint32_t, 4>& state);
  const std::array<std::uint32_t, 4>& state() const { return s_; }

  std::uint32_t NextUInt();
  // Uniform in [0, 1], both ends included (24-bit resolution).
  float Value();
  // Uniform in the closed range between the two bounds, in either order.
  float Range(float min, float max);
  // Uniform whole number in [min, maxExclusive), without modulo bias; min when the range
  // is empty.
  int Range(int min, int maxExclusive);

 private:
  std::array<std::uint32_t, 4> s_{};
};

}  // namespace engine
