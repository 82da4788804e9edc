/*
 * Works out what one store purchase gives a player from the product and the current holdings,
 * without writing anything back. GrantOf picks the rule by product kind, and GrantPet and
 * GrantUniform add up the goods in the StoreGrant it passes them. Number fields are amounts that
 * accumulate, while an optional field stays empty unless its flags or code get a new value.
 * AddsNothing applies the same package union test without building a grant.
 */
#include "online/StoreGrant.h"

#include <array>
#include <vector>

#include "core/OwnedFlags.h"
#include "core/VipCode.h"

namespace online {
namespace {

constexpr std::int32_t kAllPets = 111;
constexpr double kPetCompensation = 3000.0;

// Pet flags are three decimal digits of 0 or 1 (hundreds: pet 0); anything else is no set.
bool IsPetSet(std::int32_t flags) {
  // The range alone would let 12 or 109 through; the digit loop below refuses them.
  if (flags < 0 || flags > kAllPets) return false;
  for (std::int32_t rest = flags; rest > 0; rest /= 10) {
    if (rest % 10 > 1) return false;
  }
  return true;
}

int PetsOwned(std::int32_t flags) {
  int owned = 0;
  for (std::int32_t rest = flags; rest > 0; rest /= 10) owned += rest % 10;
  return owned;
}

constexpr std::array<std::int32_t, 3> kPetPlaces{100, 10, 1};

// pet must be 0 to 3: 3 is the whole set, and the others index kPetPlaces.
void GrantPet(int pet, const Holdings& before, StoreGrant& grant) {
  const std::int32_t flags = before.petBuyData;
  if (pet == 3) {
    // The set pays for each pet it adds.
    if (IsPetSet(flags)) grant.diamonds += kPetCompensation * (3 - PetsOwned(flags));
    // The flags are overwritten even when they were no valid set. With flags 100, two pets are
    // added, so diamonds come to 6000 + 3000 = 9000.
    grant.petBuyData = kAllPets;
    grant.diamonds += 3000.0;
    grant.gupbap += 30000.0;
    grant.keys += 200.0;
    return;
  }
  const std::int32_t place = kPetPlaces[static_cast<std::size_t>(pet)];
  // With flags 10, pet 0 has place 100 and digit 0, giving 110; pet 1 has digit 1 and is
  // compensated instead.
  if (IsPetSet(flags) && (flags / place) % 10 == 0) {
    grant.petBuyData = flags + place;
  } else {
    grant.diamonds += kPetCompensation;
  }
  grant.diamonds += 1000.0;
  grant.gupbap += 10000.0;
  grant.keys += 50.0;
}

void GrantUniform(int uniform, const Holdings& before, StoreGrant& grant) {
  struct Bundle {
    double compensation;
    double diamonds;
    double ssalbap;
    double keys;
  };
  const Bundle bundle = uniform <= 3   ? Bundle{1000.0, 300.0, 3000.0, 10.0}
                        : uniform <= 5 ? Bundle{2000.0, 600.0, 6000.0, 30.0}
                                       : Bundle{3000.0, 1000.0, 10000.0, 50.0};
  constexpr std::size_t kUniforms = 7;
  std::vector<std::string> flags = core::SplitOwnedFlags(before.uniformData);
  // Pads a short or empty list so that uniform 0 to 6 stays in bounds; flags beyond the seventh
  // are kept.
  if (flags.size() < kUniforms) flags.resize(kUniforms, "0");
  std::string& flag = flags[static_cast<std::size_t>(uniform)];
  if (flag == "1") {
    grant.diamonds += bundle.compensation;
  } else {
    flag.assign(1, '1');
    grant.uniformData = core::JoinOwnedFlags(flags);
  }
  grant.diamonds += bundle.diamonds;
  grant.ssalbap += bundle.ssalbap;
  grant.keys += bundle.keys;
}

}  // namespace

bool AddsNothing(const core::StoreProduct& product, const Holdings& before) {
  if (product.kind != core::ProductKind::Package) return false;
  // True only if no package bit of the product is missing from those held.
  return (core::VipPackages(before.vip) & product.packages) == product.packages;
}

StoreGrant GrantOf(const core::StoreProduct& product, const Holdings& before) {
  StoreGrant grant;
  switch (product.kind) {
    case core::ProductKind::Diamonds:
      grant.diamonds = product.diamonds;
      break;
    case core::ProductKind::Package:
      grant.vip = core::VipCodeHolding(core::VipPackages(before.vip) | product.packages);
      break;
    case core::ProductKind::Pet:
      GrantPet(product.item, before, grant);
      break;
    case core::ProductKind::Uniform:
      GrantUniform(product.item, before, grant);
      break;
  }
  return grant;
}

}  // namespace online
