/*
 * Gives each run of a chain a number, a hold on the wait overlay and a timer, and takes them back
 * in Finish. End, Cancel, Restart and the time-out all go through Finish, so each Hold is matched
 * by one Release.
 */
#include "online/OnlineChain.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"

namespace online {

void WaitOverlay::Hold() {
  ++holders_;
  if (overlay_) overlay_->SetActive(true);
}

void WaitOverlay::Release() {
  if (holders_ == 0) return;
  if (--holders_ == 0 && overlay_) overlay_->SetActive(false);
}

engine::Routine ChainTimeOut(Chain* chain, std::uint64_t run) {
  co_await engine::RealSeconds{Chain::kTimeOutSeconds};
  chain->TimedOut(run);
}

// The overlay belongs to the same scene, which is going: it is left alone.
Chain::~Chain() { timer_.Stop(); }

std::uint64_t Chain::Begin(engine::Behaviour& owner, WaitOverlay* overlay,
                           std::function<void()> onTimeOut) {
  if (running_) return 0;
  running_ = true;
  // Counts up from 1, which leaves 0 free to mean that Begin refused.
  ++run_;
  overlay_ = overlay;
  onTimeOut_ = std::move(onTimeOut);
  if (overlay_) overlay_->Hold();
  timer_ = owner.StartRoutine(ChainTimeOut(this, run_));
  return run_;
}

std::uint64_t Chain::Restart(engine::Behaviour& owner, WaitOverlay* overlay,
                             std::function<void()> onTimeOut) {
  if (running_) Finish();
  return Begin(owner, overlay, std::move(onTimeOut));
}

bool Chain::End(std::uint64_t run) {
  if (!IsCurrent(run)) return false;
  Finish();
  return true;
}

void Chain::Finish(bool fromTimer) {
  running_ = false;
  // The timer itself ends right after it calls; a routine is not stopped from inside.
  if (!fromTimer) timer_.Stop();
  onTimeOut_ = {};
  if (overlay_) overlay_->Release();
  overlay_ = nullptr;
}

void Chain::TimedOut(std::uint64_t run) {
  if (!IsCurrent(run)) return;
  engine::LogWarning("online: " + name_ + " got no answer within 15 s and was given up");
  // Moved out before Finish clears it and called after, so the callback finds the chain idle and
  // may begin a new run.
  std::function<void()> onTimeOut = std::move(onTimeOut_);
  Finish(/*fromTimer=*/true);
  if (onTimeOut) onTimeOut();
}

}  // namespace online
