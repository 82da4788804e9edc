/*
 * Signs the player in to PlayFab with the id from GPGSManager and runs the PvP window on top of
 * that session. A login reads the "RC" balance into gold, publishes the player's build and then
 * treats gold as a reward code, paid as mailed diamonds and cleared by a catalogue purchase. The
 * Fight and Ranking tabs both begin with AfterLogin and refresh the player's own rating before
 * reading a leaderboard. Calls are asynchronous: login_, reward_, fight_ and ranking_ each hand
 * out a run number, and late answers check it before touching shared state. Row data sits in flat
 * arrays indexed by row, filled one row at a time.
 */
#include "online/PlayFabLogin.h"

#include <cstdio>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "engine/Scene.h"
#include "online/GPGSManager.h"
#include "online/PlayNANOOExample.h"
#include "online/RankingCard.h"
#include "platform/RemoteValues.h"
#include "shell/PopUpObjectManager.h"

namespace online {
namespace {

using platform::AccountClient;
using platform::Remote;
using platform::RemoteError;

constexpr const char* kCatalogVersion = "0";
// The balance of this currency is read as a reward code, not as an amount to spend; prices in it
// serve to clear the code.
constexpr const char* kRewardCurrency = "RC";
constexpr std::string_view kWeeklyMessage = "PvP 주간보상";
constexpr std::string_view kSeason = "PvP 지난시즌 보상";
// Bought for codes of 10 and above, and also for 9 and negative codes, which get no mail.
constexpr std::string_view kSeasonItem = "Ranking_646";
constexpr std::int64_t kSeasonDiamonds = 150;
constexpr std::int64_t kFirstDuelDiamonds = 100;
constexpr std::string_view kRowFailed = "불러오기 실패";
constexpr std::string_view kFightFailed = "대전 상대를 불러오지 못했습니다.";
constexpr std::string_view kNoOpponents = "아직 대전 상대가 없습니다.";
constexpr std::string_view kUnknownName = "Unknown";
constexpr const char* kLeaderboardFailed =
    "플레이팹에서 플레이어 정보 얻어오는데 실패했따. information:";
// The server lets a player make 20 calls a second; names read one by one keep well below.
constexpr double kNameReadGap = 0.1;

// The weekly rows of the reward code: the item bought and the diamonds mailed.
struct WeeklyReward {
  // The "RC" balance that selects this row.
  std::int32_t code;
  std::string_view item;
  std::int64_t diamonds;
};
// Each code from 1 to 8 has one row. A balance of 4 mails 500 diamonds and then buys
// "Ranking_4-10".
constexpr WeeklyReward kWeeklyRewards[] = {
    {1, "Ranking_1", 1200},     {2, "Ranking_2", 960},     {3, "Ranking_3", 640},
    {4, "Ranking_4-10", 500},   {5, "Ranking_11-30", 400}, {6, "Ranking_31-50", 300},
    {7, "Ranking_51-100", 200}, {8, "Ranking_101", 100},
};

// Chooses how BuildValue checks a text: a whole number, a real number, or a name, for which min
// and max are not used.
enum class Kind { Whole, Real, Name };
struct BuildKey {
  std::string_view key;
  // Stands in when the key is absent from the player's data or its value is refused.
  std::string_view fallback;
  Kind kind;
  double min;
  double max;
};
// Pets 0-4, uniforms 0-6, weapons 0-99 (646 for none); amounts within a float's range, as
// the duel reads them.
constexpr double kFloatMax = 3.4e38;
// The order matters as well as the content: ShowRow reads MATT at offset 7 and userName at offset
// 9 of a row, so a key inserted before them moves what the list displays.
constexpr BuildKey kBuild[PlayFabLogin::kBuildValues] = {
    {"ACC", "3", Kind::Whole, 0, 4},           {"ATK", "1", Kind::Real, 0, kFloatMax},
    {"BACK_GND", "5", Kind::Whole, 0, 646},    {"CRC", "1", Kind::Real, 0, 100},
    {"CRD", "1", Kind::Real, 0, kFloatMax},    {"HP", "646", Kind::Real, 0, kFloatMax},
    {"HP_REC", "0", Kind::Real, 0, kFloatMax}, {"MATT", "1", Kind::Real, 0, kFloatMax},
    {"UNIFORM", "2", Kind::Whole, 0, 6},       {"userName", "unknown", Kind::Name, 0, 0},
};

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// Turns one value of another player's published data into text the duel can use. A null value
// means the key was absent and gives the fallback, and a key outside the table gives an empty
// string. For "BACK_GND", "120" passes the 0 to 646 range but is neither within 99 nor 646, so the
// result is "5".
std::string BuildValue(std::string_view key, const std::string* value) {
  for (const BuildKey& b : kBuild) {
    if (b.key != key) continue;
    if (!value) return std::string(b.fallback);
    switch (b.kind) {
      case Kind::Whole: {
        // The table's minimums are 0, so -1 cannot be a valid value and marks one to be replaced
        // by the fallback.
        const auto whole = platform::RemoteWhole(*value, static_cast<std::int64_t>(b.min),
                                                 static_cast<std::int64_t>(b.max), -1);
        if (whole < 0 || (key == "BACK_GND" && whole > 99 && whole != 646)) {
          return std::string(b.fallback);
        }
        return std::to_string(whole);
      }
      case Kind::Real: {
        const double real = platform::RemoteReal(*value, b.min, b.max, -1.0);
        // Hands on the received text, limited by the 64, instead of printing the parsed number
        // again.
        return real < 0.0 ? std::string(b.fallback) : platform::RemoteText(*value, 64);
      }
      case Kind::Name: {
        std::string name = platform::RemoteText(*value);
        return name.empty() ? std::string(b.fallback) : name;
      }
    }
  }
  return {};
}

PlayFabLogin::PlayFabLogin(Neighbours neighbours)
    : prefs_(neighbours.prefs),
      account_(neighbours.account),
      playNanoo_(neighbours.playNanoo),
      popUps_(neighbours.popUps),
      overlay_(neighbours.overlay) {}

void PlayFabLogin::Awake() { StartRoutine(LoginWhenSignedIn()); }

// The custom id for the login comes from GPGSManager, so the first login waits until its sign-in
// has finished.
engine::Routine PlayFabLogin::LoginWhenSignedIn() {
  co_await engine::Until{[] { return GPGSManager::IsSignInDone(); }};
  RewordRC();
}

// Copies one row out of the flat array. With ten values to a row, row 2 starts at 20 and its name
// is at 29. The row's state is not checked here, and ClearRows leaves old values in the array, so
// callers should use rows that are Ready.
std::array<std::string, PlayFabLogin::kBuildValues> PlayFabLogin::BuildOfRow(
    std::size_t index) const {
  std::array<std::string, kBuildValues> build;
  for (std::size_t k = 0; k < kBuildValues; ++k)
    build[k] = enemyAllData.at(index * kBuildValues + k);
  return build;
}

// --- the login chain -------------------------------------------------------------------------

void PlayFabLogin::RewordRC() {
  const std::uint64_t run = login_.Begin(*this, nullptr, [this] { LoginEnded(false); });
  if (run == 0) return;  // one login at a time
  account_.SetCustomId(GPGSManager::GetLocalUserId());
  account_.LoginWithCustomID(WhileAlive(alive_, [this, run](Remote<std::string> id) {
    if (!login_.IsCurrent(run)) return;
    if (!id) {
      engine::LogWarning("Something went wrong with your first API call.  :(");
      engine::LogWarning("Here's some debug information: " + id.error().Describe());
      // The run is ended before the waiters are told, because a waiter may call AfterLogin again
      // and a new login can begin only when this one is over.
      login_.End(run);
      LoginEnded(false);
      return;
    }
    myPlayFabId = *id;
    account_.GetUserInventory(
        WhileAlive(alive_, [this, run](Remote<std::map<std::string, std::int32_t>> balances) {
          if (!login_.End(run)) return;
          if (!balances) {
            engine::LogWarning("PlayFab inventory: " + balances.error().Describe());
            LoginEnded(false);
            return;
          }
          const auto rc = balances->find(kRewardCurrency);
          // No balance in this currency counts as code 0, which means no reward is waiting.
          gold = rc == balances->end() ? 0 : rc->second;
          // Publishing follows the assignment of gold, since the rating check that comes after it
          // looks at gold before mailing the first-duel diamonds.
          SetDataInit();
          account_.GetCatalogItems(
              kCatalogVersion,
              WhileAlive(alive_, [this](Remote<std::vector<AccountClient::CatalogItem>> items) {
                if (!items) {
                  engine::LogWarning("PlayFab catalog: " + items.error().Describe());
                  return;
                }
                // Filled by the first catalogue that arrives; later logins keep those entries.
                if (catalogItemDic.empty()) {
                  for (const auto& item : *items) catalogItemDic[item.itemId] = item;
                }
                // Runs only once the catalogue is in, because the code is cleared by buying an
                // item whose price is looked up there.
                ConvertRewardCode();
              }));
          // Waiters need the session and not the catalogue, so they are released without waiting
          // for the catalogue or the reward.
          LoginEnded(true);
        }));
  }));
}

// Runs `then` when a login ends, with true on success. There is no shortcut for a player who is
// already logged in: a new login starts unless one is running, in which case the callback joins
// that one. It is queued before the login starts so that an early answer cannot miss it.
void PlayFabLogin::AfterLogin(std::function<void(bool)> then) {
  afterLogin_.push_back(std::move(then));
  RewordRC();
}

void PlayFabLogin::LoginEnded(bool ok) {
  // The list is emptied before the calls, so a callback that queues itself again waits for the
  // next login and does not change the vector being walked.
  std::vector<std::function<void(bool)>> waiting = std::exchange(afterLogin_, {});
  for (auto& then : waiting) then(ok);
}

void PlayFabLogin::SetData() {
  Publish([this](bool ok) {
    if (ok) RequestMyBored({});
  });
}

void PlayFabLogin::SetDataInit() { SetData(); }

// Writes the player's current build under the keys that LoadRows later reads from opponents.
// Values travel as text, and missing stats get a default, such as "100" for HP. `then` must be
// callable, as it is called without a check.
void PlayFabLogin::Publish(std::function<void(bool)> then) {
  AccountClient::UserData data;
  data["ACC"] = std::to_string(prefs_.Pet_Curent());
  data["ATK"] = prefs_.PlayerDPS().value_or("0");
  data["BACK_GND"] = std::to_string(prefs_.PunchIndex());
  data["CRC"] = prefs_.Critical_Per().value_or("0");
  data["CRD"] = prefs_.CriticalDPS().value_or("0");
  data["HP"] = prefs_.Mat_MaxHP().value_or("100");
  // Each level adds 0.04, written with two decimals: level 5 gives "0.20".
  data["HP_REC"] = Fixed(prefs_.Pet_PVP_Matt_Lv() * 0.04, 2);
  data["MATT"] = prefs_.Mat_Mattzip();
  data["UNIFORM"] = std::to_string(prefs_.Uniform_Curent());
  data["userName"] = GPGSManager::GetLocalUserName();
  // Public, because other players' Fight lists read this data through GetUserData.
  account_.UpdateUserData(std::move(data), /*isPublic=*/true,
                          WhileAlive(alive_, [then = std::move(then)](Remote<base::Done> done) {
                            if (!done)
                              engine::LogWarning("데이터 저장 실패 " + done.error().Describe());
                            then(done.has_value());
                          }));
}

void PlayFabLogin::LeaderboardFailed(const RemoteError& error) {
  popUps_.HIdeInfiProcess();
  engine::LogWarning(std::string(kLeaderboardFailed) + " " + error.Describe());
}

// Refreshes myTierScore and myRankingPosition from the player's own leaderboard entry. An empty
// `then` is allowed, as SetData passes one; otherwise it gets false when the board could not be
// read.
void PlayFabLogin::RequestMyBored(std::function<void(bool)> then) {
  account_.GetLeaderboardAroundPlayer(
      kStatistic, 1,
      WhileAlive(alive_, [this, then = std::move(then)](
                             Remote<std::vector<AccountClient::LeaderboardEntry>> board) {
        if (!board) {
          LeaderboardFailed(board.error());
          if (then) then(false);
          return;
        }
        // Reset first, so that a board without the player's entry is handled like a score of 0.
        myTierScore = 0;
        for (const auto& entry : *board) {
          if (entry.playFabId != myPlayFabId) continue;
          myTierScore = entry.statValue;
          myRankingPosition = entry.position;
        }
        if (myTierScore == 0) {
          // A new player, or a new season: the rating starts again.
          SubmitScore(kStartingRating);
          // Set locally at once, without waiting for SubmitScore to be answered, so the caller's
          // next step already sees the starting rating.
          myTierScore = kStartingRating;
          // The first-duel diamonds are the server's to owe, once per account: a new guest
          // with an old save finds nothing owed.
          if (prefs_.isFirstPVP() && gold == 0) {
            playNanoo_.PostboxItemSend("diamond", kFirstDuelDiamonds, std::string(kWeeklyMessage));
          }
          prefs_.set_isFirstPVP(false);
        }
        if (then) then(true);
      }));
}

// Sends a rating and, once it is accepted, reloads the Fight list if it is on screen. When the
// starting rating is sent while that list is still loading, the reload is ignored because
// FightList allows one load at a time.
void PlayFabLogin::SubmitScore(int playerScore) {
  account_.UpdatePlayerStatistics(
      kStatistic, playerScore, WhileAlive(alive_, [this](Remote<base::Done> done) {
        if (!done) {
          LeaderboardFailed(done.error());
          return;
        }
        // A rating the Fight list shows has changed.
        if (pvppoup && pvppoup->activeSelf() && View_Fight && View_Fight->activeSelf()) {
          FightList();
        }
      }));
}

// --- the reward code -------------------------------------------------------------------------

void PlayFabLogin::ConvertRewardCode() {
  const std::int32_t code = gold;
  if (code == 0) return;
  const std::uint64_t run = reward_.Begin(*this, nullptr);
  if (run == 0) return;
  const auto mailThenBuy = [this, run](std::int64_t diamonds, std::string_view message,
                                       std::string item) {
    playNanoo_.PostboxItemSend(
        "diamond", diamonds, std::string(message),
        WhileAlive(alive_, [this, run, item = std::move(item)](Remote<base::Done> sent) {
          // Ended before the answer is examined, so a failed mail does not block the attempt at
          // the next login.
          if (!reward_.End(run)) return;
          // Bought only once the mail is out, or the server says it owes nothing (it went
          // out before): a lost answer leaves "RC" for the next login.
          if (!sent && !sent.error().refusedAs("NoGrant")) return;
          if (!item.empty()) Buy(item);
        }));
  };
  if (code >= 10) {
    const bool buyable = catalogItemDic.count(std::string(kSeasonItem)) > 0;
    // The season mail goes out even when the catalogue lacks the item; the empty name then skips
    // the purchase.
    mailThenBuy(kSeasonDiamonds, kSeason, buyable ? std::string(kSeasonItem) : std::string());
    return;
  }
  if (code < 0 || code == 9) {
    reward_.End(run);
    if (catalogItemDic.count(std::string(kSeasonItem)) > 0) Buy(std::string(kSeasonItem));
    return;
  }
  for (const WeeklyReward& reward : kWeeklyRewards) {
    if (reward.code != code) continue;
    // No weekly mail goes out when its item is missing from the catalogue, since the purchase that
    // clears the code could not follow.
    if (catalogItemDic.count(std::string(reward.item)) == 0) break;
    mailThenBuy(reward.diamonds, kWeeklyMessage, std::string(reward.item));
    return;
  }
  reward_.End(run);
}

// Spends the reward code by buying the item at its "RC" price, or at 0 if it lists none. A refused
// purchase falls back to subtracting the whole balance.
void PlayFabLogin::Buy(const std::string& itemId) {
  const auto found = catalogItemDic.find(itemId);
  if (found == catalogItemDic.end()) return;
  const auto price = found->second.prices.find(kRewardCurrency);
  const std::int32_t rc = price == found->second.prices.end() ? 0 : price->second;
  account_.PurchaseItem(kCatalogVersion, itemId, kRewardCurrency, rc,
                        WhileAlive(alive_, [this](Remote<base::Done> bought) {
                          if (bought) {
                            gold = 0;
                            return;
                          }
                          engine::LogWarning("PlayFab purchase: " + bought.error().Describe());
                          // With a zero or negative balance there is nothing to subtract.
                          if (gold <= 0) return;
                          // The code is spent all the same, so the same reward is not mailed again.
                          account_.SubtractUserVirtualCurrency(
                              kRewardCurrency, gold,
                              WhileAlive(alive_, [this](Remote<std::int32_t> balance) {
                                if (!balance) {
                                  engine::LogWarning("돈 빼기 실패 " + balance.error().Describe());
                                  return;
                                }
                                engine::Log("RC balance " + std::to_string(*balance));
                                gold = *balance;
                              }));
                        }));
}

// --- the window ------------------------------------------------------------------------------

void PlayFabLogin::OpenPopUP() {
  engine::SetShown(pvppoup, true);
  engine::SetText(pvpTicket, std::to_string(prefs_.ticket()));
  Tap_Click(0);
}

// Ends the Ranking tab's load but leaves the fight_ run alone.
void PlayFabLogin::ClosePopUP() {
  StopTheRankLoading();
  // A list still loading goes on filling its rows, but no longer holds the wait overlay.
  engine::SetShown(pvppoup, false);
}

void PlayFabLogin::Highlight(engine::Node* tab) {
  for (engine::Node* each : {TAB_Fight, TAB_Ranking, TAB_Reword}) {
    engine::SetShown(each, each == tab);
  }
}

// Shows one of three tabs: 0 Fight, 1 Ranking, 2 rewards; other indexes do nothing. Changing to
// another tab does not cancel a ranking load.
void PlayFabLogin::Tap_Click(int buttonIndex) {
  switch (buttonIndex) {
    case 0:
      Highlight(TAB_Fight);
      engine::SetShown(View_Fight, true);
      engine::SetShown(View_Ranking, false);
      engine::SetShown(View_Ranking_Child, false);
      engine::SetShown(View_Reword, false);
      FightList();
      break;
    case 1:
      Highlight(TAB_Ranking);
      engine::SetShown(View_Fight, false);
      engine::SetShown(View_Reword, false);
      engine::SetShown(View_Ranking, true);
      engine::SetShown(View_Ranking_Child, true);
      // The flag stays set after a successful load, so another click shows the cards already
      // there. Closing the window clears it, and so does each failure below, which lets the next
      // click try again.
      if (isRainkingLoading) return;
      isRainkingLoading = true;
      ReturnCards();
      rank_index = 0;
      {
        // The steps run in order: login, own rating, then the board. Each compares its run with
        // ranking_ first, so an answer meant for an earlier load changes nothing.
        const std::uint64_t run = ranking_.Restart(*this, &overlay_);
        AfterLogin(WhileAlive(alive_, [this, run](bool ok) {
          if (!ranking_.IsCurrent(run)) return;
          if (!ok) {
            ranking_.End(run);
            isRainkingLoading = false;
            return;
          }
          RequestMyBored(WhileAlive(alive_, [this, run](bool rated) {
            if (!ranking_.IsCurrent(run)) return;
            if (!rated) {
              ranking_.End(run);
              isRainkingLoading = false;
              return;
            }
            RequestLeaderboad(run);
          }));
        }));
      }
      break;
    case 2:
      if (TAB_Reword && TAB_Reword->activeSelf()) return;
      Highlight(TAB_Reword);
      engine::SetShown(View_Fight, false);
      engine::SetShown(View_Ranking, false);
      engine::SetShown(View_Ranking_Child, false);
      engine::SetShown(View_Reword, true);
      break;
    default:
      break;
  }
}

// Stops a ranking load at each stage it may be in: the routine adding cards, the flag its loop
// tests, and the run that outstanding answers check.
void PlayFabLogin::StopTheRankLoading() {
  isRainkingLoading = false;
  popopopom.Stop();
  isGetAllDataCheak3 = true;
  ranking_.Cancel();
}

// --- the Fight list --------------------------------------------------------------------------

void PlayFabLogin::ClearRows() {
  for (std::size_t i = 0; i < kRows; ++i) {
    rowStates_[i] = Row::Empty;
    userInnerId[i].clear();
    rowNames_[i].clear();
    engine::SetText(tierText[i], "");
    engine::SetText(userName[i], "");
    engine::SetText(userMattzip[i], "");
    engine::SetShown(rows[i], false);
  }
  engine::SetText(fightStatus, "");
}

// Loads the opponents in a fixed chain: login, publish the own build, read the own rating, read
// the board around the player, then each opponent's build. A failure in any step before the builds
// ends the run with the failure text.
void PlayFabLogin::FightList() {
  const std::uint64_t run = fight_.Begin(
      *this, &overlay_, [this] { engine::SetText(fightStatus, std::string(kFightFailed)); });
  if (run == 0) return;  // a list is loading already
  ClearRows();
  AfterLogin(WhileAlive(alive_, [this, run](bool ok) {
    if (!fight_.IsCurrent(run)) return;
    if (!ok) {
      FightFailed(run);
      return;
    }
    Publish(WhileAlive(alive_, [this, run](bool published) {
      if (!fight_.IsCurrent(run)) return;
      if (!published) {
        FightFailed(run);
        return;
      }
      RequestMyBored(WhileAlive(alive_, [this, run](bool rated) {
        if (!fight_.IsCurrent(run)) return;
        if (!rated) {
          FightFailed(run);
          return;
        }
        RequestAroundLeaderboard(run);
      }));
    }));
  }));
}

void PlayFabLogin::FightFailed(std::uint64_t run) {
  // A run that is no longer the current one must not write its failure over a newer list.
  if (!fight_.End(run)) return;
  engine::SetText(fightStatus, std::string(kFightFailed));
}

void PlayFabLogin::RequestAroundLeaderboard(std::uint64_t run) {
  account_.GetLeaderboardAroundPlayer(
      kStatistic, enemyUserAmount + 1,
      WhileAlive(alive_, [this, run](Remote<std::vector<AccountClient::LeaderboardEntry>> board) {
        if (!fight_.IsCurrent(run)) return;
        if (!board) {
          LeaderboardFailed(board.error());
          FightFailed(run);
          return;
        }
        std::size_t row = 0;
        for (const auto& entry : *board) {
          if (entry.playFabId == myPlayFabId) {
            myRankingPosition = entry.position;
            myTierScore = entry.statValue;
            continue;
          }
          // Skips instead of leaving the loop, because the player's own entry may still follow and
          // updates the rank and score.
          if (row == kRows) continue;
          rowStates_[row] = Row::Loading;
          userInnerId[row] = entry.playFabId;
          rowNames_[row] = entry.displayName;
          engine::SetText(tierText[row], std::to_string(entry.statValue));
          ++row;
        }
        LoadRows(run, 0);
      }));
}

// Reads the opponents' builds one after another: each answer fills its row, shows it and calls
// this again for the next. A row that fails is marked and the rest still load. The run ends when
// no Loading row is left.
void PlayFabLogin::LoadRows(std::uint64_t run, std::size_t next) {
  while (next < kRows && rowStates_[next] != Row::Loading) ++next;
  if (next == kRows) {
    if (!fight_.End(run)) return;
    bool any = false;
    // Failed rows count as opponents too, so the "no opponents" text appears only when every row
    // is Empty.
    for (std::size_t i = 0; i < kRows; ++i) any = any || rowStates_[i] != Row::Empty;
    engine::SetText(fightStatus, any ? std::string() : std::string(kNoOpponents));
    return;
  }
  account_.GetUserData(userInnerId[next],
                       WhileAlive(alive_, [this, run, next](Remote<AccountClient::UserData> data) {
                         if (!fight_.IsCurrent(run)) return;
                         if (!data) {
                           engine::LogWarning("데이터 불러오기 실패 " + data.error().Describe());
                           rowStates_[next] = Row::Failed;
                         } else {
                           for (std::size_t k = 0; k < kBuildValues; ++k) {
                             const auto found = data->find(std::string(kBuildKeys[k]));
                             // A missing or refused value becomes its fallback, so a Ready row
                             // holds a complete build.
                             enemyAllData[next * kBuildValues + k] = BuildValue(
                                 kBuildKeys[k], found == data->end() ? nullptr : &found->second);
                           }
                           rowStates_[next] = Row::Ready;
                         }
                         ShowRow(next);
                         LoadRows(run, next + 1);
                       }));
}

// Draws a row from its state, so the state must be set before the call. The leaderboard's display
// name wins over the name in the published data.
void PlayFabLogin::ShowRow(std::size_t index) {
  engine::SetShown(rows[index], rowStates_[index] != Row::Empty);
  if (rowStates_[index] == Row::Failed) {
    engine::SetText(userName[index], std::string(kRowFailed));
    engine::SetText(userMattzip[index], "");
    return;
  }
  const std::string& name =
      rowNames_[index].empty() ? enemyAllData[index * kBuildValues + 9] : rowNames_[index];
  engine::SetText(userName[index], name);
  engine::SetText(userMattzip[index], enemyAllData[index * kBuildValues + 7]);
}

// --- the Ranking tab -------------------------------------------------------------------------

void PlayFabLogin::GetMyData(std::int32_t tierScore) {
  if (!myRankingBox) return;
  // A player on the starting rating whose first-PvP flag is already cleared gets a dash for a
  // rank.
  const bool unrated = tierScore == kStartingRating && !prefs_.isFirstPVP();
  const auto label = [this](std::size_t i) -> engine::TextLabel* {
    engine::Node* child = myRankingBox->GetChild(i);
    return child ? child->GetComponent<engine::TextLabel>() : nullptr;
  };
  // Positions count from 0, so position 0 is shown as "1".
  engine::SetText(label(0), unrated ? std::string("-") : std::to_string(myRankingPosition + 1));
  engine::SetText(label(1), GPGSManager::GetLocalUserName());
  engine::SetText(label(2), std::to_string(tierScore));
}

void PlayFabLogin::RequestLeaderboad(std::uint64_t run) {
  account_.GetLeaderboard(
      kStatistic, 0, rankAmount,
      WhileAlive(alive_, [this, run](Remote<std::vector<AccountClient::LeaderboardEntry>> board) {
        if (!ranking_.IsCurrent(run)) return;
        if (!board) {
          LeaderboardFailed(board.error());
          ranking_.End(run);
          isRainkingLoading = false;
          return;
        }
        GetMyData(myTierScore);
        std::vector<std::string> names;
        std::size_t count = 0;
        for (const auto& entry : *board) {
          if (count == kTop) break;
          innerPlayFabId[count] = entry.playFabId;
          innerStatValue[count] = entry.statValue;
          names.push_back(entry.displayName);
          ++count;
        }
        // Clears ids left by a longer board loaded earlier.
        for (std::size_t i = count; i < kTop; ++i) innerPlayFabId[i].clear();
        // The handle is kept so that StopTheRankLoading can stop the routine halfway.
        popopopom = StartRoutine(LoadRankingCards(run, count, std::move(names)));
      }));
}

// Adds one card per frame, which spreads the cost of a long board. `names` is taken by value
// because the routine outlives the callback that started it.
engine::Routine PlayFabLogin::LoadRankingCards(std::uint64_t run, std::size_t count,
                                               std::vector<std::string> names) {
  co_await engine::NextFrame{};
  isGetAllDataCheak3 = false;
  for (std::size_t index = 0; index < count; ++index) {
    if (isGetAllDataCheak3 || !ranking_.IsCurrent(run)) break;
    std::string name = names[index];
    if (name.empty()) {
      // A player the board names no one for: their public name, read no faster than the
      // server's rate limit allows.
      auto arrived = std::make_shared<std::optional<std::string>>();
      // The callback holds only the shared slot, so an answer that comes after the routine was
      // stopped still writes to live memory.
      account_.GetUserData(innerPlayFabId[index], [arrived](Remote<AccountClient::UserData> data) {
        std::string read(kUnknownName);
        if (data) {
          const auto found = data->find("userName");
          if (found != data->end()) read = BuildValue("userName", &found->second);
        }
        *arrived = std::move(read);
      });
      const std::optional<std::string>* read = arrived.get();
      // The gap keeps this to at most 10 name reads a second; the wait after it covers answers
      // that take longer.
      co_await engine::RealSeconds{kNameReadGap};
      co_await engine::Until{[read] { return read->has_value(); }};
      name = **arrived;
    }
    CardInit(name, std::to_string(innerStatValue[index]));
    co_await engine::NextFrame{};
  }
  ranking_.End(run);
}

// Places the next card below the earlier ones and grows the scroll area to fit. With rank_index 2
// the card sits two card heights down and the content becomes three high. If the pool gives no
// card, rank_index stays, leaving no gap.
void PlayFabLogin::CardInit(std::string_view name, std::string_view score) {
  engine::Scene* scene = node().scene();
  engine::Node* container = View_Ranking ? View_Ranking->GetChild(0) : nullptr;
  if (!scene || !container) return;
  base::Expected<engine::Node*> taken = scene->pool().Take(RankingCard, {}, 0.0f, container);
  if (!taken) {
    (void)engine::Reported("PlayFabLogin.CardInit", taken.error());
    return;
  }
  engine::Node& card = **taken;
  card.transform.localPosition = {0.0f, -kCardHeight * static_cast<float>(rank_index), 0.0f};
  FillRankingCard(card, rank_index, name, score);
  ++rank_index;
  if (rankingScroll) {
    rankingScroll->contentSize = {rankingScroll->viewportSize.x,
                                  kCardHeight * static_cast<float>(rank_index)};
  }
}

void PlayFabLogin::ReturnCards() {
  engine::Scene* scene = node().scene();
  engine::Node* container = View_Ranking ? View_Ranking->GetChild(0) : nullptr;
  if (!scene || !container) return;
  // The cards are gathered first, so the container's children are not being walked while cards go
  // back to the pool.
  std::vector<engine::Node*> cards;
  for (std::size_t i = 0; i < container->childCount(); ++i) {
    engine::Node* child = container->GetChild(i);
    if (child->activeSelf() && child->GetBehaviour<online::RankingCard>()) cards.push_back(child);
  }
  for (engine::Node* card : cards) {
    engine::ReportIfFailed("PlayFabLogin.ReturnCards", scene->pool().Return(*card));
  }
  if (rankingScroll) {
    // Scrolled back to the top with no content, ready for CardInit to grow again from rank_index
    // 0.
    rankingScroll->contentSize = {rankingScroll->viewportSize.x, 0.0f};
    rankingScroll->SetOffset({0.0f, 0.0f});
  }
}

}  // namespace online
