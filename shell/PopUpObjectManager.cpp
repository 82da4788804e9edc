/*
 * Opens and closes the shell's pop-ups, fills their texts and icons, and pays the rewards some of
 * them announce. A guarded open runs OpenGuarded, sets the contents and ends in PlayOpenClips;
 * closing goes through CloseGuarded, and the two share isHideAnim. Endurance and mini-game rewards
 * are credited first and then leave an offer, while the roulette records an offer for a base paid
 * elsewhere. The matching 3X method pays only against that offer and clears it after payment. Ads
 * reach the bowl bonuses and the lucky box through RunAdFlow, one at a time.
 */
#include "shell/PopUpObjectManager.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/InfinityRecord.h"
#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "core/VipCode.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "shell/PopUpScene.h"

namespace shell {
namespace {

using base::Error;
using base::Expected;
using base::Status;

using core::VipHasAutoAttack;
using core::VipHasGoldBuff;
using core::VipHasNoAds;
using core::VipHasToughnessBuff;

using engine::SetShown;

// A null node gives null back, so nested lookups such as ChildOf(ChildOf(popUp, 1), 2) carry a
// missing parent through to the end without a check at each level.
engine::Node* ChildOf(engine::Node* node, std::size_t index) {
  return node ? node->GetChild(index) : nullptr;
}

void HideChildren(engine::Node* node) {
  if (!node) return;
  for (std::size_t i = 0; i < node->childCount(); ++i) node->GetChild(i)->SetActive(false);
}

// Shows child `index` of node; an index the scene does not have is logged.
void ShowChild(engine::Node* node, int index, std::string_view where) {
  // The sign is tested before the cast, because -1 turned into std::size_t would become a huge
  // index.
  engine::Node* child = index >= 0 ? ChildOf(node, static_cast<std::size_t>(index)) : nullptr;
  if (!child) {
    engine::LogError("PopUpObjectManager." + std::string(where) + ": no item " +
                     std::to_string(index));
    return;
  }
  child->SetActive(true);
}

// Prefixes the error with the method's name and returns it, so a caller can report and return in
// one statement.
Error Failed(std::string_view where, const Error& error) {
  return engine::Reported("PopUpObjectManager." + std::string(where), error);
}

template <class Int>
void CountUp(Int& counter) {
  if (counter < std::numeric_limits<Int>::max()) ++counter;
}

// Reward amounts come from the modes; anything but a whole, finite, non-negative amount is
// refused rather than credited.
Expected<std::string> RewardText(double amount, std::string_view where) {
  // NaN compares false with everything, so the test against 0.0 alone would let it through;
  // isfinite stops it together with the infinities.
  if (!std::isfinite(amount) || amount < 0.0) {
    return Failed(where, Error{"the reward " + std::to_string(amount) + " is no amount"});
  }
  return core::FormatF0(amount);
}

}  // namespace

PopUpObjectManager::PopUpObjectManager(core::PlayerPrefsManager& prefs, platform::AdsKit* ads)
    : prefs_(prefs), ads_(ads), ad_(*this, {prefs, ads, this}) {}

PopUpObjectManager::~PopUpObjectManager() = default;

// IN_APP is also the overlay RunAdFlow hands to the ad. The payout methods hide it before anything
// else, so it does not stay up when the payout fails.
void PopUpObjectManager::HideOverlay() const { SetShown(IN_APP, false); }

void PopUpObjectManager::Awake() {
  SetShown(RoulettePopUp, false);
  SetShown(ShopPopUP, false);
  SetShown(LuckyBoxPopUP, false);
  SetShown(GOSOPopUP, false);
  SetShown(WarnningPopUP, false);
}

// --- guarded open and close -----------------------------------------------------------------

bool PopUpObjectManager::OpenGuarded(engine::Node* popUp) {
  // Cleared ahead of the checks, so even an open that is refused below lets the next close go
  // through.
  isHideAnim = false;
  if (!popUp) {
    engine::LogError("PopUpObjectManager: a pop-up is not in the scene");
    return false;
  }
  // A pop-up without an animator counts as idle. One whose clip is still playing refuses, which
  // keeps a repeated tap from restarting it or filling it again.
  const engine::Animator* animator = popUp->GetComponent<engine::Animator>();
  return !(animator && animator->isPlaying());
}

// Activates the node before playing, since hidden nodes do not animate. The open clip runs on the
// pop-up's own animator; with rewardClip the pop clip also runs on its child 0. A clip that cannot
// play is reported, but the pop-up stays shown.
void PopUpObjectManager::PlayOpenClips(engine::Node* popUp, bool rewardClip) {
  if (!popUp) return;
  popUp->SetActive(true);
  if (engine::Animator* animator = popUp->GetComponent<engine::Animator>()) {
    animator->speed = 1.0f;
    if (Status played = animator->Play(kOpenClip); !played) (void)Failed("open", played.error());
  }
  if (!rewardClip) return;
  engine::Node* burst = ChildOf(popUp, 0);
  if (engine::Animator* animator = burst ? burst->GetComponent<engine::Animator>() : nullptr) {
    if (Status played = animator->Play(kPopClip); !played) (void)Failed("open", played.error());
  }
}

// Returns false when a close has already run since the last OpenGuarded call, so a double tap
// closes once. The flag is one for all pop-ups, not one for each, and it is set even when popUp is
// null.
bool PopUpObjectManager::CloseGuarded(engine::Node* popUp) {
  if (isHideAnim) return false;
  isHideAnim = true;
  if (!popUp) return true;
  // Hidden nodes do not animate: a clip cut short would read as playing for ever and refuse
  // every later open.
  if (engine::Animator* animator = popUp->GetComponent<engine::Animator>()) animator->Stop();
  popUp->SetActive(false);
  return true;
}

void PopUpObjectManager::HIdePopUp(engine::Node* popUp) { (void)CloseGuarded(popUp); }

// --- plain pop-ups --------------------------------------------------------------------------

void PopUpObjectManager::EnterThe_PVP() {
  if (OpenGuarded(PVP_EnterPop)) PlayOpenClips(PVP_EnterPop, false);
}
void PopUpObjectManager::HidePVP() { (void)CloseGuarded(PVP_EnterPop); }

void PopUpObjectManager::EnterTheMiniGame() {
  // OpenGuarded refuses a null node, which is why MINIMINIGAME can be dereferenced below without
  // another check.
  if (!OpenGuarded(MINIMINIGAME)) return;
  const std::int32_t best = prefs_.MaxGet_MiniGame();
  // The new mark shows only while the best combo is 0; from a best of 1 on it is hidden.
  SetShown(MINIMINIGAME->Find("MiniGameNewMark"), best == 0);
  engine::SetText(MINIMINIGAME->Find("MiniGameBestText"), "최고 콤보 " + std::to_string(best));
  PlayOpenClips(MINIMINIGAME, false);
}
void PopUpObjectManager::HideMiniGame() { (void)CloseGuarded(MINIMINIGAME); }

void PopUpObjectManager::ShowMuganCountinue() {
  if (OpenGuarded(MuganCountinue)) PlayOpenClips(MuganCountinue, false);
}
void PopUpObjectManager::HideMuganCountinue() { (void)CloseGuarded(MuganCountinue); }

void PopUpObjectManager::ShowLuckyBoxProcess() {
  if (OpenGuarded(LuckyBoxPopUP)) PlayOpenClips(LuckyBoxPopUP, false);
}
void PopUpObjectManager::HIdeLuckyProcess() { (void)CloseGuarded(LuckyBoxPopUP); }

void PopUpObjectManager::ShowGoSoProcess() {
  if (OpenGuarded(GOSOPopUP)) PlayOpenClips(GOSOPopUP, false);
}
void PopUpObjectManager::HIdeGoSoProcess() {
  // Repeats the test inside CloseGuarded so that a second tap does not write the stored flag
  // again. The other hide methods that do work before closing start the same way.
  if (isHideAnim) return;
  prefs_.set_isGoingGOSO(false);
  (void)CloseGuarded(GOSOPopUP);
}

// Hides the shop's icons and buy buttons in step: child i of BuyBtn goes with child i of ShopIcon,
// whose child count drives the loop. It has to run before ShowChild, which only turns items on, or
// the previous offer would stay visible beside the new one.
void PopUpObjectManager::ShopIAPInit() {
  if (!ShopIcon) return;
  for (std::size_t i = 0; i < ShopIcon->childCount(); ++i) {
    ShopIcon->GetChild(i)->SetActive(false);
    SetShown(ChildOf(BuyBtn, i), false);
  }
}

void PopUpObjectManager::ShowShopProcess(int index) {
  if (!OpenGuarded(ShopPopUP)) return;
  ShopIAPInit();
  // The auto-attack package is owned: its offer stays closed.
  if (index == 6 && prefs_.VIP() == 646) return;
  ShowChild(ShopIcon, index, "ShowShopProcess");
  ShowChild(BuyBtn, index, "ShowShopProcess");
  PlayOpenClips(ShopPopUP, false);
}
void PopUpObjectManager::HIdeShopProcess() { (void)CloseGuarded(ShopPopUP); }

void PopUpObjectManager::ShowBuffProcess(int index) {
  // Recorded before the guard, so BuffKind holds the last kind asked for even when the pop-up does
  // not open.
  BuffKind = index;
  if (!OpenGuarded(Buff_PopUP)) return;
  // A buff the VIP code already grants is not offered: its case returns before any text or icon
  // changes. Auto-attack is also held back while isAutoAbsOn is set.
  const std::int32_t vip = prefs_.VIP();
  std::string text;
  switch (index) {
    case 2:
      if (VipHasToughnessBuff(vip)) return;
      text = "300초동안 맷집 3배";
      break;
    case 1:
      if (VipHasGoldBuff(vip)) return;
      text = "300초동안 골드 획득 3배";
      break;
    case 0:
      if (VipHasAutoAttack(vip) || prefs_.isAutoAbsOn) return;
      text = "600초동안 자동공격";
      break;
    default:
      // An index outside 0 to 2 opens the pop-up with the text, icon and button it already had.
      PlayOpenClips(Buff_PopUP, false);
      return;
  }
  if (BuffDesc) BuffDesc->text = text;
  HideChildren(MotherIconPos);
  HideChildren(MotherBtn);
  ShowChild(MotherIconPos, index, "ShowBuffProcess");
  ShowChild(MotherBtn, index, "ShowBuffProcess");
  PlayOpenClips(Buff_PopUP, false);
}
void PopUpObjectManager::HIdeBuffProcess() { (void)CloseGuarded(Buff_PopUP); }

// Works out which stages are locked, rewrites the stored records if needed, and only then tries to
// open. A busy pop-up therefore still gets fresh locks, and the result is Ok; an error comes only
// from the number arithmetic.
base::Status PopUpObjectManager::ShowInfiProcess() {
  const std::string toughness = prefs_.Mat_Mattzip();
  // Without a wallet the text is cut at the point: "1234.5" becomes "1234". Text with no point
  // stays whole, because find then returns npos and substr takes everything.
  const std::string whole =
      wallet ? wallet->GetMattzipForCul(toughness) : toughness.substr(0, toughness.find('.'));
  // Stage i opens at 10^(i+2) toughness; everything is computed before a lock changes.
  std::vector<bool> locked(10, false);
  std::string threshold = "100";
  for (std::size_t i = 1; i <= 9; ++i) {
    // One more zero each round: "1000" for stage 1, up to "100000000000" for stage 9.
    threshold += '0';
    Expected<std::string> left = dts.SubStringDouble(whole, threshold);
    if (!left) return Failed("ShowInfiProcess", left.error());
    // A result of "-1" is read as toughness below the threshold. With 5000, stage 1 (1000) is open
    // and stage 2 (10000) is locked.
    locked[i] = *left == "-1";
  }
  if (btnSpace) {
    // Starts at 1, so the lock of child 0 is not touched. Children past index 9 have no entry in
    // locked and get their lock hidden; the size test comes first to keep the read in range.
    for (std::size_t i = 1; i < btnSpace->childCount(); ++i) {
      SetShown(ChildOf(btnSpace->GetChild(i), 1), i < locked.size() && locked[i]);
    }
  }
  // The records in their stored form: ten combos, each followed by '*'.
  const std::string records = prefs_.InfiPersonalRecord();
  // Written back only when normalising changed something, which spares the store a write on every
  // open.
  if (std::string normal = core::NormalisedInfinityRecord(records); normal != records) {
    prefs_.set_InfiPersonalRecord(normal);
  }

  if (OpenGuarded(Infiniti_PopUP)) PlayOpenClips(Infiniti_PopUP, false);
  return base::Ok();
}
void PopUpObjectManager::HIdeInfiProcess() { (void)CloseGuarded(Infiniti_PopUP); }

// Only announces a prize; nothing is credited here, so the caller has to see to the payment. The
// panel is child 1 of the pop-up, with the icons as its child 1 and the caption as its child 2.
void PopUpObjectManager::ShowMuganRewordpop(int index, int amount) {
  if (!OpenGuarded(MuganRewordpop)) return;
  engine::Node* panel = ChildOf(MuganRewordpop, 1);
  engine::Node* icons = ChildOf(panel, 1);
  HideChildren(icons);
  const std::string n = std::to_string(amount);
  std::string text;
  switch (index) {
    case 0:
      text = "열쇠 " + n + "개 획득하였습니다.";
      break;
    case 1:
      text = n + "다이아를 획득하였습니다.";
      break;
    case 2:
      text = "국밥 " + n + "그릇 획득하였습니다.";
      break;
    case 3:
      text = "쌀밥 " + n + "그릇 획득하였습니다.";
      break;
    default:
      break;
  }
  // Indexes outside 0 to 3 leave the text empty: the pop-up then opens with no icon and its
  // caption is left alone.
  if (!text.empty()) {
    ShowChild(icons, index, "ShowMuganRewordpop");
    engine::SetText(ChildOf(panel, 2), std::move(text));
  }
  PlayOpenClips(MuganRewordpop, true);
}
void PopUpObjectManager::HIdeMuganRewordpop() { (void)CloseGuarded(MuganRewordpop); }

// --- roulette -------------------------------------------------------------------------------

namespace {

bool RouletteIndexValid(int index) { return index >= 0 && index <= 9; }

// Ten prizes share five icons, 5 to 9 being the larger versions of 0 to 4. Prize 7 therefore shows
// icon 2, the same as prize 2.
int RouletteIcon(int index) { return index > 4 ? index - 5 : index; }

}  // namespace

void PopUpObjectManager::ShowRouletteReword(int index, std::string_view content) {
  // Checked before the offer is recorded, because ShowRoulette3XReword matches its index against
  // the offer and then picks the prize by index % 5, which needs 0 to 9.
  if (!RouletteIndexValid(index)) {
    engine::LogError("PopUpObjectManager.ShowRouletteReword: no prize " + std::to_string(index));
    return;
  }
  // The roulette has paid the base: its doubling is on offer even if the pop-up is busy.
  rouletteOffer_ = RouletteOffer{index};
  if (!OpenGuarded(RoulettePopUp)) return;
  ShowChild(IconMom, RouletteIcon(index), "ShowRouletteReword");
  if (DescText) DescText->text = std::string(content);
  SetRewardRows(RoulettePopUp, false);
  PlayOpenClips(RoulettePopUp, true);
}

base::Status PopUpObjectManager::ShowRoulette3XReword(int index, std::string_view content) {
  // The offer is what permits the payment. It must exist and name the same prize, and it is
  // cleared after paying, so a second call for that prize ends here.
  if (!rouletteOffer_ || rouletteOffer_->index != index) {
    return Failed("ShowRoulette3XReword",
                  Error{"no doubling on offer for prize " + std::to_string(index)});
  }
  // Everything is computed before anything is written.
  core::Purse& purse = prefs_.purse();
  // A placeholder until the switch sets it: with an index from 0 to 9, index % 5 always lands in
  // one of the five cases.
  base::Expected<core::Purse::Payment> paid = core::Purse::Payment{};
  switch (index % 5) {
    case 0:
    case 2: {
      const bool gupbap = index % 5 == 0;
      // Prizes 0 and 5 pay 800 and 1600 gupbap, prizes 2 and 7 pay 400 and 800 ssalbap.
      const double bowls = index == 0 ? 800 : index == 5 ? 1600 : index == 2 ? 400 : 800;
      paid = purse.Pay(gupbap ? core::Currency::Gupbap : core::Currency::Ssalbap, bowls);
      break;
    }
    case 1:
      paid = purse.Pay(core::Currency::Key, index == 1 ? 5 : 10);
      break;
    case 3:
      paid = purse.Pay(core::Currency::Diamond, index == 3 ? 80 : 160);
      break;
    case 4: {
      Expected<std::string> attack = prefs_.PlayerDPS();
      if (!attack) return Failed("ShowRoulette3XReword", attack.error());
      // Gold scales with the player's attack, by 1600 for prize 4 and 3200 for prize 9: an attack
      // of 10 gives 16000 or 32000. The product is number text, so PanByulGi turns it into the
      // double the purse takes.
      Expected<std::string> prize = dts.multipleStringDouble(*attack, index == 4 ? 1600.0 : 3200.0);
      if (!prize) return Failed("ShowRoulette3XReword", prize.error());
      Expected<double> gold = dts.PanByulGi(*prize);
      if (!gold) return Failed("ShowRoulette3XReword", gold.error());
      paid = purse.Pay(core::Currency::Gold, *gold);
      break;
    }
  }
  if (!paid) return Failed("ShowRoulette3XReword", paid.error());
  // Reached only after a successful payment. A failure has returned above with the offer intact,
  // so the bonus can be tried again.
  rouletteOffer_.reset();
  if (wallet) (void)wallet->ShowAllMoney();

  // Paid: the pop-up tells so even while its clip still plays; only the replay waits.
  ShowChild(IconMom, RouletteIcon(index), "ShowRoulette3XReword");
  if (DescText) DescText->text = std::string(content);
  SetRewardRows(RoulettePopUp, true);
  if (OpenGuarded(RoulettePopUp)) PlayOpenClips(RoulettePopUp, true);
  return base::Ok();
}

void PopUpObjectManager::HIdeRouletteReword() {
  if (isHideAnim) return;
  // The icons are cleared on closing because ShowRouletteReword only turns one on; a leftover
  // would appear beside the next prize's icon. The training tool pop-ups below follow the same
  // pattern.
  HideChildren(IconMom);
  (void)CloseGuarded(RoulettePopUp);
}

// --- training tools -------------------------------------------------------------------------

void PopUpObjectManager::ShowNewPunch(int index) {
  if (!OpenGuarded(NewPunchPopUp)) return;
  ShowChild(IconDad, index, "ShowNewPunch");
  PlayOpenClips(NewPunchPopUp, true);
}

void PopUpObjectManager::HIdeNewPunch() {
  if (isHideAnim) return;
  HideChildren(IconDad);
  (void)CloseGuarded(NewPunchPopUp);
}

void PopUpObjectManager::ShowOldPunch(int index) {
  if (!OpenGuarded(OldPunchPopUp)) return;
  // 646 is not an item index here but the signal that every training tool is owned, so a message
  // appears in place of the pop-up.
  if (index == 646) {
    ShowWarnnigProcess("모든 훈련도구를 획득하셨습니다!");
    return;
  }
  ShowChild(MotherIcon, index, "ShowOldPunch");
  SetShown(OldPunchPopUp, true);
}

void PopUpObjectManager::HIdeOldPunch() {
  if (isHideAnim) return;
  HideChildren(MotherIcon);
  (void)CloseGuarded(OldPunchPopUp);
}

void PopUpObjectManager::ShowNewDefencePop() { SetShown(NewDefencePopUP, true); }
void PopUpObjectManager::HideNewDefencePop() { SetShown(NewDefencePopUP, false); }

// --- messages -------------------------------------------------------------------------------

namespace {

// Searches the pop-up for a text label, so it does not depend on the box's layout. GoldLabel below
// instead expects its label at child 0 of child 0.
engine::TextLabel* WarnningLabel(engine::Node* popUp) {
  if (!popUp) return nullptr;
  engine::Node* holder = popUp->FindWithComponent<engine::TextLabel>();
  return holder ? holder->GetComponent<engine::TextLabel>() : nullptr;
}

engine::TextLabel* GoldLabel(engine::Node* message) {
  engine::Node* label = ChildOf(ChildOf(message, 0), 0);
  return label ? label->GetComponent<engine::TextLabel>() : nullptr;
}

}  // namespace

void PopUpObjectManager::ShowWarnnigProcess(std::string_view text) {
  // A label can be found only when WarnningPopUP exists, so the single check below also covers the
  // dereference further down.
  engine::TextLabel* label = WarnningLabel(WarnningPopUP);
  if (!label) {
    // Without its box the message must still reach someone.
    engine::LogError("PopUpObjectManager: no message box for \"" + std::string(text) + "\"");
    return;
  }
  // The hide still pending from an earlier message has to go first. Otherwise a message shown 0.8
  // seconds after another would vanish after 0.2 seconds instead of a full one.
  CancelInvoke(kHideWarnning);
  WarnningPopUP->SetActive(true);
  label->text = std::string(text);
  Invoke([this] { HIdeWarnnigProcess(); }, 1.0, std::string(kHideWarnning));
}

void PopUpObjectManager::HIdeWarnnigProcess() { SetShown(WarnningPopUP, false); }

void PopUpObjectManager::GettingGoldMessage(double getGold) {
  engine::TextLabel* label = GoldLabel(GettingGoldMessege);
  if (!label) {
    engine::LogError("PopUpObjectManager: no gold message label");
    return;
  }
  // Same rule as for the warning: drop the older hide, then start a full second for the new
  // amount.
  CancelInvoke(kHideGold);
  label->text = " + " + dts.fDoubleToStringNumber(getGold);
  GettingGoldMessege->SetActive(true);
  Invoke([this] { HIdeGoldProcess(); }, 1.0, std::string(kHideGold));
}

void PopUpObjectManager::HIdeGoldProcess() { SetShown(GettingGoldMessege, false); }

void PopUpObjectManager::ShowDataCheackPop(bool found) {
  if (!found) {
    ShowWarnnigProcess("저장된 데이터가 존재하지 않습니다.");
    return;
  }
  Invoke([this] { (void)InitZZoGGo(); }, kDataCheckDelay, "InitZZoGGo");
}

// Fills the summary of the saved data. All four amounts are converted before the label is touched,
// so one bad value returns an error and leaves the panel as it was. The date and the key count are
// printed just as stored.
base::Status PopUpObjectManager::InitZZoGGo() {
  const platform::KeyValueStore& store = prefs_.Store();
  // An absent summary value reads as 0; a value that is no number is refused.
  auto amount = [&](std::string_view key) -> Expected<std::string> {
    const std::string text = store.GetString(key);
    Expected<double> value = text.empty() ? Expected<double>(0.0) : dts.PanByulGi(text);
    if (!value) return Failed("InitZZoGGo", Error{std::string(key) + ": " + value.error().message});
    return wallet ? wallet->SeetheTruth(*value) : dts.fDoubleToStringNumber(*value);
  };
  Expected<std::string> mattzip = amount("Z_Mattzip");
  if (!mattzip) return mattzip.error();
  Expected<std::string> dia = amount("Z_Dia");
  if (!dia) return dia.error();
  Expected<std::string> gup = amount("Z_Gup");
  if (!gup) return gup.error();
  Expected<std::string> ssal = amount("Z_SSal");
  if (!ssal) return ssal.error();

  std::string text = "데이터 저장 일시 : " + store.GetString("Z_Date") + "\n" +
                     "맷집 : " + *mattzip + "\n" + "다이아몬드 : " + *dia + "\n" +
                     "국밥 : " + *gup + "\n" + "쌀밥 : " + *ssal + "\n" +
                     "열쇠 : " + store.GetString("Z_Key");
  engine::SetText(ChildOf(ChildOf(DATA_CheackPop, 0), 1), std::move(text));
  SetShown(DATA_CheackPop, true);
  return base::Ok();
}

namespace {

// The fill node carries the bar's image, and its own child 0 holds the remaining-time text.
engine::Node* TimerFill(engine::Node* bar) { return ChildOf(ChildOf(bar, 0), 0); }

}  // namespace

void PopUpObjectManager::ShowInfiCombo(bool on) {
  // InfinityPopUp, the timer bar used here and in SetComboText, and InfinityPopUP, the reward
  // pop-up further down, are two members that differ only in the case of the last letter. Mixing
  // them up still compiles.
  engine::Node* fill = TimerFill(InfinityPopUp);
  engine::SetText(ChildOf(fill, 0), "남은시간 : 60.0");
  if (engine::Image* image = fill ? fill->GetComponent<engine::Image>() : nullptr) {
    image->fillAmount = 1.0f;
  }
  SetShown(InfinityPopUp, on);
}

void PopUpObjectManager::SetComboText() {
  engine::Node* fill = TimerFill(InfinityPopUp);
  // Each count takes off a tenth of a second: at a ComboCnt of 150 the text reads 60.0 - 15.0 =
  // 45.0.
  engine::SetText(ChildOf(fill, 0),
                  "남은시간 : " + core::FormatFixed(60.0 - 0.1 * static_cast<double>(ComboCnt), 1));
  if (engine::Image* image = fill ? fill->GetComponent<engine::Image>() : nullptr) {
    // The bar runs from 1 down to 0 as ComboCnt reaches kComboMax. The text uses 60.0 and 0.1
    // directly, so the two agree only while kComboMax is 600; change them together.
    image->fillAmount = static_cast<float>(kComboMax - ComboCnt) / static_cast<float>(kComboMax);
  }
}

void PopUpObjectManager::InfinityGoopBapOff() {}

// --- reward pop-ups -------------------------------------------------------------------------

void PopUpObjectManager::SetRewardRows(engine::Node* popUp, bool afterAd) {
  engine::Node* panel = ChildOf(popUp, 1);
  // Child 3 of the panel is the row before the ad and child 4 the row after it. Switching both in
  // one place keeps them from showing together.
  SetShown(ChildOf(panel, 3), !afterAd);
  SetShown(ChildOf(panel, 4), afterAd);
}

void PopUpObjectManager::SetRewardLabel(engine::Node* popUp, std::string_view text) {
  engine::SetText(ChildOf(ChildOf(popUp, 1), 2), std::string(text));
}

// Converts the number text and pays it as gupbap or ssalbap. Callers return on its error before
// they touch an offer or a label, so nothing is announced that was not credited.
base::Status PopUpObjectManager::AddBowls(bool gupbap, std::string_view amount,
                                          std::string_view where) {
  Expected<double> value = dts.PanByulGi(amount);
  if (!value) return Failed(where, value.error());
  const auto paid =
      prefs_.purse().Pay(gupbap ? core::Currency::Gupbap : core::Currency::Ssalbap, *value);
  if (!paid) return Failed(where, paid.error());
  return base::Ok();
}

base::Status PopUpObjectManager::ShowInfinityPopUP(double amount) {
  Expected<std::string> base = RewardText(amount, "ShowInfinityPopUP");
  if (!base) return base.error();
  GupBapAmount = *base;
  // Paid whether or not the pop-up can open now: the run has earned it.
  if (Status paid = AddBowls(true, *base, "ShowInfinityPopUP"); !paid) return paid;
  if (!OpenGuarded(InfinityPopUP)) {
    engine::Log("PopUpObjectManager: the endurance reward was paid while its pop-up opened");
    return base::Ok();
  }
  // Set only when the pop-up can open: a reward paid while it is busy brings no ad bonus of its
  // own and leaves an earlier offer as it stands.
  gupBapOffer_ = *base;
  SetRewardRows(InfinityPopUP, false);
  SetRewardLabel(InfinityPopUP, "국밥 " + *base + " 그릇을 얻었다!");
  PlayOpenClips(InfinityPopUP, true);
  return base::Ok();
}

base::Status PopUpObjectManager::ShowInfinity3X_PopUP(std::string_view amount) {
  // The amount is compared as text, so the caller must pass exactly the string held in the offer.
  if (!gupBapOffer_ || *gupBapOffer_ != amount) {
    return Failed("ShowInfinity3X_PopUP",
                  Error{"no ad bonus on offer for " + std::string(amount) + " gupbap"});
  }
  std::string extra = "0";
  std::string total = "0";
  // A base of 0 earns no bonus (big-number products never fall below 1).
  if (*gupBapOffer_ != "0") {
    // The base was credited by ShowInfinityPopUP, so only four times more is paid while the label
    // names the whole five: a base of 100 pays 400 now and shows 500.
    Expected<std::string> four = dts.multipleStringDouble(*gupBapOffer_, 4.0);
    if (!four) return Failed("ShowInfinity3X_PopUP", four.error());
    Expected<std::string> five = dts.multipleStringDouble(*gupBapOffer_, 5.0);
    if (!five) return Failed("ShowInfinity3X_PopUP", five.error());
    extra = *four;
    total = *five;
  }
  if (Status paid = AddBowls(true, extra, "ShowInfinity3X_PopUP"); !paid) return paid;
  gupBapOffer_.reset();
  // Paid: the pop-up tells so even while its clip still plays; only the replay waits.
  SetRewardRows(InfinityPopUP, true);
  SetRewardLabel(InfinityPopUP, "국밥 " + total + " 그릇을 얻었다!");
  if (OpenGuarded(InfinityPopUP)) PlayOpenClips(InfinityPopUP, true);
  return base::Ok();
}

// Pays and announces like ShowInfinityPopUP but sets no offer, so this reward opens no way to an
// ad bonus.
base::Status PopUpObjectManager::ShowInfinityPopUPSkip(double amount) {
  Expected<std::string> base = RewardText(amount, "ShowInfinityPopUPSkip");
  if (!base) return base.error();
  if (Status paid = AddBowls(true, *base, "ShowInfinityPopUPSkip"); !paid) return paid;
  if (!OpenGuarded(InfinityPopUPSkip)) return base::Ok();
  SetRewardLabel(InfinityPopUPSkip, "국밥 " + *base + " 그릇을 얻었다!");
  PlayOpenClips(InfinityPopUPSkip, true);
  return base::Ok();
}

base::Status PopUpObjectManager::ShowSSalPopUP(int amount) {
  Expected<std::string> base = RewardText(amount, "ShowSSalPopUP");
  if (!base) return base.error();
  if (Status paid = AddBowls(false, *base, "ShowSSalPopUP"); !paid) return paid;
  SSalBapAmount = amount;
  // Set after the payment succeeded, so a bonus cannot be claimed on a base that was never
  // credited.
  ssalBapOffer_ = amount;
  SetRewardRows(MiniGamereword, false);
  SetRewardLabel(MiniGamereword, "쌀밥 " + *base + " 그릇을 얻었다!");
  PlayOpenClips(MiniGamereword, true);
  return base::Ok();
}

base::Status PopUpObjectManager::ShowSSal3X_PopUP(int amount) {
  // Opens without a guard, so only the offer stops a second tap from paying again.
  if (!ssalBapOffer_ || *ssalBapOffer_ != amount) {
    return Failed("ShowSSal3X_PopUP",
                  Error{"no ad bonus on offer for " + std::to_string(amount) + " ssalbap"});
  }
  // Held in 64 bits so that the products below cannot overflow an int: 3 times 2000000000 is
  // 6000000000. The base is already paid, so a base of 30 credits 60 more and the label shows 90.
  const std::int64_t base = *ssalBapOffer_;
  if (Status paid = AddBowls(false, std::to_string(2 * base), "ShowSSal3X_PopUP"); !paid) {
    return paid;
  }
  ssalBapOffer_.reset();
  SetRewardRows(MiniGamereword, true);
  SetRewardLabel(MiniGamereword, "쌀밥 " + std::to_string(3 * base) + " 그릇을 얻었다!");
  PlayOpenClips(MiniGamereword, true);
  return base::Ok();
}

base::Status PopUpObjectManager::ShowSSalPopUPSkip(int amount) {
  Expected<std::string> base = RewardText(amount, "ShowSSalPopUPSkip");
  if (!base) return base.error();
  if (Status paid = AddBowls(false, *base, "ShowSSalPopUPSkip"); !paid) return paid;
  SetRewardLabel(MiniGamerewordSkip, "쌀밥 " + *base + " 그릇을 얻었다!");
  PlayOpenClips(MiniGamerewordSkip, true);
  return base::Ok();
}

// --- rewarded ads ---------------------------------------------------------------------------

void PopUpObjectManager::GupBapFantasy() {
  if (!prefs_.isFristGameStart()) return;
  // Checked before the ad so that nobody watches one for nothing. GupBapFantasyAds checks again,
  // because the offer may be gone by the time the ad ends.
  if (!gupBapOffer_) {
    engine::Log("PopUpObjectManager: no gupbap bonus on offer");
    return;
  }
  RunAdFlow(AdFlow::GupBap);
}

void PopUpObjectManager::SSalBapFantasy() {
  if (!prefs_.isFristGameStart()) return;
  if (!ssalBapOffer_) {
    engine::Log("PopUpObjectManager: no ssalbap bonus on offer");
    return;
  }
  RunAdFlow(AdFlow::SSalBap);
}

void PopUpObjectManager::GoldBoxFantasy() {
  // A box already taken offers no ad: its five-fold payout would pay it a second time.
  if (!wallet || !wallet->hasUnclaimedBox()) {
    engine::Log("PopUpObjectManager: no unclaimed lucky box for the ad");
    return;
  }
  RunAdFlow(AdFlow::GoldBox);
}

void PopUpObjectManager::RunAdFlow(AdFlow flow) {
  // One ad at a time: two ads running could pay one offer twice.
  if (ad_.inFlight()) {
    engine::Log("PopUpObjectManager: an ad is already running");
    return;
  }
  adFlow_ = flow;
  core::RewardedAd::Options options;
  options.overlay = IN_APP;
  switch (flow) {
    case AdFlow::GupBap:
      // The payout runs as a callback and reports success as a bool. It reads the offer when it
      // runs; no amount is captured here.
      ad_.Offer([this] { return bool(GupBapFantasyAds()); }, options);
      break;
    case AdFlow::SSalBap:
      ad_.Offer([this] { return bool(SSalBapFantasyAds()); }, options);
      break;
    case AdFlow::GoldBox:
      // The box's window closes as soon as the ad was watched; its payout follows.
      options.onWatched = [this] { HIdeLuckyProcess(); };
      ad_.Offer([this] { return bool(GoldBoxAds()); }, options);
      break;
    case AdFlow::None:
      break;
  }
}

base::Status PopUpObjectManager::GupBapFantasyAds() {
  HideOverlay();
  if (!gupBapOffer_) return Failed("GupBapFantasyAds", Error{"no gupbap bonus on offer"});
  // Copied because ShowInfinity3X_PopUP takes a view and resets the offer on the way; a view into
  // the offer itself would be left pointing at destroyed text.
  const std::string base = *gupBapOffer_;
  return ShowInfinity3X_PopUP(base);
}

base::Status PopUpObjectManager::SSalBapFantasyAds() {
  HideOverlay();
  if (!ssalBapOffer_) return Failed("SSalBapFantasyAds", Error{"no ssalbap bonus on offer"});
  return ShowSSal3X_PopUP(*ssalBapOffer_);
}

base::Status PopUpObjectManager::GoldBoxAds() {
  HideOverlay();
  // onWatched may have closed the window already; isHideAnim is then still set and this second
  // call does nothing.
  HIdeLuckyProcess();
  if (!wallet) return Failed("GoldBoxAds", Error{"no UserWallet"});
  // The wallet pays a drawn box once: after the take button this refuses and pays nothing.
  if (Status paid = wallet->ClaimDrawnBox(5); !paid) return Failed("GoldBoxAds", paid.error());
  return base::Ok();
}

}  // namespace shell
