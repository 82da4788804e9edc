#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/DataFolder.h"

namespace platform {

// The links, identifiers and addresses of the outside services. The defaults are
// placeholders (example.com, zero ids) for builds that have no real values; a release
// overrides them.
struct LinkSettings {
  std::string APP_NAME = "투그라";
  std::string APPSTORE_ID = "0000000000";
  std::string BUNDLE_ID = "com.example.tugra";
  std::string APPSTORE_LINK = "https://apps.apple.com/app/id";                    // + APPSTORE_ID
  std::string PLAYSTORE_LINK = "https://play.google.com/store/apps/details?id=";  // + BUNDLE_ID
  std::string APPSTORE_SHARE_LINK = "https://apps.apple.com/app/id";
  std::string PLAYSTORE_SHARE_LINK = "https://play.google.com/store/apps/details?id=";
  std::string APPSTORE_HOMEPAGE = "https://apps.apple.com/developer/id0000000000";
  std::string PLAYSTORE_HOMEPAGE = "https://play.google.com/store/apps/developer?id=Example";
  std::string FACEBOOK_ID = "example";
  std::string SUPPORT_EMAIL = "support@example.com";
  std::string HELP_LINK = "https://example.com/tugra/help";
  std::string FACEBOOK_LINK = "https://www.facebook.com/";  // + FACEBOOK_ID
  std::string DOCUMENT_A = "https://example.com/tugra/terms";
  std::string DOCUMENT_B = "https://example.com/tugra/privacy";
  // The chat name used by debug builds instead of the signed-in player's.
  std::string DebugNickname = "tugra-debug";
  // The online services: the account service's and the game service's base addresses
  // ("http://host:port"; empty: the game runs its own server on this machine, and the timers'
  // clock stays on the device's), the account service's title id and the three ranking tables
  // (toughness, tower, mini game).
  std::string ACCOUNT_SERVER;
  std::string GAME_SERVER;
  std::string TITLE_ID = "A1B2C";
  std::string RANKING_MATTZIP = "mattzip";
  std::string RANKING_MUGANTOP = "mugantop";
  std::string RANKING_MINIGAME = "minigame";
  // The service's forum and help desk, and the share page an invite opens (the invite's
  // text is appended, escaped).
  std::string FORUM_LINK = "https://example.com/tugra/forum";
  std::string HELPDESK_LINK = "https://example.com/tugra/helpdesk";
  std::string SHARE_LINK = "https://example.com/tugra/share?text=";
};

// The file in the data folder that overrides the defaults: "KEY = value" lines, "#" starts a
// comment line, blank lines are skipped.
inline constexpr const char* kLinkSettingsFileName = "links.conf";
// Each setting can also be set in the environment as TUGRA_ + its key (TUGRA_SUPPORT_EMAIL),
// which wins over the file.
inline constexpr std::string_view kLinkEnvironmentPrefix = "TUGRA_";

// Sets one setting by key, checked: links must be http or https addresses, ids may only use
// letters, digits and . _ -, the support address must be a mail address, and no value may
// hold control characters. An unknown key is an error too.
base::Status SetLinkSetting(LinkSettings& settings, std::string_view key, std::string_view value);

// Defaults, then the settings file of the folder (a missing file is fine), then the
// environment. An unreadable file, a malformed line or a bad value is an error that names
// the file and line or the variable; the caller keeps its defaults then.
base::Expected<LinkSettings> LoadLinkSettings(
    const std::filesystem::path& dataFolder,
    const EnvironmentLookup& environment = SystemEnvironment);

}  // namespace platform
