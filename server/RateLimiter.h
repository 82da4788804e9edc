#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Token buckets per caller (a player id, or the address of an unauthenticated caller).
// Each instance counts its own callers; behind a load balancer the limit holds per instance.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

  // 0 when the call may go ahead, else the whole seconds to wait (at least 1).
  std::int64_t admit(const std::string& caller, Clock::time_point now);

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  double perSecond_;
  double burst_;
  Clock::time_point lastSweep_{};
};

}  // namespace server
