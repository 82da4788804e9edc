#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/Purse.h"
#include "core/RewardedAd.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/SceneSingleton.h"
#include "platform/AdsKit.h"
#include "shell/PowerUPManager.h"
#include "training/HeldButtons.h"

namespace engine {
class Node;
}
namespace core {
class PlayerPrefsManager;
}
namespace shell {
class AudioManager;
}

namespace training {

class Booster_AUTO;
class HomeField;

// The body between hits: HP regeneration at home and in Defence, the knock-out with its
// countdown and refill, the settlement that ends a knock-out for diamonds or an ad, the
// healing skill's speed-up and, started with home regeneration, the periodic mailbox check.
// Its other half (training/GroggyManagerUpgrades.cpp) is the stat-upgrade panel: fourteen
// lines bought with gold or diamonds, whose levels make the stored base values and percents
// of the fighting stats. One scene object named "GroggyManager"; the punches find it by that
// name.
class GroggyManager : public engine::SceneSingleton<GroggyManager>, public shell::StatUpgradePanel {
 public:
  static constexpr std::string_view kObjectName = "GroggyManager";
  // Diamonds one settlement costs; the check and the deduction use the same price.
  static constexpr float kSettlementPrice = 10.0f;
  static constexpr double kTick = 0.05;  // seconds per regeneration half-step and countdown step
  static constexpr float kRefillFill = 0.3f;
  static constexpr double kHealingPose = 1.5;
  static constexpr int kTutorialDone = 64646;
  static constexpr float kDefaultGroggyTouch = 5.0f;

  static constexpr std::string_view kNotEnoughDia = "보유 다이아가 부족합니다.";
  static constexpr std::string_view kSettled = "원만하게 합의하였습니다.";
  static constexpr std::string_view kAdNotReady = "광고를 준비중입니다. 잠시 후에 시도해주세요.";
  static constexpr std::string_view kTimerPrefix = "남은 시간 : ";

  // Where a knock-out stands; the settlements and the refill check it so one knock-out ends
  // (and is paid for) once.
  enum class KnockOut { None, Countdown, Refilling };

  // The field must outlive the manager. ads may be null: the ad settlement then always
  // answers kAdNotReady.
  GroggyManager(HomeField& field, platform::AdsKit* ads);
  ~GroggyManager() override;

  float PostCheckDelay = 60.0f;
  // The mailbox check the home regeneration runs every PostCheckDelay seconds (the game
  // service's PostboxCheck, wired by the scene builder); empty in a game without it.
  std::function<void()> postboxCheck;
  Booster_AUTO* Auto = nullptr;
  engine::Node* BreadGauge = nullptr;     // not used
  engine::Node* TutorialGauge = nullptr;  // not used
  // Hidden while knocked out; animations "Groggy" and "Healling"; children 1-3 are effects.
  engine::Node* Body = nullptr;
  engine::Node* HP_Bar = nullptr;          // child text: current "/" maximum
  engine::Node* HP_Ba_Def = nullptr;       // Defence HP bar, same layout
  std::vector<engine::Node*> ChraterInfo;  // texts of the stat panel
  engine::Node* Mattzip100 = nullptr;      // toughness-growth gauge
  engine::Node* Skill300 = nullptr;        // healing-skill gauge
  // Shown during a knock-out.
  std::array<engine::Node*, 7> GroggyObjects{};
  // Its parent carries the button that is off during a knock-out.
  engine::Node* GroggyObject8 = nullptr;
  engine::Node* PANEL = nullptr;
  std::int32_t breadCnt = 0;  // not used
  std::string _Mattzip;
  std::string _PlayerDPS;
  engine::RoutineHandle HP_CD;
  engine::RoutineHandle PostCheckC;
  engine::Node* MuGanCavas = nullptr;  // while shown, home regeneration pauses
  engine::RoutineHandle HP_CDforDef;
  engine::RoutineHandle groggyTimer;
  engine::Node* BAP_POS = nullptr;    // not used
  engine::Node* BAPfrefab = nullptr;  // not used
  engine::RoutineHandle speedUPSkill;
  bool isCRrunning = false;
  engine::Node* GupSkillTimer = nullptr;  // text of the speed-up's remaining time
  engine::Node* timerImg = nullptr;  // countdown ring; child text; parent is the countdown panel
  core::DoubleToStringNum dts;

  // Full HP, bars and gauges drawn. A stored amount that is no number is returned and the
  // bars keep what they showed.
  base::Status HP_barInit();
  base::Status Mat_100_Count();
  void HP_AutoReco(bool on);
  void HP_AutoRecoForDef(bool on);
  void GroggyModeImageLock(bool _switch);
  // A home hit brought the HP to 0: start the countdown.
  void BreadBtnTouch();
  void GroggyOff();
  void BodyRecovering();
  void HeallingOff();
  void BodyRecoveringforHealing();
  void YouGOSOforDia();
  void YouGoSO();
  // The settlement the ad paid for (nothing when the knock-out has ended meanwhile).
  bool YouGoSOAds();

  KnockOut knockOut() const { return knockOut_; }
  // From the ad request until its grant or skip: further requests are ignored, so one ad
  // settles once.
  bool isAdInFlight() const { return ad_.inFlight(); }

  // --- stat upgrades ---------------------------------------------------------------------------
  // Lines are numbered 1 ... 14 as the panel lists them: attack, maximum HP, HP recovery,
  // toughness, attack %, HP %, diamond attack %, diamond HP %, critical chance, critical
  // damage, diamond critical chance, diamond critical damage, gold recovery %, diamond
  // recovery %.
  static constexpr int kUpgradeLineCount = 14;
  // A press held this long repeats its purchase every fixed step.
  static constexpr double kHoldDelaySeconds = 0.3;

  // One line's scene objects (named after the line: "POWER_UP_TEXT", "POWER_UP_Price",
  // "POWER_UP_LV", "POWER_UP_Gray", "POWER_UP_Max" ...): the value change, price and level
  // texts, the grey cover shown while the line cannot be paid, the marker shown at its cap.
  struct UpgradeLineNodes {
    engine::Node* text = nullptr;
    engine::Node* price = nullptr;
    engine::Node* level = nullptr;
    engine::Node* gray = nullptr;
    engine::Node* max = nullptr;
  };
  // What one purchase of a line costs.
  struct LinePrice {
    core::Currency currency = core::Currency::Gold;
    double amount = 0.0;
  };

  // Line n at index n - 1; a line left unwired shows nothing and still sells.
  std::array<UpgradeLineNodes, kUpgradeLineCount> upgradeLines{};
  // The held lines (isBtnDown1 ... isBtnDown14); each buys once every fixed step.
  HeldButtons<kUpgradeLineCount> held;

  // The prices of the gold lines before the artifact discount: normal index 0-3 as a whole
  // number text (empty for another index), percentage index 4-8 rounded to even (0 for
  // another index).
  static std::string GetNormalUpPrice(int index, std::int32_t level);
  static double GetPerUpPrice(int index, std::int32_t level);
  // Line n's highest level, and its price at a level below it with the gold discount of
  // that many "Arti_GoldUpgrade" levels. 0 and a zero price for a line that does not exist.
  static std::int32_t UpgradeCap(int line);
  static LinePrice UpgradePrice(int line, std::int32_t level, std::int32_t artiGoldUpgrade);

  // Reads every level, writes the values they make, draws the panel and the character sheet,
  // sets the mission counters to the levels and greys what cannot be paid.
  void PowerUP_Init() override;
  // Listens to the purse, so the grey covers follow the balances while the panel is shown.
  void Awake() override;
  // Whether line n can be bought now; shows its cover or its maximum marker.
  bool Cheak(int line);
  // One level of line n, paid in the same tick; false when it cannot be bought.
  bool BuyLine(int line);
  // Hold-to-repeat of line n: the press starts the hold 0.3 s later, the release ends it.
  void BtnDown(int line) { held.BtnDown(*this, line, kHoldDelaySeconds); }
  void BtnUP(int line) { held.BtnUP(line); }
  void InvoDown(int line) { held.InvoDown(line); }
  void FixedUpdate() override;

  bool Power_UP_Cheak() { return Cheak(1); }
  bool HP_UP_Cheak() { return Cheak(2); }
  bool Recov_UP_Cheak() { return Cheak(3); }
  bool Mattzip_UP_Cheak() { return Cheak(4); }
  bool ATK_PER_UP_Cheak() { return Cheak(5); }
  bool HP_PER_UP_Cheak() { return Cheak(6); }
  bool Dia_ATK_PER_UP_Cheak() { return Cheak(7); }
  bool Dia_HP_PER_UP_Cheak() { return Cheak(8); }
  bool CRC_UP_Cheak() { return Cheak(9); }
  bool CRD_UP_Cheak() { return Cheak(10); }
  bool Dia_CRC_Cheak() { return Cheak(11); }
  bool Dia_CRD_Cheak() { return Cheak(12); }
  bool Gold_RECOV_Cheak() { return Cheak(13); }
  bool DIA_RECOV_UP_Cheak() { return Cheak(14); }
  void TEST_Power_UP() { BuyLine(1); }
  void TEST_HP_UP() { BuyLine(2); }
  void TEST_Recov_UP() { BuyLine(3); }
  void TEST_Mattzip_up() { BuyLine(4); }
  void TEST_ATK_PER_UP() { BuyLine(5); }
  void TEST_HP_PER_UP() { BuyLine(6); }
  void DIA_ATK_PER_UP() { BuyLine(7); }
  void DIA_HP_PER_UP() { BuyLine(8); }
  void CRC_UP() { BuyLine(9); }
  void CRD_UP() { BuyLine(10); }
  void DIA_CRC_UP() { BuyLine(11); }
  void DIA_CRD_UP() { BuyLine(12); }
  void Gold_RECOV_UP() { BuyLine(13); }
  void DIA_RECOV_UP() { BuyLine(14); }

 private:
  engine::Routine HomeRecovery();
  engine::Routine DefenceRecovery();
  engine::Routine PostCheck();
  engine::Routine GroggyCountdown();
  engine::Routine HP_Refill();
  engine::Routine SpeedUp();
  // One regeneration step on the bar; false with the problem logged when an amount is no
  // number.
  base::Status RecoveryTick(engine::Node* bar);
  void LogTickProblem(const base::Status& status);
  // A knock-out that has not started its refill yet (or a body left groggy by the save).
  bool CanSettle() const;
  void ShowIdleBody(bool withPanelAndTutorial);
  core::PlayerPrefsManager* Prefs() const;
  void ShowMessage(std::string_view text) const;
  void HideWaitOverlay() const;
  void HideSettlementPopUp() const;
  void PlayHealing() const;
  // A value in unit letters, as every panel shows it.
  std::string UnitText(double value) const;

  // The stat-upgrade panel's pieces (training/GroggyManagerUpgrades.cpp).
  void DrawLine(int line, std::int32_t level);
  void DrawCharacterSheet();
  void SetMissionCounters();
  void CountPurchase(int line);
  // Greys the lines after a balance changed while the panel is on screen.
  void CheckShownLines();
  bool PanelShown() const;

  HomeField& field_;

  core::RewardedAd ad_;
  KnockOut knockOut_ = KnockOut::None;
  engine::RoutineHandle refill_;
  std::string lastTickProblem_;  // logged once until it changes

  bool missingListsLogged_ = false;
  bool questCounted_ = false;  // a purchase changed mission list 1 since its last save
  bool refreshing_ = false;
  // The purse forgets the panel's listener once this token is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Blinks a warning while the home HP bar is nearly empty.
class RedSun : public engine::Behaviour {
 public:
  static constexpr float kWarnFill = 0.1f;
  static constexpr double kBlink = 0.2;

  engine::Node* powerUP_TAP = nullptr;
  engine::Node* trainnig_TAP = nullptr;
  engine::Node* mini_TAP = nullptr;
  engine::Node* power_Rect = nullptr;
  engine::Node* train_Rect = nullptr;
  engine::Node* mini_Rect = nullptr;
  engine::Node* power_View = nullptr;  // not used
  engine::Node* HpBar = nullptr;
  engine::Node* HP_UNDER_IMG = nullptr;
  shell::AudioManager* audio = nullptr;  // the warning's sound; null: silent
  engine::RoutineHandle pikapika;
  bool isCoRunning = false;

  void FixedUpdate() override;

 private:
  engine::Routine Blink();
};

}  // namespace training
