#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without including it

#include "server/HttpServer.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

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
  // Connections holding a request: from its first byte until its answer is written. A
  // stop waits for them (within the drain time), not for idle keep-alive connections.
  std::atomic<int> busy{0};
  std::atomic<bool> draining{false};
};

class BusyMark {
 public:
  explicit BusyMark(std::atomic<int>& busy) : busy_(busy) {}
  ~BusyMark() { set(false); }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;
  void set(bool on) {
    if (on != on_) busy_ += on ? 1 : -1;
    on_ = on;
  }

 private:
  std::atomic<int>& busy_;
  bool on_ = false;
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

http::response<http::string_body> toBeast(HttpResponse r, unsigned version, bool keepAlive) {
  http::response<http::string_body> res{static_cast<http::status>(r.status), version};
  res.set(http::field::server, "tugra-server");
  res.set(http::field::content_type, r.contentType);
  res.set(http::field::cache_control, "no-store");
  for (const auto& [name, value] : r.headers) res.set(name, value);
  res.keep_alive(keepAlive);
  res.body() = std::move(r.body);
  res.prepare_payload();
  return res;
}

using RequestHeader = http::request_parser<http::string_body>::value_type;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool sameWord(std::string_view a, std::string_view b) {
  return beast::iequals(beast::string_view(a.data(), a.size()),
                        beast::string_view(b.data(), b.size()));
}

std::vector<std::string_view> fieldValues(const RequestHeader& req, http::field name) {
  std::vector<std::string_view> values;
  for (auto [at, end] = req.equal_range(name); at != end; ++at) {
    values.emplace_back(at->value().data(), at->value().size());
  }
  return values;
}

// The transfer codings of every Transfer-Encoding line, in order.
std::vector<std::string_view> transferCodings(const RequestHeader& req) {
  std::vector<std::string_view> codings;
  for (std::string_view rest : fieldValues(req, http::field::transfer_encoding)) {
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      const auto coding = trimmed(rest.substr(0, comma));
      if (!coding.empty()) codings.push_back(coding);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  return codings;
}

// Where a request ends must be beyond doubt before its body is read, or the bytes after it
// could be taken for another request. Refusals close the connection.
std::optional<HttpResponse> framingRefusal(const RequestHeader& req) {
  const bool hasCodings = req.count(http::field::transfer_encoding) > 0;
  if (hasCodings) {
    const auto codings = transferCodings(req);
    if (req.version() < 11) {
      return plainError(400, "BadRequest", "Transfer-Encoding needs HTTP/1.1");
    }
    if (req.count(http::field::content_length) > 0) {
      return plainError(400, "BadRequest",
                        "a request may not carry both Content-Length and Transfer-Encoding");
    }
    if (codings.empty() || !sameWord(codings.back(), "chunked")) {
      return plainError(400, "BadRequest", "Transfer-Encoding must end with chunked");
    }
    if (codings.size() > 1) {
      return plainError(501, "NotImplemented", "chunked is the only transfer coding understood");
    }
  }
  if (req.version() >= 11) {
    for (std::string_view expectation : fieldValues(req, http::field::expect)) {
      if (!sameWord(trimmed(expectation), "100-continue")) {
        return plainError(417, "ExpectationFailed", "only Expect: 100-continue is understood");
      }
    }
  }
  return std::nullopt;
}

// The path of an origin-form target ("/v1/time?x") or of an absolute-form one
// ("http://host/v1/time"), without the query; nothing for any other form.
std::optional<std::string> requestPath(std::string_view target) {
  if (target.empty()) return std::nullopt;
  if (target.front() != '/') {
    const auto scheme = target.find("://");
    if (scheme == std::string_view::npos || !(sameWord(target.substr(0, scheme), "http") ||
                                              sameWord(target.substr(0, scheme), "https"))) {
      return std::nullopt;
    }
    const auto rest = target.substr(scheme + 3);
    const auto pathAt = rest.find_first_of("/?#");
    if (pathAt == 0 || rest.empty()) return std::nullopt;  // no host
    if (pathAt == std::string_view::npos || rest[pathAt] != '/') return std::string("/");
    target = rest.substr(pathAt);
  }
  return std::string(target.substr(0, target.find_first_of("?#")));
}

// The connection ends quietly: the client went away, or said nothing in time.
bool goneQuiet(const beast::error_code& ec) {
  return ec == http::error::end_of_stream || ec == http::error::partial_message ||
         ec == beast::error::timeout || ec == asio::error::connection_reset ||
         ec == asio::error::eof || ec == asio::error::operation_aborted;
}

HttpResponse readFailure(const beast::error_code& ec, const Settings& settings) {
  if (ec == http::error::body_limit) {
    return plainError(
        413, "BodyTooLarge",
        "the body is larger than " + std::to_string(settings.maxBodyBytes) + " bytes");
  }
  if (ec == http::error::header_limit) {
    return plainError(
        431, "HeaderTooLarge",
        "the headers are larger than " + std::to_string(settings.maxHeaderBytes) + " bytes");
  }
  return plainError(400, "BadRequest", "the request is not valid HTTP/1.1");
}

// Sends the last answer and closes. What the client still sends is read and dropped for a
// moment first: closing with unread bytes resets the connection, and a reset can wipe the
// answer out of the client's buffer before it is read.
awaitable<void> closeAfter(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                           http::response<http::string_body> last, BusyMark& busy) {
  beast::error_code ec;
  stream.expires_after(std::chrono::seconds(10));
  co_await http::async_write(stream, last, asio::redirect_error(use_awaitable, ec));
  busy.set(false);
  stream.socket().shutdown(tcp::socket::shutdown_send, ec);
  stream.expires_after(std::chrono::seconds(2));
  std::size_t dropped = 0;
  while (!ec && dropped < (1u << 20)) {
    buffer.clear();
    dropped += co_await stream.async_read_some(buffer.prepare(16384),
                                               asio::redirect_error(use_awaitable, ec));
  }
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
  BusyMark busy(shared.busy);
  auto refuse = [&](HttpResponse refused, std::string_view reason) {
    shared.log.info("request refused", {{"remote", remote},
                                        {"status", std::int64_t{refused.status}},
                                        {"reason", std::string(reason)}});
    return toBeast(std::move(refused), 11, false);
  };
  for (;;) {
    // Idle between requests until the first byte of the next one. A slow or silent client
    // loses its connection instead of holding a slot.
    if (buffer.size() == 0) {
      stream.expires_after(std::chrono::seconds(30));
      const std::size_t got = co_await stream.async_read_some(
          buffer.prepare(4096), asio::redirect_error(use_awaitable, ec));
      if (ec) break;
      buffer.commit(got);
    }
    busy.set(true);

    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(shared.settings.maxHeaderBytes));
    parser.body_limit(shared.settings.maxBodyBytes);
    stream.expires_after(std::chrono::seconds(30));
    co_await http::async_read_header(stream, buffer, parser,
                                     asio::redirect_error(use_awaitable, ec));
    if (ec) {
      if (goneQuiet(ec)) break;
      co_await closeAfter(stream, buffer, refuse(readFailure(ec, shared.settings), ec.message()),
                          busy);
      co_return;
    }
    const auto target = parser.get().target();
    const auto path = requestPath({target.data(), target.size()});
    std::optional<HttpResponse> framing;
    if (!path) {
      framing = plainError(400, "BadRequest", "the target must be a path or an absolute http URI");
    } else {
      framing = framingRefusal(parser.get());
    }
    if (framing) {
      co_await closeAfter(stream, buffer, refuse(std::move(*framing), "framing"), busy);
      co_return;
    }
    if (!parser.is_done() && parser.get().version() >= 11 &&
        parser.get().count(http::field::expect) > 0) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      co_await asio::async_write(stream, asio::buffer(kContinue.data(), kContinue.size()),
                                 asio::redirect_error(use_awaitable, ec));
      if (ec) break;
    }
    co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, ec));
    if (ec) {
      if (goneQuiet(ec)) break;
      co_await closeAfter(stream, buffer, refuse(readFailure(ec, shared.settings), ec.message()),
                          busy);
      co_return;
    }

    auto& req = parser.get();
    HttpRequest request;
    request.method = std::string(req.method_string());
    request.path = *path;
    request.body = std::move(req.body());
    request.remote = remote;
    for (const auto& field : req) {
      std::string name(field.name_string());
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      request.headers.emplace_back(std::move(name), std::string(field.value()));
    }
    const bool keepAlive = req.keep_alive();
    const unsigned version = req.version();

    const auto started = std::chrono::steady_clock::now();
    // The hottest reads are answered here; the rest wait for the database on a worker.
    // (No co_await inside a conditional expression: g++ 12 miscompiles that.)
    std::optional<HttpResponse> answered = shared.router.answerAtOnce(request);
    if (!answered) {
      answered = co_await onWorkers(
          shared.workers, [&shared, &request]() { return shared.router.handle(request); });
    }
    HttpResponse response = std::move(*answered);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    // The path and player id only: tickets, custom ids and bodies stay out of the log.
    const LogLevel level = response.status >= 500 ? LogLevel::Error : LogLevel::Info;
    if (shared.log.enabled(level)) {
      shared.log.write(level, "request",
                       {{"method", request.method},
                        {"path", request.path},
                        {"status", std::int64_t{response.status}},
                        {"ms", ms},
                        {"player", response.player},
                        {"remote", remote}});
    }
    // A stopping server answers what it holds and closes the connection.
    auto res = toBeast(std::move(response), version, keepAlive && !shared.draining);
    if (!res.keep_alive()) {
      co_await closeAfter(stream, buffer, std::move(res), busy);
      co_return;
    }
    stream.expires_after(std::chrono::seconds(30));
    co_await http::async_write(stream, res, asio::redirect_error(use_awaitable, ec));
    busy.set(false);
    if (ec) break;
  }
  busy.set(false);
  stream.socket().shutdown(tcp::socket::shutdown_send, ec);
}

// One event loop per thread, each serving its own connections, so that a request is read,
// answered and written on one thread without locks or wake-ups between threads.
class Loops {
 public:
  explicit Loops(int count) {
    for (int i = 0; i < count; ++i) {
      loops_.push_back(std::make_unique<asio::io_context>(1));
      // A loop whose connections all wait for workers has nothing queued: it must not end.
      busy_.push_back(asio::make_work_guard(*loops_.back()));
    }
  }
  asio::io_context& first() { return *loops_.front(); }
  asio::io_context& next() { return *loops_[next_++ % loops_.size()]; }
  void run() {
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops_.size(); ++i) {
      threads.emplace_back([loop = loops_[i].get()] { loop->run(); });
    }
    loops_.front()->run();
    for (auto& t : threads) t.join();
  }
  void stop() {
    for (auto& loop : loops_) loop->stop();
  }

 private:
  std::vector<std::unique_ptr<asio::io_context>> loops_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy_;
  std::size_t next_ = 0;
};

awaitable<void> acceptLoop(tcp::acceptor& acceptor, Loops& loops, Shared& shared) {
  for (;;) {
    beast::error_code ec;
    // A connection lives on one loop (one thread): its reads, writes and timer never run
    // at once.
    tcp::socket socket(loops.next());
    co_await acceptor.async_accept(socket, asio::redirect_error(use_awaitable, ec));
    if (ec) {
      if (!acceptor.is_open()) co_return;
      // Out of descriptors and the like: wait a moment rather than spin.
      asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(50));
      co_await pause.async_wait(asio::redirect_error(use_awaitable, ec));
      continue;
    }
    auto executor = socket.get_executor();
    asio::co_spawn(executor, session(std::move(socket), shared), asio::detached);
  }
}

}  // namespace

base::Status serveHttp(const Settings& settings, Router& router, Logger& log) {
  std::signal(SIGPIPE, SIG_IGN);
  const int workers = effectiveWorkers(settings);
  asio::thread_pool pool(static_cast<std::size_t>(workers));
  Shared shared{settings, router, log, pool};
  // Last to go: destroying them ends the sessions still parked in them, which touch shared.
  Loops loops(std::clamp(availableCores(), 1, 8));

  beast::error_code ec;
  auto address = asio::ip::make_address(settings.listenHost, ec);
  if (ec) return base::Error{"cannot listen on '" + settings.listenHost + "': not an IP address"};
  // The acceptor, the signals and the drain timer share the first loop: a stop closes the
  // acceptor while it may be accepting.
  asio::io_context& control = loops.first();
  tcp::acceptor acceptor(control);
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

  asio::co_spawn(control, acceptLoop(acceptor, loops, shared), asio::detached);

  asio::signal_set signals(control, SIGTERM, SIGINT);
  asio::steady_timer drain(control);
  auto deadline = std::make_shared<std::chrono::steady_clock::time_point>();
  std::function<void()> waitForIdle = [&] {
    if (shared.busy == 0 || std::chrono::steady_clock::now() > *deadline) {
      log.info("stopped", {{"unfinished", std::int64_t{shared.busy.load()}}});
      loops.stop();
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

  loops.run();
  pool.join();
  return base::Ok();
}

}  // namespace server
