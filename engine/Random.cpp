/*
 * Turns a 32-bit seed into four state words and draws numbers from them. Value and both Range
 * overloads go through NextUInt, so each call advances the same state and the order of calls
 * decides what each one gets.
 */
#include "engine/Random.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Needs k from 1 to 31, since shifting by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(std::uint32_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  std::array<std::uint32_t, 4> words{
      static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
      static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
  if (!SetState(words)) SetState({1, 2, 3, 4});
}

bool Random::SetState(const std::array<std::uint32_t, 4>& state) {
  if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) return false;
  s_ = state;
  return true;
}

std::uint32_t Random::NextUInt() {
  // Computed before the state moves on: from {1, 2, 3, 4}, 2 * 5 = 10, rotated by 7 is 1280, times
  // 9 is 11520.
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Random::Value() {
  // 2^24 evenly spaced values from 0 to 1 inclusive; every one is exact in a float.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
  const float t = Value();
  const float value = min + (max - min) * t;
  // Rounding of min + (max - min) can step just outside the range; keep it closed.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first because the difference of two ints can overflow an int.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject: unbiased for any span up to 2^32.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < span) {
    // Equals 2^32 mod span, the count of low halves to reject. For a span of 6 it is 4, so lows 0
    // to 3 draw again. The outer test skips this division for most draws when the span is small.
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) +
                          static_cast<std::int64_t>(product >> 32));
}

}  // namespace engine
