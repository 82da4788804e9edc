#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;

// Runs the routines and delayed calls of one game. Routines resume in the order they were
// started; deadlines are compared against the clocks the game hands in, read once per pass.
class RoutineScheduler {
 public:
  enum class Kind { Routine, DelayedCall };

  explicit RoutineScheduler(const Clocks& clocks);
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait. owner may be null for the game's own
  // routines; a delayed call is not stopped when its owner's node is hidden.
  RoutineHandle Start(Routine routine, Behaviour* owner, Kind kind = Kind::Routine,
                      std::string name = {});
  void Stop(detail::RoutineState& state);

  enum class Filter { All, Routines, DelayedCalls };
  // name filters delayed calls by the name they were given; empty matches all.
  void StopOwned(const Behaviour& owner, Filter filter, std::string_view name = {});
  bool HasOwned(const Behaviour& owner, Filter filter, std::string_view name = {}) const;

  void RunFixedPass();
  void RunFramePass();

  std::size_t RunningCount() const;

 private:
  struct Entry;
  bool Ready(const Entry& entry, bool framePass) const;
  void Resume(Entry& entry);
  void Arm(Entry& entry);
  void Finish(Entry& entry);
  void RunPass(bool framePass);
  void Compact();

  const Clocks& clocks_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::size_t ended_ = 0;  // entries ended since the last Compact
  bool inPass_ = false;
};

}  // namespace engine
