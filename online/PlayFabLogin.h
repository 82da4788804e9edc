#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/SceneSingleton.h"
#include "online/OnlineChain.h"
#include "online/RankingPage.h"
#include "platform/AccountClient.h"

namespace core {
class PlayerPrefsManager;
}
namespace shell {
class PopUpObjectManager;
}

namespace online {

class PlayNANOOExample;

// The game's client of the account service ("PlayfabManager"): it logs the player in with
// the id of the sign-in, publishes the player's build for others to fight, keeps the PVP
// rating "PVP_TIER", shows the PVP window's three tabs (Fight: five opponents ranked near the
// player; Ranking: the top 100; Reward: the table of the weekly and season rewards) and turns
// the reward code "RC" that the server grants into mail.
class PlayFabLogin : public engine::SceneSingleton<PlayFabLogin> {
 public:
  static constexpr std::string_view kObjectName = "PlayfabManager";
  static constexpr const char* kStatistic = "PVP_TIER";
  static constexpr std::int32_t kStartingRating = 1000;
  static constexpr std::size_t kRows = 5;
  static constexpr std::size_t kBuildValues = 10;
  static constexpr std::size_t kTop = 100;
  static constexpr float kCardHeight = 120.0f;
  // The ten public keys of a build, in the order of enemyAllData's values.
  static constexpr std::array<std::string_view, kBuildValues> kBuildKeys = {
      "ACC", "ATK", "BACK_GND", "CRC", "CRD", "HP", "HP_REC", "MATT", "UNIFORM", "userName"};

  // A Fight row ends as one of these; an empty row is hidden and cannot be chosen.
  enum class Row { Empty, Loading, Ready, Failed };

  struct Neighbours {
    core::PlayerPrefsManager& prefs;
    platform::AccountClient& account;
    PlayNANOOExample& playNanoo;  // the reward mail goes through the game service
    shell::PopUpObjectManager& popUps;
    WaitOverlay& overlay;
  };

  explicit PlayFabLogin(Neighbours neighbours);

  // Fields, wired by the builder ----------------------------------------------------------
  std::map<std::string, platform::AccountClient::CatalogItem> catalogItemDic;
  engine::Node* pvppoup = nullptr;
  engine::Node* TAB_Fight = nullptr;
  engine::Node* TAB_Ranking = nullptr;
  engine::Node* TAB_Reword = nullptr;
  engine::Node* View_Fight = nullptr;    // child 0 the opponent list
  engine::Node* View_Ranking = nullptr;  // child 0 the card container (a scroll area)
  engine::Node* View_Ranking_Child = nullptr;
  engine::Node* View_Reword = nullptr;
  std::array<engine::Node*, kRows> rows{};  // the rows' nodes, hidden while empty
  std::array<engine::TextLabel*, kRows> tierText{};
  std::array<engine::TextLabel*, kRows> userName{};
  std::array<engine::TextLabel*, kRows> userMattzip{};
  std::array<std::string, kRows> userInnerId;
  engine::TextLabel* fightStatus = nullptr;  // why the list is empty
  engine::TextLabel* pvpTicket = nullptr;
  std::string RankingCard{RankingPage::kCardTemplate};
  std::int32_t enemyUserAmount = static_cast<std::int32_t>(kRows);
  std::string myPlayFabId;
  std::int32_t myRankingPosition = 0;
  std::int32_t rankAmount = static_cast<std::int32_t>(kTop);
  std::int32_t myTierScore = 0;
  std::int32_t rank_index = 0;
  // Ten values per Fight row, read by key; a key the build lacks or holds no fit value for
  // gets its default.
  std::array<std::string, kRows * kBuildValues> enemyAllData;
  bool isRainkingLoading = false;
  std::int32_t gold = 0;  // "RC" at login: the reward code
  bool isGetAllDataCheak3 = false;
  engine::Node* myRankingBox = nullptr;  // children: rank, name, rating labels
  std::array<std::string, kTop> innerPlayFabId;
  std::array<std::int32_t, kTop> innerStatValue{};
  engine::RoutineHandle popopopom;
  engine::ScrollArea* rankingScroll = nullptr;

  void Awake() override;

  void OpenPopUP();
  void ClosePopUP();
  // 0 Fight, 1 Ranking, 2 Reward; any other does nothing.
  void Tap_Click(int buttonIndex);
  void StopTheRankLoading();
  // The login chain: login, the reward code, the build, the own rating, the conversion.
  void RewordRC();
  void SetData();
  void SetDataInit();
  // Sets "PVP_TIER"; the server takes only 1000 for a new player or a duel's step.
  void SubmitScore(int playerScore);

  Row row(std::size_t index) const { return rowStates_.at(index); }
  // The ten values of a Ready row, for the duel.
  std::array<std::string, kBuildValues> BuildOfRow(std::size_t index) const;
  bool loggedIn() const { return !myPlayFabId.empty(); }

 private:
  engine::Routine LoginWhenSignedIn();
  engine::Routine LoadRankingCards(std::uint64_t run, std::size_t count,
                                   std::vector<std::string> names);
  // Runs `then` after the current (or a new) login chain ends: true when it logged in.
  void AfterLogin(std::function<void(bool)> then);
  void LoginEnded(bool ok);
  void Publish(std::function<void(bool)> then);
  void RequestMyBored(std::function<void(bool)> then);
  void RequestAroundLeaderboard(std::uint64_t run);
  void LoadRows(std::uint64_t run, std::size_t next);
  void RequestLeaderboad(std::uint64_t run);
  void GetMyData(std::int32_t tierScore);
  void CardInit(std::string_view name, std::string_view score);
  void ReturnCards();
  void ConvertRewardCode();
  void Buy(const std::string& itemId);
  void FightList();
  void FightFailed(std::uint64_t run);
  void ClearRows();
  void ShowRow(std::size_t index);
  void Highlight(engine::Node* tab);
  void LeaderboardFailed(const platform::RemoteError& error);

  core::PlayerPrefsManager& prefs_;
  platform::AccountClient& account_;
  PlayNANOOExample& playNanoo_;
  shell::PopUpObjectManager& popUps_;
  WaitOverlay& overlay_;
  std::array<Row, kRows> rowStates_{};
  std::array<std::string, kRows> rowNames_;  // from the leaderboard's answer
  Chain login_{"login"};
  Chain reward_{"reward conversion"};
  Chain fight_{"fight list"};
  Chain ranking_{"top list"};
  std::vector<std::function<void(bool)>> afterLogin_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// A build value from another player's public data, by key: the value when it is fit for
// its key (a number in range, a name cut to a fit text), else the key's default.
std::string BuildValue(std::string_view key, const std::string* value);

}  // namespace online
