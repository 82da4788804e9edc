/*
 * Keeps the player's identity in account files of the data folder. Initialize loads or creates the
 * account, checks its id and name and only then marks the player signed in; PlayerId and
 * PlayerName give empty strings until that happens. A failure is left in lastError_ instead of
 * being returned. LoadOrCreateGuest works on its own file and touches none of the sign-in state,
 * so it does not depend on Initialize.
 */
#include "platform/LocalGameServices.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "platform/AccountFile.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

constexpr const char* kAccountComment =
    "투그라 local game-services account. Keep this file private: the id signs you in.";
constexpr const char* kGuestComment =
    "투그라 guest. Keep this file private: the id is the guest's key to its online data.";

// A new name such as "투그라0427"; the player may edit it in the file.
base::Expected<std::string> NewDisplayName() {
  unsigned char bytes[2];
  if (base::Status random = SecureRandomBytes(bytes, sizeof bytes); !random) return random.error();
  // Two bytes give 0 to 65535, so the remainder has at most four digits and the padding length
  // cannot go negative: bytes 0x01 and 0xAB make 427, written as 0427.
  const unsigned value = (static_cast<unsigned>(bytes[0]) << 8 | bytes[1]) % 10000u;
  std::string digits = std::to_string(value);
  return "투그라" + std::string(4 - digits.size(), '0') + digits;
}

}  // namespace

// The limit counts bytes, not characters: a Hangul syllable takes three in UTF-8, so 16 of them
// fill it.
bool IsDisplayName(std::string_view name) {
  if (name.empty() || name.size() > 48 || !IsValidUtf8(name)) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

LocalGameServices::LocalGameServices(std::filesystem::path dataFolder)
    : folder_(std::move(dataFolder)) {}

void LocalGameServices::Initialize() {
  initialized_ = true;
  // Once signed in, a further call keeps the account as it is; after a failure it tries again.
  if (signedIn_) return;
  const std::filesystem::path path = folder_ / kAccountFileName;
  base::Expected<AccountFields> fields =
      LoadOrCreateAccountFile(path, kAccountComment, []() -> base::Expected<AccountFields> {
        base::Expected<std::string> id = NewSecretId();
        if (!id) return id.error();
        base::Expected<std::string> name = NewDisplayName();
        if (!name) return name.error();
        return AccountFields{{"id", *id}, {"name", *name}};
      });
  if (!fields) {
    lastError_ = fields.error().message;
    return;
  }
  const auto id = fields->find("id");
  const auto name = fields->find("name");
  if (id == fields->end() || !IsSecretId(id->second)) {
    lastError_ = path.string() + " holds no valid account id";
    return;
  }
  if (name == fields->end() || !IsDisplayName(name->second)) {
    lastError_ = path.string() + " holds no valid display name";
    return;
  }
  id_ = id->second;
  name_ = name->second;
  signedIn_ = true;
  lastError_.clear();
}

base::Status LocalGameServices::ShowLeaderboard() {
  if (!onShowLeaderboard) return base::Error{"this build has no leaderboard screen"};
  onShowLeaderboard();
  return base::Ok();
}

// The number only goes into the fields for a new file; a guest already stored keeps its own,
// whatever the caller passes.
base::Expected<GuestAccount> LocalGameServices::LoadOrCreateGuest(std::int32_t number) {
  if (number < 0) return base::Error{"a guest number cannot be negative"};
  const std::filesystem::path path = folder_ / kGuestFileName;
  base::Expected<AccountFields> fields =
      LoadOrCreateAccountFile(path, kGuestComment, [number]() -> base::Expected<AccountFields> {
        base::Expected<std::string> id = NewSecretId();
        if (!id) return id.error();
        return AccountFields{{"id", *id}, {"number", std::to_string(number)}};
      });
  if (!fields) return fields.error();
  const auto id = fields->find("id");
  const auto stored = fields->find("number");
  if (id == fields->end() || !IsSecretId(id->second)) {
    return base::Error{path.string() + " holds no valid guest id"};
  }
  std::int32_t kept = -1;
  if (stored != fields->end()) {
    const std::string& text = stored->second;
    // The end check refuses trailing text such as 12x, which from_chars would read as 12; an
    // overflow is reported in error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kept);
    if (error != std::errc{} || end != text.data() + text.size()) kept = -1;
  }
  if (kept < 0) return base::Error{path.string() + " holds no valid guest number"};
  return GuestAccount{id->second, kept};
}

}  // namespace platform
