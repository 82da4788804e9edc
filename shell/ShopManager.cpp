/*
 * Sells the shop's items: BuySomeThing checks the index and passes it on to the gold boxes or to
 * the goods for diamonds. Both paths share one per-tick gate and settle what will be given, and
 * that its balance can be read, before they take the price; if paying the goods then fails, the
 * price is paid back. Money moves through the purse of the player prefs, while boosters and box
 * openings are callbacks set from outside.
 */
#include "shell/ShopManager.h"

#include <string>

#include "core/NumberText.h"
#include "core/PlayerMessages.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/NodeEdits.h"
#include "engine/Random.h"
#include "engine/Report.h"

namespace shell {
namespace {

constexpr double kNormalGoldTimes = 200.0;

// A whole number drawn from [low, high); a constant when the range is empty.
struct Bounds {
  std::int32_t low = 0;
  std::int32_t high = 0;
};

// One kind of prize of a box: taken while r1 is below `below`, worth base plus a draw from the
// bounds of the tier r2 gives (below 50, below 85, the rest).
struct PrizeRow {
  // The limits are cumulative and must rise from row to row, because the first match wins: after a
  // limit of 20, a limit of 40 gives its row 20 chances in 100.
  float below;
  std::int32_t kind;
  std::int32_t base;
  std::array<Bounds, 3> tiers;
};

struct GoldBox {
  std::array<PrizeRow, 4> rows;
  std::int32_t artifactBox;  // above the last row: the artifact box of this many draws
  std::int32_t artifactCount;
};

// These must stay 0 to 3 without a gap: GoldBoxOpen tells money from an artifact box by that
// range.
constexpr std::int32_t kKeys = 0;
constexpr std::int32_t kDiamonds = 1;
constexpr std::int32_t kGupbap = 2;
constexpr std::int32_t kSsalbap = 3;

// In the order of items 5, 6 and 7. An r1 past the last limit gives the artifact box, so its
// chances are 20, 60 and 80 in 100. Upper bounds are exclusive: {60, 91} on a base of 10 ends at
// 100 diamonds.
constexpr std::array<GoldBox, 3> kGoldBoxes{{
    {{{
         {20.0f, kDiamonds, 10, {{{0, 20}, {20, 60}, {60, 91}}}},
         {40.0f, kGupbap, 100, {{{0, 200}, {200, 600}, {600, 901}}}},
         {60.0f, kKeys, 0, {{{1, 1}, {2, 2}, {3, 3}}}},
         {80.0f, kSsalbap, 50, {{{0, 100}, {100, 300}, {300, 451}}}},
     }},
     646,
     100},
    {{{
         {10.0f, kDiamonds, 10, {{{0, 50}, {50, 200}, {200, 291}}}},
         {20.0f, kGupbap, 100, {{{0, 500}, {500, 2000}, {2000, 2901}}}},
         {30.0f, kKeys, 0, {{{1, 1}, {2, 4}, {4, 6}}}},
         {40.0f, kSsalbap, 50, {{{0, 250}, {250, 1000}, {1000, 1451}}}},
     }},
     746,
     5},
    {{{
         {5.0f, kDiamonds, 10, {{{0, 50}, {50, 300}, {300, 491}}}},
         {10.0f, kGupbap, 100, {{{0, 500}, {500, 3000}, {3000, 4901}}}},
         {15.0f, kKeys, 1, {{{0, 4}, {4, 7}, {7, 10}}}},
         {20.0f, kSsalbap, 50, {{{0, 450}, {450, 1450}, {1450, 2451}}}},
     }},
     846,
     10},
}};

std::int32_t Draw(Bounds bounds, engine::Random& random) {
  // Bounds such as {2, 2} give 2 without using up a number of the generator.
  if (bounds.high <= bounds.low) return bounds.low;
  return random.Range(bounds.low, bounds.high);
}

core::Currency CurrencyOf(std::int32_t kind) {
  switch (kind) {
    case kKeys:
      return core::Currency::Key;
    case kDiamonds:
      return core::Currency::Diamond;
    case kGupbap:
      return core::Currency::Gupbap;
    // Every other kind lands here, an artifact box's too, so the result means something only once
    // the kind is known to be money.
    default:
      return core::Currency::Ssalbap;
  }
}

}  // namespace

ShopManager::ShopManager(Neighbours neighbours)
    : prefs_(neighbours.prefs), wallet_(neighbours.wallet), messages_(neighbours.messages) {}

// The pointer leads into this object's own member, so it follows a later change of the grant. An
// unset grant gives null, which is how IsSold and GoodsOf learn that the booster is not for sale.
const ShopManager::BoosterGrant* ShopManager::BoosterOf(int index) const {
  const BoosterGrant* grant = index == 2 ? &booster_Power : (index == 3 ? &booster_Body : nullptr);
  return grant && *grant ? grant : nullptr;
}

bool ShopManager::IsSold(int index) const {
  switch (index) {
    case 2:
    case 3:
      return BoosterOf(index) != nullptr;
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return true;
    default:
      return false;
  }
}

void ShopManager::Say(std::string_view text) const {
  if (messages_) {
    messages_->ShowWarnnigProcess(text);
  } else {
    engine::LogWarning("ShopManager: no message box for \"" + std::string(text) + "\"");
  }
}

bool ShopManager::DiaPass() const {
  // Exactly 100 diamonds are enough here, unlike the gold boxes, which want more than their price.
  return static_cast<double>(prefs_.dDiamond()) - kItemPrice >= 0.0;
}

// The attack is kept as text and multiplied as text; only the product becomes a number. An attack
// of 50 gives 10,000. Each call reads the attack anew, so a purchase pays by the attack of that
// moment and not by what the label last showed.
base::Expected<double> ShopManager::NormalGoldAmount() {
  base::Expected<std::string> attack = prefs_.PlayerDPS();
  if (!attack) return attack.error();
  base::Expected<std::string> amount = dts.multipleStringDouble(*attack, kNormalGoldTimes);
  if (!amount) return amount.error();
  return dts.PanByulGi(*amount);
}

void ShopManager::ViewNormalGold() {
  base::Expected<double> amount = NormalGoldAmount();
  if (!amount) {
    engine::ReportIfFailed("ShopManager.ViewNormalGold", amount.error());
    return;
  }
  engine::SetText(Gold100Text,
                  (wallet_ ? wallet_->SeetheNatural(*amount) : core::FormatF0(*amount)) + "골드");
}

base::Status ShopManager::GetNormalGold() {
  // Only the grant: no diamonds are taken and the gate is not asked.
  base::Expected<double> amount = NormalGoldAmount();
  if (!amount) return engine::Reported("ShopManager.GetNormalGold", amount.error());
  if (!Pay({core::Currency::Gold, *amount}, "ShopManager.GetNormalGold")) {
    return base::Error{"ShopManager.GetNormalGold: the gold could not be paid"};
  }
  return base::Ok();
}

base::Expected<ShopManager::Goods> ShopManager::GoodsOf(int index) {
  switch (index) {
    case 0: {
      base::Expected<double> amount = NormalGoldAmount();
      if (!amount) return amount.error();
      return Goods{core::Currency::Gold, *amount};
    }
    case 1:
      return Goods{core::Currency::Key, 10.0};
    case 2:
    case 3:
      // The currency and amount keep their defaults and are not used, since Pay looks at the
      // booster first.
      if (const BoosterGrant* grant = BoosterOf(index)) return Goods{.booster = grant};
      break;
    case 4:
      return Goods{core::Currency::Gupbap, 1000.0};
    case 8:
      return Goods{core::Currency::Ssalbap, 500.0};
    case 9:
      return Goods{core::Currency::Ticket, 5.0};
    default:
      break;
  }
  return base::Error{"item " + std::to_string(index) + " is not sold for diamonds"};
}

// A booster's callback returns nothing and so counts as paid. A purse failure is reported here, so
// callers need only act on false.
bool ShopManager::Pay(const Goods& goods, std::string_view where) {
  if (goods.booster) {
    (*goods.booster)();
    return true;
  }
  if (auto paid = prefs_.purse().Pay(goods.currency, goods.amount); !paid) {
    engine::Reported(where, paid.error());
    return false;
  }
  return true;
}

void ShopManager::BuySomeThing(int index) {
  if (!IsSold(index)) {
    engine::Refused("ShopManager.BuySomeThing", "the shop sells no item " + std::to_string(index));
    return;
  }
  if (index >= kFirstGoldBox && index < kFirstGoldBox + kGoldBoxCount) {
    GoldBoxOpen(index);
    return;
  }
  BuyForDiamonds(index);
}

void ShopManager::BuyForDiamonds(int index) {
  constexpr std::string_view kWhere = "ShopManager.BuySomeThing";
  // The gate is shared with GoldBoxOpen, so a diamond purchase and a gold box cannot both go
  // through in one tick.
  if (!gate_.Pass(game())) {
    engine::Refused(kWhere, "one purchase a tick");
    return;
  }
  // The goods are worked out before the price is taken, so a balance that is no number
  // costs nothing.
  base::Expected<Goods> goods = GoodsOf(index);
  if (!goods) {
    engine::Reported(kWhere, goods.error());
    return;
  }
  if (!goods->booster) {
    // Only the error matters: a balance that cannot be read could not be credited, so the purchase
    // stops before any diamonds are spent.
    if (auto balance = prefs_.purse().Balance(goods->currency); !balance) {
      engine::Reported(kWhere, balance.error());
      return;
    }
  }
  // An error means the purse failed and is reported; a plain false means too few diamonds and is
  // told to the player.
  base::Expected<bool> spent = prefs_.purse().Spend(core::Currency::Diamond, kItemPrice);
  if (!spent) {
    engine::Reported(kWhere, spent.error());
    return;
  }
  if (!*spent) {
    Say(kNoDiamonds);
    return;
  }
  // The diamonds are already gone, so they are paid back. The refund's own result is dropped
  // because Pay has reported any failure.
  if (!Pay(*goods, kWhere)) {
    (void)Pay({core::Currency::Diamond, kItemPrice}, "ShopManager.BuySomeThing (refund)");
    return;
  }
  Say(kBought);
}

base::Expected<double> ShopManager::GoldBoxPrice(int index) const {
  if (index < kFirstGoldBox || index >= kFirstGoldBox + kGoldBoxCount) {
    return base::Error{"there is no gold box " + std::to_string(index)};
  }
  return dts.PanByulGi(kGoldBoxPrices[static_cast<std::size_t>(index - kFirstGoldBox)]);
}

// Example for box 5 with r1 = 25 and r2 = 60: 25 is not below 20 but is below 40, so the prize is
// gupbap; 60 gives the middle tier {200, 600}, so the count is 300 to 699. For box 6 an r1 of 55
// passes every row and gives kind 746 with 5 draws.
std::optional<ShopManager::Prize> ShopManager::GoldBoxPrize(int index, float r1, float r2,
                                                            engine::Random& random) {
  if (index < kFirstGoldBox || index >= kFirstGoldBox + kGoldBoxCount) return std::nullopt;
  const GoldBox& box = kGoldBoxes[static_cast<std::size_t>(index - kFirstGoldBox)];
  const std::size_t tier = r2 < 50.0f ? 0 : (r2 < 85.0f ? 1 : 2);
  for (const PrizeRow& row : box.rows) {
    if (r1 < row.below) return Prize{row.kind, row.base + Draw(row.tiers[tier], random)};
  }
  return Prize{box.artifactBox, box.artifactCount};
}

void ShopManager::GoldBoxOpen(int index) {
  constexpr std::string_view kWhere = "ShopManager.GoldBoxOpen";
  base::Expected<double> price = GoldBoxPrice(index);
  if (!price) {
    engine::Refused(kWhere, price.error().message);
    return;
  }
  if (!gate_.Pass(game())) {
    engine::Refused(kWhere, "one purchase a tick");
    return;
  }
  core::Purse& purse = prefs_.purse();
  base::Expected<double> gold = purse.Balance(core::Currency::Gold);
  if (!gold) {
    engine::Reported(kWhere, gold.error());
    return;
  }
  // Gold equal to the price is not enough.
  if (!(*gold - *price > 0.0)) {
    // The negated comparison also sends a difference that is not a number here.
    Say(kNoGold);
    return;
  }
  engine::Random& random = game().random();
  const float r1 = random.Range(0.0f, 100.0f);
  const float r2 = random.Range(0.0f, 100.0f);
  // Dereferencing is sound because GoldBoxPrice has already refused every index outside the same
  // range.
  const Prize prize = *GoldBoxPrize(index, r1, r2, random);
  const bool paysHere = prize.kind >= kKeys && prize.kind <= kSsalbap;
  const Goods goods{CurrencyOf(prize.kind), static_cast<double>(prize.count)};
  if (paysHere) {
    if (auto balance = purse.Balance(goods.currency); !balance) {
      engine::Reported(kWhere, balance.error());
      return;
    }
  }
  base::Expected<bool> spent = purse.Spend(core::Currency::Gold, *price);
  // A plain false ends quietly, as the gold was compared with the price just above.
  if (!spent || !*spent) {
    if (!spent) engine::Reported(kWhere, spent.error());
    return;
  }
  if (paysHere && !Pay(goods, kWhere)) {
    (void)Pay({core::Currency::Gold, *price}, "ShopManager.GoldBoxOpen (refund)");
    return;
  }
  // An artifact box pays nothing here: its opening makes the draws.
  if (!rdopen) {
    engine::LogError("ShopManager.GoldBoxOpen: no box opening to show the prize");
    return;
  }
  // Money prizes come here too, already in the purse, so the opening must not pay them again.
  engine::ReportIfFailed(kWhere, rdopen(prize.kind, prize.count));
}

}  // namespace shell
