/*
 * Keeps time as an anchor, one trusted moment paired with the monotonic reading it belongs to, and
 * tells the time by adding the monotonic time passed since. The anchor starts from the device's
 * clock, and a usable server answer replaces it. NowUnixMicros polls the client before it
 * computes, and the largest value returned is kept so that a new anchor cannot move time back.
 */
#include "platform/TrustedClock.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <utility>

#include "platform/HttpClient.h"

namespace platform {
namespace {

// What a real clock can show: from 2020 to 2200, in milliseconds since 1970.
constexpr std::int64_t kEarliestMillis = 1'577'836'800'000;
constexpr std::int64_t kLatestMillis = 7'258'118'400'000;

}  // namespace

std::int64_t MonotonicMicros() {
#ifdef CLOCK_BOOTTIME
  // CLOCK_BOOTTIME counts time asleep, which steady_clock need not, so steady_clock serves only
  // where the former is undefined or fails.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
  }
#endif
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

base::Expected<std::int64_t> ParseServerTime(std::string_view body) {
  constexpr std::string_view kField = "\"serverTime\"";
  std::size_t at = body.find(kField);
  if (at == std::string_view::npos) return base::Error{"the answer has no \"serverTime\""};
  at += kField.size();
  const auto skipSpaces = [&] {
    while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) ++at;
  };
  skipSpaces();
  if (at >= body.size() || body[at] != ':') return base::Error{"\"serverTime\" has no value"};
  ++at;
  skipSpaces();
  std::int64_t millis = 0;
  std::size_t digits = 0;
  for (; at < body.size() && std::isdigit(static_cast<unsigned char>(body[at])); ++at, ++digits) {
    // At most 15 digits keep millis below 10^15, so the sum cannot overflow before the range check
    // below.
    if (digits == 15) return base::Error{"\"serverTime\" is no moment"};
    millis = millis * 10 + (body[at] - '0');
  }
  // Without this test 1700000000000.5 would pass as its leading digits.
  const bool ends = at == body.size() || body[at] == ',' || body[at] == '}' ||
                    std::isspace(static_cast<unsigned char>(body[at]));
  if (digits == 0 || !ends) return base::Error{"\"serverTime\" is no whole number"};
  if (millis < kEarliestMillis || millis > kLatestMillis) {
    return base::Error{"\"serverTime\" " + std::to_string(millis) + " is no moment a clock shows"};
  }
  return millis * 1'000;
}

struct TrustedClock::Anchor {
  Monotonic monotonic;
  Log log;
  std::int64_t trusted = 0;  // unix microseconds at `at`
  std::int64_t at = 0;       // on the monotonic clock
  std::int64_t latest = std::numeric_limits<std::int64_t>::min();
  bool synced = false;
  bool asking = false;

  void Say(const std::string& text) const {
    if (log) log("trusted clock: " + text + "; the device's clock carries on");
  }
};

TrustedClock::TrustedClock(Clock& device, Monotonic monotonic, Server server, Log log)
    : device_(device), server_(std::move(server)), anchor_(std::make_shared<Anchor>()) {
  anchor_->monotonic = monotonic ? std::move(monotonic) : Monotonic(MonotonicMicros);
  anchor_->log = std::move(log);
  anchor_->trusted = device_.NowUnixMicros();
  anchor_->at = anchor_->monotonic();
  // Sync reads the monotonic clock through the anchor, so the anchor is filled first.
  Sync();
}

TrustedClock::~TrustedClock() = default;

std::int64_t TrustedClock::NowUnixMicros() {
  if (server_.http) server_.http->Poll();
  Anchor& a = *anchor_;
  // If latest is 5,000,000 and a new anchor gives 4,000,000, readings stay at 5,000,000 for one
  // second.
  a.latest = std::max(a.latest, a.trusted + (a.monotonic() - a.at));
  return a.latest;
}

CivilTime TrustedClock::LocalTime(std::int64_t unixMicros) { return device_.LocalTime(unixMicros); }

bool TrustedClock::synced() const { return anchor_->synced; }

void TrustedClock::Sync() {
  if (!server_.http || server_.timeAddress.empty() || anchor_->asking) return;
  anchor_->asking = true;
  const std::int64_t asked = anchor_->monotonic();
  // The callback holds the anchor weakly and never touches the clock itself, so an answer after
  // the clock's end finds nothing to lock and is dropped.
  std::weak_ptr<Anchor> weak = anchor_;
  server_.http->Get(server_.timeAddress, [weak, asked](HttpClient::Reply reply) {
    const std::shared_ptr<Anchor> a = weak.lock();
    if (!a) return;
    // Cleared before the checks, so a failed answer does not block the next Sync.
    a->asking = false;
    if (!reply) return a->Say("the time server did not answer (" + reply.error().message + ")");
    const base::Expected<std::int64_t> server = ParseServerTime(*reply);
    if (!server) return a->Say("the time server's answer is unusable: " + server.error().message);
    const std::int64_t answered = a->monotonic();
    // Asked at 1,000,000 and answered at 1,200,000, the server's time gains 100,000.
    a->trusted = *server + std::max<std::int64_t>(answered - asked, 0) / 2;
    a->at = answered;
    a->synced = true;
  });
}

}  // namespace platform
