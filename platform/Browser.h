#pragma once

#include <string>
#include <string_view>

#include "base/Expected.h"

namespace platform {

// Percent-escapes every byte except A-Z a-z 0-9 - _ . ~ (so a space is "%20", "+" is "%2B"
// and Korean text is escaped byte by byte as UTF-8), with upper-case hex digits.
std::string EscapeUrl(std::string_view text);

// An address the game may hand to the system: an http, https or mailto address of printable
// ASCII (no spaces or control characters) and at most 4096 bytes. Anything else could make
// the opener do something other than open a page, so it is refused.
base::Status CheckOpenableAddress(std::string_view address);

// A plain mail address: letters, digits and . _ + - on both sides of one "@".
base::Status CheckMailAddress(std::string_view address);

// "mailto:ADDRESS?subject=S&body=B" with subject and body escaped by EscapeUrl.
base::Expected<std::string> MailLink(std::string_view address, std::string_view subject,
                                     std::string_view body);

// Opens a web page or a mail address in the system's own program.
class Browser {
 public:
  virtual ~Browser() = default;
  // Refuses what CheckOpenableAddress refuses; otherwise hands the address on.
  virtual base::Status Open(std::string_view address) = 0;
};

}  // namespace platform
