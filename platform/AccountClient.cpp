/*
 * Turns each account operation into a JSON POST-style call on a ServiceSession and its answer into
 * a typed value or an error. Answers pass through Reading, which unwraps the envelope first and
 * then runs the reader given by the method. The session gets its ticket either from an explicit
 * login or by calling back into Login through the handler set in the constructor. The custom id
 * has to be set before either kind of login can succeed, and changing it drops the session.
 */
#include "platform/AccountClient.h"

#include <limits>
#include <utility>

#include "platform/RemoteJson.h"

namespace platform {
namespace {

using remote_json::Dump;
using remote_json::json;
using remote_json::Malformed;
using remote_json::Text;
using remote_json::Whole;

// The limits are held in 64 bits so that a number is checked at full width before it is narrowed
// to 32 bits.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// A board has fewer players than this; a position beyond it is not believed.
constexpr std::int64_t kLastPosition = 1000000000;

// The published API's envelope: {"code":200,"status":"OK","data":{...}} or an error with
// "error" and "errorMessage".
Remote<json> Unwrap(const ServiceSession::Answer& answer) {
  // Parsed before the status is looked at, because a refusal also takes its message from the body.
  std::optional<json> body = remote_json::ParseObject(answer.body);
  if (answer.status == 200) {
    if (!body) return Malformed(answer.status, "the answer is not a JSON object");
    const auto data = body->find("data");
    // A status of 200 is not enough: without a data object the readers would have nothing to
    // search, so the answer counts as malformed.
    if (data == body->end() || !data->is_object()) {
      return Malformed(answer.status, "the answer has no data");
    }
    return *data;
  }
  return remote_json::Refusal(answer.status, body, "errorMessage");
}

// Hands the data of a successful answer to read, which makes the caller's value of it.
template <class T, class Read>
RemoteCallback<ServiceSession::Answer> Reading(RemoteCallback<T> done, Read read) {
  // Unwrap runs ahead of read, so a reader only ever sees the data object and never the envelope
  // or a refused answer.
  return remote_json::Reading<T>(std::move(done), Unwrap, std::move(read));
}

// Shared by both leaderboard calls. A missing list is an error, but a bad entry is only skipped,
// so the result can hold fewer entries than the answer did. The order of the answer is kept.
Remote<std::vector<AccountClient::LeaderboardEntry>> Board(const json& data) {
  const auto list = data.find("Leaderboard");
  if (list == data.end() || !list->is_array())
    return Malformed(200, "no Leaderboard in the answer");
  std::vector<AccountClient::LeaderboardEntry> entries;
  for (const json& entry : *list) {
    if (!entry.is_object()) continue;
    AccountClient::LeaderboardEntry read;
    read.playFabId = RemoteText(Text(entry, "PlayFabId"), 64);
    if (read.playFabId.empty()) continue;  // no one to show or fight
    read.displayName = RemoteText(Text(entry, "DisplayName"));
    // The cast cannot lose digits, since Whole is given the 32-bit range as its bounds. Scores may
    // be negative; positions may not.
    read.statValue = static_cast<std::int32_t>(Whole(entry, "StatValue", kInt32Min, kInt32Max));
    read.position = static_cast<std::int32_t>(Whole(entry, "Position", 0, kLastPosition));
    entries.push_back(std::move(read));
  }
  return entries;
}

}  // namespace

AccountClient::AccountClient(HttpClient& http, std::string baseUrl, std::string titleId)
    : session_(http, std::move(baseUrl), "X-Authorization", ""), titleId_(std::move(titleId)) {
  // The handler may run after this client is gone. It holds a weak reference to alive_, which
  // expires with the client, and checks it before touching this. Once it has expired, the ticket
  // callback is not called.
  std::weak_ptr<char> alive = alive_;
  session_.SetSignIn([this, alive](RemoteCallback<std::string> ticket) {
    if (alive.expired()) return;
    // Asks for the implicit form, so Login hands back the ticket itself instead of storing it and
    // returning the player's id.
    Login(
        [ticket = std::move(ticket)](Remote<std::string> signedIn) {
          // The implicit sign-in hands on the ticket; the session keeps it.
          ticket(std::move(signedIn));
        },
        /*explicitLogin=*/false);
  });
}

void AccountClient::SetCustomId(std::string customId) {
  // Setting the same id again must not cost the player the current session.
  if (customId == customId_) return;
  customId_ = std::move(customId);
  // The ticket belongs to the previous identity, so it must not serve calls made for the new one.
  session_.SignOut();
}

void AccountClient::LoginWithCustomID(RemoteCallback<std::string> done) {
  Login(std::move(done), /*explicitLogin=*/true);
}

// One request serves both kinds of login; explicitLogin decides what done receives. When true, the
// ticket goes into the session and done gets the PlayFab id. When false, done gets the ticket and
// the session is left for its caller to update.
void AccountClient::Login(RemoteCallback<std::string> done, bool explicitLogin) {
  // Without an id no request is sent, and done runs before this method returns.
  if (customId_.empty()) {
    done(RemoteError{RemoteError::Kind::Refused, 0, "NoIdentity", "no custom id to log in with"});
    return;
  }
  json body = {{"CustomId", customId_}, {"CreateAccount", true}};
  if (!titleId_.empty()) body["TitleId"] = titleId_;
  std::weak_ptr<char> alive = alive_;
  // A copy of the id this request is made for, compared with customId_ when the answer arrives.
  const std::string forId = customId_;
  // This request is what obtains the ticket, so it goes out through CallOpen, while the other
  // operations use Call.
  session_.CallOpen(
      "/Client/LoginWithCustomID", Dump(body),
      Reading<std::string>(
          std::move(done),
          [this, alive, explicitLogin, forId](const json& data) -> Remote<std::string> {
            // The ticket is taken exactly as received, as a shortened one would no longer match;
            // only the id goes through RemoteText.
            const std::string ticket = Text(data, "SessionTicket");
            const std::string id = RemoteText(Text(data, "PlayFabId"), 64);
            if (ticket.empty() || id.empty())
              return Malformed(200, "the login gave no ticket or id");
            // The implicit sign-in returns the ticket to its session; the explicit login keeps it
            // here, unless the identity changed while it was under way.
            if (!explicitLogin) return ticket;
            // The alive check has to come first, because customId_ and session_ are members of a
            // client that may be gone. If the id changed from A to B during the login, A's ticket
            // is dropped, yet done still receives A's id.
            if (!alive.expired() && forId == customId_) session_.UseTicket(ticket);
            return id;
          }));
}

void AccountClient::GetUserInventory(RemoteCallback<std::map<std::string, std::int32_t>> done) {
  session_.Call(
      "/Client/GetUserInventory", "{}",
      Reading<std::map<std::string, std::int32_t>>(
          std::move(done), [](const json& data) -> Remote<std::map<std::string, std::int32_t>> {
            // A player without a currency object gets an empty map as a success, not an error.
            std::map<std::string, std::int32_t> balances;
            const auto money = data.find("VirtualCurrency");
            if (money == data.end() || !money->is_object()) return balances;
            for (const auto& [code, amount] : money->items()) {
              (void)amount;
              // The amount is looked up by the full code, while the map key is the code cut to 16.
              // Two codes that become equal after the cut share one entry, and the later one wins.
              balances[RemoteText(code, 16)] =
                  static_cast<std::int32_t>(Whole(*money, code, kInt32Min, kInt32Max));
            }
            return balances;
          }));
}

void AccountClient::GetCatalogItems(std::string catalogVersion,
                                    RemoteCallback<std::vector<CatalogItem>> done) {
  session_.Call("/Client/GetCatalogItems", Dump(json{{"CatalogVersion", catalogVersion}}),
                Reading<std::vector<CatalogItem>>(
                    std::move(done), [](const json& data) -> Remote<std::vector<CatalogItem>> {
                      // Unlike the balances, a missing catalog is an error, so a caller can tell
                      // it from a catalog with no items.
                      const auto catalog = data.find("Catalog");
                      if (catalog == data.end() || !catalog->is_array()) {
                        return Malformed(200, "no Catalog in the answer");
                      }
                      std::vector<CatalogItem> items;
                      for (const json& entry : *catalog) {
                        if (!entry.is_object()) continue;
                        CatalogItem item{RemoteText(Text(entry, "ItemId"), 64), {}};
                        if (item.itemId.empty()) continue;
                        // An item without a price object is still listed, with an empty price map.
                        const auto prices = entry.find("VirtualCurrencyPrices");
                        if (prices != entry.end() && prices->is_object()) {
                          for (const auto& [code, price] : prices->items()) {
                            (void)price;
                            // The lower bound is 0 here, unlike for balances, so a negative price
                            // is not taken over.
                            item.prices[RemoteText(code, 16)] =
                                static_cast<std::int32_t>(Whole(*prices, code, 0, kInt32Max));
                          }
                        }
                        items.push_back(std::move(item));
                      }
                      return items;
                    }));
}

void AccountClient::PurchaseItem(std::string catalogVersion, std::string itemId,
                                 std::string currency, std::int32_t price,
                                 RemoteCallback<base::Done> done) {
  // The price sent is the one the caller passes in; nothing here compares it with the catalog. The
  // answer's contents are not used beyond success or failure.
  session_.Call("/Client/PurchaseItem",
                Dump(json{{"CatalogVersion", catalogVersion},
                          {"ItemId", itemId},
                          {"VirtualCurrency", currency},
                          {"Price", price}}),
                Reading<base::Done>(std::move(done), remote_json::Nothing));
}

void AccountClient::SubtractUserVirtualCurrency(std::string currency, std::int32_t amount,
                                                RemoteCallback<std::int32_t> done) {
  session_.Call(
      "/Client/SubtractUserVirtualCurrency",
      Dump(json{{"VirtualCurrency", currency}, {"Amount", amount}}),
      Reading<std::int32_t>(std::move(done), [](const json& data) -> Remote<std::int32_t> {
        // Reads the balance left after the subtraction, not the amount taken.
        return static_cast<std::int32_t>(Whole(data, "Balance", kInt32Min, kInt32Max));
      }));
}

void AccountClient::UpdateUserData(UserData data, bool isPublic, RemoteCallback<base::Done> done) {
  // Starts as an explicit object, since a default json value is null and an empty map would then
  // send null instead of {}.
  json values = json::object();
  for (const auto& [key, value] : data) values[key] = value;
  session_.Call("/Client/UpdateUserData",
                Dump(json{{"Data", values}, {"Permission", isPublic ? "Public" : "Private"}}),
                Reading<base::Done>(std::move(done), remote_json::Nothing));
}

void AccountClient::GetUserData(std::string playFabId, RemoteCallback<UserData> done) {
  // With an empty id the body stays {}, and leaving PlayFabId out is what selects the player's own
  // data.
  json body = json::object();
  if (!playFabId.empty()) body["PlayFabId"] = playFabId;
  session_.Call("/Client/GetUserData", Dump(body),
                Reading<UserData>(std::move(done), [](const json& data) -> Remote<UserData> {
                  UserData values;
                  const auto entries = data.find("Data");
                  if (entries == data.end() || !entries->is_object()) return values;
                  // Each value is wrapped in an object of its own, so the text is read from its
                  // Value field; entries of another shape are skipped. Values are kept at full
                  // length, without the cut that names get.
                  for (const auto& [key, entry] : entries->items()) {
                    if (entry.is_object()) values[key] = Text(entry, "Value");
                  }
                  return values;
                }));
}

void AccountClient::UpdatePlayerStatistics(std::string statisticName, std::int32_t value,
                                           RemoteCallback<base::Done> done) {
  // Statistics is a list even for a single value. A name of score and a value of 5 become
  // [{"StatisticName":"score","Value":5}].
  session_.Call("/Client/UpdatePlayerStatistics",
                Dump(json{{"Statistics",
                           json::array({{{"StatisticName", statisticName}, {"Value", value}}})}}),
                Reading<base::Done>(std::move(done), remote_json::Nothing));
}

void AccountClient::GetLeaderboardAroundPlayer(std::string statisticName,
                                               std::int32_t maxResultsCount,
                                               RemoteCallback<std::vector<LeaderboardEntry>> done) {
  // No position is sent, as the list is centred on the player; each entry's own position tells
  // where it belongs.
  session_.Call("/Client/GetLeaderboardAroundPlayer",
                Dump(json{{"StatisticName", statisticName}, {"MaxResultsCount", maxResultsCount}}),
                Reading<std::vector<LeaderboardEntry>>(std::move(done), Board));
}

void AccountClient::GetLeaderboard(std::string statisticName, std::int32_t startPosition,
                                   std::int32_t maxResultsCount,
                                   RemoteCallback<std::vector<LeaderboardEntry>> done) {
  // Here the caller chooses the starting position, so a long board can be read in pages; the
  // answer goes through the same Board reader.
  session_.Call("/Client/GetLeaderboard",
                Dump(json{{"StatisticName", statisticName},
                          {"StartPosition", startPosition},
                          {"MaxResultsCount", maxResultsCount}}),
                Reading<std::vector<LeaderboardEntry>>(std::move(done), Board));
}

}  // namespace platform
