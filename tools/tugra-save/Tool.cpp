/*
 * Runs one command of the tool and turns its outcome into an exit status. Run parses the arguments
 * and hands the command to the function for its verb, which calls the save folder, record JSON or
 * backup code and passes any error to Fail. Results meant for further use go to out, while errors,
 * notes and progress messages go to err, so piped output holds nothing else. Run flushes out at
 * the end, since only then is it known whether the output was really written.
 */
#include "tools/tugra-save/Tool.h"

#include <string>
#include <system_error>
#include <vector>

#include "platform/Clock.h"
#include "platform/SaveBackups.h"
#include "platform/SqliteKeyValueStore.h"
#include "tools/tugra-save/Command.h"
#include "tools/tugra-save/RecordJson.h"
#include "tools/tugra-save/SaveFolder.h"

namespace tugra_save {
namespace {

// Given as the file of an export it means standard output, and as the file of an import standard
// input.
constexpr std::string_view kStandardStream = "-";

// Returns the failure status so that a verb can report an error and leave in a single return
// statement.
int Fail(std::ostream& err, std::string_view verb, const base::Error& error) {
  err << "tugra-save " << verb << ": " << error.message << "\n";
  return kExitFailed;
}

int Keys(const Command& command, std::ostream& out, std::ostream& err) {
  // The store stays open, and the save locked, until the function returns, so the report shows a
  // single state of the save.
  auto store = OpenSave(command.folder, /*mayCreate=*/false);
  if (!store) return Fail(err, "keys", store.error());
  out << KeysReport(**store);
  return kExitOk;
}

int Decode(const Command& command, std::istream& in, std::ostream& out, std::ostream& err) {
  auto text = ReadAll(in, "standard input");
  if (!text) return Fail(err, "decode", text.error());
  // The kind must be a name FindKind knows, because the returned pointer is dereferenced at once;
  // Encode relies on the same.
  auto decoded = DecodeListText(*FindKind(command.kind), *text);
  if (!decoded) return Fail(err, "decode", decoded.error());
  out << decoded->json;
  // Notes do not change the exit status: the JSON is complete, and they only tell what encoding it
  // again would not restore.
  for (const std::string& note : decoded->notes) err << "tugra-save decode: note: " << note << "\n";
  return kExitOk;
}

int Encode(const Command& command, std::istream& in, std::ostream& out, std::ostream& err) {
  auto json = ReadAll(in, "standard input");
  if (!json) return Fail(err, "encode", json.error());
  auto text = EncodeListJson(*FindKind(command.kind), *json,
                             EncodeOptions{command.version, command.anyCount});
  if (!text) return Fail(err, "encode", text.error());
  // The line break is for the terminal or pipe and is not part of the encoded text.
  out << *text << "\n";
  return kExitOk;
}

int Export(const Command& command, std::ostream& out, std::ostream& err) {
  auto store = OpenSave(command.folder, /*mayCreate=*/false);
  if (!store) return Fail(err, "export", store.error());
  // Either the snapshot stored earlier inside the save or a new one built from its current keys;
  // both take the same way out below.
  auto text = command.kept ? KeptSnapshot(**store) : ExportSnapshot(**store);
  if (!text) return Fail(err, "export", text.error());
  if (command.file == kStandardStream) {
    out << *text << "\n";
    return kExitOk;
  }
  // Unlike standard output, the file gets the exact snapshot text with no line break added.
  if (base::Status written = WriteFileDurably(command.file, *text); !written) {
    return Fail(err, "export", written.error());
  }
  err << "tugra-save export: wrote the snapshot of " << SaveFileIn(command.folder).string()
      << " to " << command.file.string() << "\n";
  return kExitOk;
}

int Import(const Command& command, std::istream& in, std::ostream& err) {
  // The whole text is read before the save is opened, so slow or failing input never holds the
  // save's lock.
  auto text =
      command.file == kStandardStream ? ReadAll(in, "standard input") : ReadFile(command.file);
  if (!text) return Fail(err, "import", text.error());
  auto imported = ImportSnapshot(command.folder, *text);
  if (!imported) return Fail(err, "import", imported.error());
  // An empty list is not a failure: the folder had no save, or an empty one, before the import.
  if (imported->backups.empty()) {
    err << "tugra-save import: there was no save to back up\n";
  }
  for (const auto& backup : imported->backups) {
    err << "tugra-save import: the old save is kept in " << backup.string() << "\n";
  }
  err << "tugra-save import: the snapshot is in " << SaveFileIn(command.folder).string()
      << "; the game applies its start-up rules to it when it next starts\n";
  return kExitOk;
}

// Backups and Restore work on paths and do not go through OpenSave, which makes this check for the
// other verbs.
base::Status CheckFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return base::Ok();
  return base::Error{"the save folder '" + folder.string() + "' does not exist or is not a folder"};
}

int Backups(const Command& command, std::ostream& out, std::ostream& err) {
  if (base::Status folder = CheckFolder(command.folder); !folder) {
    return Fail(err, "backups", folder.error());
  }
  const std::vector<platform::SaveBackup> backups =
      platform::ListBackups(SaveFileIn(command.folder));
  out << "# n\tmade\tfile\tcheck\n";
  for (std::size_t i = 0; i < backups.size(); ++i) {
    const platform::SaveBackup& backup = backups[i];
    // Every backup is opened and checked, so the list shows which ones can be used. A damaged one
    // gets its reason in the last column and does not stop the listing or change the exit status.
    const auto keys = platform::SqliteKeyValueStore::Check(backup.file);
    out << i + 1 << "\t" << platform::FormatUtc(backup.madeUnixSeconds, "%Y-%m-%d %H:%M:%S UTC")
        << "\t" << backup.file.filename().string() << "\t"
        << (keys ? std::to_string(*keys) + " keys" : "damaged: " + keys.error().message) << "\n";
  }
  // The count picks the word: 1 gives "1 backup", while 0 and 2 give "0 backups" and "2 backups".
  out << "# " << backups.size() << (backups.size() == 1 ? " backup" : " backups")
      << "; the game keeps the newest " << platform::kKeptBackups << ", one a day\n";
  return kExitOk;
}

int Restore(const Command& command, std::ostream& err) {
  if (base::Status folder = CheckFolder(command.folder); !folder) {
    return Fail(err, "restore", folder.error());
  }
  const std::filesystem::path save = SaveFileIn(command.folder);
  auto restored = platform::RestoreBackup(save, command.backup, platform::UnixSecondsNow());
  if (!restored) return Fail(err, "restore", restored.error());
  // The replaced save is reported in one of two ways, as a regular backup or, if it failed its
  // checks, as a file kept unchanged. With neither present, nothing is said about an old save.
  if (restored->previous) {
    err << "tugra-save restore: the save it replaced is kept as the backup "
        << restored->previous->string() << "\n";
  }
  for (const auto& kept : restored->keptAsItWas) {
    err << "tugra-save restore: the save it replaced did not pass its checks; it is kept as it "
           "was in "
        << kept.string() << "\n";
  }
  err << "tugra-save restore: " << save.string() << " is now " << restored->restored.string()
      << "\n";
  return kExitOk;
}

}  // namespace

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err) {
  // Bad arguments end here with their own exit status, before any input is read or any save is
  // touched.
  auto command = ParseCommand(args);
  if (!command) {
    err << "tugra-save: " << command.error().message << "\n";
    return kExitUsage;
  }
  int status = kExitOk;
  switch (command->verb) {
    case Verb::Help:
      out << Usage();
      break;
    case Verb::Keys:
      status = Keys(*command, out, err);
      break;
    case Verb::Decode:
      status = Decode(*command, in, out, err);
      break;
    case Verb::Encode:
      status = Encode(*command, in, out, err);
      break;
    case Verb::Export:
      status = Export(*command, out, err);
      break;
    case Verb::Import:
      status = Import(*command, in, err);
      break;
    case Verb::Backups:
      status = Backups(*command, out, err);
      break;
    case Verb::Restore:
      status = Restore(*command, err);
      break;
  }
  out.flush();
  // Output is buffered, so a full disk or closed pipe may show only after the flush. Without this
  // test a cut-off result would still exit with success. A verb that already failed keeps its own
  // status and message.
  if (status == kExitOk && !out) {
    err << "tugra-save: cannot write to standard output\n";
    return kExitFailed;
  }
  return status;
}

}  // namespace tugra_save
