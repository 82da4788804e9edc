#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/StoreProducts.h"

namespace online {

// What a purchase of the platform store changes, worked out before anything is written.
struct Holdings {
  std::int32_t vip = 0;         // "VIP"
  std::int32_t petBuyData = 0;  // "Pet_BuyData": pets 0, 1, 2 as decimal digits
  std::string uniformData;      // "Uniform_Data": "0"/"1" flags joined with "+"
};

struct StoreGrant {
  double diamonds = 0.0;
  double gupbap = 0.0;
  double ssalbap = 0.0;
  double keys = 0.0;
  std::optional<std::int32_t> vip;
  std::optional<std::int32_t> petBuyData;
  std::optional<std::string> uniformData;
};

// The goods of one purchase of the product by a player who holds `before`:
// - diamonds pay their count;
// - a package moves the VIP code to the fewest packages that hold the old ones and its own;
// - a pet sets its digit and pays its bundle; one already owned (or flags that are no set of
//   0/1 digits) pays 3000 diamonds instead of the pet; the set sets all three and pays 3000
//   more for each pet it adds;
// - a uniform sets its flag and pays its bundle, or pays its compensation when owned.
StoreGrant GrantOf(const core::StoreProduct& product, const Holdings& before);

// A package whose packages are all held already: buying it would add nothing.
bool AddsNothing(const core::StoreProduct& product, const Holdings& before);

}  // namespace online
