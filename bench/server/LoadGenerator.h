#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct LoadFigures {
  std::int64_t answered = 0;  // 2xx answers
  std::int64_t failed = 0;    // other answers, broken connections
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double perSecond() const { return seconds > 0 ? static_cast<double>(answered) / seconds : 0; }
};

// A small load generator for loopback HTTP/1.1 keep-alive: one thread and connection per
// request text, each sending its request again as soon as the answer is in, for the given
// time. Its threads run on the given cores (none: anywhere), away from the server's.
LoadFigures runLoad(std::uint16_t port, const std::vector<std::string>& requests,
                    std::chrono::milliseconds duration, const std::vector<int>& cores);

// A loopback port nobody listens on right now, for a program that takes its port as given.
std::uint16_t freeLoopbackPort();

// The cores of this machine that are not in taken, for the load generator.
std::vector<int> otherCores(const std::vector<int>& taken);

}  // namespace bench
