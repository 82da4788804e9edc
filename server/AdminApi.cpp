// Operations over HTTP for a deployment without shell access to the database. Every call
// needs the configured key in X-Admin-Key; with no key configured the endpoints answer 404.

#include "server/Admin.h"
#include "server/Crypto.h"
#include "server/Http.h"
#include "server/JsonFields.h"
#include "server/OwnWire.h"

namespace server {
namespace {

// The storage error's own text goes to the log alone; the caller gets a fixed message, so database
// details stay out of the answer.
HttpResponse storageFailure(Services& s, const base::Error& error) {
  s.log.error("admin storage failure", {{"error", error.message}});
  return refusal(500, "ServerError", "The server could not complete the call.");
}

using AdminHandler = HttpResponse (*)(Fields&, const json&, Services&);

// Fields collects problems as the values are read, so one f.ok() check covers all four. It has to
// come before the optionals are dereferenced, because a missing or out-of-range field leaves
// nothing to read.
HttpResponse coupon(Fields& f, const json&, Services& s) {
  auto code = f.text("code", true, 1, 64);
  auto item = f.text("item_code", true, 1, 32);
  auto count = f.integer("item_count", true, 1, 1000000000);
  auto limit = f.integer("usage_limit", true, 1, 1000000000);
  if (!f.ok()) return refusal(400, "InvalidRequest", f.error());
  if (!knownItemCode(*item)) return refusal(400, "InvalidRequest", "unknown item_code");
  auto made = s.storage.createCoupon({*code, *item, *count, *limit});
  if (!made) return storageFailure(s, made.error());
  return success();
}

HttpResponse mail(Fields& f, const json&, Services& s) {
  auto player = f.text("player_id", false, 1, 64);
  bool all = f.boolean("all", false).value_or(false);
  auto item = f.text("item_code", true, 1, 32);
  auto count = f.integer("item_count", true, 1, 1000000000);
  auto days = f.integer("expire_days", false, 1, 3650).value_or(365);
  auto message = f.text("message", false, 0, 400).value_or("");
  if (!f.ok()) return refusal(400, "InvalidRequest", f.error());
  // The two ways of naming the receiver exclude each other. With player_id and all = true this
  // compares true with true, with neither it compares false with false, and both are refused. Past
  // this point an empty player means that all is true.
  if (player.has_value() == all) {
    return refusal(400, "InvalidRequest", "give either player_id or all = true");
  }
  if (!knownItemCode(*item)) return refusal(400, "InvalidRequest", "unknown item_code");
  const Millis now = s.now();
  // Expiry is in milliseconds: 3650 days come to 315360000000, which does not fit in 32 bits, so
  // days has to stay a 64-bit value.
  auto sent = s.storage.sendMail(player, {"", *item, *count, message, now + days * 86400000}, now);
  if (!sent) return storageFailure(s, sent.error());
  // Zero is an error just for a named player; a mailing to all that reaches nobody still succeeds
  // with sent = 0.
  if (player && *sent == 0) return refusal(404, "PlayerNotFound", "no such player");
  return success({{"sent", *sent}});
}

HttpResponse catalog(Fields& f, const json& body, Services& s) {
  auto version = f.text("catalog_version", false, 1, 64).value_or("0");
  auto item = f.text("item_id", true, 1, 64);
  auto name = f.text("display_name", false, 0, 128);
  const json* prices = f.object("prices", true);
  if (!f.ok()) return refusal(400, "InvalidRequest", f.error());
  (void)body;
  // A left-out version is stored as "0", and a left-out display name falls back to the item id.
  CatalogItem entry{version, *item, name.value_or(*item), {}};
  // The entry is stored after the whole loop has passed, so one bad price leaves the catalog as it
  // was. The integer test runs before get, which would otherwise cut 1.5 down to 1.
  for (const auto& [currency, price] : prices->items()) {
    if (currency != "RC" || !price.is_number_integer() || price.get<std::int64_t>() < 0) {
      return refusal(400, "InvalidRequest", "prices must map RC to a whole number >= 0");
    }
    entry.prices.emplace_back(currency, price.get<std::int64_t>());
  }
  auto set = s.storage.setCatalogItem(entry);
  if (!set) return storageFailure(s, set.error());
  return success();
}

HttpResponse pvpGrant(Fields& f, const json&, Services& s) {
  bool season = f.boolean("season", false).value_or(false);
  auto run = f.text("run", false, 0, 100);
  if (!f.ok()) return refusal(400, "InvalidRequest", f.error());
  // A left-out run arrives as an empty string, which grantPvpRewards takes as the default run.
  // Repeating the call in the same run therefore counts earlier payments under already_paid
  // instead of paying again.
  auto summary = grantPvpRewards(s.storage, season, run.value_or(""), s.now());
  if (!summary) return storageFailure(s, summary.error());
  return success({{"run", summary->run},
                  {"players", summary->players},
                  {"already_paid", summary->alreadyPaid}});
}

HttpResponse notice(Fields& f, const json&, Services& s) {
  // The minimum length of 0 lets the operator store an empty notice, though the field itself must
  // be present.
  auto text = f.text("text", true, 0, 2000);
  if (!f.ok()) return refusal(400, "InvalidRequest", f.error());
  auto set = s.storage.setNotice(*text);
  if (!set) return storageFailure(s, set.error());
  return success();
}

// Wraps a handler so that it runs after the key check and with a parsed JSON object. The lambda
// keeps the name pointer itself, so name must outlive the route; adminRoutes passes string
// literals.
Handler guarded(AdminHandler handler, const char* name) {
  return [handler, name](const HttpRequest& req, Services& s) -> HttpResponse {
    // This must precede the comparison: an absent header reads as empty text and would equal an
    // empty configured key.
    if (s.settings.adminKey.empty()) return refusal(404, "NotFound", "no such endpoint");
    if (!constantTimeEquals(req.header("x-admin-key"), s.settings.adminKey)) {
      s.log.warn("admin call refused", {{"call", std::string(name)}, {"remote", req.remote}});
      return refusal(403, "Forbidden", "X-Admin-Key is missing or wrong");
    }
    std::string error;
    auto body = parseObject(req.body, error);
    if (!body) return refusal(400, "InvalidRequest", error);
    Fields f(*body);
    s.log.info("admin call", {{"call", std::string(name)}});
    return handler(f, *body, s);
  };
}

}  // namespace

std::vector<Route> adminRoutes() {
  return {
      {"POST", "/admin/coupon", guarded(coupon, "coupon")},
      {"POST", "/admin/mail", guarded(mail, "mail")},
      {"POST", "/admin/catalog", guarded(catalog, "catalog")},
      {"POST", "/admin/pvp-grant", guarded(pvpGrant, "pvp-grant")},
      {"POST", "/admin/notice", guarded(notice, "notice")},
  };
}

}  // namespace server
