#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/Log.h"
#include "server/RateLimiter.h"
#include "server/Settings.h"
#include "server/Storage.h"

namespace server {

struct HttpRequest {
  std::string method;
  std::string path;  // without the query
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string remote;

  std::string_view header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers) {
      if (name == lowerName) return value;
    }
    return {};
  }
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string player;  // for the request log line only
};

// What the handlers share. Time comes from now(), so tests can move it.
struct Services {
  Storage& storage;
  const Settings& settings;
  Logger& log;
  RateLimiter& players;
  RateLimiter& addresses;
  std::function<Millis()> now;
};

using Handler = std::function<HttpResponse(const HttpRequest&, Services&)>;
// Answers from memory alone, changing nothing, or returns nothing: then the handler runs.
using QuickHandler = std::function<std::optional<HttpResponse>(const HttpRequest&, Services&)>;

struct Route {
  std::string method;
  std::string path;
  Handler handler;
  QuickHandler quick = {};  // for the hottest reads; may be empty
};

std::vector<Route> accountRoutes();
std::vector<Route> gameRoutes();
std::vector<Route> adminRoutes();

class Router {
 public:
  explicit Router(Services services);
  HttpResponse handle(const HttpRequest& request);
  // The answer when the route can give it without waiting for the database. Runs on the
  // threads that serve the sockets, so that such a request never changes threads.
  std::optional<HttpResponse> answerAtOnce(const HttpRequest& request);
  Services& services() { return services_; }

 private:
  Services services_;
  std::unordered_map<std::string, std::vector<Route>> routes_;
};

// Answers for failures that happen before any route is chosen.
HttpResponse plainError(int status, std::string_view error, std::string_view message);

// ISO 8601 in UTC with milliseconds.
std::string isoTime(Millis ms);
Millis wallClockMillis();

}  // namespace server
