// What each product of the platform store grants, worked out from what the player holds.
#include "online/StoreGrant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/StoreProducts.h"
#include "core/VipCode.h"

namespace online {
namespace {

const core::StoreProduct& Product(std::string_view name) {
  const core::StoreProduct* product = core::FindStoreProduct(name);
  EXPECT_NE(product, nullptr) << name;
  return *product;
}

// A grant without a VIP code comes back as -1, a value no row expects, so a missing code shows up
// as a mismatch.
std::int32_t VipAfter(std::string_view product, std::int32_t before) {
  return GrantOf(Product(product), {before, 0, {}}).vip.value_or(-1);
}

// Every transition the store's packages list, and what none of them lists.
TEST(StoreGrant, PackagesMoveTheVipCodeAsListed) {
  // One purchase: the product, the code held before it and the code the grant must set.
  struct Row {
    const char* product;
    std::int32_t before;
    std::int32_t after;
  };
  // The rows agree whatever the order of buying: "auto" then "nad" goes 0, 646, 846, and "nad"
  // then "auto" goes 0, 647, 846. The codes 648, 649 and 648649 all lead to 946 with "auto" and to
  // 1046 with "nad", so no separate code tells them apart after that.
  const std::vector<Row> listed = {
      {"auto", 0, 646},
      {"auto", 647, 846},
      {"auto", 648, 946},
      {"auto", 649, 946},
      {"auto", 648649, 946},
      {"auto", 1046, 746},
      {"nad", 0, 647},
      {"nad", 646, 846},
      {"nad", 648, 1046},
      {"nad", 649, 1046},
      {"nad", 648649, 1046},
      {"nad", 946, 746},
      {"mattzipbuff", 0, 648},
      {"mattzipbuff", 646, 946},
      {"mattzipbuff", 647, 1046},
      {"mattzipbuff", 649, 648649},
      {"mattzipbuff", 846, 746},
      {"goldbuff", 0, 649},
      {"goldbuff", 646, 946},
      {"goldbuff", 647, 1046},
      {"goldbuff", 648, 648649},
      {"goldbuff", 846, 746},
      {"autonoad", 648, 746},
      {"autonoad", 649, 746},
      {"autonoad", 648649, 746},
      {"autonoad", 946, 746},
      {"autonoad", 1046, 746},
      {"autonoad", 0, 846},
      {"autonoad", 646, 846},
      {"autonoad", 647, 846},
      {"autobuff", 647, 746},
      {"autobuff", 846, 746},
      {"autobuff", 1046, 746},
      {"autobuff", 0, 946},
      {"autobuff", 646, 946},
      {"autobuff", 648649, 946},
      {"noadbuff", 646, 746},
      {"noadbuff", 846, 746},
      {"noadbuff", 946, 746},
      {"noadbuff", 0, 1046},
      {"noadbuff", 647, 1046},
      {"noadbuff", 648649, 1046},
  };
  for (const Row& row : listed) {
    EXPECT_EQ(VipAfter(row.product, row.before), row.after)
        << row.product << " bought with code " << row.before;
  }
  // "allin" gives 746 from any code, a code that is no package code too.
  for (const std::int32_t before : {0, 646, 647, 648, 649, 648649, 746, 846, 946, 1046, 5, -1}) {
    // 5 and -1 stand for codes outside the table; neither may stop the grant or change its result.
    EXPECT_EQ(VipAfter("allin", before), 746) << before;
  }
}

// Checks the rule behind the table rather than its rows: VipPackages turns a code into a set of
// bits, and a purchase may only add bits. It walks kStoreProducts itself, so a package added there
// is covered without a new row here.
TEST(StoreGrant, NoPurchaseTakesAPackageAwayAndAnUnknownCodeHoldsNone) {
  for (const core::StoreProduct& product : core::kStoreProducts) {
    if (product.kind != core::ProductKind::Package) continue;
    for (const std::int32_t before :
         {0, 646, 647, 648, 649, 648649, 746, 846, 946, 1046, 12, 645}) {
      const std::int32_t after = VipAfter(product.name, before);
      const unsigned held = core::VipPackages(before);
      const unsigned now = core::VipPackages(after);
      SCOPED_TRACE(std::string(product.name) + " from " + std::to_string(before));
      // True only if each bit held before is still set. "auto" moves both 648 and 649 to 946, so
      // the packages of 946 must cover those of both.
      EXPECT_EQ(now & held, held) << "a package was taken away: " << after;
      EXPECT_EQ(now & product.packages, product.packages) << "the product's package is missing";
      // AddsNothing has to be true exactly when the held bits already include all of the product's
      // bits, and false when even one is missing.
      EXPECT_EQ(AddsNothing(product, {before, 0, {}}),
                (held & product.packages) == product.packages);
    }
  }
  // The listings that would have taken packages away keep all four.
  EXPECT_EQ(VipAfter("autonoad", 746), 746);
  EXPECT_EQ(VipAfter("autobuff", 746), 746);
  EXPECT_EQ(VipAfter("noadbuff", 746), 746);
  // 12 is treated like 0, so "auto" gives 646 from either.
  EXPECT_EQ(VipAfter("auto", 12), 646) << "an unknown code holds nothing";
}

// The default holdings are enough here, as these products pay the same flat amount whatever the
// player has.
TEST(StoreGrant, DiamondPacksPayTheirCount) {
  for (const auto& [name, count] :
       std::vector<std::pair<const char*, double>>{{"dia100", 100},
                                                   {"dia600", 600},
                                                   {"dia1300", 1300},
                                                   {"dia4200", 4200},
                                                   {"dia7500", 7500},
                                                   {"dia16000", 16000}}) {
    const StoreGrant grant = GrantOf(Product(name), {});
    EXPECT_EQ(grant.diamonds, count) << name;
    // An empty optional means the grant leaves that saved value alone, so a diamond pack must
    // leave all three empty.
    EXPECT_FALSE(grant.vip || grant.petBuyData || grant.uniformData) << name;
  }
}

// The pet flags are one decimal number with a digit for each pet: "goldmitt" adds 100, "goldboots"
// 10 and "golddduk" 1, so 11 with "goldmitt" becomes 111.
TEST(StoreGrant, PetsSetTheirDigitOrPayForTheOneOwned) {
  struct Row {
    const char* product;
    std::int32_t before;
    std::optional<std::int32_t> after;  // nullopt: the flags stay
    double diamonds;
    double gupbap;
    double keys;
  };
  // A single pet that is already owned leaves the flags unset in the grant and pays 4000 diamonds
  // instead of 1000. "goldset" writes 111 in each row, and its diamonds go from 12000 with no pet
  // to 9000, 6000 and 3000 with one, two and three. Flags such as 7 or 5 are paid like a full set.
  const std::vector<Row> rows = {
      {"goldmitt", 0, 100, 1000, 10000, 50},
      {"goldmitt", 11, 111, 1000, 10000, 50},
      {"goldmitt", 100, std::nullopt, 4000, 10000, 50},  // bought twice
      {"goldmitt", 7, std::nullopt, 4000, 10000, 50},    // flags that are no set of pets
      {"goldboots", 101, 111, 1000, 10000, 50},
      {"goldboots", 10, std::nullopt, 4000, 10000, 50},
      {"golddduk", 110, 111, 1000, 10000, 50},
      {"golddduk", 1, std::nullopt, 4000, 10000, 50},
      {"goldset", 0, 111, 12000, 30000, 200},
      {"goldset", 100, 111, 9000, 30000, 200},
      {"goldset", 101, 111, 6000, 30000, 200},
      {"goldset", 111, 111, 3000, 30000, 200},
      {"goldset", 5, 111, 3000, 30000, 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.product) + " with " + std::to_string(row.before));
    const StoreGrant grant = GrantOf(Product(row.product), {0, row.before, {}});
    // An empty optional equals only another empty one, so writing the old flags back unchanged
    // would fail the rows that expect nullopt.
    EXPECT_EQ(grant.petBuyData, row.after);
    EXPECT_EQ(grant.diamonds, row.diamonds);
    EXPECT_EQ(grant.gupbap, row.gupbap);
    EXPECT_EQ(grant.keys, row.keys);
    EXPECT_EQ(grant.ssalbap, 0.0);
  }
}

// Uniform data is a list of seven flags joined by "+", and the number in the product's name is the
// flag's position counted from zero: "uniform03" sets the fourth flag.
TEST(StoreGrant, UniformsSetTheirFlagOrPayTheCompensation) {
  struct Row {
    const char* product;
    const char* before;
    std::optional<std::string> after;
    double diamonds;
    double ssalbap;
    double keys;
  };
  // An owned uniform leaves the list alone and pays 4000, 10000 and 50 in place of its usual
  // amounts. The short list "1+0" is filled up with zeros to seven flags before flag 5 is set, and
  // an empty list starts as seven zeros.
  const std::vector<Row> rows = {
      {"uniform01", "1+0+0+0+0+0+0", "1+1+0+0+0+0+0", 300, 3000, 10},
      {"uniform03", "1+1+0+0+0+0+0", "1+1+0+1+0+0+0", 300, 3000, 10},
      {"uniform04", "1+0+0+0+0+0+0", "1+0+0+0+1+0+0", 600, 6000, 30},
      {"uniform06", "1+0+0+0+0+0+1", std::nullopt, 4000, 10000, 50},
      {"uniform05", "1+0", "1+0+0+0+0+1+0", 600, 6000, 30},  // a short list owns nothing after
      {"uniform02", "", "0+0+1+0+0+0+0", 300, 3000, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.product) + " with \"" + row.before + "\"");
    const StoreGrant grant = GrantOf(Product(row.product), {0, 0, row.before});
    EXPECT_EQ(grant.uniformData, row.after);
    EXPECT_EQ(grant.diamonds, row.diamonds);
    EXPECT_EQ(grant.ssalbap, row.ssalbap);
    EXPECT_EQ(grant.keys, row.keys);
    // Uniforms pay ssalbap and no gupbap, the reverse of the pets above.
    EXPECT_EQ(grant.gupbap, 0.0);
  }
}

}  // namespace
}  // namespace online
