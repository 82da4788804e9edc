#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without including it

#include "server/HttpServer.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using asio::awaitable;
using asio::use_awaitable;

struct Shared {
  const Settings& settings;
  Router& router;
  Logger& log;
  asio::thread_pool& workers;
  std::atomic<int> inFlight{0};
  std::atomic<bool> draining{false};
};

// Runs the handler on the worker pool, so that database calls never hold up the threads
// that read and write sockets, and resumes the session on its own executor.
template <class F>
auto onWorkers(asio::thread_pool& pool, F work) {
  return asio::async_initiate<decltype(use_awaitable), void(HttpResponse)>(
      [&pool](auto handler, F work) {
        asio::post(pool, [handler = std::move(handler), work = std::move(work)]() mutable {
          HttpResponse response = work();
          auto ex = asio::get_associated_executor(handler);
          asio::post(ex, [handler = std::move(handler), response = std::move(response)]() mutable {
            handler(std::move(response));
          });
        });
      },
      use_awaitable, std::move(work));
}

http::response<http::string_body> toBeast(const HttpResponse& r, unsigned version, bool keepAlive) {
  http::response<http::string_body> res{static_cast<http::status>(r.status), version};
  res.set(http::field::server, "tugra-server");
  res.set(http::field::content_type, r.contentType);
  res.set(http::field::cache_control, "no-store");
  for (const auto& [name, value] : r.headers) res.set(name, value);
  res.keep_alive(keepAlive);
  res.body() = r.body;
  res.prepare_payload();
  return res;
}

awaitable<void> session(tcp::socket socket, Shared& shared) {
  beast::tcp_stream stream(std::move(socket));
  beast::error_code ec;
  std::string remote = "unknown";
  {
    auto endpoint = stream.socket().remote_endpoint(ec);
    if (!ec) remote = endpoint.address().to_string();
  }
  stream.socket().set_option(tcp::no_delay(true), ec);
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(shared.settings.maxHeaderBytes));
    parser.body_limit(shared.settings.maxBodyBytes);
    // A slow or silent client loses its connection instead of holding a slot.
    stream.expires_after(std::chrono::seconds(30));
    co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, ec));
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::connection_reset || ec == asio::error::eof ||
        ec == asio::error::operation_aborted) {
      break;
    }
    if (ec) {
      HttpResponse refused;
      if (ec == http::error::body_limit) {
        refused = plainError(
            413, "BodyTooLarge",
            "the body is larger than " + std::to_string(shared.settings.maxBodyBytes) + " bytes");
      } else if (ec == http::error::header_limit) {
        refused = plainError(431, "HeaderTooLarge",
                             "the headers are larger than " +
                                 std::to_string(shared.settings.maxHeaderBytes) + " bytes");
      } else {
        refused = plainError(400, "BadRequest", "the request is not valid HTTP/1.1");
      }
      shared.log.info(
          "request refused",
          {{"remote", remote}, {"status", std::int64_t{refused.status}}, {"reason", ec.message()}});
      auto res = toBeast(refused, 11, false);
      stream.expires_after(std::chrono::seconds(10));
      co_await http::async_write(stream, res, asio::redirect_error(use_awaitable, ec));
      break;
    }

    auto& req = parser.get();
    HttpRequest request;
    request.method = std::string(req.method_string());
    std::string target(req.target());
    request.path = target.substr(0, target.find('?'));
    request.body = std::move(req.body());
    request.remote = remote;
    for (const auto& field : req) {
      std::string name(field.name_string());
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      request.headers.emplace_back(std::move(name), std::string(field.value()));
    }
    const bool keepAlive = req.keep_alive() && !shared.draining;
    const unsigned version = req.version();

    ++shared.inFlight;
    const auto started = std::chrono::steady_clock::now();
    HttpResponse response = co_await onWorkers(
        shared.workers, [&shared, &request]() { return shared.router.handle(request); });
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    // The path and player id only: tickets, custom ids and bodies stay out of the log.
    shared.log.write(response.status >= 500 ? LogLevel::Error : LogLevel::Info, "request",
                     {{"method", request.method},
                      {"path", request.path},
                      {"status", std::int64_t{response.status}},
                      {"ms", ms},
                      {"player", response.player},
                      {"remote", remote}});
    auto res = toBeast(response, version, keepAlive && !shared.draining);
    stream.expires_after(std::chrono::seconds(30));
    co_await http::async_write(stream, res, asio::redirect_error(use_awaitable, ec));
    --shared.inFlight;
    if (ec || !res.keep_alive()) break;
  }
  stream.socket().shutdown(tcp::socket::shutdown_send, ec);
}

awaitable<void> acceptLoop(tcp::acceptor& acceptor, Shared& shared) {
  for (;;) {
    beast::error_code ec;
    tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(use_awaitable, ec));
    if (ec) {
      if (!acceptor.is_open()) co_return;
      // Out of descriptors and the like: wait a moment rather than spin.
      asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(50));
      co_await pause.async_wait(asio::redirect_error(use_awaitable, ec));
      continue;
    }
    asio::co_spawn(acceptor.get_executor(), session(std::move(socket), shared), asio::detached);
  }
}

}  // namespace

base::Status serveHttp(const Settings& settings, Router& router, Logger& log) {
  std::signal(SIGPIPE, SIG_IGN);
  const int workers = effectiveWorkers(settings);
  asio::io_context io(2);
  asio::thread_pool pool(static_cast<std::size_t>(workers));
  Shared shared{settings, router, log, pool};

  beast::error_code ec;
  auto address = asio::ip::make_address(settings.listenHost, ec);
  if (ec) return base::Error{"cannot listen on '" + settings.listenHost + "': not an IP address"};
  tcp::acceptor acceptor(io);
  tcp::endpoint endpoint(address, settings.listenPort);
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    return base::Error{"cannot listen on " + settings.listenHost + ":" +
                       std::to_string(settings.listenPort) + ": " + ec.message()};
  }
  const auto port = acceptor.local_endpoint().port();
  if (!settings.portFile.empty()) {
    // Written whole under a temporary name first, so a reader never sees half a number.
    const std::string temp = settings.portFile + ".tmp";
    {
      std::ofstream out(temp, std::ios::trunc);
      out << port << "\n";
      if (!out) return base::Error{"cannot write the port file '" + settings.portFile + "'"};
    }
    if (std::rename(temp.c_str(), settings.portFile.c_str()) != 0) {
      return base::Error{"cannot write the port file '" + settings.portFile + "'"};
    }
  }
  log.info("listening", {{"address", settings.listenHost},
                         {"port", std::int64_t{port}},
                         {"workers", std::int64_t{workers}}});

  asio::co_spawn(io, acceptLoop(acceptor, shared), asio::detached);

  asio::signal_set signals(io, SIGTERM, SIGINT);
  asio::steady_timer drain(io);
  auto deadline = std::make_shared<std::chrono::steady_clock::time_point>();
  std::function<void()> waitForIdle = [&] {
    if (shared.inFlight == 0 || std::chrono::steady_clock::now() > *deadline) {
      log.info("stopped", {{"unfinished", std::int64_t{shared.inFlight.load()}}});
      io.stop();
      return;
    }
    drain.expires_after(std::chrono::milliseconds(20));
    drain.async_wait([&](beast::error_code) { waitForIdle(); });
  };
  signals.async_wait([&](beast::error_code error, int signal) {
    if (error) return;
    log.info("shutting down", {{"signal", std::int64_t{signal}}});
    shared.draining = true;
    acceptor.close();
    *deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    waitForIdle();
  });

  std::thread second([&io] { io.run(); });
  io.run();
  second.join();
  pool.join();
  return base::Ok();
}

}  // namespace server
