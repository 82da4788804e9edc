#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/SceneSingleton.h"
#include "online/OnlineChain.h"
#include "online/PvpStage.h"
#include "online/RankingPage.h"
#include "platform/AccountClient.h"

namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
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
//
// It also runs the duel against a Fight row's build: both sides simulated from numbers fixed
// at the start, each punching at its own rate for at most 30 s; a win is +3 and 5 diamonds,
// a loss (or the clock) -2, and a duel left unfinished costs its -2 at the quit or, when the
// app was killed, at the next login ("PVP_TierBeforeDuel" keeps the rating it started from).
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

  // The duel's fields, wired by the stage's builder -------------------------------------------
  // A figure: its picture (child 0 an effect picture, children 1 and 2 its knocked-out look,
  // 3 its outfit, 4 its hit volume);
  // a bar: child 0 the fill with its label as child 0, child 1 the name plate (RedNick or
  // BlueNick).
  engine::Node* myBody = nullptr;
  engine::Node* myHP = nullptr;
  engine::Node* myWeaponPos_Right = nullptr;  // where the player's punches leave from
  engine::Node* enemyBody = nullptr;
  engine::Node* enemyHP = nullptr;
  engine::Node* enemyWeaponPos_Left = nullptr;
  engine::TextLabel* RedNick = nullptr;
  engine::TextLabel* BlueNick = nullptr;
  std::string myMattzip, myPunchDPS, myCurrentHP, myMaxHp;
  std::string enemyMattzip, enemyPunchDPS, enemyCurrentHP, enemyMaxHp;
  std::int32_t _ACC = 0;
  double _ATK = 0.0;
  std::int32_t _BACK_GND = 0;
  float _CRC = 0.0f, _CRD = 0.0f, _HP = 0.0f, _HP_REC = 0.0f;
  double _MATT = 0.0;
  std::int32_t _UNIFORM = 0;
  std::string _userName;
  bool isTalZoo = false;  // a duel was entered and not finished
  engine::Node* PreparedPanel = nullptr;
  engine::TextLabel* CountText = nullptr;
  engine::TextLabel* TimerFillamount = nullptr;
  engine::Node* AniPanel = nullptr;
  bool isStart = false;
  double MY_PunchCnt = 0, fBlockedDam = 0, fAttackedDam = 0;
  double Enemy_PunchCnt = 0, eBlockedDam = 0, eAttackedDam = 0;
  float PvP_PunchSpeed = 0.0f;
  float cnt = 0.0f;
  engine::RoutineHandle MiniGameCo;
  // Children: 0-2 the player's lines, the opponent's lines and the rating line, 3 the victory's
  // reward, 4 the way out, 5 the victory banner, 6 the defeat banner.
  engine::Node* resultPanel = nullptr;
  engine::TextLabel* blockedDam = nullptr;
  engine::TextLabel* attackedDam = nullptr;
  engine::TextLabel* AllDam = nullptr;
  engine::TextLabel* EnemyblockedDam = nullptr;
  engine::TextLabel* EnemyattackedDam = nullptr;
  engine::TextLabel* EnemyAllDam = nullptr;
  engine::TextLabel* TierText = nullptr;
  float MY_fUserClickedCnt = 0.0f, Enemy_fUserClickedCnt = 0.0f;
  float tmp = 7.0f;
  std::int32_t myWeapon = 0, enemyWeapon = 0;  // the weapons the two sides punch with
  // The last punch each side threw: the opponent's from the left, the player's from the right.
  engine::Node* bullet_Left = nullptr;
  engine::Node* bullet_Right = nullptr;
  core::DoubleToStringNum dts;
  bool isWinLose = false;
  std::array<std::string, 7> tmpString;
  bool isButtonClicked = false;
  bool isResultPagein = false;
  // The view switch to the stage, the figures' outfits and the thrown punches; any may be
  // missing.
  PvpStage* stage = nullptr;
  PvpDresser* dresser = nullptr;
  PvpThrower* thrower = nullptr;
  core::UserWallet* wallet = nullptr;  // the numbers in the game's own form

  void Awake() override;
  void FixedUpdate() override;
  void OnApplicationQuit() override;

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

  // The duel: a Fight row's opponent (0-4, a Ready row), its start after the view switch
  // has taken the ticket's check, the "FIGHT!" 2 s later, the punches, the end.
  void ClickedEnterBtn(int index);
  void InitMiniGame();
  void RealStart();
  void MY_ClickedPVP_Fight();
  void Enemy_ClickedPVP_Fight();
  void MY_PVP_Punch();
  void Enemy_PVP_Punch();
  void PVP_GameOver(bool isVictory);
  // A tap on the result page shows every line at once.
  void ResultPageTapped();
  // The way out of the result page, back home.
  void LeaveTheDuel();
  void RevovGrogy();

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
  void SubmitRating(int playerScore, std::function<void(bool)> then);
  void SettleLeftDuel();
  engine::Routine Intro();
  engine::Routine Countdown();
  engine::Routine Clock();
  engine::Routine GameOver(bool isVictory);
  engine::Routine TypeLines();
  bool Punch(bool mine);
  // The punch on screen, from the side's throw point at the other figure.
  void Throw(bool mine);
  void ShowBar(engine::Node* bar, const std::string& current, const std::string& max);
  std::string Shown(const std::string& amount) const;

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
  bool settleTried_ = false;  // a left duel's penalty is asked once a session
  std::vector<std::function<void(bool)>> afterLogin_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// The duel's toughness factor of a pet level's bonus (the level x 0.04, as a build publishes
// it): bonus x 0.01 + 0.1, with a bonus above 50 read as 0 and one above 40 as 40. Both sides
// use it, so a high pet level gives the same toughness on either side of a duel.
float ToughnessFactor(float bonus);

// A build value from another player's public data, by key: the value when it is fit for
// its key (a number in range, a name cut to a fit text), else the key's default.
std::string BuildValue(std::string_view key, const std::string* value);

}  // namespace online
