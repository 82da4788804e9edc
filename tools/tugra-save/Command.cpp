/*
 * Turns the argument list into a checked Command, or into an error that tells the user what to
 * change, and builds the help text. ParseCommand first sorts the arguments into options and
 * operands, then finds the verb in a table, checks the operand count and the options against it,
 * and finally fills in the fields that verb uses. The order matters: operands are read by index
 * only after their count has been checked. Nothing here touches the file system, so a folder or
 * file that does not exist passes.
 */
#include "tools/tugra-save/Command.h"

#include <charconv>
#include <vector>

#include "tools/tugra-save/RecordJson.h"

namespace tugra_save {
namespace {

// Ends every message with the pointer to the help command, so callers pass just the reason.
base::Error UsageError(std::string message) {
  return base::Error{std::move(message) + " (run 'tugra-save help' for the commands)"};
}

base::Expected<std::int32_t> ParseVersion(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
  // Empty text and numbers above the 32-bit range set ec, while "-1" parses and is refused by the
  // sign test.
  if (ec != std::errc{} || end != text.data() + text.size() || value < 0) {
    return UsageError("--version takes a whole number from 0 to 2147483647, not '" +
                      std::string(text) + "'");
  }
  return value;
}

base::Expected<std::size_t> ParseBackupNumber(std::string_view text) {
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The type is unsigned, so from_chars refuses a minus sign by itself. Zero is refused because
  // the numbering starts at 1, and 1000 is the highest number accepted; whether such a backup
  // exists is not checked here.
  if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > 1000) {
    return UsageError(
        "the backup to restore is a number from 1 (the newest) as 'backups' "
        "lists them, not '" +
        std::string(text) + "'");
  }
  return value;
}

// Succeeds for a name FindKind knows. Otherwise the error lists the names from KindNames, so a new
// record class appears in it without a change here.
base::Status CheckKind(std::string_view kind) {
  if (FindKind(kind) != nullptr) return base::Ok();
  std::string known;
  for (std::string_view name : KindNames())
    known += (known.empty() ? "" : ", ") + std::string(name);
  return UsageError("unknown record class '" + std::string(kind) + "'; the classes are " + known);
}

}  // namespace

base::Expected<Command> ParseCommand(std::span<const std::string_view> args) {
  if (args.empty()) return UsageError("no command given");
  const std::string_view verb = args[0];
  // Operands are gathered apart from the options, so "export --kept DIR FILE" and "export DIR FILE
  // --kept" give the same command.
  std::vector<std::string_view> operands;
  Command command;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--version" || arg.starts_with("--version=")) {
      std::string_view value;
      if (arg == "--version") {
        if (i + 1 == args.size()) return UsageError("--version needs a number");
        // Takes the next argument whatever it looks like and skips it in the loop. "--version
        // --kept" therefore fails as a bad number instead of setting kept. When the option is
        // repeated, the last value stays.
        value = args[++i];
      } else {
        value = arg.substr(std::string_view("--version=").size());
      }
      auto version = ParseVersion(value);
      if (!version) return version.error();
      command.version = *version;
    } else if (arg == "--any-count") {
      command.anyCount = true;
    } else if (arg == "--kept") {
      command.kept = true;
    } else if (arg.size() > 1 && arg.starts_with("-")) {
      return UsageError("unknown option '" + std::string(arg) + "'");
    } else {
      operands.push_back(arg);
    }
  }
  // Tests whether a version was given, not its value, so "--version 0" counts as an encode option
  // too.
  const bool hasEncodeOptions = command.version || command.anyCount;

  struct Shape {
    std::string_view name;
    Verb verb;
    std::size_t operands;
    std::string_view synopsis;
  };
  // One row per verb: the operand count is compared below and the synopsis is shown when it
  // differs. A new verb needs a row here and a case in the switch.
  static constexpr Shape kShapes[] = {
      {"help", Verb::Help, 0, "help"},
      {"keys", Verb::Keys, 1, "keys DIR"},
      {"decode", Verb::Decode, 1, "decode KIND"},
      {"encode", Verb::Encode, 1, "encode KIND [--version N] [--any-count]"},
      {"export", Verb::Export, 2, "export DIR FILE [--kept]"},
      {"import", Verb::Import, 2, "import DIR FILE"},
      {"backups", Verb::Backups, 1, "backups DIR"},
      {"restore", Verb::Restore, 2, "restore DIR N"},
  };
  const Shape* shape = nullptr;
  for (const Shape& candidate : kShapes) {
    // "--help" and "-h" work as the first argument because the option loop starts at index 1.
    // Further along they are unknown options.
    if (candidate.name == verb ||
        (candidate.verb == Verb::Help && (verb == "--help" || verb == "-h"))) {
      shape = &candidate;
    }
  }
  if (shape == nullptr) return UsageError("unknown command '" + std::string(verb) + "'");
  // Must stay ahead of the switch, which reads operands[0] and operands[1] without looking at the
  // size.
  if (operands.size() != shape->operands) {
    return UsageError("usage: tugra-save " + std::string(shape->synopsis));
  }
  // Options are parsed before the verb is known, so one that does not fit is refused here instead
  // of being silently ignored.
  if (hasEncodeOptions && shape->verb != Verb::Encode) {
    return UsageError("--version and --any-count belong to encode only");
  }
  if (command.kept && shape->verb != Verb::Export)
    return UsageError("--kept belongs to export only");
  command.verb = shape->verb;
  switch (command.verb) {
    case Verb::Help:
      break;
    case Verb::Decode:
    case Verb::Encode:
      if (auto known = CheckKind(operands[0]); !known) return known.error();
      command.kind = std::string(operands[0]);
      break;
    case Verb::Keys:
    case Verb::Backups:
      command.folder = std::filesystem::path(operands[0]);
      break;
    case Verb::Restore: {
      command.folder = std::filesystem::path(operands[0]);
      auto number = ParseBackupNumber(operands[1]);
      if (!number) return number.error();
      command.backup = *number;
      break;
    }
    case Verb::Export:
    case Verb::Import:
      command.folder = std::filesystem::path(operands[0]);
      command.file = std::filesystem::path(operands[1]);
      break;
  }
  return command;
}

// The record classes are appended from KindNames, the same source CheckKind uses, so the help and
// the error message agree.
std::string Usage() {
  std::string text =
      "tugra-save: look into and repair a 투그라 save\n"
      "\n"
      "  tugra-save keys DIR          every key of DIR/save.db with its type and value,\n"
      "                               marking the keys the game does not know\n"
      "  tugra-save decode KIND       a stored list text on standard input, printed as a\n"
      "                               JSON array with one object per record\n"
      "  tugra-save encode KIND       such a JSON array on standard input, printed as the\n"
      "                               stored text\n"
      "      --version N              the list's change counter (decode says when it is\n"
      "                               not the number of records)\n"
      "      --any-count              allow a list of another length than the game keeps\n"
      "  tugra-save export DIR FILE   the whole progress in DIR as a snapshot text\n"
      "      --kept                   the progress the game kept before a cloud load\n"
      "                               replaced it (import it to go back)\n"
      "  tugra-save import DIR FILE   apply a snapshot text to DIR/save.db, backing the\n"
      "                               save up first\n"
      "  tugra-save backups DIR       the backups of DIR/save.db, newest first, numbered,\n"
      "                               each with its date and whether it passes the checks\n"
      "  tugra-save restore DIR N     make backup N the save, backing the current save up\n"
      "                               first (the game must not be running)\n"
      "\n"
      "FILE may be '-' for standard output (export) or standard input (import).\n"
      "KIND is one of: ";
  std::string known;
  for (std::string_view name : KindNames())
    known += (known.empty() ? "" : ", ") + std::string(name);
  text += known + "\n";
  text +=
      "Exit status: 0 done, 1 failed (the reason is on standard error), 2 wrong command line.\n";
  return text;
}

}  // namespace tugra_save
