/*
 * Checks addresses before they are handed to the system and builds mail links from checked and
 * escaped parts. MailLink validates the recipient with CheckMailAddress and escapes the free text
 * with EscapeUrl, which the error messages also use to show refused input. The functions keep no
 * state and report bad input as an error value.
 */
#include "platform/Browser.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr std::size_t kMaxAddressLength = 4096;

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

bool IsMailPart(std::string_view part, bool domain) {
  if (part.empty()) return false;
  return std::all_of(part.begin(), part.end(), [domain](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // Tested before isalnum, whose answer for bytes above ASCII depends on the locale.
    if (c >= 0x80) return false;
    if (std::isalnum(c) != 0 || c == '.' || c == '-') return true;
    return !domain && (c == '_' || c == '+');
  });
}

}  // namespace

std::string EscapeUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Worst case: each byte becomes three characters, as a space becomes "%20".
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // isalnum is undefined for negative values, and the shift below needs 0..255 to give a valid
    // index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

base::Status CheckOpenableAddress(std::string_view address) {
  if (address.empty()) return base::Error{"no address to open"};
  if (address.size() > kMaxAddressLength) {
    return base::Error{"address too long to open (" + std::to_string(address.size()) + " bytes)"};
  }
  for (const char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) {
      return base::Error{"address with a space, control or non-ASCII character refused: \"" +
                         EscapeUrl(address) + "\""};
    }
  }
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) return base::Ok();
  }
  return base::Error{"only http, https and mailto addresses are opened, not \"" +
                     std::string(address) + "\""};
}

base::Status CheckMailAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  // Exactly one '@' may occur. The part after it is checked as a domain, where '_' and '+' are
  // refused; an empty part on either side fails as well.
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos ||
      !IsMailPart(address.substr(0, at), false) || !IsMailPart(address.substr(at + 1), true)) {
    return base::Error{"not a mail address: \"" + EscapeUrl(address) + "\""};
  }
  return base::Ok();
}

base::Expected<std::string> MailLink(std::string_view address, std::string_view subject,
                                     std::string_view body) {
  if (base::Status valid = CheckMailAddress(address); !valid) return valid.error();
  // The address can go in unescaped because the check above leaves no '?', '&' or '%' in it. An
  // '&' in the subject becomes "%26" and so cannot start a new parameter.
  return "mailto:" + std::string(address) + "?subject=" + EscapeUrl(subject) +
         "&body=" + EscapeUrl(body);
}

}  // namespace platform
