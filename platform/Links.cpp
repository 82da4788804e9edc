/*
 * Builds the link settings in layers: a fresh struct with its defaults, then the lines of the
 * settings file, then the environment, each layer overwriting the one before. Both outside layers
 * go through SetLinkSetting, which finds the key in kFields, checks the value by that row's kind
 * and only then assigns it through the member pointer. The first bad line or variable ends the
 * load with an error, so no half-overridden settings come back.
 */
#include "platform/Links.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <utility>

#include "platform/Browser.h"

namespace platform {
namespace {

// Picks the check a value must pass. OptionalLink differs from Link only in that it also takes an
// empty value.
enum class Kind { Text, Id, Link, OptionalLink, Mail };

struct Field {
  std::string_view key;
  std::string LinkSettings::*member;
  Kind kind;
};

// A setting without a row here cannot be set from the file or the environment. Row order is also
// the order in which variables are looked up, so it decides which bad one is reported first.
constexpr std::array kFields{
    Field{"APP_NAME", &LinkSettings::APP_NAME, Kind::Text},
    Field{"APPSTORE_ID", &LinkSettings::APPSTORE_ID, Kind::Id},
    Field{"BUNDLE_ID", &LinkSettings::BUNDLE_ID, Kind::Id},
    Field{"APPSTORE_LINK", &LinkSettings::APPSTORE_LINK, Kind::Link},
    Field{"PLAYSTORE_LINK", &LinkSettings::PLAYSTORE_LINK, Kind::Link},
    Field{"APPSTORE_SHARE_LINK", &LinkSettings::APPSTORE_SHARE_LINK, Kind::Link},
    Field{"PLAYSTORE_SHARE_LINK", &LinkSettings::PLAYSTORE_SHARE_LINK, Kind::Link},
    Field{"APPSTORE_HOMEPAGE", &LinkSettings::APPSTORE_HOMEPAGE, Kind::Link},
    Field{"PLAYSTORE_HOMEPAGE", &LinkSettings::PLAYSTORE_HOMEPAGE, Kind::Link},
    Field{"FACEBOOK_ID", &LinkSettings::FACEBOOK_ID, Kind::Id},
    Field{"SUPPORT_EMAIL", &LinkSettings::SUPPORT_EMAIL, Kind::Mail},
    Field{"HELP_LINK", &LinkSettings::HELP_LINK, Kind::Link},
    Field{"FACEBOOK_LINK", &LinkSettings::FACEBOOK_LINK, Kind::Link},
    Field{"DOCUMENT_A", &LinkSettings::DOCUMENT_A, Kind::Link},
    Field{"DOCUMENT_B", &LinkSettings::DOCUMENT_B, Kind::Link},
    Field{"DebugNickname", &LinkSettings::DebugNickname, Kind::Text},
    Field{"ACCOUNT_SERVER", &LinkSettings::ACCOUNT_SERVER, Kind::OptionalLink},
    Field{"GAME_SERVER", &LinkSettings::GAME_SERVER, Kind::OptionalLink},
    Field{"TITLE_ID", &LinkSettings::TITLE_ID, Kind::Id},
    Field{"RANKING_MATTZIP", &LinkSettings::RANKING_MATTZIP, Kind::Id},
    Field{"RANKING_MUGANTOP", &LinkSettings::RANKING_MUGANTOP, Kind::Id},
    Field{"RANKING_MINIGAME", &LinkSettings::RANKING_MINIGAME, Kind::Id},
    Field{"FORUM_LINK", &LinkSettings::FORUM_LINK, Kind::Link},
    Field{"HELPDESK_LINK", &LinkSettings::HELPDESK_LINK, Kind::Link},
    Field{"SHARE_LINK", &LinkSettings::SHARE_LINK, Kind::Link},
};

// Returns a view into the caller's text, valid only as long as that text is unchanged. Dropping
// the carriage return lets files with Windows line ends load, since CheckValue would refuse it as
// a control character.
std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

base::Status CheckValue(std::string_view key, std::string_view value, Kind kind) {
  const auto fail = [&](std::string_view why) {
    return base::Status(base::Error{std::string(key) + ": " + std::string(why)});
  };
  // The unsigned cast keeps UTF-8 bytes from 0x80 up from comparing as negative where char is
  // signed, so Korean names pass.
  if (std::any_of(value.begin(), value.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F;
      })) {
    return fail("control characters are not allowed");
  }
  switch (kind) {
    case Kind::Text:
      if (value.empty()) return fail("may not be empty");
      return base::Ok();
    case Kind::Id:
      if (value.empty() || !std::all_of(value.begin(), value.end(), [](char ch) {
            const auto c = static_cast<unsigned char>(ch);
            // isalnum needs a non-negative value, and the limit below 0x80 keeps the locale from
            // admitting other letters.
            return c < 0x80 && (std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-');
          })) {
        return fail("an id may only use letters, digits and . _ -");
      }
      return base::Ok();
    case Kind::OptionalLink:
      if (value.empty()) return base::Ok();
      [[fallthrough]];
    case Kind::Link: {
      const bool web = value.starts_with("http://") || value.starts_with("https://");
      base::Status openable = CheckOpenableAddress(value);
      if (!web || !openable) return fail("must be an http or https address without spaces");
      return base::Ok();
    }
    case Kind::Mail:
      if (base::Status mail = CheckMailAddress(value); !mail) return fail(mail.error().message);
      return base::Ok();
  }
  return base::Ok();
}

}  // namespace

base::Status SetLinkSetting(LinkSettings& settings, std::string_view key, std::string_view value) {
  const auto it = std::find_if(kFields.begin(), kFields.end(),
                               [key](const Field& field) { return field.key == key; });
  if (it == kFields.end()) return base::Error{"unknown setting \"" + std::string(key) + "\""};
  // The setting keeps its old value when the check fails.
  if (base::Status valid = CheckValue(key, value, it->kind); !valid) return valid;
  settings.*(it->member) = std::string(value);
  return base::Ok();
}

base::Expected<LinkSettings> LoadLinkSettings(const std::filesystem::path& dataFolder,
                                              const EnvironmentLookup& environment) {
  LinkSettings settings;
  const std::filesystem::path file = dataFolder / kLinkSettingsFileName;
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return base::Error{"cannot read " + file.string()};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      const std::string_view text = Trim(line);
      if (text.empty() || text.front() == '#') continue;
      const auto where = [&] { return file.string() + " line " + std::to_string(number) + ": "; };
      const std::size_t equals = text.find('=');
      if (equals == std::string_view::npos) return base::Error{where() + "expected KEY = value"};
      if (base::Status set =
              SetLinkSetting(settings, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
          !set) {
        return base::Error{where() + set.error().message};
      }
    }
    // getline stops the same way at the end of the file and on a read error; without this check a
    // partly read file would count as loaded.
    if (in.bad()) return base::Error{"cannot read " + file.string()};
  }
  if (environment) {
    for (const Field& field : kFields) {
      const std::string variable = std::string(kLinkEnvironmentPrefix) + std::string(field.key);
      // The value is not trimmed here. An empty one clears an OptionalLink setting and is an error
      // for text, id and link settings.
      if (std::optional<std::string> value = environment(variable)) {
        if (base::Status set = SetLinkSetting(settings, field.key, *value); !set) {
          return base::Error{"environment " + variable + ": " + set.error().message};
        }
      }
    }
  }
  return settings;
}

}  // namespace platform
