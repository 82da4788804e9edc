#pragma once

// Only the handler .cpp files include this (it brings nlohmann_json with JsonFields.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/Crypto.h"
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
// The answer of a call from memory alone, or nothing when it would need the database.
using QuickCallHandler = std::optional<HttpResponse> (*)(Call&);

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

// The same from memory alone, for the hottest reads: a ticket seen lately, a body that
// reads well, and a handler that finds what it needs in memory. Anything else, refusals
// included, is left to runPlayerCall on a worker; nothing is changed before the answer is
// certain, so that the rate limit counts the call once either way.
inline std::optional<HttpResponse> quickPlayerCall(const HttpRequest& req, Services& s,
                                                   std::string_view ticket,
                                                   const CallWording& wording,
                                                   QuickCallHandler handler) {
  auto session = s.storage.knownSession(sha256Hex(ticket), s.now());
  if (!session) return std::nullopt;
  HttpResponse ignored;
  auto body = wording.readBody(req, ignored);
  if (!body) return std::nullopt;
  Call call{std::move(*body), session->playerId, s};
  auto r = handler(call);
  if (!r) return std::nullopt;
  if (const std::int64_t wait = s.players.admit(session->playerId, RateLimiter::Clock::now())) {
    r = wording.limited(wait);
  }
  r->player = session->playerId;
  return r;
}

}  // namespace server
