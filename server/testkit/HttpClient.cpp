#include <utility>

#include "server/testkit/HttpClient.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <optional>

namespace server::testkit {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string HttpReply::header(const std::string& lowerName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerName) return value;
  }
  return {};
}

struct HttpClient::Impl {
  std::uint16_t port;
  int timeout;
  asio::io_context io;
  std::optional<beast::tcp_stream> stream;
  beast::flat_buffer buffer;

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
  beast::error_code runAsync(Op op) {
    beast::error_code result = asio::error::would_block;
    op([&](beast::error_code ec, std::size_t) { result = ec; });
    io.restart();
    io.run();
    return result;
  }

  HttpReply exchange(http::request<http::string_body>& req) {
    HttpReply reply;
    stream->expires_after(std::chrono::seconds(timeout));
    auto ec = runAsync([&](auto done) { http::async_write(*stream, req, done); });
    if (ec) {
      stream.reset();
      return reply;
    }
    http::response_parser<http::string_body> parser;
    parser.body_limit(64u << 20);
    stream->expires_after(std::chrono::seconds(timeout));
    ec = runAsync([&](auto done) { http::async_read(*stream, buffer, parser, done); });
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
    if (!res.keep_alive()) stream.reset();
    return reply;
  }
};

HttpClient::HttpClient(std::uint16_t port, int timeoutSeconds) : impl_(std::make_unique<Impl>()) {
  impl_->port = port;
  impl_->timeout = timeoutSeconds;
}

HttpClient::~HttpClient() = default;

HttpReply HttpClient::request(const std::string& method, const std::string& path,
                              const std::string& body,
                              const std::vector<std::pair<std::string, std::string>>& headers) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool fresh = !impl_->stream;
    if (fresh && !impl_->connect()) return {};
    http::request<http::string_body> req{http::string_to_verb(method), path, 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    for (const auto& [name, value] : headers) req.set(name, value);
    req.keep_alive(true);
    req.body() = body;
    req.prepare_payload();
    HttpReply reply = impl_->exchange(req);
    // A kept-alive connection the server closed meanwhile is retried once on a new one.
    if (reply.status != 0 || fresh) return reply;
  }
  return {};
}

HttpReply HttpClient::raw(const std::string& bytes) {
  impl_->stream.reset();
  if (!impl_->connect()) return {};
  HttpReply reply;
  impl_->stream->expires_after(std::chrono::seconds(impl_->timeout));
  auto ec = impl_->runAsync(
      [&](auto done) { asio::async_write(*impl_->stream, asio::buffer(bytes), done); });
  if (ec) {
    impl_->stream.reset();
    return reply;
  }
  http::response_parser<http::string_body> parser;
  impl_->stream->expires_after(std::chrono::seconds(impl_->timeout));
  ec = impl_->runAsync(
      [&](auto done) { http::async_read(*impl_->stream, impl_->buffer, parser, done); });
  if (!ec) {
    reply.status = parser.get().result_int();
    reply.body = parser.get().body();
  }
  impl_->stream.reset();
  return reply;
}

}  // namespace server::testkit
