// The endurance run's hit: a punch that reaches the run's body (tag "infiniti") drops a rice
// bowl and costs the punch's strength minus the toughness; every hit the body survives makes
// the next punch stronger by one grade step and counts in the combo. The run ends at 0 HP or
// after 600 hits.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/InfinityRecord.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "engine/Scene.h"
#include "shell/AudioManager.h"
#include "shell/PopUpObjectManager.h"
#include "training/BodyScene.h"
#include "training/BulletManager.h"
#include "training/CoinManager.h"
#include "training/HomeField.h"
#include "training/InfinityRunEnd.h"

namespace training {

namespace {

constexpr std::string_view kWhere = "endurance run";
constexpr double kInfinityReturnDelay = 0.01;
constexpr std::int64_t kMiniGameRunsCounted = 1000;

bool IsSpent(std::string_view hp) { return hp == "0" || hp == "-1"; }

}  // namespace

void ShowInfinityHp(core::UserWallet* wallet, engine::Node* bar, std::string_view current,
                    std::string_view maximum) {
  const core::DoubleToStringNum dts;
  const base::Expected<double> now = dts.PanByulGi(IsSpent(current) ? "0" : current);
  const base::Expected<double> full = dts.PanByulGi(maximum);
  if (!now || !full) {
    (void)engine::Reported(kWhere, now ? full.error() : now.error());
    return;
  }
  const double fill = *full > 0.0 ? *now / *full : 0.0;
  engine::SetFill(bar, std::isnan(fill) ? 0.0f : static_cast<float>(std::clamp(fill, 0.0, 1.0)));
  const auto shown = [wallet](double value, std::string_view text) {
    return wallet ? wallet->SeetheNatural(value) : std::string(text);
  };
  if (engine::TextLabel* label = BarText(bar)) {
    label->text =
        (IsSpent(current) ? std::string("0") : shown(*now, current)) + "/" + shown(*full, maximum);
  }
}

base::Status EndInfinityRun(HomeField& field, engine::Node* body, engine::Node* hpBar) {
  core::PlayerPrefsManager* prefs = field.prefs;
  shell::PopUpObjectManager* popUps = field.popUps;
  if (!prefs || !popUps) return engine::Reported(kWhere, "the save and the pop-ups are needed");
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return engine::Reported(kWhere, maxHp.error());
  prefs->set_Mat_currentHP("0");
  ShowInfinityHp(field.wallet, hpBar, "0", *maxHp);
  // A second lethal hit, or a give-up's deadline after the hit that ended the run, finds the
  // end processed and pays nothing.
  if (!prefs->isInfinity || prefs->isEndGame) return base::Ok();
  prefs->isEndGame = true;
  prefs->isInfinityEnd = true;
  popUps->ComboCnt += 1;  // the finishing hit counts
  const std::int32_t combo = popUps->ComboCnt;

  double score = combo;
  if (const std::optional<std::size_t> slot = core::InfinityGradeSlot(prefs->Infi_Index)) {
    core::InfinityRecord record = core::ReadInfinityRecord(prefs->InfiPersonalRecord());
    if (record[*slot] != core::kInfinityMaxCombo) record[*slot] = combo;
    prefs->set_InfiPersonalRecord(core::WriteInfinityRecord(record));
    score = static_cast<double>(combo) * core::kInfinityGradeTable[*slot].multiplier;
  } else {
    (void)engine::Refused(kWhere, "grade " + std::to_string(prefs->Infi_Index) +
                                      " keeps no record; the combo scores alone");
  }

  if (body) {
    if (auto* image = body->GetComponent<engine::Image>()) image->enabled = true;
    if (auto* animator = body->GetComponent<engine::Animator>()) animator->Stop();
    for (std::size_t i = 1; i <= 3; ++i) engine::SetShown(body->GetChild(i), false);
  }
  prefs->isGroggy = false;

  if (prefs->questInfo.empty()) {
    (void)engine::Refused(kWhere, "no mission record to count the run in");
  } else {
    core::QuestEntry& quests = prefs->questInfo.front();
    quests.daily_MiniCombo += 1;
    if (quests.All_MiniGame < kMiniGameRunsCounted) quests.All_MiniGame += 1;
  }

  const double reward =
      score * core::InfinityRewardFactor(prefs->Arti_InfiReword(), prefs->uniformInfo);
  return popUps->ShowInfinityPopUP(reward);
}

void BulletManager::InfinitiHit(engine::Node& volume) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (shell::AudioManager* audio = field_->audio) audio->Btn_hit();
  hasHit_ = true;
  // A punch still flying when the run ended (or the body is down) does nothing: the body
  // shares its HP with home.
  if (prefs->isGroggy || !prefs->isInfinity) {
    ReturnToPool(kRefusedReturnDelay);
    return;
  }
  StopWhereItHit();
  ShakeCameras(volume);
  ShowChild(0, false);
  spinning.Stop();
  if (CoinManager* bowl = TakeDrop(kBapTemplate)) bowl->BAPInit();
  // Ten punches a second: the punch leaves at once, without a flash.
  SetFlash(volume, 0.0f);
  ShowChild(1, false);
  HideThirdImage();
  ReturnToPool(kInfinityReturnDelay);
  if (!prefs->isInfinityEnd) Infini_HP_Calculate(volume);
}

void BulletManager::Infini_HP_Calculate(engine::Node& tmpC) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs || prefs->isHPsubing || prefs->isInfinityEnd) return;
  prefs->isHPsubing = true;
  struct Release {
    core::PlayerPrefsManager* prefs;
    ~Release() { prefs->isHPsubing = false; }
  } release{prefs};

  core::UserWallet* wallet = field_->wallet;
  shell::PopUpObjectManager* popUps = field_->popUps;
  if (!wallet || !popUps) {
    return engine::LogError("BulletManager: the endurance run needs the wallet and the pop-ups");
  }
  const std::string toughness = wallet->GetMattzipForCul(prefs->Mat_Mattzip());
  // The punch counts at the precision its strength is shown with.
  const std::string attack = dts.fDoubleToStringNumber(prefs->InfiPunchDPS);
  base::Expected<std::string> damage = dts.SubStringDouble(attack, toughness);
  if (!damage) return Problem("endurance damage", damage.error());
  const std::string d = *damage == "-1" ? std::string("0") : *damage;
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return Problem("maximum HP", maxHp.error());
  base::Expected<std::string> left = dts.SubStringDouble(prefs->Mat_currentHP(), d);
  if (!left) return Problem("current HP", left.error());

  if (!IsSpent(*left)) {
    prefs->set_Mat_currentHP(*left);
    ShowInfinityHp(wallet, HP_Bar, *left, *maxHp);
    prefs->InfiPunchDPS += static_cast<double>(prefs->Infi_Index);
    popUps->ComboCnt += 1;
    if (popUps->ComboCnt < core::kInfinityMaxCombo) return popUps->SetComboText();
    // The 600th hit ends the run, whatever HP is left.
    popUps->ComboCnt = core::kInfinityMaxCombo - 1;
  }
  SetFlash(tmpC, 0.0f);
  ShowChild(1, false);
  HideThirdImage();
  if (base::Status ended = EndInfinityRun(*field_, tmpC.parent(), HP_Bar); !ended) {
    Problem("end of the run", ended.error());
  }
}

}  // namespace training
