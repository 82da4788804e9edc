/*
 * Checks how TrustedClock builds one time out of a device clock, a monotonic clock and a server's
 * answer, with Clocks letting a test move each source by hand. Making a clock with a server sends
 * the first question at once. A scripted reply takes effect at the next NowUnixMicros call, so
 * monotonic time added between the two still counts as part of the round trip.
 */
#include "platform/TrustedClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScriptedHttpClient.h"

namespace platform {
namespace {

// Times here are in microseconds.
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kHour = 3600 * kSecond;
// 2025-03-01 00:00:00 UTC.
constexpr std::int64_t kDevice = 1'740'787'200 * kSecond;
constexpr const char* kTimeAddress = "http://127.0.0.1:9/v1/time";

// The server's field is in milliseconds, so the division drops anything finer: kDevice is sent as
// 1740787200000.
std::string Answer(std::int64_t unixMicros) {
  return "{\"status\":\"success\",\"serverTime\":" + std::to_string(unixMicros / 1000) +
         ",\"iso\":\"...\"}";
}

// The device's clock, the monotonic clock and the server, all moved by the test.
struct Clocks {
  // The second value is the zone's offset in seconds. Nine hours make kDevice, midnight UTC, read
  // as hour 9 in local time.
  ManualClock device{kDevice, 9 * 3600};
  // Only differences from this starting value count: a clock made at 5 s still reads exactly
  // kDevice.
  std::int64_t monotonic = 5 * kSecond;
  ScriptedHttpClient http;
  std::vector<std::string> logged;

  // The lambdas capture this and the server entry points at http, so Clocks must stay in place and
  // outlive the clock. The tests get that by declaring c before clock, as locals are destroyed in
  // reverse order.
  std::unique_ptr<TrustedClock> Make(bool withServer) {
    return std::make_unique<TrustedClock>(
        device, [this] { return monotonic; },
        withServer ? TimeServer{&http, kTimeAddress} : TimeServer{},
        [this](std::string_view line) { logged.emplace_back(line); });
  }
};

TEST(TrustedClock, WithoutAServerTheDeviceClockAtTheStartIsCarriedOnByTheMonotonicClock) {
  Clocks c;
  auto clock = c.Make(false);
  EXPECT_EQ(clock->NowUnixMicros(), kDevice);
  // The player sets the date forward, then back: the game's time does not follow.
  c.device.Advance(5 * kHour);
  EXPECT_EQ(clock->NowUnixMicros(), kDevice);
  c.device.Advance(-30 * kHour);
  c.monotonic += 90 * kSecond;
  // The device is now 25 hours behind where it began, yet only the 90 monotonic seconds show.
  EXPECT_EQ(clock->NowUnixMicros(), kDevice + 90 * kSecond);
  EXPECT_FALSE(clock->synced());
  // The calendar is the device's time zone.
  EXPECT_EQ(clock->LocalTime(kDevice).hour, 9);
}

TEST(TrustedClock, TheServersTimeWinsWithHalfTheRoundTrip) {
  Clocks c;
  auto clock = c.Make(true);
  ASSERT_EQ(c.http.requests(), std::vector<std::string>{kTimeAddress});
  // The device runs two hours slow; the answer comes 400 ms after the question.
  const std::int64_t server = kDevice + 2 * kHour;
  c.http.Script(kTimeAddress, Answer(server));
  c.monotonic += 400'000;
  // The answer took 400,000 µs to arrive, and half of that is added to the server's time as the
  // estimate of its way back.
  EXPECT_EQ(clock->NowUnixMicros(), server + 200'000);
  EXPECT_TRUE(clock->synced());
  c.monotonic += 10 * kSecond;
  c.device.Advance(-kHour);
  EXPECT_EQ(clock->NowUnixMicros(), server + 200'000 + 10 * kSecond);
}

TEST(TrustedClock, NeverGoesBackWhenTheServerCorrectsADeviceThatRanAhead) {
  Clocks c;
  auto clock = c.Make(true);
  const std::int64_t before = clock->NowUnixMicros();
  // The server says it is an hour earlier than the device did.
  c.http.Script(kTimeAddress, Answer(kDevice - kHour));
  EXPECT_EQ(clock->NowUnixMicros(), before);
  c.monotonic += 30 * 60 * kSecond;  // half an hour on: still behind what was handed out
  // The server's line stands at kDevice minus 30 minutes here, so the clock holds the last value
  // it handed out.
  EXPECT_EQ(clock->NowUnixMicros(), before);
  c.monotonic += kHour;
  // From one hour behind, 90 minutes have passed in all: -60 + 90 = 30 minutes past kDevice, and
  // the clock moves again.
  EXPECT_EQ(clock->NowUnixMicros(), kDevice + 30 * 60 * kSecond);
}

TEST(TrustedClock, AnUnusableAnswerLeavesTheDevicesTimeAndSaysWhy) {
  const struct {
    const char* name;
    HttpClient::Reply reply;
    const char* why;
  } cases[] = {
      {"no answer", base::Error{"connection refused"}, "connection refused"},
      {"no field", std::string("{\"status\":\"success\"}"), "no \"serverTime\""},
      {"a text", std::string("{\"serverTime\":\"soon\"}"), "no whole number"},
      {"a fraction", std::string("{\"serverTime\":1740787200000.5}"), "no whole number"},
      {"the epoch", std::string("{\"serverTime\":0}"), "no moment a clock shows"},
      {"negative", std::string("{\"serverTime\":-1740787200000}"), "no whole number"},
      {"far future", std::string("{\"serverTime\":99999999999999}"), "no moment a clock shows"},
      {"too long", std::string("{\"serverTime\":1740787200000000000000}"), "no moment"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Clocks c;
    auto clock = c.Make(true);
    c.http.Script(kTimeAddress, k.reply);
    c.monotonic += kSecond;
    // The second spent waiting still counts, since the device's time at the start runs on by the
    // monotonic clock.
    EXPECT_EQ(clock->NowUnixMicros(), kDevice + kSecond);
    EXPECT_FALSE(clock->synced());
    // Stops here unless exactly one line was logged, because the next check indexes it.
    ASSERT_EQ(c.logged.size(), 1u);
    EXPECT_NE(c.logged[0].find(k.why), std::string::npos) << c.logged[0];
  }
}

TEST(TrustedClock, AsksOnceAtATimeAndAgainWhenToldTo) {
  Clocks c;
  auto clock = c.Make(true);
  // Make has already sent a question that is still unanswered, so this call must not add another.
  clock->Sync();
  EXPECT_EQ(c.http.requests().size(), 1u) << "a question is still out";
  c.http.Script(kTimeAddress, Answer(kDevice + kHour));
  (void)clock->NowUnixMicros();
  // The NowUnixMicros call above took in the answer, which leaves Sync free to ask again.
  clock->Sync();
  EXPECT_EQ(c.http.requests().size(), 2u);
}

TEST(TrustedClock, AnAnswerAfterTheClockIsGoneIsDropped) {
  Clocks c;
  auto clock = c.Make(true);
  // The question is still out when the clock is destroyed, so its callback can run later, inside
  // Poll, and must not touch the clock.
  clock.reset();
  c.http.Script(kTimeAddress, Answer(kDevice));
  c.http.Poll();  // the callback finds no clock and does nothing
  EXPECT_EQ(c.http.PendingCount(), 0u);
}

TEST(TrustedClock, ReadsTheServersTimeWhereverTheFieldStands) {
  const auto read = [](const char* body) { return ParseServerTime(body); };
  // An assertion, because the lines below dereference the result.
  ASSERT_TRUE(read("{\"serverTime\":1740787200123}"));
  EXPECT_EQ(*read("{\"serverTime\":1740787200123}"), 1740787200123000);
  // Other fields before it and spaces around the colon do not matter.
  EXPECT_EQ(*read("{\"iso\":\"x\", \"serverTime\" : 1740787200000 }"), 1740787200000000);
  // An empty body, a missing value and a missing colon each give no result rather than a zero
  // time.
  EXPECT_FALSE(read(""));
  EXPECT_FALSE(read("{\"serverTime\":}"));
  EXPECT_FALSE(read("{\"serverTime\" 1740787200000}"));
}

}  // namespace
}  // namespace platform
