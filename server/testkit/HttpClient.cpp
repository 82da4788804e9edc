#include <utility>

#include "server/testkit/HttpClient.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <optional>

namespace server::testkit {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// A loopback connection whose every operation has a deadline.
struct Link {
  std::uint16_t port;
  int timeout;
  asio::io_context io;
  std::optional<beast::tcp_stream> stream;
  // May hold bytes past the end of one reply, which the next read needs. connect() clears it so
  // that leftovers of an old connection are not parsed as a new reply.
  beast::flat_buffer buffer;

  Link(std::uint16_t p, int seconds) : port(p), timeout(seconds) {}

  bool connect() {
    stream.emplace(io);
    beast::error_code ec;
    stream->expires_after(std::chrono::seconds(timeout));
    stream->connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    buffer.clear();
    if (ec) {
      stream.reset();
      return false;
    }
    stream->socket().set_option(tcp::no_delay(true), ec);
    return true;
  }

  // The stream's deadline only holds for async operations: run them on our own context.
  template <class Op>
  beast::error_code runAsync(Op op, std::chrono::milliseconds limit) {
    beast::error_code result = asio::error::would_block;
    stream->expires_after(limit);
    op([&](beast::error_code ec, std::size_t) { result = ec; });
    // A run() that has run out of work leaves the context stopped; without restart() the next
    // run() would return at once, with the result still would_block. As run() blocks until the
    // handler is called, op may refer to the caller's locals.
    io.restart();
    io.run();
    return result;
  }
  template <class Op>
  beast::error_code runAsync(Op op) {
    return runAsync(op, std::chrono::seconds(timeout));
  }

  bool sendBytes(const std::string& bytes) {
    if (!stream) return false;
    auto ec = runAsync([&](auto done) { asio::async_write(*stream, asio::buffer(bytes), done); });
    if (ec) stream.reset();
    return !ec;
  }

  // One answer; the connection is dropped when none came, and when the answer says the
  // server closes it unless keepClosing asks to watch the close happen.
  HttpReply readReply(bool keepClosing = false) {
    HttpReply reply;
    if (!stream) return reply;
    http::response_parser<http::string_body> parser;
    // 64u << 20 is 67108864 bytes; a longer body fails the read and gives status 0.
    parser.body_limit(64u << 20);
    auto ec = runAsync([&](auto done) { http::async_read(*stream, buffer, parser, done); });
    if (ec) {
      stream.reset();
      return reply;
    }
    auto& res = parser.get();
    reply.status = res.result_int();
    reply.body = res.body();
    for (const auto& field : res) {
      std::string name(field.name_string());
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      reply.headers.emplace_back(std::move(name), std::string(field.value()));
    }
    // A reply below 200 keeps the stream, since the final answer follows on the same connection.
    if (!res.keep_alive() && reply.status >= 200 && !keepClosing) stream.reset();
    return reply;
  }
};

}  // namespace

// readReply() has lowered the stored names, so "Content-Type" finds nothing and "content-type"
// does. The first of repeated headers wins, and an absent one looks like an empty one.
std::string HttpReply::header(const std::string& lowerName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerName) return value;
  }
  return {};
}

struct HttpClient::Impl : Link {
  using Link::Link;
};

HttpClient::HttpClient(std::uint16_t port, int timeoutSeconds)
    : impl_(std::make_unique<Impl>(port, timeoutSeconds)) {}

HttpClient::~HttpClient() = default;

HttpReply HttpClient::request(const std::string& method, const std::string& path,
                              const std::string& body,
                              const std::vector<std::pair<std::string, std::string>>& headers) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Decides whether a failure is final. On a reused connection a failed exchange has dropped the
    // stream, so the second pass connects, is fresh and returns whatever it gets; the server can
    // thus receive one request twice.
    const bool fresh = !impl_->stream;
    if (fresh && !impl_->connect()) return {};
    http::request<http::string_body> req{http::string_to_verb(method), path, 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    // set() replaces by name, so callers can override the two defaults above, and of a name given
    // twice the last value stays.
    for (const auto& [name, value] : headers) req.set(name, value);
    req.keep_alive(true);
    req.body() = body;
    // Derives Content-Length from the body, so it must follow the body's assignment.
    req.prepare_payload();
    auto ec = impl_->runAsync([&](auto done) { http::async_write(*impl_->stream, req, done); });
    HttpReply reply;
    if (ec) {
      impl_->stream.reset();
    } else {
      reply = impl_->readReply();
    }
    // A kept-alive connection the server closed meanwhile is retried once on a new one.
    if (reply.status != 0 || fresh) return reply;
  }
  return {};
}

HttpReply HttpClient::raw(const std::string& bytes) {
  RawConnection connection(impl_->port, impl_->timeout);
  if (!connection.send(bytes)) return {};
  return connection.read();
}

struct RawConnection::Impl : Link {
  using Link::Link;
};

RawConnection::RawConnection(std::uint16_t port, int timeoutSeconds)
    : impl_(std::make_unique<Impl>(port, timeoutSeconds)) {
  // A failed connect shows later: connected() and send() give false, read() gives status 0.
  impl_->connect();
}

RawConnection::~RawConnection() = default;

bool RawConnection::connected() const { return impl_->stream.has_value(); }

bool RawConnection::send(const std::string& bytes) { return impl_->sendBytes(bytes); }

HttpReply RawConnection::read() { return impl_->readReply(/*keepClosing=*/true); }

bool RawConnection::closedByServer(int waitMs) {
  // Also true when the connection was never made or an earlier failure dropped it; check
  // connected() first if that matters.
  if (!impl_->stream) return true;
  if (impl_->buffer.size() > 0) return false;  // more was sent than has been read
  char byte = 0;
  // Reads one byte as a probe: an end of stream or a reset means closed, while a byte or a passed
  // deadline gives false. The byte is not put into the buffer, and a passed deadline closes the
  // socket, so make this the last call on a connection.
  auto ec = impl_->runAsync(
      [&](auto done) { impl_->stream->async_read_some(asio::buffer(&byte, 1), done); },
      std::chrono::milliseconds(waitMs));
  return ec == asio::error::eof || ec == asio::error::connection_reset;
}

}  // namespace server::testkit
