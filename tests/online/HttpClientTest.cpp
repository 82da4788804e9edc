/*
 * Checks the address filter and two HttpClient implementations, one scripted and one that opens
 * real sockets. Both are driven alike: Get takes a callback, Poll is what runs it, and the test
 * keeps the reply in an optional that stays empty until then. Describe flattens that optional into
 * one string, so a missing reply, a page and an error can be compared in the same way. The socket
 * test aims at the loopback interface, so it needs no outside server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/CurlHttpClient.h"
#include "platform/ScriptedHttpClient.h"

namespace platform {
namespace {

using Reply = HttpClient::Reply;

// The prefixes keep outcomes apart: a page with the body "timeout" reads "page:timeout", a failure
// with that message "error:timeout".
std::string Describe(const std::optional<Reply>& reply) {
  if (!reply) return "<no reply>";
  return *reply ? "page:" + reply->value() : "error:" + reply->error().message;
}

TEST(HttpAddress, OnlyWebAddressesAreFetched) {
  struct Case {
    const char* url;
    bool fetchable;
  };
  // The scheme counts in either letter case, but a scheme with no host fails, and so does a space,
  // a newline or a byte outside ASCII.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example", true},
      {"HTTP://example.com/", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/\xed\x88\xac", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFetchableAddress(c.url), c.fetchable) << c.url;
  // The prefix has 20 characters, so this address has 4116 and is refused for its length alone.
  EXPECT_FALSE(IsFetchableAddress("https://example.com/" + std::string(4096, 'a')));
}

TEST(ScriptedHttpClient, RepliesArriveOnlyAtPollAndUnscriptedOnesWait) {
  ScriptedHttpClient http;
  http.Script("https://a.example/", std::string("page a"));
  std::optional<Reply> a, b, bad;
  http.Get("https://a.example/", [&a](Reply r) { a = std::move(r); });
  http.Get("https://b.example/", [&b](Reply r) { b = std::move(r); });
  http.Get("file:///etc/passwd", [&bad](Reply r) { bad = std::move(r); });
  EXPECT_EQ(Describe(a), "<no reply>") << "never from inside Get";
  http.Poll();
  EXPECT_EQ(Describe(a), "page:page a");
  EXPECT_EQ(Describe(b), "<no reply>");
  EXPECT_EQ(Describe(bad), "error:not an http or https address");
  EXPECT_EQ(http.PendingCount(), 1u);
  // A reply scripted after Get still reaches the waiting request at the next Poll.
  http.Script("https://b.example/", base::Error{"timeout"});
  http.Poll();
  EXPECT_EQ(Describe(b), "error:timeout");
  EXPECT_EQ(http.PendingCount(), 0u);
}

// Waits for the worker without any claim about how fast it is.
void PollUntilAnswered(CurlHttpClient& http) {
  // At most 3000 rounds of 10 ms, so a reply that never comes ends the wait after some 30 seconds
  // and the caller's expectations fail instead of the test hanging.
  for (int i = 0; i < 3000 && http.PendingCount() > 0; ++i) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A loopback port with nothing listening: bound once, then closed.
int ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname reads the choice back, which has to
  // happen before the socket is closed.
  address.sin_port = 0;
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST(CurlHttpClient, FailuresComeBackThroughPollWithoutTheAddress) {
  CurlHttpClient http;
  std::optional<Reply> refused, unreachable;
  http.Get("file:///etc/passwd", [&refused](Reply r) { refused = std::move(r); });
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/secret-token-123";
  http.Get(url, [&unreachable](Reply r) { unreachable = std::move(r); });
  EXPECT_EQ(Describe(refused), "<no reply>") << "never from inside Get";
  PollUntilAnswered(http);
  EXPECT_EQ(Describe(refused), "error:not an http or https address");
  // These two must stop the test on failure, because the lines below dereference the reply and
  // then its error.
  ASSERT_TRUE(unreachable.has_value());
  ASSERT_FALSE(*unreachable);
  EXPECT_EQ(unreachable->error().message.find("secret-token-123"), std::string::npos);
  EXPECT_EQ(unreachable->error().message.find("127.0.0.1"), std::string::npos);
}

TEST(CurlHttpClient, DestroyingTheClientDropsCallbacksThatDidNotRun) {
  bool called = false;
  {
    CurlHttpClient http;
    // The refused address has an answer due, but no Poll follows, so the callback is still waiting
    // when the client is destroyed.
    http.Get("file:///nothing", [&called](Reply) { called = true; });
  }
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
