#pragma once

// Only the handler .cpp files include this (it brings nlohmann_json with JsonFields.h).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "server/Http.h"
#include "server/JsonFields.h"

namespace server {

// One call of a signed-in player: the parsed body, the caller, and the service bundle.
struct Call {
  json body;
  std::string playerId;
  Services& s;
};
using CallHandler = HttpResponse (*)(Call&);

// How a service words the two refusals every player call can meet.
struct CallWording {
  HttpResponse (*limited)(std::int64_t retryAfterSeconds);
  // Parses the body; nullopt sets the refusal.
  std::optional<json> (*readBody)(const HttpRequest& req, HttpResponse& failed);
};

// What follows the ticket check in both services: the player's rate limit, the body, then
// the handler. Every answer names the player for the request log.
inline HttpResponse runPlayerCall(const HttpRequest& req, Services& s, const std::string& player,
                                  const CallWording& wording, CallHandler handler) {
  HttpResponse r;
  if (const std::int64_t wait = s.players.admit(player, RateLimiter::Clock::now())) {
    r = wording.limited(wait);
  } else if (auto body = wording.readBody(req, r)) {
    Call call{std::move(*body), player, s};
    r = handler(call);
  }
  r.player = player;
  return r;
}

}  // namespace server
