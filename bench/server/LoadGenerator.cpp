/*
 * Measures how a local HTTP server answers under steady load. Each request text gets its own
 * thread and connection, which sends it, waits for the whole answer and sends it again until a
 * shared deadline. The threads are held at a gate until all have tried to connect, and their
 * separate results are merged only after they have been joined. The remaining helpers pick a port
 * for the server and the cores on which the load can run.
 */
#include "bench/server/LoadGenerator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <thread>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// A blocking connection to the loopback address, reused for one exchange after another. It owns
// its socket, so it can't be copied: two owners would close the same descriptor.
class Connection {
 public:
  explicit Connection(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool open() const { return fd_ >= 0; }

  // Sends the request and reads one whole answer; its status, or 0 when the link broke.
  int exchange(const std::string& request) {
    // send() may take only part of the request, so the loop goes on from the first unsent byte.
    // MSG_NOSIGNAL turns a closed link into an error return instead of a signal that would end the
    // process.
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return 0;
      sent += static_cast<std::size_t>(n);
    }
    std::size_t headerEnd = std::string::npos;
    // The inbox is searched before anything is received, since bytes left from an earlier read may
    // already hold the header.
    while ((headerEnd = inbox_.find("\r\n\r\n")) == std::string::npos) {
      if (!receive()) return 0;
    }
    const std::size_t total = headerEnd + 4 + contentLength(headerEnd);
    while (inbox_.size() < total) {
      if (!receive()) return 0;
    }
    // The status code starts at offset 9, after "HTTP/1.1 ".
    const int status = inbox_.size() > 12 ? std::atoi(inbox_.c_str() + 9) : 0;
    // Only this answer is removed; bytes beyond it stay for the next exchange.
    inbox_.erase(0, total);
    return status;
  }

 private:
  bool receive() {
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    inbox_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  // Lowercases the header because field names may come in any case. The 17 skipped characters are
  // the line break and "content-length:". Without that field the body counts as empty.
  std::size_t contentLength(std::size_t headerEnd) const {
    std::string head = inbox_.substr(0, headerEnd);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto at = head.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoull(head.c_str() + at + 17, nullptr, 10);
  }

  int fd_ = -1;
  std::string inbox_;
};

// Pins the calling thread to the given cores; an empty list leaves its placement to the system.
void runOn(const std::vector<int>& cores) {
  if (cores.empty()) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int core : cores) CPU_SET(core, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Needs ascending input. The index is cut down to a whole number: with 10 values, the 0.99 share
// gives 8.91 and so the ninth value.
double percentile(std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

}  // namespace

LoadFigures runLoad(std::uint16_t port, const std::vector<std::string>& requests,
                    std::chrono::milliseconds duration, const std::vector<int>& cores) {
  const std::size_t n = requests.size();
  // Each thread writes only to its own element here and in failures, so neither needs a lock.
  std::vector<std::vector<double>> latencies(n);
  std::vector<std::int64_t> failures(n, 0);
  std::atomic<std::size_t> ready{0};
  std::atomic<bool> go{false};
  Clock::time_point end;
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < n; ++i) {
    threads.emplace_back([&, i] {
      runOn(cores);
      // Connecting before reporting ready keeps the first handshake out of the measured time.
      auto connection = std::make_unique<Connection>(port);
      ++ready;
      while (!go) std::this_thread::yield();
      latencies[i].reserve(1 << 16);
      // The deadline is checked only between exchanges, so one begun just before it still runs to
      // its end and counts.
      while (Clock::now() < end) {
        const auto sent = Clock::now();
        const int status = connection->open() ? connection->exchange(requests[i]) : 0;
        if (status >= 200 && status < 300) {
          latencies[i].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        } else {
          ++failures[i];
          // A broken link may leave half an answer in the inbox, so the whole connection is
          // replaced. After an error status such as 500 it is kept.
          if (status == 0) connection = std::make_unique<Connection>(port);
        }
      }
    });
  }
  while (ready < n) std::this_thread::yield();
  const auto started = Clock::now();
  // Must be set before go: the threads read end without a lock, and the atomic flag is what makes
  // the value visible to them.
  end = started + duration;
  go = true;
  for (auto& t : threads) t.join();

  LoadFigures figures;
  // Taken after the joins, so it includes exchanges that ran past the deadline.
  figures.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::vector<double> all;
  for (std::size_t i = 0; i < n; ++i) {
    all.insert(all.end(), latencies[i].begin(), latencies[i].end());
    figures.failed += failures[i];
  }
  std::sort(all.begin(), all.end());
  figures.answered = static_cast<std::int64_t>(all.size());
  figures.p50Ms = percentile(all, 0.50);
  figures.p99Ms = percentile(all, 0.99);
  return figures;
}

// Binding to port 0 lets the system choose a free port, which getsockname() then reads back. The
// socket is closed so that the caller can bind the port itself; 0 means failure.
std::uint16_t freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  std::uint16_t port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return port;
}

// With 4 cores and {0, 1} taken this gives {2, 3}. The list is empty when all are taken or the
// core count is unknown, and runOn() then pins nothing.
std::vector<int> otherCores(const std::vector<int>& taken) {
  std::vector<int> cores;
  const int count = static_cast<int>(std::thread::hardware_concurrency());
  for (int core = 0; core < count; ++core) {
    if (std::find(taken.begin(), taken.end(), core) == taken.end()) cores.push_back(core);
  }
  return cores;
}

}  // namespace bench
