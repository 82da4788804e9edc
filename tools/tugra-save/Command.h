#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/Expected.h"

namespace tugra_save {

enum class Verb { Help, Keys, Decode, Encode, Export, Import, Backups, Restore };

// One invocation of the tool, checked: the kind names a record class, the folders and files
// are given where the verb needs them.
struct Command {
  Verb verb = Verb::Help;
  std::string kind;  // decode, encode
  // keys, export, import, backups, restore: the folder that holds save.db
  std::filesystem::path folder;
  std::filesystem::path file;  // export, import: the snapshot file; "-" is stdin/stdout
  // encode: the list's change counter; empty: the number of records, as a list the game
  // filled one record at a time carries.
  std::optional<std::int32_t> version;
  // encode: lift the check that the list holds as many records as the game keeps.
  bool anyCount = false;
  // restore: which backup, 1 the newest (as "backups" numbers them).
  std::size_t backup = 0;
  // export: the snapshot the game kept of this save before a cloud load replaced it, instead
  // of one of the save now.
  bool kept = false;
};

// Exit statuses: what went wrong is always said on standard error as well.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // bad input, an unreadable or locked save, a failed write
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// `args` without the program name.
base::Expected<Command> ParseCommand(std::span<const std::string_view> args);

std::string Usage();

}  // namespace tugra_save
