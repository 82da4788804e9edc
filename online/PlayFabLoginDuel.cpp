// The PVP duel of PlayFabLogin: the opponent's numbers fixed from a Fight row, the intro and
// "FIGHT!", the two sides' punches, the end and its result page, the rating's step.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "core/Purse.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "online/GPGSManager.h"
#include "online/PlayFabLogin.h"
#include "online/PlayNANOOExample.h"
#include "platform/RemoteValues.h"

namespace online {
namespace {

constexpr std::string_view kWhere = "PlayfabManager";
// Clock counts these seconds down only while isStart holds, so the intro does not use them up.
constexpr float kDuelSeconds = 30.0f;
// Countdown turns this index in the opponent's build into weapon 0 before the first punch.
constexpr std::int32_t kNoWeapon = 646;
constexpr std::int32_t kWinStep = 3;
constexpr std::int32_t kLossStep = 2;
// Also the test for a rating that has been read: ClickedEnterBtn refuses a duel while myTierScore
// is below it.
constexpr std::int32_t kLowestRating = 1;
constexpr double kWinDiamonds = 5.0;
constexpr std::int64_t kFirstDuelDiamonds = 100;
// A count of 999 still goes up, so the mission's counter comes to rest at 1000.
constexpr double kMostDuelsCounted = 999.0;
// The result page's children.
constexpr std::size_t kVictoryReward = 3;
constexpr std::size_t kWayOut = 4;
constexpr std::size_t kVictoryBanner = 5;
constexpr std::size_t kDefeatBanner = 6;
constexpr std::size_t kTapCatcher = 7;

// Rounds to a whole number without exponent or decimals, the form in which amounts go to dts:
// 349.7 becomes "350".
std::string F0(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// Reads the leading number of the text. Text without one, an infinity or a NaN gives 0, so no such
// value gets into the duel's arithmetic.
double Number(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

// A minus b of two amounts, "0" when a does not exceed it (no side heals).
std::string Less(const core::DoubleToStringNum& dts, const std::string& a, const std::string& b) {
  // SubStringDouble answers "-1" when b is the larger. That mark must not pass on as an amount, so
  // it becomes "0", as does an error once it is reported.
  base::Expected<std::string> left = dts.SubStringDouble(a, b);
  if (!left) {
    engine::Reported(kWhere, left.error());
    return "0";
  }
  return *left == "-1" ? std::string("0") : *left;
}

// A loss takes 1000 to 998, while 2 stops at 1 and never reaches the 0 that stands for no rating.
std::int32_t LostRating(std::int32_t rating) { return std::max(kLowestRating, rating - kLossStep); }

// Gives null for a null parent or an index past the end, so lookups can be nested, as ShowBar does
// with the label inside the fill.
engine::Node* Child(engine::Node* node, std::size_t index) {
  return node && index < node->childCount() ? node->GetChild(index) : nullptr;
}

void SetAlpha(engine::Node* node, float alpha) {
  if (!node) return;
  if (auto* image = node->GetComponent<engine::Image>()) image->colour = {1.0f, 1.0f, 1.0f, alpha};
}

// Where each character of a UTF-8 text ends, so a line is typed out a whole letter at a time.
std::vector<std::size_t> LetterEnds(const std::string& text) {
  std::vector<std::size_t> ends;
  // Bytes of the form 10xxxxxx continue a UTF-8 letter, so an end is noted only where the next
  // byte starts a new one. A three-byte Korean letter followed by "A" gives the ends 3 and 4; an
  // empty text gives none.
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ends.push_back(i);
    }
  }
  return ends;
}

}  // namespace

// A bonus of 20 gives 0.3 and 45 counts as 40, giving 0.5, but 60 drops to 0 and leaves only the
// base 0.1.
float ToughnessFactor(float bonus) {
  if (!(bonus <= 50.0f)) bonus = 0.0f;  // also a bonus that is no number
  if (bonus > 40.0f) bonus = 40.0f;
  return bonus * 0.01f + 0.1f;
}

// Without a wallet the raw digits are shown.
std::string PlayFabLogin::Shown(const std::string& amount) const {
  if (!wallet) return amount;
  return wallet->SeetheNatural(Number(amount));
}

void PlayFabLogin::ShowBar(engine::Node* bar, const std::string& current, const std::string& max) {
  engine::Node* fill = Child(bar, 0);
  const double top = Number(max);
  const double now = Number(current);
  // A maximum of 0 gives an empty bar instead of a division by zero, and the clamp keeps the fill
  // between 0 and 1.
  engine::SetFill(fill, top > 0.0 ? static_cast<float>(std::clamp(now / top, 0.0, 1.0)) : 0.0f);
  if (engine::Node* label = Child(fill, 0)) {
    engine::SetText(label->GetComponent<engine::TextLabel>(), Shown(current) + "/" + Shown(max));
  }
}

// Every refusal comes before the first field is written, so a refused tap leaves the previous
// numbers alone. Damage per punch is worked out once here, and the punches later only subtract it.
void PlayFabLogin::ClickedEnterBtn(int index) {
  if (index < 0 || index >= static_cast<int>(kRows) ||
      rowStates_[static_cast<std::size_t>(index)] != Row::Ready) {
    engine::Refused(kWhere, "no opponent is ready in that row");
    return;
  }
  // Both flags are needed: isTalZoo covers the intro and the fight but falls before the rating is
  // sent, while isStart stays up until the result page offers its way out.
  if (isTalZoo || isStart) {
    engine::Refused(kWhere, "a duel is under way");
    return;
  }
  if (!stage) {
    engine::Refused(kWhere, "this scene has no duel stage");
    return;
  }
  if (myTierScore < kLowestRating) {
    // The duel's step goes from the rating the server holds.
    engine::Refused(kWhere, "the rating is not read yet");
    return;
  }
  // The indices below follow the order of kBuildKeys, so a change to that order must be made here
  // too.
  const std::array<std::string, kBuildValues> build = BuildOfRow(static_cast<std::size_t>(index));
  _ACC = static_cast<std::int32_t>(Number(build[0]));
  _ATK = static_cast<float>(Number(build[1]));
  _BACK_GND = static_cast<std::int32_t>(Number(build[2]));
  _CRC = static_cast<float>(Number(build[3]));
  _CRD = static_cast<float>(Number(build[4]));
  _HP = static_cast<float>(Number(build[5]));
  _HP_REC = static_cast<float>(Number(build[6]));
  // The same limits as in ToughnessFactor, applied to the field itself so that _HP_REC holds the
  // value that counts.
  if (_HP_REC > 50.0f) {
    _HP_REC = 0.0f;
  } else if (_HP_REC > 40.0f) {
    _HP_REC = 40.0f;
  }
  // A toughness of 1000 with a bonus of 25 gives 1000 x 0.35 = 350.
  _MATT = Number(build[7]) * ToughnessFactor(_HP_REC);
  _UNIFORM = static_cast<std::int32_t>(Number(build[8]));
  _userName = build[9];

  enemyMattzip = F0(_MATT);
  eBlockedDam = Number(enemyMattzip);
  // Each punch deals the attack less the other side's toughness: 500 against 350 leaves 150, while
  // 300 against 350 leaves "0", and such a side cannot knock the other down.
  myPunchDPS = Less(dts, prefs_.PlayerDPS().value_or("0"), enemyMattzip);
  fAttackedDam = Number(myPunchDPS);
  // The player's pet level counts as the published build's bonus does (level x 0.04).
  const float myBonus = static_cast<float>(prefs_.Pet_PVP_Matt_Lv()) * 0.04f;
  myMattzip = F0(static_cast<float>(Number(prefs_.Mat_Mattzip())) * ToughnessFactor(myBonus));
  enemyPunchDPS = Less(dts, F0(_ATK), myMattzip);
  eAttackedDam = Number(enemyPunchDPS);
  fBlockedDam = eAttackedDam;
  myCurrentHP = myMaxHp = prefs_.Mat_MaxHP().value_or("100");
  enemyCurrentHP = enemyMaxHp = F0(_HP);

  ShowBar(myHP, myCurrentHP, myMaxHp);
  ShowBar(enemyHP, enemyCurrentHP, enemyMaxHp);
  const std::string myName = GPGSManager::GetLocalUserName();
  engine::SetText(RedNick, myName);
  engine::SetText(BlueNick, _userName);
  if (dresser) {
    // Both pets are kept as the pet's number plus one, 0 for none.
    dresser->Chage_My_Pvp(prefs_.Uniform_Curent(), prefs_.Pet_Curent(), 0);
    dresser->Chage_My_Pvp(_UNIFORM, _ACC, 3);
  }
  ClosePopUP();
  // isTalZoo is still false here, so when the stage refuses, no ticket is spent and no rating is
  // at stake.
  if (!stage->EnterThePVP_WarGame()) return;
  isTalZoo = true;
  InitMiniGame();
}

void PlayFabLogin::InitMiniGame() {
  // Two ways to fail: an error from the purse, which is reported, or a plain false when the ticket
  // is not paid. Either one takes the player back before the starting rating is stored.
  base::Expected<bool> paid = prefs_.purse().Spend(core::Currency::Ticket, 1.0);
  if (!paid || !*paid) {
    // The stage checked the ticket; a save that cannot pay it ends the duel unplayed.
    if (!paid) engine::Reported(kWhere, paid.error());
    isTalZoo = false;
    stage->BackFromMiniGameView();
    return;
  }
  // With the ticket, in the same commit: the rating the duel started from, so a duel the app
  // never finished still costs its step at the next login.
  prefs_.set_PVP_TierBeforeDuel(myTierScore);
  // GameOver leaves this flag set, and FixedUpdate would throw no punches in the new duel if it
  // stayed so.
  prefs_.isPVPtoEnd = false;
  prefs_.RequestDurableCommit();
  isStart = false;
  engine::SetShown(AniPanel, true);
  if (AniPanel) {
    if (auto* clip = AniPanel->GetComponent<engine::Animator>()) {
      engine::ReportIfFailed(kWhere, clip->Play("BlueScroll"));
    }
  }
  StartRoutine(Intro());
}

engine::Routine PlayFabLogin::Intro() {
  co_await engine::Seconds{2.0};
  RealStart();
}

void PlayFabLogin::RealStart() {
  engine::SetShown(AniPanel, false);
  engine::SetShown(PreparedPanel, true);
  StartRoutine(Countdown());
}

// Prepares the counts, the speed and the weapons, and raises isStart only at the end, because
// FixedUpdate begins to punch as soon as it sees that flag.
engine::Routine PlayFabLogin::Countdown() {
  co_await engine::NextFrame{};
  engine::SetText(TimerFillamount, "30");
  MY_PunchCnt = Enemy_PunchCnt = 0;
  // Zero marks a side that has not punched yet, so its first punch comes without a wait.
  MY_fUserClickedCnt = Enemy_fUserClickedCnt = 0.0f;
  MiniGameCo = StartRoutine(Clock());
  engine::SetText(CountText, "FIGHT!");
  co_await engine::Seconds{1.0};
  engine::SetShown(PreparedPanel, false);
  // Added to tmp, the base rate of 7 punches a second: level 20 gives 1.0 and so 8 punches a
  // second.
  PvP_PunchSpeed = static_cast<float>(prefs_.Pet_PVP_Speed_Lv()) * 0.05f;
  myWeapon = prefs_.PunchIndex();
  if (_BACK_GND == kNoWeapon) _BACK_GND = 0;
  enemyWeapon = _BACK_GND;
  isStart = true;
  // Still true from the duel before, and PVP_GameOver ignores every end while it is. Nothing
  // suspends between this line and the one above, so no punch falls in between.
  isWinLose = false;
}

// Ticks once a second, and a tick before isStart is raised takes nothing off. Running out counts
// as a defeat for the player, whatever health is left.
engine::Routine PlayFabLogin::Clock() {
  co_await engine::NextFrame{};
  cnt = kDuelSeconds;
  while (cnt > 0.0f) {
    co_await engine::Seconds{1.0};
    if (isStart) {
      cnt -= 1.0f;
      engine::SetText(TimerFillamount, F0(cnt));
    }
  }
  engine::Log("타임 오버");
  PVP_GameOver(false);
}

void PlayFabLogin::FixedUpdate() {
  if (!isStart || prefs_.isPVPtoEnd) return;
  // The player's side first: when both would fall in the same step, the player wins.
  MY_ClickedPVP_Fight();
  Enemy_ClickedPVP_Fight();
}

// The next punch is timed from now, at most one per fixed step: 7 + 1 punches a second gives a gap
// of 0.125 s. Unscaled time keeps the pace independent of the game's time scale.
void PlayFabLogin::MY_ClickedPVP_Fight() {
  const auto now = static_cast<float>(game().unscaledTime());
  if (MY_fUserClickedCnt != 0.0f && now < MY_fUserClickedCnt) return;
  MY_PVP_Punch();
  MY_fUserClickedCnt = now + 1.0f / (tmp + PvP_PunchSpeed);
}

// The opponent keeps the base rate, one punch about every 0.143 s, with no speed bonus.
void PlayFabLogin::Enemy_ClickedPVP_Fight() {
  const auto now = static_cast<float>(game().unscaledTime());
  if (Enemy_fUserClickedCnt != 0.0f && now < Enemy_fUserClickedCnt) return;
  Enemy_PVP_Punch();
  Enemy_fUserClickedCnt = now + 1.0f / tmp;
}

void PlayFabLogin::MY_PVP_Punch() {
  // Punch runs first even when the duel is decided, since FixedUpdate goes on until GameOver sets
  // isPVPtoEnd a frame later. isWinLose keeps such a late knock-down from ending the duel again.
  if (Punch(true) && !isWinLose) PVP_GameOver(true);
}

void PlayFabLogin::Enemy_PVP_Punch() {
  if (Punch(false) && !isWinLose) PVP_GameOver(false);
}

// For show only: Punch takes the damage off by itself, so a missing thrower or throw point does
// not change the outcome.
void PlayFabLogin::Throw(bool mine) {
  engine::Node* from = mine ? myWeaponPos_Right : enemyWeaponPos_Left;
  if (!thrower || !from) return;
  base::Expected<engine::Node*> thrown =
      thrower->ThrowPvpPunch(mine ? myWeapon : enemyWeapon, *from, mine);
  if (!thrown) {
    engine::Reported(kWhere, thrown.error());
    return;
  }
  (mine ? bullet_Right : bullet_Left) = *thrown;
}

// One punch of a side on the other; true when it knocked the other side down.
bool PlayFabLogin::Punch(bool mine) {
  Throw(mine);
  // The count belongs to the side that punches, but the health, figure and bar are those of the
  // side being hit.
  double& count = mine ? MY_PunchCnt : Enemy_PunchCnt;
  std::string& hp = mine ? enemyCurrentHP : myCurrentHP;
  const std::string& max = mine ? enemyMaxHp : myMaxHp;
  engine::Node* body = mine ? enemyBody : myBody;
  engine::Node* bar = mine ? enemyHP : myHP;
  // Counted even when the punch deals nothing, because GameOver multiplies the per-punch amounts
  // by this number.
  count += 1.0;
  base::Expected<std::string> left = dts.SubStringDouble(hp, mine ? myPunchDPS : enemyPunchDPS);
  if (!left) {
    engine::Reported(kWhere, left.error());
    return false;
  }
  // "0" is an exact finish and "-1" a blow larger than the health left: 100 less 150 gives "-1".
  // Both knock the side down; any other answer is the health that remains.
  if (*left != "-1" && *left != "0") {
    hp = *left;
    ShowBar(bar, hp, max);
    return false;
  }
  // The standing picture gives way to the knocked-out one. RevovGrogy undoes each of these
  // changes, so a new one here needs its reverse there.
  if (body) {
    if (auto* picture = body->GetComponent<engine::Image>()) picture->enabled = false;
    SetAlpha(Child(body, 0), 0.0f);
    engine::SetShown(Child(body, 1), true);
    engine::SetShown(Child(body, 2), true);
    engine::SetShown(Child(body, 3), false);  // the outfit goes with the standing picture
    if (auto* clip = body->GetComponent<engine::Animator>()) {
      engine::ReportIfFailed(kWhere, clip->Play("Groggy"));
    }
  }
  hp = "0";
  ShowBar(bar, hp, max);
  return true;
}

void PlayFabLogin::PVP_GameOver(bool isVictory) {
  if (isWinLose) return;  // only the first end counts
  // Raised here and not in GameOver, which first waits a frame, so that a second knock-down in the
  // same step cannot start a second result page.
  isWinLose = true;
  StartRoutine(GameOver(isVictory));
}

engine::Routine PlayFabLogin::GameOver(bool isVictory) {
  co_await engine::NextFrame{};
  // Stops the punches through FixedUpdate, so the punch counts no longer change when the totals
  // are made below.
  prefs_.isPVPtoEnd = true;
  for (engine::TextLabel* line : {blockedDam, attackedDam, AllDam, EnemyblockedDam,
                                  EnemyattackedDam, EnemyAllDam, TierText}) {
    engine::SetText(line, "");
  }
  // Otherwise the clock would keep ticking behind the result page after a knock-out, as isStart is
  // still true.
  MiniGameCo.Stop();
  if (resultPanel) {
    for (std::size_t i = 0; i < resultPanel->childCount(); ++i) {
      resultPanel->GetChild(i)->SetActive(false);
    }
  }
  engine::SetShown(resultPanel, true);
  co_await engine::Seconds{0.2};

  SetAlpha(Child(myBody, 0), 0.0f);
  SetAlpha(Child(enemyBody, 0), 0.0f);
  // Totals are per-punch amounts times the side's punches: 40 blocked and 150 dealt over 20
  // punches show 800, 3000 and their sum 3800.
  const auto lines = [this](std::size_t at, double blocked, double attacked, double punches) {
    tmpString[at] = "막은 대미지       " + Shown(F0(blocked * punches));
    tmpString[at + 1] = "입힌 대미지      " + Shown(F0(attacked * punches));
    tmpString[at + 2] = "최종 대미지       " + Shown(F0(blocked * punches + attacked * punches));
  };
  // Slots 0 to 2 are the player's lines, 3 is the rating and 4 to 6 are the opponent's; TypeLines
  // relies on this layout.
  lines(0, fBlockedDam, fAttackedDam, MY_PunchCnt);
  lines(4, eBlockedDam, eAttackedDam, Enemy_PunchCnt);
  if (isVictory) {
    engine::SetShown(Child(resultPanel, kVictoryBanner), true);
    // Changed locally ahead of the server, 1000 to 1003 for example; if the submit below fails,
    // the rating is read back.
    myTierScore += kWinStep;
    tmpString[3] = std::to_string(myTierScore) + "(+3)";
    if (base::Expected<core::Purse::Payment> paid =
            prefs_.purse().Pay(core::Currency::Diamond, kWinDiamonds);
        !paid) {
      engine::Reported(kWhere, paid.error());
    }
  } else {
    engine::SetShown(Child(resultPanel, kDefeatBanner), true);
    myTierScore = LostRating(myTierScore);
    tmpString[3] = std::to_string(myTierScore) + "(-2)";
  }
  co_await engine::Seconds{1.0};

  // From here a tap cuts the typing short; ResultPageTapped ignores earlier ones.
  isResultPagein = true;
  engine::SetShown(Child(resultPanel, kTapCatcher), true);
  engine::SetShown(Child(resultPanel, kVictoryBanner), false);
  engine::SetShown(Child(resultPanel, kDefeatBanner), false);
  for (std::size_t i = 0; i < 3; ++i) engine::SetShown(Child(resultPanel, i), true);
  co_await engine::Seconds{0.5};
  co_await StartRoutine(TypeLines());

  // Read before the next line sets it, or no duel would ever count as the first.
  const bool firstDuel = !prefs_.isFirstPVP();
  prefs_.set_isFirstPVP(true);
  // The duel is finished from here on: a quit no longer costs a step, and with the stored rating
  // at 0 the next login has nothing to settle.
  isTalZoo = false;
  prefs_.set_PVP_TierBeforeDuel(0);
  if (!prefs_.questInfo6.empty() && prefs_.questInfo6[0].All_PVPGame <= kMostDuelsCounted) {
    prefs_.questInfo6[0].All_PVPGame += 1;
    engine::ReportIfFailed("PlayfabManager: mission list 6", prefs_.SavequestInfo6());
  }
  // The page does not wait for the answer; the way out appears while the request may still be
  // running.
  SubmitRating(myTierScore, [this, firstDuel](bool ok) {
    // The server keeps the rating it had: read it back, so the next duel steps from it.
    if (!ok) return RequestMyBored({});
    // The server owes an account's first duel 100 diamonds once and refuses any other.
    if (firstDuel) {
      playNanoo_.PostboxItemSend("diamond", kFirstDuelDiamonds, "첫 대전 보상");
    }
  });
  if (isVictory) engine::SetShown(Child(resultPanel, kVictoryReward), true);
  co_await engine::Seconds{0.3};
  engine::SetShown(Child(resultPanel, kWayOut), true);
  isStart = false;
  isButtonClicked = false;
  isResultPagein = false;
}

// Types the player's and the opponent's line of each kind one after the other, a letter per frame,
// with a pause between groups. A tap leaves the loops, and the end of the routine then fills in
// every line.
engine::Routine PlayFabLogin::TypeLines() {
  struct Group {
    std::array<std::pair<engine::TextLabel*, std::size_t>, 2> lines;
  };
  const std::array<Group, 4> groups{{
      {{{{blockedDam, 0}, {EnemyblockedDam, 4}}}},
      {{{{attackedDam, 1}, {EnemyattackedDam, 5}}}},
      {{{{AllDam, 2}, {EnemyAllDam, 6}}}},
      {{{{TierText, 3}, {nullptr, 0}}}},
  }};
  for (const Group& group : groups) {
    if (isButtonClicked) break;
    for (const auto& [label, text] : group.lines) {
      if (!label) continue;
      for (std::size_t end : LetterEnds(tmpString[text])) {
        if (isButtonClicked) break;
        label->text = tmpString[text].substr(0, end);
        co_await engine::NextFrame{};
      }
    }
    if (!isButtonClicked) co_await engine::Seconds{0.3};
  }
  if (isButtonClicked) {
    // In the order of tmpString's slots, so TierText must stay fourth.
    const std::array<engine::TextLabel*, 7> labels{
        blockedDam, attackedDam, AllDam, TierText, EnemyblockedDam, EnemyattackedDam, EnemyAllDam};
    for (std::size_t i = 0; i < labels.size(); ++i) engine::SetText(labels[i], tmpString[i]);
  }
}

void PlayFabLogin::ResultPageTapped() {
  if (isResultPagein) isButtonClicked = true;
}

void PlayFabLogin::LeaveTheDuel() {
  engine::SetShown(resultPanel, false);
  RevovGrogy();
  if (stage) stage->BackFromMiniGameView();
}

// Restores both figures, not just the loser, because GameOver makes the effect picture of each
// transparent.
void PlayFabLogin::RevovGrogy() {
  for (engine::Node* body : {myBody, enemyBody}) {
    if (!body) continue;
    if (auto* picture = body->GetComponent<engine::Image>()) picture->enabled = true;
    if (auto* clip = body->GetComponent<engine::Animator>()) clip->Stop();
    for (std::size_t i : {std::size_t{1}, std::size_t{2}}) engine::SetShown(Child(body, i), false);
    engine::SetShown(Child(body, 3), true);
    SetAlpha(Child(body, 0), 1.0f);
  }
}

// Charges a duel that is still open, up to the end of the typed result lines. The step goes from
// the stored starting rating, because myTierScore may already hold the result.
void PlayFabLogin::OnApplicationQuit() {
  if (!isTalZoo) return;
  isTalZoo = false;
  // The key stays until the server has taken the step: a quit whose call never lands is
  // settled at the next login.
  const std::int32_t before = prefs_.PVP_TierBeforeDuel();
  SubmitRating(LostRating(before > 0 ? before : myTierScore), [this](bool ok) {
    if (ok) prefs_.set_PVP_TierBeforeDuel(0);
  });
  prefs_.RequestDurableCommit();
}

// A duel the app left unfinished (killed, or its quit's call lost): its -2 once, when the
// server still holds the rating the duel started from.
void PlayFabLogin::SettleLeftDuel() {
  const std::int32_t before = prefs_.PVP_TierBeforeDuel();
  if (before <= 0 || isTalZoo || settleTried_) return;
  // Only an unchanged rating still owes the step: with 1000 stored, a server rating of 998 shows
  // that it has landed.
  if (myTierScore != before) {
    prefs_.set_PVP_TierBeforeDuel(0);  // the step was taken already
    return;
  }
  // Set before the request goes out, so another call while the answer is pending cannot charge the
  // step twice.
  settleTried_ = true;
  const std::int32_t after = LostRating(before);
  SubmitRating(after, [this, after](bool ok) {
    if (!ok) return;  // tried again at the next login
    myTierScore = after;
    prefs_.set_PVP_TierBeforeDuel(0);
  });
}

}  // namespace online
