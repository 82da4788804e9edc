/*
 * Keeps a list of coroutines and resumes each one when its wait is over. Start adds an entry and
 * runs it at once; after every resume, Resume either finishes the routine or has Arm copy its wait
 * from the promise into the entry, where Ready tests it on later passes. Finish destroys the frame
 * but leaves the entry marked as ended, so loops further up the stack can go on using their
 * indices and references. Only Compact, at the end of the outermost pass, erases entries.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"

namespace engine {

struct RoutineScheduler::Entry {
  Routine::Handle handle;
  std::shared_ptr<detail::RoutineState> state;
  Behaviour* owner = nullptr;
  Kind kind = Kind::Routine;
  std::string name;
  bool running = false;
  bool stopRequested = false;
  bool ended = false;
  // Armed from the promise's wait when the routine suspends.
  WaitFor::Kind waitKind = WaitFor::Kind::Nothing;
  Micros deadline = 0;
  std::function<bool()> condition;
  std::shared_ptr<detail::RoutineState> child;
  std::uint64_t suspendedFrame = 0;
  std::uint64_t suspendedFixedStep = 0;
};

void RoutineHandle::Stop() {
  if (state_ && state_->scheduler) state_->scheduler->Stop(*state_);
}

RoutineScheduler::RoutineScheduler(const Clocks& clocks) : clocks_(clocks) {}

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed in start order; a frame's locals may still stop other routines.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (!entry.ended) Finish(entry);
  }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, Kind kind,
                                      std::string name) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto owned = std::make_unique<Entry>();
  Entry& entry = *owned;
  entry.handle = handle;
  entry.state = std::make_shared<detail::RoutineState>();
  entry.state->scheduler = this;
  entry.state->entry = &entry;
  entry.owner = owner;
  entry.kind = kind;
  entry.name = std::move(name);
  // Counts the owner's entries that have not ended, so StopOwned and HasOwned can skip the scan at
  // zero; Finish takes it back.
  if (owner) ++owner->routineCount_;
  entries_.push_back(std::move(owned));
  RoutineHandle result(entry.state);
  // The first run may already finish the routine; the caller then gets a handle on which Stop has
  // no effect.
  Resume(entry);
  return result;
}

void RoutineScheduler::Stop(detail::RoutineState& state) {
  if (state.scheduler != this || !state.entry) return;
  Entry& entry = *static_cast<Entry*>(state.entry);
  if (entry.ended) return;
  // A coroutine may be destroyed only while suspended, so a running one is flagged and Resume
  // finishes it when control comes back.
  if (entry.running) {
    entry.stopRequested = true;
    return;
  }
  Finish(entry);
}

namespace {
bool Matches(RoutineScheduler::Kind kind, RoutineScheduler::Filter filter) {
  switch (filter) {
    case RoutineScheduler::Filter::All:
      return true;
    case RoutineScheduler::Filter::Routines:
      return kind == RoutineScheduler::Kind::Routine;
    case RoutineScheduler::Filter::DelayedCalls:
      return kind == RoutineScheduler::Kind::DelayedCall;
  }
  return false;
}
}  // namespace

void RoutineScheduler::StopOwned(const Behaviour& owner, Filter filter, std::string_view name) {
  if (owner.routineCount_ == 0) return;
  // By index, since a destructor run by Finish may start routines and so reallocate the vector.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.ended || entry.owner != &owner || !Matches(entry.kind, filter)) continue;
    if (!name.empty() && entry.name != name) continue;
    if (entry.running) {
      entry.stopRequested = true;
    } else {
      Finish(entry);
    }
  }
}

bool RoutineScheduler::HasOwned(const Behaviour& owner, Filter filter,
                                std::string_view name) const {
  if (owner.routineCount_ == 0) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Entry>& entry) {
    // A flagged routine counts as gone here, though RunningCount includes it until it is finished.
    return !entry->ended && !entry->stopRequested && entry->owner == &owner &&
           Matches(entry->kind, filter) && (name.empty() || entry->name == name);
  });
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return !e->ended; }));
}

void RoutineScheduler::RunFixedPass() { RunPass(false); }
void RoutineScheduler::RunFramePass() { RunPass(true); }

inline bool RoutineScheduler::Ready(const Entry& entry, bool framePass) const {
  if (entry.ended || entry.running || entry.stopRequested) return false;
  // A frame or time wait armed in frame 7 is not ready before frame 8, even with a duration of
  // zero.
  const bool laterFrame = clocks_.frame > entry.suspendedFrame;
  switch (entry.waitKind) {
    case WaitFor::Kind::NextFixedStep:
      return !framePass && clocks_.fixedStep > entry.suspendedFixedStep;
    case WaitFor::Kind::NextFrame:
    case WaitFor::Kind::Nothing:
      return framePass && laterFrame;
    case WaitFor::Kind::Seconds:
      return framePass && laterFrame && clocks_.frameTime >= entry.deadline;
    case WaitFor::Kind::RealSeconds:
      return framePass && laterFrame && clocks_.unscaledTime >= entry.deadline;
    case WaitFor::Kind::Until:
      return framePass && laterFrame && (!entry.condition || entry.condition());
    case WaitFor::Kind::Routine:
      // Resume wakes the waiters of a child that runs to its end; this test also catches a child
      // that was stopped, as Finish alone wakes nobody.
      return framePass && (!entry.child || entry.child->scheduler == nullptr);
  }
  return false;
}

void RoutineScheduler::RunPass(bool framePass) {
  const bool outer = !inPass_;
  inPass_ = true;
  // Routines started during the pass wait for the next one.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (Ready(entry, framePass)) Resume(entry);
  }
  // A pass started from inside a routine must not compact, because the outer loop still relies on
  // its indices and entry references.
  if (outer) {
    inPass_ = false;
    Compact();
  }
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  if (entry.stopRequested) {
    Finish(entry);
  } else if (entry.handle.done()) {
    const std::shared_ptr<detail::RoutineState> ended = entry.state;
    Finish(entry);
    // Whoever awaited this routine goes on at once, as after a nested call.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& waiter = *entries_[i];
      if (!waiter.ended && !waiter.running && !waiter.stopRequested &&
          waiter.waitKind == WaitFor::Kind::Routine && waiter.child == ended) {
        // This recurses: if A awaits B and B awaits C, the end of C resumes B, and if B then ends,
        // A resumes too, all in the same pass.
        Resume(waiter);
      }
    }
  } else {
    Arm(entry);
  }
}

void RoutineScheduler::Arm(Entry& entry) {
  WaitFor& wait = entry.handle.promise().wait;
  entry.waitKind = wait.kind;
  entry.suspendedFrame = clocks_.frame;
  entry.suspendedFixedStep = clocks_.fixedStep;
  const Micros duration = std::max<Micros>(0, wait.duration);
  // Half a second armed at 2,000,000 gives 2,500,000, met by the first later frame whose frameTime
  // reaches it.
  if (wait.kind == WaitFor::Kind::Seconds) entry.deadline = clocks_.time + duration;
  if (wait.kind == WaitFor::Kind::RealSeconds) entry.deadline = clocks_.unscaledTime + duration;
  // Only waits for a condition or a routine carry these; the others leave them empty.
  if (wait.condition || entry.condition) {
    entry.condition = std::move(wait.condition);
    wait.condition = nullptr;
  }
  if (wait.child || entry.child) {
    entry.child = std::move(wait.child);
    wait.child.reset();
  }
  // Reset so that a suspension that sets no new wait reads as Nothing, which Ready treats like
  // NextFrame.
  wait.kind = WaitFor::Kind::Nothing;
  wait.duration = 0;
}

void RoutineScheduler::Finish(Entry& entry) {
  // Marked as ended and detached from its state before the frame goes, so a Stop from one of its
  // destructors returns early instead of destroying it twice. The owner's count is written below,
  // so the owner must still be alive.
  entry.ended = true;
  ++ended_;
  entry.state->scheduler = nullptr;
  entry.state->entry = nullptr;
  entry.condition = nullptr;
  entry.child.reset();
  if (entry.owner) --entry.owner->routineCount_;
  entry.owner = nullptr;
  Routine::Handle handle = std::exchange(entry.handle, {});
  // Last: the frame's locals run their destructors here and may call back into us.
  if (handle) handle.destroy();
}

void RoutineScheduler::Compact() {
  if (ended_ == 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->ended; });
  ended_ = 0;
}

}  // namespace engine
