/*
 * Writes HTTP requests byte by byte to check where the server thinks a request ends, and what it
 * does when that cannot be known. Most tests use a raw connection, so they can send contradictory
 * headers, hold back a body or put a second request right behind the first. A well-framed request
 * leaves the connection usable for the next one, while a refused one must be followed by a close.
 * The last test stops the server in the middle of a body and restarts it to see that the request
 * was completed and stored.
 */
#include <thread>

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class FramingTest : public ServerTest {
 protected:
  // A valid body for /v1/identity, so a refusal in these tests comes from the framing and not from
  // the content.
  static std::string identityBody() {
    return R"({"userId":"framing-user-id-000000","nickname":"틀"})";
  }
  // Encodes the body as one chunk: its size in hex, the data, then the zero-size chunk that ends
  // the message. The 52-byte identity body is announced as 34. The body must not be empty, as a
  // size of 0 would itself end the message.
  static std::string chunked(const std::string& body) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
  }
};

// A complete request of its own: answered only if the server took the bytes before it for
// a request that ended early.
const std::string kSmuggled = "GET /v1/time HTTP/1.1\r\nHost: x\r\n\r\n";

TEST_P(FramingTest, OnlyAFinalChunkedOrALengthFramesABody) {
  struct Case {
    const char* what;
    std::string framing;  // header lines
    std::string body;
    int http;  // 200: the request and the one after it are both answered
  };
  const std::string body = identityBody();
  // size() counts bytes, as Content-Length requires; the Korean nickname is one character but
  // three bytes.
  const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
  // The 400 rows either do not end in chunked, so the end of the body is unknown, or carry two
  // framings at once. The 501 rows do end in chunked, but need a gzip decoder as well. The last
  // three are valid, one with odd case and spacing.
  const Case cases[] = {
      {"gzip", "Transfer-Encoding: gzip\r\n", kSmuggled, 400},
      {"chunked, then gzip", "Transfer-Encoding: chunked, gzip\r\n", chunked(body), 400},
      {"identity", "Transfer-Encoding: identity\r\n", kSmuggled, 400},
      {"xchunked", "Transfer-Encoding: xchunked\r\n", chunked(body), 400},
      {"empty coding", "Transfer-Encoding: ,\r\n", kSmuggled, 400},
      {"gzip then a length", "Transfer-Encoding: gzip\r\n" + length, body, 400},
      {"a length then gzip", length + "Transfer-Encoding: gzip\r\n", body, 400},
      {"chunked then a length", "Transfer-Encoding: chunked\r\n" + length, chunked(body), 400},
      {"a length then chunked", length + "Transfer-Encoding: chunked\r\n", chunked(body), 400},
      {"two lengths", length + "Content-Length: 3\r\n", body, 400},
      {"gzip under chunked", "Transfer-Encoding: gzip, chunked\r\n", chunked(body), 501},
      {"gzip and chunked on two lines", "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n",
       chunked(body), 501},
      {"chunked", "Transfer-Encoding: chunked\r\n", chunked(body), 200},
      {"Chunked with spaces", "Transfer-Encoding:  Chunked \r\n", chunked(body), 200},
      {"a length", length, body, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new connection for each case, because a refusal closes the old one.
    testkit::RawConnection connection(server_->port());
    ASSERT_TRUE(connection.send("POST /v1/identity HTTP/1.1\r\nHost: x\r\n" + c.framing + "\r\n" +
                                c.body + kSmuggled));
    auto first = connection.read();
    EXPECT_EQ(first.status, c.http) << first.body;
    if (c.http == 200) {
      // The second answer proves that the body was consumed to its exact end: one byte more or
      // less would spoil the request behind it.
      EXPECT_EQ(connection.read().status, 200) << "the request after it went unanswered";
    } else {
      // After a refusal the start of the next request is unknown, so the server has to announce
      // the close and carry it out instead of reading on.
      EXPECT_EQ(first.header("connection"), "close");
      EXPECT_TRUE(connection.closedByServer(2000)) << "the bytes after it were taken as a request";
    }
  }
}

// The chunks are well formed, so the version is what gets this refused: chunked coding came with
// HTTP/1.1.
TEST_P(FramingTest, TransferEncodingNeedsHttp11) {
  testkit::RawConnection connection(server_->port());
  ASSERT_TRUE(connection.send("POST /v1/identity HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n" +
                              chunked(identityBody())));
  EXPECT_EQ(connection.read().status, 400);
  EXPECT_TRUE(connection.closedByServer(2000));
}

// Three requests share one connection. Each 100 is read before its body is sent, which shows that
// the server answered from the headers alone.
TEST_P(FramingTest, ExpectContinueIsAnsweredBeforeTheBodyIsSent) {
  const std::string body = identityBody();
  testkit::RawConnection connection(server_->port());
  ASSERT_TRUE(
      connection.send("POST /v1/identity HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                      "Content-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n"));
  EXPECT_EQ(connection.read().status, 100);
  ASSERT_TRUE(connection.send(body));
  EXPECT_EQ(connection.read().status, 200);

  // A chunked body is awaited the same way; an expectation we cannot meet is refused.
  ASSERT_TRUE(
      connection.send("POST /v1/identity HTTP/1.1\r\nHost: x\r\nExpect: 100-Continue\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n"));
  EXPECT_EQ(connection.read().status, 100);
  ASSERT_TRUE(connection.send(chunked(body)));
  EXPECT_EQ(connection.read().status, 200);

  // The two promised bytes are not sent. The server must refuse without waiting for them, and then
  // close, since the body remains outstanding.
  ASSERT_TRUE(
      connection.send("POST /v1/identity HTTP/1.1\r\nHost: x\r\nExpect: 200-ok\r\n"
                      "Content-Length: 2\r\n\r\n"));
  EXPECT_EQ(connection.read().status, 417);
  EXPECT_TRUE(connection.closedByServer(2000));
}

TEST_P(FramingTest, AbsoluteTargetsAreUnderstoodAndOtherFormsRefused) {
  struct Case {
    const char* target;
    int http;
  };
  // A scheme in either case, a port and a query are accepted. An empty host, another scheme, a
  // path without its slash, and the asterisk and authority forms are refused.
  const Case cases[] = {
      {"http://tugra.example/v1/time", 200},
      {"HTTPS://tugra.example:8642/v1/time?x=1", 200},
      {"http://tugra.example", 404},  // the path "/"
      {"http:///v1/time", 400},
      {"ftp://tugra.example/v1/time", 400},
      {"v1/time", 400},
      {"*", 400},
      {"tugra.example:443", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    auto reply = client_->raw("GET " + std::string(c.target) + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(reply.status, c.http) << reply.body;
  }
}

TEST_P(FramingTest, AStopLetsARequestWhoseBodyIsArrivingFinish) {
  auto me = identity("stopping", "멈춤");
  const std::string body = json{{"key", "last"}, {"value", "saved"}, {"private", true}}.dump();
  testkit::RawConnection arriving(server_->port());
  testkit::RawConnection idle(server_->port());  // holds no request: the stop need not wait
  ASSERT_TRUE(idle.connected());
  // The headers promise the whole body but ten bytes of it follow, so the server holds a half-read
  // request when the stop comes.
  ASSERT_TRUE(arriving.send("POST /v1/storage/save HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                            me.ticket + "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body.substr(0, 10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the first bytes are in

  int exitStatus = -1;
  // stop() runs on its own thread because it has to wait for a request that this thread has yet to
  // finish.
  std::thread stopping([&] { exitStatus = server_->stop(); });
  // Gives the stop time to begin; without the pause the request could complete before it and the
  // test would show nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(arriving.send(body.substr(10)));
  auto answer = arriving.read();
  stopping.join();
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.header("connection"), "close");
  EXPECT_EQ(exitStatus, 0);
  EXPECT_NE(server_->log().find("\"unfinished\":0"), std::string::npos) << server_->log();

  // A fresh start reads the value from storage, so the 200 above stood for a finished save. The
  // old ticket is still accepted as well.
  ASSERT_TRUE(server_->start()) << server_->error();
  testkit::HttpClient after(server_->port());
  EXPECT_EQ(client(after, "/v1/storage/load", {{"key", "last"}}, me.ticket).body["value"], "saved");
}

TUGRA_BACKENDS(FramingTest);

}  // namespace
}  // namespace server::testing
