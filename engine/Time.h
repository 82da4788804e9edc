#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Engine time is kept in whole microseconds so that deadlines compare exactly and a long
// session does not drift the way a float clock would.
using Micros = std::int64_t;

inline constexpr Micros kMicrosPerSecond = 1'000'000;
inline constexpr Micros kFixedStepMicros = 20'000;
// A stall (a debugger, a slow disk) may not run more than this much game time in fixed
// steps in one frame; the rest of the lag is dropped so the game cannot spiral.
inline constexpr Micros kMaxFixedCatchUpMicros = 100'000;
// Longer than any session: what an infinite wait turns into.
inline constexpr Micros kForeverMicros = std::int64_t{1} << 60;

// NaN reads as zero and infinities as "forever", so a bad duration never traps a routine
// in undefined arithmetic.
inline Micros SecondsToMicros(double seconds) {
  if (std::isnan(seconds)) return 0;
  if (seconds >= static_cast<double>(kForeverMicros) / kMicrosPerSecond) return kForeverMicros;
  if (seconds <= -static_cast<double>(kForeverMicros) / kMicrosPerSecond) return -kForeverMicros;
  return static_cast<Micros>(std::llround(seconds * kMicrosPerSecond));
}

inline double MicrosToSeconds(Micros micros) {
  return static_cast<double>(micros) / kMicrosPerSecond;
}

// The clocks of one game, read by every routine and behaviour of a tick.
struct Clocks {
  Micros time = 0;          // scaled game time; during a fixed step, the fixed time
  Micros frameTime = 0;     // scaled time of the current frame
  Micros fixedTime = 0;     // scaled time of the last fixed step
  Micros unscaledTime = 0;  // real time fed by the app, unaffected by the time scale
  Micros deltaTime = 0;     // scaled length of this frame (the fixed step during one)
  Micros unscaledDeltaTime = 0;
  std::uint64_t frame = 0;      // frames ticked so far
  std::uint64_t fixedStep = 0;  // fixed steps run so far
  bool inFixedStep = false;
};

}  // namespace engine
