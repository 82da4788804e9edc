#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "platform/RemoteCall.h"
#include "platform/ServiceSession.h"

namespace platform {

// The account service in the dialect of the published PlayFab client API: a custom-id
// login, the virtual currency, the catalog and purchases, public user data, player
// statistics and leaderboards. Every number taken from an answer is checked to be a whole
// number in its field's range (else the field reads as 0) and every name is cut to a fit
// text (RemoteText). Answers arrive on the thread that polls the HTTP client.
class AccountClient {
 public:
  struct LeaderboardEntry {
    std::string playFabId;
    std::string displayName;  // empty when the player has none
    std::int32_t statValue = 0;
    std::int32_t position = 0;  // 0-based
  };
  struct CatalogItem {
    std::string itemId;
    std::map<std::string, std::int32_t> prices;  // virtual currency -> price
  };
  using UserData = std::map<std::string, std::string>;

  // baseUrl: the service's address without the trailing "/Client/...". titleId is sent with
  // every login.
  AccountClient(HttpClient& http, std::string baseUrl, std::string titleId);

  // The id the player logs in with (a secret: never logged); a new one signs out.
  void SetCustomId(std::string customId);
  bool hasCustomId() const { return !customId_.empty(); }

  // LoginWithCustomID (CreateAccount true): the PlayFab id, and a fresh ticket for the
  // calls after it.
  void LoginWithCustomID(RemoteCallback<std::string> done);
  // GetUserInventory: the virtual currency balances.
  void GetUserInventory(RemoteCallback<std::map<std::string, std::int32_t>> done);
  void GetCatalogItems(std::string catalogVersion, RemoteCallback<std::vector<CatalogItem>> done);
  void PurchaseItem(std::string catalogVersion, std::string itemId, std::string currency,
                    std::int32_t price, RemoteCallback<base::Done> done);
  // The new balance.
  void SubtractUserVirtualCurrency(std::string currency, std::int32_t amount,
                                   RemoteCallback<std::int32_t> done);
  void UpdateUserData(UserData data, bool isPublic, RemoteCallback<base::Done> done);
  // Another player's public data (or the player's own, with an empty id).
  void GetUserData(std::string playFabId, RemoteCallback<UserData> done);
  void UpdatePlayerStatistics(std::string statisticName, std::int32_t value,
                              RemoteCallback<base::Done> done);
  void GetLeaderboardAroundPlayer(std::string statisticName, std::int32_t maxResultsCount,
                                  RemoteCallback<std::vector<LeaderboardEntry>> done);
  void GetLeaderboard(std::string statisticName, std::int32_t startPosition,
                      std::int32_t maxResultsCount,
                      RemoteCallback<std::vector<LeaderboardEntry>> done);

  const std::string& baseUrl() const { return session_.baseUrl(); }

 private:
  void Login(RemoteCallback<std::string> done, bool explicitLogin);

  ServiceSession session_;
  std::string titleId_;
  std::string customId_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace platform
