#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Expected.h"

namespace platform {

// Fetches web pages as text without blocking the game. A request runs in the background;
// its callback runs later on the thread that calls Poll(), never from inside Get(), so the
// game sees every reply on its main thread between two of its own steps.
//
// A callback may outlive whoever asked: capture shared state or a weak reference, never a
// raw pointer to a behaviour that a scene change can destroy.
class HttpClient {
 public:
  // A JSON call to a web service: the body goes as application/json with the headers given.
  // Headers may carry a session ticket: a client never logs them.
  struct Post {
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  // What the service answered, whatever its status: the caller reads its own refusals.
  struct Answer {
    long status = 0;
    std::string body;
  };
  // The answer, or why none came (the transport failed; never an HTTP status).
  using PostReply = base::Expected<Answer>;
  using PostCallback = std::function<void(PostReply)>;

  // The page's text, or why there is none: a transport failure (no network, a timeout, a
  // refused address) or an HTTP error status. The message never holds the address, which
  // may carry an account's token.
  using Reply = base::Expected<std::string>;
  using Callback = std::function<void(Reply)>;

  virtual ~HttpClient() = default;

  // Starts a GET of an http or https address. Any other address is refused; the refusal
  // arrives through the callback like every other failure.
  virtual void Get(std::string url, Callback callback) = 0;
  // Starts a POST of a JSON body to an http or https address, answered like Get. Redirects
  // are not followed: a service answers where it was asked.
  virtual void Send(Post request, PostCallback callback) = 0;
  // Runs the callbacks of the requests finished since the last call, in the order they
  // finished. Call it on the main thread, once a frame or while waiting for a reply.
  virtual void Poll() = 0;
  // Requests whose callback has not run yet.
  virtual std::size_t PendingCount() const = 0;
};

// True for an address this client may fetch: "http://" or "https://" (any case) followed by
// a host, printable ASCII without spaces, at most 4096 bytes.
bool IsFetchableAddress(std::string_view url);

}  // namespace platform
