#pragma once

#include <array>
#include <string_view>

#include "core/VipCode.h"

namespace core {

// What a product of the platform store is.
enum class ProductKind { Diamonds, Package, Pet, Uniform };

// One product of the platform store, by the name the store sells it under. The shop shows
// its title, picture and listed price; what it grants is the in-app purchase manager's.
struct StoreProduct {
  std::string_view name;
  ProductKind kind;
  std::string_view title;
  std::string_view icon;     // sprite
  std::string_view price;    // as the store lists it, in won
  std::string_view message;  // said when the purchase is granted
  unsigned packages = 0;     // Package: the VIP packages it holds
  int diamonds = 0;          // Diamonds: how many it pays
  int item = 0;              // Pet: 0 mitt, 1 boots, 2 dduk, 3 the set; Uniform: its index
};

inline constexpr std::string_view kPackageBought = "패키지 구매 성공";

inline constexpr std::array<StoreProduct, 24> kStoreProducts{{
    {"dia100", ProductKind::Diamonds, "다이아 100개", "shop_dia_1", "₩1,200",
     "다이아 100 구매 성공", 0, 100},
    {"dia600", ProductKind::Diamonds, "다이아 600개", "shop_dia_1", "₩5,900",
     "다이아 600 구매 성공", 0, 600},
    {"dia1300", ProductKind::Diamonds, "다이아 1,300개", "shop_dia_2", "₩12,000",
     "다이아 1300 구매 성공", 0, 1300},
    {"dia4200", ProductKind::Diamonds, "다이아 4,200개", "shop_dia_2", "₩33,000",
     "다이아 4200 구매 성공", 0, 4200},
    {"dia7500", ProductKind::Diamonds, "다이아 7,500개", "shop_dia_3", "₩59,000",
     "다이아 7500 구매 성공", 0, 7500},
    {"dia16000", ProductKind::Diamonds, "다이아 16,000개", "shop_dia_3", "₩119,000",
     "다이아 16000 구매 성공", 0, 16000},
    {"auto", ProductKind::Package, "자동 공격/상자", "shop_pkg_auto", "₩5,900",
     "자동 공격/상자 구매 성공", kVipAutoAttack},
    {"nad", ProductKind::Package, "광고 제거", "shop_pkg_noads", "₩5,900", "광고 제거 구매 성공",
     kVipNoAds},
    {"mattzipbuff", ProductKind::Package, "맷집 무한 버프", "shop_pkg_mattzip", "₩5,900",
     "맷집 무한 버프 구매 성공", kVipToughnessBuff},
    {"goldbuff", ProductKind::Package, "골드 무한 버프", "shop_pkg_gold", "₩5,900",
     "골드 무한 버프 구매 성공", kVipGoldBuff},
    {"allin", ProductKind::Package, "올인 패키지", "shop_pkg_allin", "₩19,900", kPackageBought,
     kVipAutoAttack | kVipNoAds | kVipToughnessBuff | kVipGoldBuff},
    {"autonoad", ProductKind::Package, "자동 공격 + 광고 제거", "shop_pkg_combo", "₩9,900",
     kPackageBought, kVipAutoAttack | kVipNoAds},
    {"autobuff", ProductKind::Package, "자동 공격 + 무한 버프", "shop_pkg_combo", "₩14,900",
     kPackageBought, kVipAutoAttack | kVipToughnessBuff | kVipGoldBuff},
    {"noadbuff", ProductKind::Package, "광고 제거 + 무한 버프", "shop_pkg_combo", "₩14,900",
     kPackageBought, kVipNoAds | kVipToughnessBuff | kVipGoldBuff},
    {"goldmitt", ProductKind::Pet, "황금 글러브 펫", "pet_punch", "₩11,000", kPackageBought, 0, 0,
     0},
    {"goldboots", ProductKind::Pet, "황금 부츠 펫", "pet_boot", "₩11,000", kPackageBought, 0, 0, 1},
    {"golddduk", ProductKind::Pet, "황금 뚝배기 펫", "pet_hell", "₩11,000", kPackageBought, 0, 0,
     2},
    {"goldset", ProductKind::Pet, "황금 펫 세트", "shop_pkg_pets", "₩29,000", kPackageBought, 0, 0,
     3},
    {"uniform01", ProductKind::Uniform, "유니폼 1", "uniform_1", "₩3,900", kPackageBought, 0, 0, 1},
    {"uniform02", ProductKind::Uniform, "유니폼 2", "uniform_2", "₩3,900", kPackageBought, 0, 0, 2},
    {"uniform03", ProductKind::Uniform, "유니폼 3", "uniform_3", "₩3,900", kPackageBought, 0, 0, 3},
    {"uniform04", ProductKind::Uniform, "유니폼 4", "uniform_4", "₩7,900", kPackageBought, 0, 0, 4},
    {"uniform05", ProductKind::Uniform, "유니폼 5", "uniform_5", "₩7,900", kPackageBought, 0, 0, 5},
    {"uniform06", ProductKind::Uniform, "유니폼 6", "uniform_6", "₩12,000", kPackageBought, 0, 0,
     6},
}};

// What a package of the store holds, said to the player beside it.
constexpr std::string_view PackageContents(std::string_view product) {
  if (product == "auto") return "자동 공격, 행운 상자 자동 획득";
  if (product == "nad") return "광고 없이 모든 광고 보상";
  if (product == "mattzipbuff") return "맷집 3배 버프 영구 적용";
  if (product == "goldbuff") return "골드 3배 버프 영구 적용";
  if (product == "allin") return "네 가지 패키지를 모두";
  if (product == "autonoad") return "자동 공격과 광고 제거";
  if (product == "autobuff") return "자동 공격과 두 무한 버프";
  if (product == "noadbuff") return "광고 제거와 두 무한 버프";
  return {};
}

// The product of that name, or null.
constexpr const StoreProduct* FindStoreProduct(std::string_view name) {
  for (const StoreProduct& product : kStoreProducts) {
    if (product.name == name) return &product;
  }
  return nullptr;
}

}  // namespace core
