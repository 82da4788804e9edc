// The second service: identity, mailbox, coupons, cloud storage, rankings, invites, the
// notice banner and the trusted clock. Its wire format is ours (see server/README.md):
// POST /v1/... with a JSON object, the ticket in "Authorization: Bearer ...", answers
// {"status":"success",...} or {"status":"error","error":NAME,"message":TEXT}.

#include <algorithm>

#include "server/Crypto.h"
#include "server/Http.h"
#include "server/JsonFields.h"
#include "server/OwnWire.h"
#include "server/PlayerCall.h"
#include "server/TopLists.h"

namespace server {
namespace {

HttpResponse invalid(const std::string& message) { return refusal(400, "InvalidRequest", message); }

// Logs the failure under the name of the call, while the player sees a general message without the
// storage error's text.
HttpResponse storageFailure(Services& s, const base::Error& error, const char* call) {
  s.log.error("storage failure", {{"call", std::string(call)}, {"error", error.message}});
  return refusal(500, "ServerError", "The server could not complete the call; try again later.");
}

// Gives the wait both in the message and in Retry-After, so a client can read the number without
// parsing text. The player calls receive this function as a callback and so refuse in this
// service's format.
HttpResponse limited(std::int64_t seconds) {
  auto r = refusal(429, "RateLimited", "Too many calls; wait " + std::to_string(seconds) + " s.");
  r.headers.emplace_back("Retry-After", std::to_string(seconds));
  return r;
}

// Spelled-out ranges keep the test independent of the locale. Empty text passes, so the caller has
// to enforce a minimum length, as invite does with 1.
bool plainCode(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// Compares exactly, including case, with the configured names. The ranking calls ask this before
// they touch storage.
bool knownTable(const Services& s, const std::string& table) {
  const auto& tables = s.settings.rankingTables;
  return std::find(tables.begin(), tables.end(), table) != tables.end();
}

constexpr std::int64_t kMailListLimit = 100;
constexpr std::int64_t kDayMs = 86400000;

HttpResponse access(Call& call) {
  const Millis now = call.s.now();
  auto done = call.s.storage.recordAccess(call.playerId, now);
  if (!done) return storageFailure(call.s, done.error(), "access");
  return success({{"serverTime", now}});
}

HttpResponse mailList(Call& call) {
  auto items = call.s.storage.listMail(call.playerId, call.s.now(), kMailListLimit);
  if (!items) return storageFailure(call.s, items.error(), "mail/list");
  json list = json::array();
  for (const auto& m : *items) {
    list.push_back({{"uid", m.uid},
                    {"item_code", m.itemCode},
                    {"item_count", m.itemCount},
                    {"message", m.message},
                    {"expire_at", isoTime(m.expiresAt)}});
  }
  return success({{"item", list}});
}

// The player names the item and count, but storage decides: sendMailFromGrant has to find a
// matching reward owed to this player, and otherwise the call ends in 403. Changing this to a
// plain sendMail would let players mail themselves whatever they like.
HttpResponse mailSend(Call& call) {
  Fields f(call.body);
  auto code = f.text("item_code", true, 1, 32);
  auto count = f.integer("item_count", true, 1, 1000000000);
  auto days = f.integer("expire_days", false, 1, 3650).value_or(365);
  auto message = f.text("message", false, 0, 400).value_or("");
  if (!f.ok()) return invalid(f.error());
  const Millis now = call.s.now();
  // With expire_days = 7 the mail expires 7 * 86400000 = 604800000 ms from now.
  MailItem mail{"", *code, *count, message, now + days * kDayMs};
  auto sent = call.s.storage.sendMailFromGrant(call.playerId, mail, now);
  // Two layers of result: a failed Expected is a storage fault and gives 500, while an outcome
  // other than Ok is an ordinary refusal.
  if (!sent) return storageFailure(call.s, sent.error(), "mail/send");
  if (sent->outcome != Outcome::Ok) {
    return refusal(403, "NoGrant",
                   "Nothing of " + *code + " x" + std::to_string(*count) +
                       " is owed to this player; only server rewards can be mailed.");
  }
  return success({{"uid", sent->value}});
}

HttpResponse mailUse(Call& call) {
  Fields f(call.body);
  auto uid = f.text("uid", true, 1, 64);
  if (!f.ok()) return invalid(f.error());
  auto used = call.s.storage.useMail(call.playerId, *uid, call.s.now());
  if (!used) return storageFailure(call.s, used.error(), "mail/use");
  // The item and count in the answer come from the stored mail, not from the request. An outcome
  // without its own case is reported as not found.
  switch (used->outcome) {
    case Outcome::Ok:
      return success({{"item_code", used->value.itemCode}, {"item_count", used->value.itemCount}});
    case Outcome::AlreadyUsed:
      return refusal(409, "MailAlreadyUsed", "This mail item has already been claimed.");
    case Outcome::Expired:
      return refusal(410, "MailExpired", "This mail item has expired.");
    default:
      return refusal(404, "MailNotFound", "There is no such mail item in your mailbox.");
  }
}

HttpResponse couponUse(Call& call) {
  Fields f(call.body);
  auto code = f.text("code", true, 1, 64);
  if (!f.ok()) return invalid(f.error());
  auto used = call.s.storage.useCoupon(call.playerId, *code, call.s.now());
  if (!used) return storageFailure(call.s, used.error(), "coupon/use");
  // Both conflicts answer 409, so clients have to tell them apart by the error name: one means
  // this player has used the coupon, the other that its uses have run out.
  switch (used->outcome) {
    case Outcome::Ok:
      return success({{"item_code", used->value.itemCode}, {"item_count", used->value.itemCount}});
    case Outcome::AlreadyUsed:
      return refusal(409, "CouponAlreadyUsed", "You have already used this coupon.");
    case Outcome::Exhausted:
      return refusal(409, "CouponExhausted", "This coupon has been used up.");
    default:
      return refusal(404, "CouponNotFound", "There is no such coupon.");
  }
}

// Saves a text under a key of the calling player, optionally on condition of the stored version.
// The checks run from cheap to costly, and storage is reached once the field, privacy, type and
// size checks have passed.
HttpResponse storageSave(Call& call) {
  Fields f(call.body);
  auto key = f.text("key", true, 1, 128);
  auto isPrivate = f.boolean("private", false);
  auto ifVersion = f.integer("if_version", false, 0, INT64_MAX);
  if (!f.ok()) return invalid(f.error());
  // A left-out private counts as false and is refused too, so the client must state it.
  if (!isPrivate.value_or(false))
    return invalid("only private storage exists: private must be true");
  // The value is read straight from the body because its limit comes from the settings. The
  // reference below avoids copying a possibly large text and stays valid as long as call.body is
  // not changed.
  auto it = call.body.find("value");
  if (it == call.body.end() || !it->is_string()) return invalid("value is required as a text");
  const auto& value = it->get_ref<const std::string&>();
  // size() counts bytes, not characters: a Korean syllable in UTF-8 takes three.
  if (value.size() > call.s.settings.maxStorageValueBytes) {
    return refusal(
        413, "ValueTooLarge",
        "value may be at most " + std::to_string(call.s.settings.maxStorageValueBytes) + " bytes");
  }
  auto saved = call.s.storage.saveValue(call.playerId, *key, value, ifVersion, call.s.now());
  if (!saved) return storageFailure(call.s, saved.error(), "storage/save");
  // The message dereferences ifVersion, so this branch relies on saveValue giving another outcome
  // than Ok just when if_version was sent. A version of 0 asks that the key be unused. If two
  // devices both loaded version 4 and both save with if_version = 4, the later one lands here once
  // the stored version has moved on.
  if (saved->outcome != Outcome::Ok) {
    return refusal(409, "VersionMismatch",
                   *ifVersion == 0 ? "Something is already stored under this key."
                                   : "The stored value is no longer version " +
                                         std::to_string(*ifVersion) + ".");
  }
  return success({{"version", saved->value.version}, {"updated_ms", saved->value.updatedAt}});
}

HttpResponse storageLoad(Call& call) {
  Fields f(call.body);
  auto key = f.text("key", true, 1, 128);
  auto previous = f.boolean("previous", false).value_or(false);
  if (!f.ok()) return invalid(f.error());
  auto loaded = call.s.storage.loadValue(call.playerId, *key, previous);
  if (!loaded) return storageFailure(call.s, loaded.error(), "storage/load");
  // The outer Expected has already been checked for a storage fault; the inner value is empty when
  // nothing is stored, which is a normal 404.
  if (!*loaded) {
    return refusal(404, "KeyNotFound",
                   previous ? "No earlier value is kept under this key."
                            : "Nothing is stored under this key.");
  }
  return success({{"value", (*loaded)->value},
                  {"version", (*loaded)->version},
                  {"updated_ms", (*loaded)->updatedAt}});
}

HttpResponse rankingRecord(Call& call) {
  Fields f(call.body);
  auto table = f.text("table", true, 1, 64);
  // Scores below 0 are refused here, before storage sees them.
  auto score = f.integer("score", true, 0, INT64_MAX);
  auto tag = f.text("tag", false, 0, 32).value_or("");
  if (!f.ok()) return invalid(f.error());
  if (!knownTable(call.s, *table)) {
    return refusal(404, "UnknownRankingTable", "There is no ranking table " + *table + ".");
  }
  auto kept = call.s.storage.recordScore(*table, call.playerId, *score, tag, call.s.now());
  if (!kept) return storageFailure(call.s, kept.error(), "ranking/record");
  return success();
}

// The checked form of a ranking request, shared by the ordinary and the immediate handler so that
// both apply the same limits and table names.
struct RankingQuery {
  std::string table;
  std::int64_t limit = 0;
};

// The query, or the refusal in failed.
std::optional<RankingQuery> rankingQuery(const Call& call, HttpResponse& failed) {
  Fields f(call.body);
  auto table = f.text("table", true, 1, 64);
  // A left-out limit gives 49 rows; a limit outside 1 to 100 is refused rather than clamped.
  auto limit = f.integer("limit", false, 1, 100).value_or(49);
  if (!f.ok()) {
    failed = invalid(f.error());
    return std::nullopt;
  }
  if (!knownTable(call.s, *table)) {
    failed = refusal(404, "UnknownRankingTable", "There is no ranking table " + *table + ".");
    return std::nullopt;
  }
  return RankingQuery{*table, limit};
}

// The first rows of a table, each length written out once per change of the table.
HttpResponse rankingWindow(const TopList& top, std::int64_t limit) {
  const auto& rows = top.rows();
  HttpResponse r;
  // The limit as text is the key of the written answer, so requests for 49 and 100 rows keep
  // separate bodies. The lambda must depend on nothing but the rows and the limit, since its
  // result is reused for other players.
  r.body = top.answer(std::to_string(limit), [&] {
    json list = json::array();
    // Stops at the shorter of the table and the limit. Rank is the position plus one, so equal
    // scores in positions 3 and 4 still get ranks 3 and 4.
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(limit); ++i) {
      list.push_back({{"rank", i + 1},
                      {"score", rows[i].value},
                      {"nickname", rows[i].nickname},
                      {"tag", rows[i].tag}});
    }
    // Just the body is kept; the status and headers come from the fresh HttpResponse.
    return success({{"list", list}}).body;
  });
  return r;
}

HttpResponse rankingList(Call& call) {
  HttpResponse failed;
  auto q = rankingQuery(call, failed);
  if (!q) return failed;
  auto top = call.s.storage.rankingTop(q->table);
  if (!top) return storageFailure(call.s, top.error(), "ranking/list");
  // The first star opens the Expected, the second follows the pointer to the list it holds.
  return rankingWindow(**top, q->limit);
}

// Answers when the table is already in memory and gives nullopt in other cases. The refusal that
// rankingQuery wrote is dropped on purpose, as rankingList runs the same checks and words it.
std::optional<HttpResponse> rankingListAtOnce(Call& call) {
  HttpResponse failed;
  auto q = rankingQuery(call, failed);
  if (!q) return std::nullopt;
  auto top = call.s.storage.rankingTopInMemory(q->table);
  if (!top) return std::nullopt;
  return rankingWindow(*top, q->limit);
}

HttpResponse invite(Call& call) {
  Fields f(call.body);
  auto code = f.text("code", true, 1, 64);
  if (!f.ok()) return invalid(f.error());
  // The code goes into the link below without escaping, so characters such as & or # must be
  // stopped here; they would change the meaning of the query.
  if (!plainCode(*code)) return invalid("code may hold only letters, digits, _ and -");
  auto kept = call.s.storage.recordInvite(call.playerId, *code, call.s.now());
  if (!kept) return storageFailure(call.s, kept.error(), "invite");
  return success(
      {{"url", call.s.settings.inviteBaseUrl + "?code=" + *code + "&from=" + call.playerId}});
}

HttpResponse notice(Call& call) {
  auto text = call.s.storage.notice();
  if (!text) return storageFailure(call.s, text.error(), "notice");
  return success({{"text", *text}});
}

// Adapts parseObject to the shape the shared player call expects: the object, or nullopt with the
// finished refusal in failed.
std::optional<json> readBody(const HttpRequest& req, HttpResponse& failed) {
  std::string error;
  auto body = parseObject(req.body, error);
  if (!body) failed = invalid(error);
  return body;
}

// The ticket of "Authorization: Bearer TICKET", if the header has that form.
std::optional<std::string_view> bearerTicket(std::string_view header) {
  constexpr std::string_view kBearer = "Bearer ";
  // Comparing a prefix with substr also works on a header shorter than "Bearer ", which simply
  // does not match. The prefix is 7 characters, so the header may hold 263 at most. The returned
  // view points into the header and must not outlive it.
  if (header.substr(0, kBearer.size()) != kBearer || header.size() > 256 + kBearer.size()) {
    return std::nullopt;
  }
  return header.substr(kBearer.size());
}

// Turns a handler for a known player into a route handler. The player id comes from the session
// found by the ticket, so a request body cannot choose whom the call acts for.
Handler authenticated(CallHandler handler) {
  return [handler](const HttpRequest& req, Services& s) -> HttpResponse {
    auto header = req.header("authorization");
    if (header.empty()) {
      return refusal(401, "NotAuthenticated", "This call needs \"Authorization: Bearer TICKET\".");
    }
    auto ticket = bearerTicket(header);
    if (!ticket) return refusal(401, "InvalidSessionTicket", "The session ticket is not valid.");
    // Sessions are stored under the hash of the ticket, so this must hash exactly as identity does
    // when it creates one.
    auto session = s.storage.findSession(sha256Hex(*ticket), s.now());
    if (!session) return storageFailure(s, session.error(), "session");
    if (!*session) {
      return refusal(401, "InvalidSessionTicket",
                     "The session ticket is not valid or has expired.");
    }
    // The two callbacks let the shared player call refuse and parse in this service's own wire
    // format.
    return runPlayerCall(req, s, (*session)->playerId, {limited, readBody}, handler);
  };
}

// The counterpart of authenticated for answers that can be given immediately. A missing or
// malformed ticket gives nullopt instead of a refusal, which leaves the 401 and its wording to
// authenticated.
QuickHandler authenticatedAtOnce(QuickCallHandler handler) {
  return [handler](const HttpRequest& req, Services& s) -> std::optional<HttpResponse> {
    auto ticket = bearerTicket(req.header("authorization"));
    if (!ticket) return std::nullopt;
    return quickPlayerCall(req, s, *ticket, {limited, readBody}, handler);
  };
}

// Signs a player in and opens a session. The caller has no ticket yet, so calls are limited by
// remote address, and this happens before the body is parsed or storage is used. A non-zero result
// of admit is the number of seconds to wait.
HttpResponse identity(const HttpRequest& req, Services& s) {
  if (auto wait = s.addresses.admit("addr:" + req.remote, RateLimiter::Clock::now())) {
    return limited(wait);
  }
  HttpResponse failed;
  auto body = readBody(req, failed);
  if (!body) return failed;
  Fields f(*body);
  // The user id signs the player in, so it is a secret and must be long enough.
  auto userId = f.text("userId", true, 16, 100);
  auto nickname = f.text("nickname", true, 1, 64);
  // The value is not used, but reading it makes a language of the wrong type or length fail
  // f.ok().
  f.text("language", false, 0, 16);
  if (!f.ok()) return invalid(f.error());
  const Millis now = s.now();
  auto player = s.storage.login(sha256Hex(*userId), true, *nickname, now);
  if (!player) return storageFailure(s, player.error(), "identity");
  // 32 random bytes give 64 hex characters, well within the 256 that bearerTicket accepts. The
  // ticket itself leaves in this answer alone; storage receives its hash, so it cannot be handed
  // out again later.
  const std::string ticket = randomHex(32);
  // The lifetime is configured in seconds and now is in milliseconds: 3600 becomes 3600000.
  auto made = s.storage.createSession(sha256Hex(ticket), player->value.id,
                                      now + s.settings.sessionTtlSeconds * 1000);
  if (!made) return storageFailure(s, made.error(), "identity");
  auto r = success({{"ticket", ticket},
                    {"playerId", player->value.id},
                    {"nickname", player->value.nickname},
                    {"newlyCreated", player->value.newlyCreated},
                    {"serverTime", now}});
  r.player = player->value.id;
  return r;
}

HttpResponse serverTime(const HttpRequest&, Services& s) {
  // One reading of the clock feeds both fields, so the number and the ISO text name the same
  // moment.
  const Millis now = s.now();
  return success({{"serverTime", now}, {"iso", isoTime(now)}});
}

}  // namespace

// Builds the route table. Calls that need a player go into kCalls and are wrapped in the loop, so
// a new entry there gets the ticket check without further code.
std::vector<Route> gameRoutes() {
  struct Entry {
    const char* path;
    CallHandler handler;
    QuickCallHandler atOnce = nullptr;
  };
  static constexpr Entry kCalls[] = {
      {"/v1/access", access},
      {"/v1/mail/list", mailList},
      {"/v1/mail/send", mailSend},
      {"/v1/mail/use", mailUse},
      {"/v1/coupon/use", couponUse},
      {"/v1/storage/save", storageSave},
      {"/v1/storage/load", storageLoad},
      {"/v1/ranking/record", rankingRecord},
      {"/v1/ranking/list", rankingList, rankingListAtOnce},
      {"/v1/invite", invite},
      {"/v1/notice", notice},
  };
  std::vector<Route> routes;
  // These two are registered without the wrapper because a client must be able to call them before
  // it holds a ticket.
  routes.push_back({"POST", "/v1/identity", identity});
  routes.push_back({"GET", "/v1/time", serverTime});
  for (const auto& call : kCalls) {
    // Entries without an atOnce function get an empty QuickHandler, which marks that the ordinary
    // handler is their sole path. Wrapping a null pointer instead would yield a handler that looks
    // usable and fails when called.
    routes.push_back({"POST", call.path, authenticated(call.handler),
                      call.atOnce ? authenticatedAtOnce(call.atOnce) : QuickHandler()});
  }
  return routes;
}

}  // namespace server
