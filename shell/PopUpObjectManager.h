#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/PlayerMessages.h"
#include "core/RewardedAd.h"
#include "engine/SceneSingleton.h"
#include "platform/AdsKit.h"

namespace engine {
class Node;
struct TextLabel;
}  // namespace engine

namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core

namespace shell {

// The owner of the main scene's modal windows and short messages. ShowWarnnigProcess is the
// game's one message channel to the player: a text shown for a second. The reward pop-ups
// credit the wallet themselves; a caller hands over the amount and credits nothing.
//
// Every reward pays once: each reward pop-up keeps the one ad bonus it offers until that
// bonus is paid, a second tap or a second ad finds no offer and pays nothing. Each payment
// is flushed with it.
//
// The single instance is reached through GetInstance() (the scene's registry, not a static).
class PopUpObjectManager : public engine::SceneSingleton<PopUpObjectManager>,
                           public core::PlayerMessages {
 public:
  static constexpr std::string_view kAdNotReady = "광고를 준비중입니다. 잠시 후에 시도해주세요.";
  static constexpr std::string_view kOpenClip = "Roll_Incre";
  static constexpr std::string_view kPopClip = "Roll_Pop";
  static constexpr double kDataCheckDelay = 0.25;
  static constexpr int kComboMax = 600;

  // The save must outlive the manager. ads may be null: a build without ads answers every ad
  // button with kAdNotReady.
  explicit PopUpObjectManager(core::PlayerPrefsManager& prefs, platform::AdsKit* ads = nullptr);
  ~PopUpObjectManager() override;
  PopUpObjectManager(const PopUpObjectManager&) = delete;
  PopUpObjectManager& operator=(const PopUpObjectManager&) = delete;

  // Fields, wired by the scene builder; the scene owns every node.
  core::UserWallet* wallet = nullptr;  // the lucky box's prize and the header's refresh
  engine::Node* IN_APP = nullptr;      // the wait overlay while an ad runs
  // Starts a purchase in the platform store, for the shop pop-up's buy buttons; wired by the
  // shop. Unset: those buttons buy nothing.
  std::function<void(std::string_view product)> buyInStore;
  core::DoubleToStringNum dts;
  std::vector<engine::TextLabel*> TestText;  // diagnostic labels; nothing writes them
  engine::Node* PVP_EnterPop = nullptr;
  // The small "+ gold" note over the gold counter; its first child's first child is the label.
  engine::Node* GettingGoldMessege = nullptr;
  engine::Node* DATA_CheackPop = nullptr;  // label at child 0 -> child 1
  engine::Node* NewInfinityPopUp = nullptr;
  // Endurance timer bar: child 0 -> child 0 is the fill image, its child 0 the label.
  engine::Node* InfinityPopUp = nullptr;
  engine::Node* RoulettePopUp = nullptr;
  engine::Node* IconMom = nullptr;  // the five roulette prize icons
  engine::TextLabel* DescText = nullptr;
  engine::Node* Buff_PopUP = nullptr;
  engine::Node* Infiniti_PopUP = nullptr;
  engine::Node* ShopPopUP = nullptr;
  engine::Node* LuckyBoxPopUP = nullptr;
  engine::Node* GOSOPopUP = nullptr;
  // The one-second message box; the first text label below it shows the message.
  engine::Node* WarnningPopUP = nullptr;
  // The shop pop-up's product pictures and buy buttons, one per store package in the VIP
  // manager's slot order.
  engine::Node* ShopIcon = nullptr;
  engine::Node* BuyBtn = nullptr;
  engine::Node* NewPunchPopUp = nullptr;
  engine::Node* IconDad = nullptr;  // one icon per training tool
  engine::Node* TutorialComp = nullptr;
  engine::Node* TutorialSkip = nullptr;
  engine::Node* InfinityPopUP = nullptr;  // endurance result (gupbap)
  engine::Node* NewDefencePopUP = nullptr;
  engine::Node* MuganRewordpop = nullptr;
  engine::Node* MuganCountinue = nullptr;
  engine::Node* MINIMINIGAME = nullptr;
  // One flag for every pop-up: after a close, further closes are ignored until some pop-up
  // opens again (absorbs double taps on close buttons).
  bool isHideAnim = false;
  engine::Node* MotherIconPos = nullptr;  // booster icons 0 auto attack, 1 gold x3, 2 toughness x3
  engine::Node* MotherBtn = nullptr;      // booster buttons, same order
  engine::TextLabel* BuffDesc = nullptr;
  std::int32_t BuffKind = 0;
  engine::Node* btnSpace = nullptr;  // one button per endurance stage; child 1 is its lock
  engine::Node* OldPunchPopUp = nullptr;
  engine::Node* MotherIcon = nullptr;  // one icon per training tool
  engine::Node* InfinityPopUPSkip = nullptr;
  std::string GupBapAmount = "0";  // last endurance reward, "f0"
  std::int32_t ComboCnt = 0;       // hits taken in the current endurance run
  engine::Node* MiniGamereword = nullptr;
  engine::Node* MiniGamerewordSkip = nullptr;
  std::int32_t SSalBapAmount = 0;  // last mini-game reward

  void Awake() override;

  // Plain pop-ups ---------------------------------------------------------------------------
  void EnterThe_PVP();
  void HidePVP();
  // The "first time" marker inside shows only while the mini-game best is 0.
  void EnterTheMiniGame();
  void HideMiniGame();
  void ShowMuganCountinue();
  void HideMuganCountinue();
  void ShowLuckyBoxProcess();
  void HIdeLuckyProcess();
  void ShowGoSoProcess();
  // Also clears "isGoingGOSO".
  void HIdeGoSoProcess();
  // Shows store package `index` with its buy button; package 6 (auto attack with both buffs)
  // is not offered to the owner of the auto-attack package alone (VIP code 646).
  void ShowShopProcess(int index);
  void HIdeShopProcess();
  // 0 auto attack, 1 gold x3, 2 toughness x3; refused when the VIP code owns the package.
  void ShowBuffProcess(int index);
  void HIdeBuffProcess();
  // Locks the endurance stages the toughness does not reach. An error when the toughness is
  // no number: the locks then stay as they were and the pop-up does not open.
  base::Status ShowInfiProcess();
  void HIdeInfiProcess();
  // The tower / treasure prize (callers credit it): 0 key, 1 diamond, 2 gupbap, 3 ssalbap.
  void ShowMuganRewordpop(int index, int amount);
  void HIdeMuganRewordpop();
  // The roulette prize, already credited by the roulette; offers its doubling once.
  void ShowRouletteReword(int index, std::string_view content);
  // Credits the prize of index once more (the doubling after the roulette's ad). An error,
  // and nothing paid, when no doubling is on offer (already paid, or another index).
  base::Status ShowRoulette3XReword(int index, std::string_view content);
  void HIdeRouletteReword();
  void ShowNewPunch(int index);
  void HIdeNewPunch();
  // 646: every training tool is owned, a message instead of the pop-up.
  void ShowOldPunch(int index);
  void HIdeOldPunch();
  void ShowNewDefencePop();
  void HideNewDefencePop();
  // The guarded close for the close buttons of pop-ups without a close operation of their
  // own (the endurance and mini-game results, the data check).
  void HIdePopUp(engine::Node* popUp);

  // Messages and small displays --------------------------------------------------------------
  // Shows the text for one second. A new message replaces the one on screen and gets its
  // own full second.
  void ShowWarnnigProcess(std::string_view text) override;
  void HIdeWarnnigProcess();
  // " + 1.234A" over the gold counter for one second.
  void GettingGoldMessage(double getGold) override;
  void HIdeGoldProcess();
  // found: fills and shows the cloud-data check 0.25 s later; else a message.
  void ShowDataCheackPop(bool found);
  // An error when a stored summary amount is no number: the pop-up then stays closed.
  base::Status InitZZoGGo();
  void ShowInfiCombo(bool on);
  void SetComboText();
  void InfinityGoopBapOff();
  void ShopIAPInit();

  // Endurance gupbap ---------------------------------------------------------------------------
  // Credits the amount and offers five times it for an ad. The amount is credited even when
  // the pop-up is still opening; only then there is no ad offer.
  base::Status ShowInfinityPopUP(double amount);
  base::Status ShowInfinityPopUPSkip(double amount);
  void GupBapFantasy();
  base::Status GupBapFantasyAds();
  // Pays the ad bonus on offer (4 x the base, 5 x in all). An error when none is on offer.
  base::Status ShowInfinity3X_PopUP(std::string_view amount);

  // Mini-game ssalbap --------------------------------------------------------------------------
  base::Status ShowSSalPopUP(int amount);
  base::Status ShowSSalPopUPSkip(int amount);
  void SSalBapFantasy();
  base::Status SSalBapFantasyAds();
  // Pays the ad bonus on offer (2 x the base, 3 x in all). An error when none is on offer.
  base::Status ShowSSal3X_PopUP(int amount);

  // Lucky box ----------------------------------------------------------------------------------
  // The ad button of the lucky-box pop-up: five times the box, instead of the take button.
  void GoldBoxFantasy();
  // Pays the drawn box five times through the wallet; an error when it was already claimed.
  base::Status GoldBoxAds();
  // From the box's ad until its payout: a new box must not replace the one being paid.
  bool isLuckyBoxAdPending() const { return ad_.inFlight() && adFlow_ == AdFlow::GoldBox; }

  // True while an ad of this manager shows or its payout waits.
  bool isAdInFlight() const { return ad_.inFlight(); }

 private:
  enum class AdFlow { None, GupBap, SSalBap, GoldBox };
  struct RouletteOffer {
    int index = 0;
  };

  bool OpenGuarded(engine::Node* popUp);
  bool CloseGuarded(engine::Node* popUp);
  void PlayOpenClips(engine::Node* popUp, bool rewardClip);
  void RunAdFlow(AdFlow flow);
  void SetRewardRows(engine::Node* popUp, bool afterAd);
  void SetRewardLabel(engine::Node* popUp, std::string_view text);
  base::Status AddBowls(bool gupbap, std::string_view amount, std::string_view where);
  void HideOverlay() const;

  static constexpr std::string_view kHideWarnning = "HIdeWarnnigProcess";
  static constexpr std::string_view kHideGold = "HIdeGoldProcess";

  core::PlayerPrefsManager& prefs_;
  platform::AdsKit* ads_;
  core::RewardedAd ad_;
  AdFlow adFlow_ = AdFlow::None;  // the flow of the ad in flight
  // The ad bonuses on offer; each is taken when its ad starts and paid once.
  std::optional<std::string> gupBapOffer_;
  std::optional<std::int32_t> ssalBapOffer_;
  std::optional<RouletteOffer> rouletteOffer_;
};

// Builds the manager's node "PopUpObjectManager" and every pop-up under parent (see
// shell/PopUpScene.h) and wires them. ads may be null.
base::Expected<PopUpObjectManager*> BuildPopUpObjectManager(engine::Node& parent,
                                                            core::PlayerPrefsManager& prefs,
                                                            platform::AdsKit* ads = nullptr);

}  // namespace shell
