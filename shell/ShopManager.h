#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/OncePerTick.h"
#include "core/Purse.h"
#include "engine/Behaviour.h"

namespace engine {
class Random;
struct TextLabel;
}  // namespace engine
namespace core {
class PlayerMessages;
class PlayerPrefsManager;
class UserWallet;
}  // namespace core

namespace shell {

// The in-game shop outside the platform store: goods for 100 diamonds each and three gold
// boxes for gold, each box rolling a prize. Every purchase writes its price and its goods in
// one tick; a grant that cannot be paid gives the price back and says no success.
//
// Items: 0 gold (attack x 200), 1 keys +10, 2 the gold x3 booster, 3 the toughness x3 booster
// (20 minutes each), 4 gupbap +1000, 5 6 7 the gold boxes, 8 ssalbap +500, 9 tickets +5. The
// boosters run on the game's clock: a game without one sells neither. An index the shop does not
// sell costs nothing and says nothing.
class ShopManager : public engine::Behaviour {
 public:
  static constexpr double kItemPrice = 100.0;  // diamonds
  static constexpr std::string_view kBought = "성공적으로 구입하셨습니다.";
  static constexpr std::string_view kNoDiamonds = "보유 다이아가 부족합니다.";
  static constexpr std::string_view kNoGold = "보유 골드가 부족합니다.";
  // Boxes 5, 6 and 7 (A, B, C), in unit text.
  static constexpr std::array<std::string_view, 3> kGoldBoxPrices{"6.460AA", "6.460BA", "6.460CA"};
  static constexpr int kFirstGoldBox = 5;
  static constexpr int kGoldBoxCount = 3;

  // What a gold box holds: kind 0 keys, 1 diamonds, 2 gupbap, 3 ssalbap, or an artifact box
  // (646, 746, 846) that the box opening draws.
  struct Prize {
    std::int32_t kind = 0;
    std::int32_t count = 0;
    friend bool operator==(const Prize&, const Prize&) = default;
  };
  // Plays the opening of a box bought here (training's RandomBoxOpen).
  using BoxOpening = std::function<base::Status(std::int32_t kind, std::int32_t count)>;
  // Gives a booster its shop time (the training loop's gold x3 and toughness x3).
  using BoosterGrant = std::function<void()>;

  struct Neighbours {
    core::PlayerPrefsManager& prefs;
    core::UserWallet* wallet = nullptr;        // the number formats; null: plain numbers
    core::PlayerMessages* messages = nullptr;  // null: the messages are only logged
  };
  explicit ShopManager(Neighbours neighbours);

  core::DoubleToStringNum dts;
  engine::TextLabel* Gold100Text = nullptr;  // what item 0 pays
  BoxOpening rdopen;
  // Items 2 and 3; empty: the item is not sold.
  BoosterGrant booster_Power;
  BoosterGrant booster_Body;

  // A shop button: buys item `index`.
  void BuySomeThing(int index);
  // Shows what item 0 pays now.
  void ViewNormalGold();
  // Item 0's goods: gold += attack x 200.
  base::Status GetNormalGold();
  // Buys gold box 5, 6 or 7 when the gold is more than its price, and opens it.
  void GoldBoxOpen(int index);
  // The diamonds cover one item.
  bool DiaPass() const;

  // What item 0 pays now; an error when the attack is no number.
  base::Expected<double> NormalGoldAmount();
  // The price of gold box 5, 6 or 7 in gold; an error for any other index.
  base::Expected<double> GoldBoxPrice(int index) const;
  // The prize of gold box 5, 6 or 7 for the two draws r1 (the prize) and r2 (its tier), both
  // 0 ... 100; the amount is drawn from the generator. nullopt for another index.
  static std::optional<Prize> GoldBoxPrize(int index, float r1, float r2, engine::Random& random);
  // Whether index is an item this shop sells.
  bool IsSold(int index) const;

 private:
  // Money paid through the purse, or a booster's time.
  struct Goods {
    core::Currency currency = core::Currency::Gold;
    double amount = 0.0;
    const BoosterGrant* booster = nullptr;
  };
  base::Expected<Goods> GoodsOf(int index);
  void BuyForDiamonds(int index);
  bool Pay(const Goods& goods, std::string_view where);
  const BoosterGrant* BoosterOf(int index) const;
  void Say(std::string_view text) const;

  core::PlayerPrefsManager& prefs_;
  core::UserWallet* wallet_;
  core::PlayerMessages* messages_;
  core::OncePerTick gate_;
};

}  // namespace shell
