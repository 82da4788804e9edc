#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Purse.h"

namespace online {

// What a mailbox item code stands for: the balance it raises, its icon on a card (0 diamond,
// 1 gold, 2 key, 3 gupbap, 4 ssal, 5 ticket), the claim message around its count, and the
// card's text around the count when the mail has no message of its own.
struct MailItemKind {
  std::string_view code;
  core::Currency currency;
  std::size_t icon;
  std::string_view claimHead;
  std::string_view claimTail;
  std::string_view cardHead;
  std::string_view cardTail;
};

inline constexpr MailItemKind kMailItemKinds[] = {
    {"key", core::Currency::Key, 2, "열쇠 ", " 개 획득.", "열쇠 ", " 개."},
    {"diamond", core::Currency::Diamond, 0, "다이아 ", " 개 획득.", "다이아몬드 ", " 개."},
    {"gold", core::Currency::Gold, 1, "골드 ", " 획득.", "", " 골드."},
    {"gupbap", core::Currency::Gupbap, 3, "국밥 ", " 그릇 획득.", "국밥 ", " 개."},
    {"ssal", core::Currency::Ssalbap, 4, "쌀밥 ", " 그릇 획득.", "쌀밥 ", " 개."},
    {"ticket", core::Currency::Ticket, 5, "입장권 ", " 장 획득.", "입장권 ", " 장."},
};
inline constexpr std::size_t kMailIcons = 6;

// The kind of an item code; nothing for a code the game does not know.
inline const MailItemKind* FindMailItemKind(std::string_view code) {
  for (const MailItemKind& kind : kMailItemKinds) {
    if (kind.code == code) return &kind;
  }
  return nullptr;
}

}  // namespace online
