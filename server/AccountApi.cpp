// The account service, in the dialect of the published PlayFab client API: the same paths,
// request fields, answer envelope and error names with their numbers.

#include <algorithm>
#include <cctype>

#include "server/Admin.h"
#include "server/Crypto.h"
#include "server/Http.h"
#include "server/JsonFields.h"
#include "server/PlayerCall.h"
#include "server/TopLists.h"

namespace server {
namespace {

// One refusal as the client receives it: http becomes both the response status and "code" in the
// body, while name and code go out as "error" and "errorCode".
struct ApiError {
  int http;
  const char* name;
  int code;
};

// Name and number are sent together, so editing an entry changes what clients see from each
// handler that uses it. A missing player or item is answered with 400 here, not 404.
constexpr ApiError kInvalidParams{400, "InvalidParams", 1000};
constexpr ApiError kAccountNotFound{400, "AccountNotFound", 1001};
constexpr ApiError kInvalidTitleId{400, "InvalidTitleId", 1004};
constexpr ApiError kItemNotFound{400, "ItemNotFound", 1047};
constexpr ApiError kInvalidVirtualCurrency{400, "InvalidVirtualCurrency", 1051};
constexpr ApiError kWrongVirtualCurrency{400, "WrongVirtualCurrency", 1052};
constexpr ApiError kWrongPrice{400, "WrongPrice", 1053};
constexpr ApiError kInsufficientFunds{400, "InsufficientFunds", 1059};
constexpr ApiError kInvalidRequest{400, "InvalidRequest", 1071};
constexpr ApiError kNotAuthenticated{401, "NotAuthenticated", 1074};
constexpr ApiError kInvalidSessionTicket{401, "InvalidSessionTicket", 1100};
constexpr ApiError kInternalServerError{500, "InternalServerError", 1110};
constexpr ApiError kInvalidContentType{400, "InvalidContentType", 1144};
constexpr ApiError kKeyLengthExceeded{400, "KeyLengthExceeded", 1145};
constexpr ApiError kDataLengthExceeded{400, "DataLengthExceeded", 1146};
constexpr ApiError kTooManyKeys{400, "TooManyKeys", 1147};
constexpr ApiError kRateLimited{429, "APIClientRequestRateLimitExceeded", 1199};
constexpr ApiError kInvalidStatisticName{400, "InvalidStatisticName", 1222};

// Bounds Data and KeysToRemove separately, so one call may set 10 keys and remove 10 others. The
// refusal texts in updateUserData spell these limits out as digits and have to be changed together
// with them.
constexpr std::size_t kMaxKeysPerWrite = 10;
// Handed to the storage with the write, because whether it is passed depends on the keys the
// player already holds.
constexpr std::size_t kMaxKeysPerPlayer = 100;
constexpr std::size_t kMaxKeyLength = 64;
// Counted in bytes, not characters: Hangul takes three bytes a syllable in UTF-8, so 3333
// syllables fit and 3334 do not.
constexpr std::size_t kMaxValueLength = 10000;

// A status without a case of its own reads as InternalServerError, so a new ApiError with another
// http value needs a case here too.
const char* statusText(int http) {
  switch (http) {
    case 200:
      return "OK";
    case 400:
      return "BadRequest";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "NotFound";
    case 429:
      return "TooManyRequests";
    default:
      return "InternalServerError";
  }
}

// Wraps a handler's result in the success envelope. The 200 is written only into the body; the
// response status stays at the default of HttpResponse.
HttpResponse answer(const json& data) {
  HttpResponse r;
  r.body = dumpJson(json{{"code", 200}, {"status", "OK"}, {"data", data}});
  return r;
}

// The error name and number come from the table, and message adds the details of this one request,
// such as the field or item that was refused.
HttpResponse failure(const ApiError& e, const std::string& message) {
  HttpResponse r;
  r.status = e.http;
  r.body = dumpJson(json{{"code", e.http},
                         {"status", statusText(e.http)},
                         {"error", e.name},
                         {"errorCode", e.code},
                         {"errorMessage", message}});
  return r;
}

// The storage's own message goes to the log under the call's name, and the client gets a fixed
// text, so storage details stay out of the answer.
HttpResponse storageFailure(Services& s, const base::Error& error, const char* call) {
  s.log.error("storage failure", {{"call", std::string(call)}, {"error", error.message}});
  return failure(kInternalServerError, "The server could not complete the call; try again later.");
}

// Accepts 1 to 50 bytes. The explicit ranges do not depend on the locale and refuse the bytes of
// any non-ASCII letter.
bool validStatisticName(const std::string& name) {
  if (name.empty() || name.size() > 50) return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Keeps the order and positions it is given. DisplayName is present in each row, as null for a
// player without a name, so clients can rely on the key.
json boardJson(const std::vector<BoardEntry>& entries) {
  json list = json::array();
  for (const auto& e : entries) {
    json entry = {{"PlayFabId", e.playerId}, {"StatValue", e.value}, {"Position", e.position}};
    entry["DisplayName"] = e.displayName.empty() ? json(nullptr) : json(e.displayName);
    list.push_back(std::move(entry));
  }
  return list;
}

// Shared by the inventory and the purchase answer, so a bought item looks the same in both.
json itemJson(const ItemInstance& item) {
  return {{"ItemId", item.itemId},
          {"ItemInstanceId", item.instanceId},
          {"CatalogVersion", item.catalogVersion},
          {"PurchaseDate", isoTime(item.purchasedAt)},
          {"UnitCurrency", item.currency},
          {"UnitPrice", item.unitPrice}};
}

HttpResponse getUserInventory(Call& call) {
  auto inv = call.s.storage.inventory(call.playerId);
  if (!inv) return storageFailure(call.s, inv.error(), "GetUserInventory");
  // Starts as an explicit array, and money as an explicit object, because a default json value is
  // null: a player who owns nothing must get [] and {}.
  json items = json::array();
  for (const auto& item : inv->items) items.push_back(itemJson(item));
  json money = json::object();
  for (const auto& [code, amount] : inv->currencies) money[code] = amount;
  return answer({{"Inventory", items},
                 {"VirtualCurrency", money},
                 {"VirtualCurrencyRechargeTimes", json::object()}});
}

HttpResponse getCatalogItems(Call& call) {
  Fields f(call.body);
  // Without a version the call means catalog "0". purchaseItem uses the same default, so a client
  // that leaves it out in both calls buys from the list it was shown.
  auto version = f.text("CatalogVersion", false, 1, 64).value_or("0");
  if (!f.ok()) return failure(kInvalidParams, f.error());
  auto items = call.s.storage.catalog(version);
  if (!items) return storageFailure(call.s, items.error(), "GetCatalogItems");
  json catalog = json::array();
  for (const auto& item : *items) {
    json prices = json::object();
    for (const auto& [currency, price] : item.prices) prices[currency] = price;
    catalog.push_back({{"ItemId", item.itemId},
                       {"CatalogVersion", item.catalogVersion},
                       {"DisplayName", item.displayName},
                       {"VirtualCurrencyPrices", prices}});
  }
  return answer({{"Catalog", catalog}});
}

// The client sends the price it expects to pay, and the storage refuses the purchase when that
// differs from the catalog, so a price changed in the meantime is never charged unseen. The whole
// purchase is one storage call, and this handler only translates its outcome.
HttpResponse purchaseItem(Call& call) {
  Fields f(call.body);
  auto itemId = f.text("ItemId", true, 1, 64);
  auto currency = f.text("VirtualCurrency", true, 1, 8);
  auto price = f.integer("Price", true, 0, 2147483647);
  auto version = f.text("CatalogVersion", false, 1, 64).value_or("0");
  // The required fields are optionals that may be empty until this check has passed; they are
  // dereferenced only below it.
  if (!f.ok()) return failure(kInvalidParams, f.error());
  auto bought =
      call.s.storage.purchase(call.playerId, version, *itemId, *currency, *price, call.s.now());
  if (!bought) return storageFailure(call.s, bought.error(), "PurchaseItem");
  switch (bought->outcome) {
    case Outcome::Ok:
      return answer({{"Items", json::array({itemJson(bought->value)})}});
    case Outcome::NotFound:
      return failure(kItemNotFound, "No item " + *itemId + " in catalog " + version + ".");
    case Outcome::WrongCurrency:
      return failure(kWrongVirtualCurrency, *itemId + " has no price in " + *currency + ".");
    case Outcome::WrongPrice:
      return failure(kWrongPrice,
                     "The price of " + *itemId + " is not " + std::to_string(*price) + ".");
    // Takes InsufficientFunds and any outcome without a case above, so a new Outcome from purchase
    // would be reported as a lack of money until it gets its own case.
    default:
      return failure(kInsufficientFunds, "Not enough " + *currency + " to buy " + *itemId + ".");
  }
}

HttpResponse subtractUserVirtualCurrency(Call& call) {
  Fields f(call.body);
  auto currency = f.text("VirtualCurrency", true, 1, 8);
  // The lower bound of 1 matters: a negative amount would turn the subtraction into a gift. The
  // upper bound is the largest signed 32-bit number, so negating it below cannot overflow.
  auto amount = f.integer("Amount", true, 1, 2147483647);
  if (!f.ok()) return failure(kInvalidParams, f.error());
  auto paid = call.s.storage.subtract(call.playerId, *currency, *amount);
  if (!paid) return storageFailure(call.s, paid.error(), "SubtractUserVirtualCurrency");
  if (paid->outcome == Outcome::WrongCurrency) {
    return failure(kInvalidVirtualCurrency, "There is no virtual currency " + *currency + ".");
  }
  if (paid->outcome != Outcome::Ok) {
    return failure(kInsufficientFunds,
                   "The balance of " + *currency + " is below " + std::to_string(*amount) + ".");
  }
  // BalanceChange is signed as the change itself: an Amount of 30 is answered with -30.
  return answer({{"PlayFabId", call.playerId},
                 {"VirtualCurrency", *currency},
                 {"BalanceChange", -*amount},
                 {"Balance", paid->value}});
}

// Checks the whole request while collecting it into one UserDataWrite, and calls the storage only
// at the end, so a bad tenth value does not leave the first nine written.
HttpResponse updateUserData(Call& call) {
  Fields f(call.body);
  // A player writes only their own data: naming anyone, even oneself, is refused.
  if (f.has("PlayFabId")) {
    return failure(kInvalidParams,
                   "PlayFabId is not accepted here: a player writes only their own data.");
  }
  const json* data = f.object("Data", false);
  const json* remove = f.array("KeysToRemove", false, kMaxKeysPerWrite);
  auto permission = f.text("Permission", false, 1, 16).value_or("Private");
  if (!f.ok()) return failure(kInvalidParams, f.error());
  if (permission != "Public" && permission != "Private") {
    return failure(kInvalidParams, "Permission must be Public or Private.");
  }
  if (!data && !remove) return failure(kInvalidParams, "Data or KeysToRemove is required.");
  UserDataWrite write;
  // One flag covers the whole write, so keys that need different permissions take separate calls.
  // Leaving Permission out makes the write private.
  write.isPublic = permission == "Public";
  if (data) {
    if (data->size() > kMaxKeysPerWrite) {
      return failure(kTooManyKeys, "At most 10 keys may be written at once.");
    }
    for (const auto& [key, value] : data->items()) {
      if (key.empty() || key.size() > kMaxKeyLength) {
        return failure(kKeyLengthExceeded, "Keys must be 1 to 64 characters long.");
      }
      // A null is queued as nullopt, which keeps it apart from an empty text: the empty text is a
      // value to store.
      if (value.is_null()) {
        write.set.emplace_back(key, std::nullopt);
      } else if (!value.is_string()) {
        return failure(kInvalidParams, "The value of " + key + " must be a text or null.");
      } else if (value.get_ref<const std::string&>().size() > kMaxValueLength) {
        return failure(kDataLengthExceeded, "The value of " + key + " is longer than 10000 bytes.");
      } else {
        write.set.emplace_back(key, value.get<std::string>());
      }
    }
  }
  if (remove) {
    for (const auto& key : *remove) {
      if (!key.is_string()) return failure(kInvalidParams, "KeysToRemove must hold texts.");
      write.remove.push_back(key.get<std::string>());
    }
  }
  auto written =
      call.s.storage.writeUserData(call.playerId, write, kMaxKeysPerPlayer, call.s.now());
  if (!written) return storageFailure(call.s, written.error(), "UpdateUserData");
  // The only refusal expected from writeUserData is the limit on keys per player, so any outcome
  // other than Ok is worded as that.
  if (written->outcome != Outcome::Ok) {
    return failure(kTooManyKeys, "A player may hold at most 100 keys of user data.");
  }
  return answer({{"DataVersion", written->value}});
}

// Reads the caller's own data, or another player's when PlayFabId names one. Naming oneself counts
// as reading one's own data, so private keys are included then too.
HttpResponse getUserData(Call& call) {
  Fields f(call.body);
  auto other = f.text("PlayFabId", false, 1, 64);
  const json* keys = f.array("Keys", false, 100);
  if (!f.ok()) return failure(kInvalidParams, f.error());
  // A missing Keys and an empty one both reach the storage as an empty list and cannot be told
  // apart there.
  std::vector<std::string> wanted;
  if (keys) {
    for (const auto& key : *keys) {
      if (!key.is_string()) return failure(kInvalidParams, "Keys must hold texts.");
      wanted.push_back(key.get<std::string>());
    }
  }
  const std::string target = other.value_or(call.playerId);
  const bool self = target == call.playerId;
  // The session already vouches for the caller, so only another player is looked up. Without the
  // lookup an unknown id could not be told from a player who has no public data.
  if (!self) {
    auto exists = call.s.storage.playerExists(target);
    if (!exists) return storageFailure(call.s, exists.error(), "GetUserData");
    if (!*exists) return failure(kAccountNotFound, "No player " + target + ".");
  }
  // Another player's private keys never leave the server.
  auto data = call.s.storage.readUserData(target, !self, wanted);
  if (!data) return storageFailure(call.s, data.error(), "GetUserData");
  json out = json::object();
  for (const auto& e : data->entries) {
    out[e.key] = {{"Value", e.value},
                  {"LastUpdated", isoTime(e.updatedAt)},
                  {"Permission", e.isPublic ? "Public" : "Private"}};
  }
  return answer({{"Data", out}, {"DataVersion", data->dataVersion}});
}

// Only words the refusal; the decision is made in submitRating. With a stored rating the text
// names the two values one duel away from it, and with nullopt only the starting rating. The
// constants quoted here must therefore be the ones the storage applies.
HttpResponse ratingRefused(std::int64_t asked, std::optional<std::int64_t> stored) {
  const std::string rule =
      stored ? "the stored " + std::to_string(*stored) + " plus " + std::to_string(kWinStep) +
                   " (a won duel) or minus " + std::to_string(kLossStep) +
                   " (a lost one, never below " + std::to_string(kLowestRating) + ")"
             : std::to_string(kStartingRating) + " for a player without a rating";
  return failure(kInvalidParams, "PVP_TIER cannot become " + std::to_string(asked) +
                                     ": it may only be " + rule + ".");
}

// Works in two passes: each entry is checked and collected first, and the storage is called only
// when all are well formed. An error in the last entry therefore stops the first from being
// written.
HttpResponse updatePlayerStatistics(Call& call) {
  Fields f(call.body);
  const json* stats = f.array("Statistics", true, 10);
  if (!f.ok()) return failure(kInvalidParams, f.error());
  std::vector<std::pair<std::string, std::int64_t>> values;
  for (const auto& entry : *stats) {
    if (!entry.is_object()) return failure(kInvalidParams, "Statistics must hold objects.");
    Fields e(entry);
    auto name = e.text("StatisticName", true, 1, 50);
    // The bounds are those of a signed 32-bit integer, though the value is carried in 64 bits from
    // here on.
    auto value = e.integer("Value", true, -2147483648LL, 2147483647LL);
    if (!e.ok()) return failure(kInvalidParams, e.error());
    if (!validStatisticName(*name)) {
      return failure(kInvalidStatisticName, "Statistic names use letters, digits, _ - and .");
    }
    values.emplace_back(*name, *value);
  }
  if (values.empty()) return failure(kInvalidParams, "Statistics must name at least one value.");
  // The PVP rating only moves by the rules of a duel; it goes first, so a refused rating
  // writes nothing at all.
  const auto rating = std::find_if(values.begin(), values.end(),
                                   [](const auto& v) { return v.first == kPvpBoard; });
  if (rating != values.end()) {
    // find_if returns the first rating and erase removes only that one. A second would stay in
    // values and reach setStatistics, past the duel rules, so a repeated rating is refused
    // outright.
    if (std::count_if(values.begin(), values.end(),
                      [](const auto& v) { return v.first == kPvpBoard; }) > 1) {
      return failure(kInvalidParams, "PVP_TIER may be named once.");
    }
    auto rated =
        call.s.storage.submitRating(call.playerId, kPvpBoard, rating->second, call.s.now());
    if (!rated) return storageFailure(call.s, rated.error(), "UpdatePlayerStatistics");
    if (rated->outcome != Outcome::Ok) return ratingRefused(rating->second, rated->value.before);
    // Taken out so that setStatistics does not write the rating again. The erase invalidates the
    // iterator, so rating must not be used after this line.
    values.erase(rating);
    // A request that held only the rating is finished here, and the second storage call is saved.
    if (values.empty()) return answer(json::object());
  }
  auto set = call.s.storage.setStatistics(call.playerId, values, call.s.now());
  if (!set) return storageFailure(call.s, set.error(), "UpdatePlayerStatistics");
  return answer(json::object());
}

// One page of a board: count rows from the zero-based row start. leaderboardQuery limits start to
// 100000000 and count to 100, so the sum in onTop cannot overflow or be negative before its cast.
struct LeaderboardQuery {
  std::string board;
  std::int64_t start = 0;
  std::int64_t count = 0;
  // Within the rows kept in memory.
  bool onTop() const { return static_cast<std::size_t>(start + count) <= kTopDepth; }
};

// The query, or the refusal in failed.
std::optional<LeaderboardQuery> leaderboardQuery(const json& body, HttpResponse& failed) {
  // Both leaderboard handlers read their request through here, so they agree on limits and
  // defaults. On nullopt failed holds the complete answer; on success it is left untouched.
  Fields f(body);
  auto name = f.text("StatisticName", true, 1, 50);
  auto start = f.integer("StartPosition", true, 0, 100000000);
  auto count = f.integer("MaxResultsCount", false, 1, 100).value_or(10);
  if (!f.ok()) {
    failed = failure(kInvalidParams, f.error());
    return std::nullopt;
  }
  if (!validStatisticName(*name)) {
    failed = failure(kInvalidStatisticName, "Bad statistic name.");
    return std::nullopt;
  }
  return LeaderboardQuery{*name, *start, count};
}

// A window of a board's first rows, written out once per change of the board.
HttpResponse leaderboardWindow(const TopList& top, const LeaderboardQuery& q) {
  const auto& rows = top.rows();
  HttpResponse r;
  // The window itself is the key of the kept text, for example "0+10". The plus sign keeps start 1
  // with count 23 ("1+23") apart from start 12 with count 3 ("12+3"). The board is not in the key
  // because each TopList holds one board.
  r.body = top.answer(std::to_string(q.start) + "+" + std::to_string(q.count), [&] {
    std::vector<BoardEntry> entries;
    // Stops at the end of the board or of the window, whichever comes first: start 95 and count 10
    // on a board of 98 rows give positions 95, 96 and 97. A start past the end gives an empty
    // list, not an error.
    for (auto i = static_cast<std::size_t>(q.start);
         i < rows.size() && i < static_cast<std::size_t>(q.start + q.count); ++i) {
      entries.push_back(
          {rows[i].playerId, rows[i].nickname, rows[i].value, static_cast<std::int64_t>(i)});
    }
    // Only the body text is kept; the response around it is built anew for each request.
    return answer({{"Leaderboard", boardJson(entries)}, {"Version", 0}}).body;
  });
  return r;
}

HttpResponse getLeaderboard(Call& call) {
  HttpResponse failed;
  auto q = leaderboardQuery(call.body, failed);
  if (!q) return failed;
  // A window that reaches even one row past kTopDepth is read wholly from the storage, so an
  // answer is never pieced together from two sources.
  if (q->onTop()) {
    auto top = call.s.storage.boardTop(q->board);
    if (!top) return storageFailure(call.s, top.error(), "GetLeaderboard");
    return leaderboardWindow(**top, *q);
  }
  auto entries = call.s.storage.leaderboard(q->board, q->start, q->count);
  if (!entries) return storageFailure(call.s, entries.error(), "GetLeaderboard");
  return answer({{"Leaderboard", boardJson(*entries)}, {"Version", 0}});
}

// The quick form of getLeaderboard, for windows whose board is already in memory. Nullopt means
// "not answered here" and is no error: a bad query gives it too, dropping the refusal in failed,
// because getLeaderboard checks the query again and words the refusal itself.
std::optional<HttpResponse> getLeaderboardAtOnce(Call& call) {
  HttpResponse failed;
  auto q = leaderboardQuery(call.body, failed);
  if (!q || !q->onTop()) return std::nullopt;
  auto top = call.s.storage.boardTopInMemory(q->board);
  if (!top) return std::nullopt;
  return leaderboardWindow(*top, *q);
}

// The rows around one player, the caller unless PlayFabId names another. The storage picks the
// rows and their positions, and an empty result is taken to mean that the player does not exist.
HttpResponse getLeaderboardAroundPlayer(Call& call) {
  Fields f(call.body);
  auto name = f.text("StatisticName", true, 1, 50);
  auto count = f.integer("MaxResultsCount", false, 1, 100).value_or(10);
  auto other = f.text("PlayFabId", false, 1, 64);
  if (!f.ok()) return failure(kInvalidParams, f.error());
  if (!validStatisticName(*name)) return failure(kInvalidStatisticName, "Bad statistic name.");
  const std::string target = other.value_or(call.playerId);
  auto entries = call.s.storage.aroundPlayer(*name, target, count);
  if (!entries) return storageFailure(call.s, entries.error(), "GetLeaderboardAroundPlayer");
  if (entries->empty()) return failure(kAccountNotFound, "No player " + target + ".");
  return answer({{"Leaderboard", boardJson(*entries)}, {"Version", 0}});
}

// Gives the wait both in the text and as Retry-After, which HTTP defines in seconds, so a client
// can obey it without parsing the message.
HttpResponse limited(std::int64_t seconds) {
  auto r = failure(kRateLimited, "Too many calls; wait " + std::to_string(seconds) + " s.");
  r.headers.emplace_back("Retry-After", std::to_string(seconds));
  return r;
}

// Parses the body and checks the content type; nullopt sets the failure answer.
std::optional<json> readBody(const HttpRequest& req, HttpResponse& failed) {
  auto type = req.header("content-type");
  // A request without the header is accepted. The match is on the beginning only, so
  // "application/json; charset=utf-8" passes.
  if (!type.empty() && type.rfind("application/json", 0) != 0) {
    failed = failure(kInvalidContentType, "Content-Type must be application/json.");
    return std::nullopt;
  }
  std::string error;
  auto body = parseObject(req.body, error);
  if (!body) {
    // Makes a sentence of the parser's message, together with the full stop added below. The cast
    // to unsigned char is needed because toupper is undefined for negative char values.
    error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(error[0])));
    failed = failure(kInvalidRequest, error + ".");
  }
  return body;
}

// Checked before hashing, so an overlong header costs no hash and no storage lookup. A ticket made
// by loginWithCustomId is far shorter.
constexpr std::size_t kLongestTicket = 256;

// Turns a handler for a known player into one for a raw request: it finds the player by the
// ticket, then leaves the rest of the call to runPlayerCall, which is given limited and readBody
// to build this dialect's refusals and read the body.
Handler authenticated(CallHandler handler) {
  return [handler](const HttpRequest& req, Services& s) -> HttpResponse {
    auto ticket = req.header("x-authorization");
    if (ticket.empty()) {
      return failure(kNotAuthenticated, "This call needs a session ticket in X-Authorization.");
    }
    if (ticket.size() > kLongestTicket)
      return failure(kInvalidSessionTicket, "The session ticket is not valid.");
    // Sessions are stored under the ticket's hash, so the ticket is hashed the same way as at
    // login. The result has two layers: an error means the storage failed and gives 500, while an
    // empty optional means no such live session and gives 401.
    auto session = s.storage.findSession(sha256Hex(ticket), s.now());
    if (!session) return storageFailure(s, session.error(), "session");
    if (!*session) {
      return failure(kInvalidSessionTicket, "The session ticket is not valid or has expired.");
    }
    return runPlayerCall(req, s, (*session)->playerId, {limited, readBody}, handler);
  };
}

// The counterpart of authenticated for quick handlers. It does not refuse a missing or overlong
// ticket but returns nullopt, which leaves the wording of the refusal to authenticated. The ticket
// is passed on as it came, not hashed.
QuickHandler authenticatedAtOnce(QuickCallHandler handler) {
  return [handler](const HttpRequest& req, Services& s) -> std::optional<HttpResponse> {
    auto ticket = req.header("x-authorization");
    if (ticket.empty() || ticket.size() > kLongestTicket) return std::nullopt;
    return quickPlayerCall(req, s, ticket, {limited, readBody}, handler);
  };
}

HttpResponse loginWithCustomId(const HttpRequest& req, Services& s) {
  // Login has no player to count calls against yet, so the limit goes by remote address, and it
  // comes first, before the body is parsed or anything is hashed. A result of zero means go ahead;
  // any other is the seconds to wait.
  if (auto wait = s.addresses.admit("addr:" + req.remote, RateLimiter::Clock::now())) {
    return limited(wait);
  }
  HttpResponse failed;
  auto body = readBody(req, failed);
  if (!body) return failed;
  Fields f(*body);
  auto title = f.text("TitleId", false, 1, 64);
  // The custom id is the account's only secret, so it must be long enough to guess at no
  // better than chance. It is kept only as a hash.
  auto customId = f.text("CustomId", true, 16, 100);
  // Off unless asked for, so a mistyped custom id is answered with AccountNotFound and does not
  // quietly start a new account.
  bool create = f.boolean("CreateAccount", false).value_or(false);
  if (!f.ok()) return failure(kInvalidParams, f.error());
  // Checked only when the server has a title id configured; a request that names none is then
  // refused as well.
  if (!s.settings.titleId.empty() && title.value_or("") != s.settings.titleId) {
    return failure(kInvalidTitleId, "This server does not serve that title id.");
  }
  const Millis now = s.now();
  auto player = s.storage.login(sha256Hex(*customId), create, "", now);
  if (!player) return storageFailure(s, player.error(), "LoginWithCustomID");
  if (player->outcome != Outcome::Ok) {
    return failure(kAccountNotFound,
                   "No account has that custom id; set CreateAccount to make one.");
  }
  // The plain ticket exists only in this answer, and the storage gets its hash. A lost ticket
  // therefore cannot be read back, and the player has to log in again.
  const std::string ticket = randomHex(32);
  // The lifetime is set in seconds while times here are in milliseconds, hence the factor: 3600
  // becomes 3600000.
  auto made = s.storage.createSession(sha256Hex(ticket), player->value.id,
                                      now + s.settings.sessionTtlSeconds * 1000);
  if (!made) return storageFailure(s, made.error(), "LoginWithCustomID");
  auto r = answer({{"PlayFabId", player->value.id},
                   {"SessionTicket", ticket},
                   {"NewlyCreated", player->value.newlyCreated},
                   {"LastLoginTime", isoTime(now)},
                   {"SettingsForUser", {{"NeedsAttribution", false}}}});
  // Set by hand because login does not pass through runPlayerCall and the request itself names no
  // player.
  r.player = player->value.id;
  return r;
}

}  // namespace

// Login is added on its own because it is the call that hands out tickets. All others go through
// authenticated, so a new entry in the table below cannot be reached without a session.
std::vector<Route> accountRoutes() {
  struct Entry {
    const char* name;
    CallHandler handler;
    // Left null for calls without a quick form; the route then gets an empty QuickHandler.
    QuickCallHandler atOnce = nullptr;
  };
  static constexpr Entry kCalls[] = {
      {"GetUserInventory", getUserInventory},
      {"GetCatalogItems", getCatalogItems},
      {"PurchaseItem", purchaseItem},
      {"SubtractUserVirtualCurrency", subtractUserVirtualCurrency},
      {"UpdateUserData", updateUserData},
      {"GetUserData", getUserData},
      {"UpdatePlayerStatistics", updatePlayerStatistics},
      {"GetLeaderboard", getLeaderboard, getLeaderboardAtOnce},
      {"GetLeaderboardAroundPlayer", getLeaderboardAroundPlayer},
  };
  std::vector<Route> routes;
  routes.push_back({"POST", "/Client/LoginWithCustomID", loginWithCustomId});
  for (const auto& call : kCalls) {
    routes.push_back({"POST", std::string("/Client/") + call.name, authenticated(call.handler),
                      call.atOnce ? authenticatedAtOnce(call.atOnce) : QuickHandler()});
  }
  return routes;
}

}  // namespace server
