/*
 * Keeps a bucket of tokens per caller under one mutex: admit refills it for the time passed, then
 * takes a token or tells how long one will take.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace server {

std::int64_t RateLimiter::admit(const std::string& caller, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Full buckets carry no information; dropping them keeps memory bounded.
  if (buckets_.size() > 100000 && now - lastSweep_ > std::chrono::seconds(1)) {
    lastSweep_ = now;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      double seconds = std::chrono::duration<double>(now - it->second.last).count();
      it = (it->second.tokens + seconds * perSecond_ >= burst_) ? buckets_.erase(it) : ++it;
    }
  }
  auto [it, fresh] = buckets_.try_emplace(caller, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    double seconds = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
    b.last = now;
  }
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return 0;
  }
  // A refused call spends nothing. At 20 per second with 0.4 tokens left the wait is 0.03 seconds,
  // answered as 1; at 0.1 per second with none left it is 10.
  double wait = (1.0 - b.tokens) / perSecond_;
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(wait)));
}

}  // namespace server
