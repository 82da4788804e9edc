#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/PlayerMessages.h"
#include "core/Purse.h"
#include "core/RewardedAd.h"
#include "engine/SceneSingleton.h"
#include "platform/AdsKit.h"

namespace engine {
class Node;
class Random;
struct TextLabel;
}  // namespace engine

namespace core {

class PlayerPrefsManager;

// The header of the main screen (currencies and main stats), the number formats every panel
// uses, and three rewards of its own: the lucky box, diamonds for a watched ad and the full
// reset.
//
// The display operations return the problem when a stored amount is no number: the label
// then keeps its old text, the problem is logged, and nothing is written.
class UserWallet : public engine::SceneSingleton<UserWallet> {
 public:
  // One lucky-box draw: Gatcha in 0 ... 100 picks the box, target is the base amount of a
  // gupbap or rice box.
  struct LuckyBoxDraw {
    float Gatcha = 0.0f;
    std::int32_t target = 0;
  };

  static constexpr std::string_view kAdNotReady = "광고를 준비중입니다. 잠시 후에 시도해주세요.";
  static constexpr std::string_view kDailyAdLimit = "일일 제한 광고 횟수를 모두 소진하셨습니다.";
  static constexpr int kDailyAdMax = 10;
  static constexpr std::int64_t kAllAbsMax = 1000;

  // The save must outlive the wallet. ads may be null: a build without ads then answers every
  // ad button with kAdNotReady. messages may be null: the wallet's messages are then only
  // logged.
  UserWallet(PlayerPrefsManager& prefs, platform::AdsKit* ads, PlayerMessages* messages);
  ~UserWallet() override;
  UserWallet(const UserWallet&) = delete;
  UserWallet& operator=(const UserWallet&) = delete;

  engine::TextLabel* HP_Text = nullptr;
  engine::TextLabel* ATK_Text = nullptr;
  engine::TextLabel* CRC_Text = nullptr;
  engine::TextLabel* CRD_Text = nullptr;
  engine::TextLabel* GoldText = nullptr;
  engine::TextLabel* DiaText = nullptr;
  engine::TextLabel* MilkText = nullptr;
  engine::TextLabel* KeyText = nullptr;
  engine::TextLabel* SSalText = nullptr;
  engine::TextLabel* MattText = nullptr;
  engine::TextLabel* MattzipText = nullptr;
  engine::TextLabel* DefendMattzip_text = nullptr;
  engine::TextLabel* Matt_Test = nullptr;    // scene content; the wallet does not write it
  engine::TextLabel* DefenceText = nullptr;  // scene content; the wallet does not write it
  std::string PunchDPS = "20";               // damage of the last Defence hit
  DoubleToStringNum dts;
  engine::TextLabel* Desc_Text = nullptr;
  engine::TextLabel* Gold_5_Text = nullptr;
  engine::Node* GoldIcon = nullptr;
  engine::Node* GupIcon = nullptr;
  engine::Node* SalIcon = nullptr;
  float Gatcha = 0.0f;
  std::int32_t target = 0;
  engine::TextLabel* DailyText = nullptr;
  engine::Node* IN_APP = nullptr;  // the wait overlay while an ad runs
  engine::Node* LuckyBoxPopUP = nullptr;

  // The header follows every change of a balance from here on.
  void Awake() override;

  // Display ----------------------------------------------------------------------------------
  base::Status ShowUserGold();
  // Also rewrites the text copy "diamond" from "dDiamond".
  base::Status ShowUserDia();
  base::Status ShowUserMilk();
  base::Status ShowUserSSalbap();
  base::Status ShowUserKey();
  // Toughness in the header, the stat panel and Defence.
  base::Status ShowUserMatZip();
  base::Status ShowUserHP();
  base::Status ShowUserATK();
  base::Status ShowUserCritical_2_();
  // Every display above; the first problem is returned.
  base::Status ShowAllMoney();

  // Formats ----------------------------------------------------------------------------------
  // Unit text cut to two decimals: 1234 -> "1.23A", 999 -> "999".
  std::string SeetheNatural(double value) const;
  // The same, but a text without a point gets ".00": 999 -> "999.00".
  std::string SeetheTruth(double value) const;
  // The same cut on a text as it is: "999" -> "999.00", "12.345B" -> "12.34B".
  std::string SeetheTruth(std::string_view text) const;
  // The text before its first '.', to drop a fraction before a calculation.
  std::string GetMattzipForCul(std::string_view text) const;

  // Rewards ----------------------------------------------------------------------------------
  // Draws a lucky box from the game's generator and fills the lucky-box pop-up.
  base::Status Get_5_Gold();
  // The same with a draw already made.
  base::Status Get_5_Gold(const LuckyBoxDraw& draw);
  static LuckyBoxDraw DrawLuckyBox(engine::Random& random);
  // The claim button: pays the box of the last draw, once.
  base::Status RewordGold5();
  // Pays the box of the last draw `times` over and refreshes every display. An error when
  // there is no unclaimed box (a second tap, or no box drawn) or a
  // balance is no number: then nothing is paid and the box stays as it was. The take button
  // pays once; an ad-paid claim passes its multiple.
  base::Status ClaimDrawnBox(int times);
  bool hasUnclaimedBox() const { return hasUnclaimedBox_; }

  // The free-diamond ad button, at most kDailyAdMax paid ads a day.
  void DiamondForFreeAB();
  // Diamonds paid for the watched ad for a draw r in 0 ... 99.
  static int DiamondReward(int r);

  // Deletes the whole save, commits that durably and reloads the main scene.
  base::Status RestartGame();

 private:
  bool BoosterAds();
  void ShowMessage(std::string_view text) const;
  void ShowBalance(Currency currency, double balance);

  PlayerPrefsManager& prefs_;
  PlayerMessages* messages_;
  // The free-diamond ad; while it runs further taps on the button are ignored.
  RewardedAd ad_;
  bool hasUnclaimedBox_ = false;
  // Lives as long as the wallet: the purse shows nothing on it once it is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Builds the wallet's node "UserWallet" and its labels under parent: the header
// ("WalletHeader": HP_Text, ATK_Text, CRC_Text, CRD_Text, GoldText, DiaText, MilkText, KeyText,
// SSalText, MattText, MattzipText, DefendMattzip_text, Matt_Test, DefenceText), the lucky-box
// pop-up ("LuckyBoxPopUP", hidden: Desc_Text, Gold_5_Text, GoldIcon, GupIcon, SalIcon and the
// take button "LuckyBoxTakeBtn") and the free-diamond panel ("FreeDiamondAd": DailyText and
// the button "FreeDiamondAdBtn"), and wires them.
base::Expected<UserWallet*> BuildUserWallet(engine::Node& parent, PlayerPrefsManager& prefs,
                                            platform::AdsKit* ads,
                                            PlayerMessages* messages = nullptr);

}  // namespace core
