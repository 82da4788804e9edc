#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/Clock.h"

namespace platform {

class HttpClient;

// Microseconds of the machine's monotonic clock, time asleep included. Setting the date moves
// it not at all.
std::int64_t MonotonicMicros();

// The moment in our server's answer to GET /v1/time: its "serverTime", milliseconds since
// 1970 UTC, as microseconds. An error for an answer without one, or with one no real clock
// shows (before 2020, after 2200).
base::Expected<std::int64_t> ParseServerTime(std::string_view body);

// Our server's time address (".../v1/time") and a client that is the trusted clock's alone:
// the clock polls it whenever it is read. No client or no address: the device's clock only.
struct TimeServer {
  HttpClient* http = nullptr;
  std::string timeAddress;
};

// The clock the game trusts with the moments it keeps (booster ends, key regeneration, the
// daily reset):
// - once our server has answered GET /v1/time, the server's time, carried on by the
//   monotonic clock (half the round trip added);
// - until then, and without a server, the device's clock as it read when this clock was
//   made, carried on the same way: a date changed while the game runs moves nothing;
// - never earlier than a moment it has returned: when the server corrects a device that ran
//   ahead, the time holds still until the server's catches up.
// The calendar is the device's time zone. How far a moment kept across restarts may go back
// is the game's to bound (core::GameClock keeps the latest moment with the save).
class TrustedClock final : public Clock {
 public:
  using Monotonic = std::function<std::int64_t()>;
  using Log = std::function<void(std::string_view)>;
  using Server = TimeServer;

  // device and the server's client must outlive the clock; log hears why the server's time
  // could not be had.
  TrustedClock(Clock& device, Monotonic monotonic, Server server = {}, Log log = {});
  ~TrustedClock() override;
  TrustedClock(const TrustedClock&) = delete;
  TrustedClock& operator=(const TrustedClock&) = delete;

  std::int64_t NowUnixMicros() override;
  CivilTime LocalTime(std::int64_t unixMicros) override;

  // Asks the server for its time; nothing while a question is out or without a server. The
  // clock asks once when it is made.
  void Sync();
  // The server has answered at least once.
  bool synced() const;

 private:
  struct Anchor;
  Clock& device_;
  Server server_;
  std::shared_ptr<Anchor> anchor_;  // shared with the answer that may come after the clock
};

}  // namespace platform
