/*
 * Picks the handler for a request by exact path and then by method, and holds small helpers for
 * error bodies and times. The constructor fills the table from the three route lists and adds the
 * health check; after that handle and answerAtOnce look routes up in it. answerAtOnce gives
 * nothing when there is no quick handler or it declines, which leaves the request to handle.
 */
#include <chrono>
#include <cstdio>
#include <ctime>

#include "server/Http.h"

namespace server {

Router::Router(Services services) : services_(std::move(services)) {
  for (auto list : {accountRoutes(), gameRoutes(), adminRoutes()}) {
    // Each list is a copy, because the elements of a braced list are const and their routes could
    // not be moved out.
    for (auto& route : list) routes_[route.path].push_back(std::move(route));
  }
  routes_["/health"].push_back(
      {"GET", "/health", [](const HttpRequest&, Services& s) {
         auto ok = s.storage.healthy();
         HttpResponse r;
         if (ok) {
           r.body = "{\"status\":\"ok\",\"storage\":" + jsonQuote(s.storage.backendName()) + "}";
         } else {
           s.log.error("health check failed", {{"error", ok.error().message}});
           r.status = 503;
           r.body = "{\"status\":\"unavailable\"}";
         }
         return r;
       }});
}

HttpResponse Router::handle(const HttpRequest& request) {
  auto found = routes_.find(request.path);
  if (found == routes_.end()) {
    return plainError(404, "NotFound", "no such endpoint: " + request.path);
  }
  for (auto& route : found->second) {
    if (route.method == request.method) return route.handler(request, services_);
  }
  // The path exists but not with this method. The answer and its Allow header name the method
  // registered first for the path.
  auto r = plainError(405, "MethodNotAllowed",
                      "use " + found->second.front().method + " for " + request.path);
  r.headers.emplace_back("Allow", found->second.front().method);
  return r;
}

std::optional<HttpResponse> Router::answerAtOnce(const HttpRequest& request) {
  auto found = routes_.find(request.path);
  if (found == routes_.end()) return std::nullopt;
  for (auto& route : found->second) {
    if (route.method == request.method && route.quick) return route.quick(request, services_);
  }
  return std::nullopt;
}

HttpResponse plainError(int status, std::string_view error, std::string_view message) {
  HttpResponse r;
  r.status = status;
  r.body = "{\"code\":" + std::to_string(status) +
           ",\"status\":\"error\",\"error\":" + jsonQuote(error) +
           ",\"errorMessage\":" + jsonQuote(message) + "}";
  return r;
}

std::string isoTime(Millis ms) {
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // The milliseconds are the remainder of the division above: 1500 becomes
  // 1970-01-01T00:00:01.500Z.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms % 1000));
  return text;
}

Millis wallClockMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace server
