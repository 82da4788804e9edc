#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/HttpClient.h"

namespace platform {

struct CurlHttpOptions {
  long connectTimeoutSeconds = 10;
  long totalTimeoutSeconds = 20;
  // A service call is given up sooner than a page: the game's wait overlay lasts 15 s.
  long postTimeoutSeconds = 10;
  // A reply larger than this is cut off and reported as a failure.
  std::size_t maxBodyBytes = 8u << 20;
  long maxRedirects = 5;
  std::string userAgent = "tugra";
};

// The desktop's HTTP client: libcurl on one worker thread, one request after the other.
// Replies wait in a queue until the main thread polls them. Destroying the client aborts
// the transfer in progress and drops the callbacks that have not run.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Get(std::string url, Callback callback) override;
  void Send(Post request, PostCallback callback) override;
  void Poll() override;
  std::size_t PendingCount() const override { return callbacks_.size(); }

 private:
  struct Job {
    std::uint64_t id = 0;
    std::string url;
    std::optional<Post> post;  // empty: a GET of url
  };
  using Finished = std::variant<Reply, PostReply>;
  using AnyCallback = std::variant<Callback, PostCallback>;

  void Queue(Job job, AnyCallback callback, bool fetchable);
  void Work(std::stop_token stop);
  Finished Run(const Job& job, const std::stop_token& stop) const;

  const CurlHttpOptions options_;
  // Main thread only.
  std::uint64_t nextId_ = 1;
  std::unordered_map<std::uint64_t, AnyCallback> callbacks_;
  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job> jobs_;
  std::deque<std::pair<std::uint64_t, Finished>> finished_;
  // Last, so the worker is joined before the queues it uses go.
  std::jthread worker_;
};

}  // namespace platform
