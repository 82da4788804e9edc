/*
 * Runs the keys, export and import verbs on real save files in temporary folders and inspects what
 * they leave behind. Helpers create a save, flush and close it, so that the tool can open it, and
 * later read its entries back for comparison. The main path exports a full save to a snapshot
 * text, imports that into another folder and compares the stores entry by entry. The other tests
 * cover the backup made before an import, and the refusals, after which the save must be
 * unchanged. A store holds its save as long as it lives, so the order of opening, closing and
 * running the tool matters throughout.
 */
#include "tools/tugra-save/SaveFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GPGSsavedPrefList.h"
#include "core/RecordLists.h"
#include "core/nrbf/Base64.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "tests/tools/ToolTestSupport.h"

namespace tugra_save {
namespace {

using platform::KeyValueStore;
using platform::SqliteKeyValueStore;
using testing::ReadBytes;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteBytes;

// Opens the save of a folder, creating it if there is none. A failure is recorded and gives null,
// so callers check the pointer. The caller owns the store and must destroy it before the tool or
// another helper opens the same save.
std::unique_ptr<SqliteKeyValueStore> OpenStore(const std::filesystem::path& folder) {
  auto store = SqliteKeyValueStore::Open(SaveFileIn(folder));
  EXPECT_TRUE(store) << store.error().message;
  return store ? std::move(store).value() : nullptr;
}

// Writes a save in `folder` and closes it, as a game that has quit leaves it.
void MakeSave(const std::filesystem::path& folder,
              const std::function<void(KeyValueStore&)>& fill) {
  // The store is a local, so the save is released on return. An existing save is opened and not
  // replaced: a second call for the same folder adds to its keys. A failed ASSERT leaves only this
  // function, not the test that called it.
  auto store = OpenStore(folder);
  ASSERT_TRUE(store);
  fill(*store);
  ASSERT_TRUE(store->Flush());
}

// Takes the entries as a copy and releases the save at once. An empty result can mean an empty
// save or one that did not open; in the second case OpenStore has already failed the test.
std::vector<KeyValueStore::Entry> EntriesOf(const std::filesystem::path& folder) {
  auto store = OpenStore(folder);
  return store ? store->Entries() : std::vector<KeyValueStore::Entry>{};
}

// Floats are compared by their bits, which also tells -0.0 from 0.0 and lets equal NaN values
// match.
bool SameEntry(const KeyValueStore::Entry& a, const KeyValueStore::Entry& b) {
  return a.key == b.key && a.type == b.type && a.intValue == b.intValue &&
         std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0 &&
         a.textValue == b.textValue;
}

// The keys of a save file anywhere, opened as the game would open it in its own folder.
std::vector<KeyValueStore::Entry> EntriesOfFile(const std::filesystem::path& file) {
  // The copy keeps the original from being touched by the opening itself. Only the one file is
  // copied, so data that lived in a log beside it would be missing here and the comparison would
  // show it.
  TempFolder copy;
  std::filesystem::copy_file(file, SaveFileIn(copy.Path()));
  return EntriesOf(copy.Path());
}

// The form of equal with both ends also compares the lengths, so a missing or extra entry at the
// end counts as a difference. The order matters too.
bool SameEntries(const std::vector<KeyValueStore::Entry>& a,
                 const std::vector<KeyValueStore::Entry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameEntry);
}

// Finds backups by their name prefix alone, so the live save and its side files do not match.
std::vector<std::filesystem::path> Backups(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.path().filename().string().starts_with("save.db.backup-"))
      found.push_back(item.path());
  }
  // A directory is listed in no fixed order; sorting makes repeated calls comparable.
  std::sort(found.begin(), found.end());
  return found;
}

// Uses the item count as the change counter, so an empty vector would get counter 0.
template <class T>
std::string ListText(const std::vector<T>& items) {
  base::Expected<std::string> text =
      core::EncodeRecordList(items, static_cast<std::int32_t>(items.size()));
  EXPECT_TRUE(text);
  return text ? *text : std::string();
}

// Gives a loadable list for the keys whose snapshot text must be one. Export and import check
// these lists, so arbitrary text under such a key would make them fail.
std::string ListTextFor(std::string_view key) {
  if (key == "weaponInfo") return ListText(testing::SampleWeapons());
  if (key == "uniformInfo") return ListText(testing::SampleUniforms());
  if (key == "questInfo") return ListText(std::vector{testing::SampleQuest()});
  // One field is set to a value other than zero, so that a list replaced by a default one would
  // not go unnoticed.
  if (key == "questInfo2") return ListText(std::vector{core::QuestEntry2{.Pun_51 = 51}});
  if (key == "questInfo3") return ListText(std::vector{core::QuestEntry3{.Pun_71 = 71}});
  if (key == "questInfo4") return ListText(std::vector{core::QuestEntry4{.Pun_81 = 81}});
  if (key == "questInfo5") return ListText(std::vector{core::QuestEntry5{.Pun_91 = 91}});
  // Empty means that the key holds no list, and the caller then picks a plain text.
  return {};
}

// Every key the snapshot carries, each with a value unlike its default.
void FillEverySnapshotKey(KeyValueStore& store) {
  // The counter makes the plain values differ from key to key, so a value that lands under the
  // wrong key is caught.
  std::int32_t n = 0;
  for (const core::SnapshotField& field : core::kSnapshotFields) {
    ++n;
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(core::GPGSsavedPrefList{}.*member)>;
          if constexpr (std::is_same_v<T, std::int32_t>) {
            // Gives 10 for the first position and 17 for the second, and so never 0 or 1, the
            // likeliest values to appear by accident.
            store.SetInt(field.key, n * 7 + 3);
          } else if constexpr (std::is_same_v<T, float>) {
            // The fraction has no exact binary form, so a rounding step on the way would alter the
            // bits.
            store.SetFloat(field.key, static_cast<float>(n) + 0.1f);
          } else {
            const std::string list = ListTextFor(field.key);
            store.SetString(field.key, list.empty() ? "텍스트 " + std::to_string(n) : list);
          }
        },
        field.member);
  }
}

TEST(SaveFolder, KeysListsEveryKeyWithTypeValueAndWhatTheGameMakesOfIt) {
  TempFolder folder;
  // The entries are written out of order on purpose, as the listing has to sort them. They also
  // mix kinds: a text key stored as a float, a flag holding 2, and a key the game does not know.
  MakeSave(folder.Path(), [](KeyValueStore& store) {
    store.SetString("gold", "12345");
    store.SetInt("key", 7);
    store.SetFloat("dDiamond", 0.1f);
    store.SetInt("isAllmute", 2);
    store.SetFloat("Mat_MaxHP", 100.0f);
    store.SetString("NamePickUserName", "이름\t\"x\"\n");
    store.SetString("weaponInfo_unreadable", "abc");
  });
  const testing::Outcome keys = RunTool({"keys", folder.Path().string()});
  ASSERT_EQ(keys.status, 0) << keys.err;
  // Sorting is by byte, so capitals come before small letters and "Mat_MaxHP" precedes "dDiamond".
  // Tabs, quotes and line ends inside a text are escaped, which keeps each key on one row with its
  // columns intact. The last line counts 7 keys as 6 known and 1 unknown.
  EXPECT_EQ(keys.out,
            "# key\ttype\tvalue\tnote\n"
            "Mat_MaxHP\tfloat\t100.0\tthe game keeps it as a text\n"
            "NamePickUserName\ttext\t\"이름\\t\\\"x\\\"\\n\"\n"
            "dDiamond\tfloat\t0.1\n"
            "gold\ttext\t\"12345\"\n"
            "isAllmute\tint\t2\tthe game reads it as a 0/1 flag\n"
            "key\tint\t7\n"
            "weaponInfo_unreadable\ttext\t\"abc\"\tunknown to the game\n"
            "# 7 keys: 6 known to the game, 1 unknown (\"weaponInfo_unreadable\")\n");
  EXPECT_EQ(keys.err, "");
}

TEST(SaveFolder, KeysAndExportNeedAnExistingSaveAndCreateNone) {
  TempFolder folder;
  // Both verbs only read, so a mistyped folder must give an error rather than a new, empty save.
  for (const char* verb : {"keys", "export"}) {
    SCOPED_TRACE(verb);
    const testing::Outcome outcome =
        std::string_view(verb) == "keys"
            ? RunTool({verb, folder.Path().string()})
            : RunTool({verb, folder.Path().string(), (folder / "out.txt").string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("there is no save in"), std::string::npos) << outcome.err;
  }
  // Checked after both runs: neither the save nor the output file may appear as a side effect of
  // failing.
  EXPECT_FALSE(std::filesystem::exists(SaveFileIn(folder.Path())));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));

  // A folder that is absent gets a different message from a folder without a save.
  const testing::Outcome noFolder = RunTool({"keys", (folder / "nowhere").string()});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_NE(noFolder.err.find("does not exist or is not a folder"), std::string::npos);

  // A file that is no save of ours is refused and left as it was.
  WriteBytes(SaveFileIn(folder.Path()), "not a database at all");
  const testing::Outcome foreign = RunTool({"keys", folder.Path().string()});
  EXPECT_EQ(foreign.status, 1);
  EXPECT_NE(foreign.err.find("tugra-save keys: save file"), std::string::npos) << foreign.err;
  EXPECT_EQ(ReadBytes(SaveFileIn(folder.Path())), "not a database at all");
}

TEST(SaveFolder, ExportThenImportIntoAnotherFolderGivesTheSameStore) {
  TempFolder from;
  TempFolder to;
  MakeSave(from.Path(), FillEverySnapshotKey);
  const std::filesystem::path file = from / "snapshot.txt";
  const testing::Outcome exported = RunTool({"export", from.Path().string(), file.string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  ASSERT_TRUE(std::filesystem::exists(file));

  const testing::Outcome imported = RunTool({"import", to.Path().string(), file.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.err.find("there was no save to back up"), std::string::npos) << imported.err;
  EXPECT_TRUE(Backups(to.Path()).empty());

  std::vector<KeyValueStore::Entry> expected = EntriesOf(from.Path());
  // Confirms that the fill gave every snapshot field its own key; otherwise the comparison below
  // would cover less than it claims.
  ASSERT_EQ(expected.size(), core::kSnapshotFields.size());
  // The restored save also marks that the next offline-earnings check pays nothing.
  KeyValueStore::Entry loaded{"isDataLoaded", KeyValueStore::Type::Int, 1, 0.0f, ""};
  // Inserted at its sorted place, because entries come back ordered by key and are compared by
  // index.
  expected.insert(std::lower_bound(expected.begin(), expected.end(), loaded,
                                   [](const auto& a, const auto& b) { return a.key < b.key; }),
                  loaded);
  const std::vector<KeyValueStore::Entry> got = EntriesOf(to.Path());
  ASSERT_EQ(got.size(), expected.size());
  // An indexed loop names the key that differs, where a single comparison of the two vectors would
  // only say that something does.
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameEntry(got[i], expected[i])) << got[i].key << " vs " << expected[i].key;
  }

  // "-" is standard output for export and standard input for import.
  const testing::Outcome printed = RunTool({"export", from.Path().string(), "-"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  // The file holds the bare text, while standard output gets a line end after it.
  EXPECT_EQ(printed.out, ReadBytes(file) + "\n");
  TempFolder third;
  // The printed text is fed in with that line end, so import has to accept it.
  ASSERT_EQ(RunTool({"import", third.Path().string(), "-"}, printed.out).status, 0);
  const std::vector<KeyValueStore::Entry> piped = EntriesOf(third.Path());
  ASSERT_EQ(piped.size(), got.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(SameEntry(piped[i], got[i])) << got[i].key;
}

// With --kept, export takes the snapshot stored inside the save instead of making one from the
// current keys. The first run has nothing kept and must fail rather than fall back to the current
// state.
TEST(SaveFolder, TheSnapshotKeptBeforeACloudLoadExportsAndImportsBack) {
  TempFolder folder;
  const std::filesystem::path file = folder / "kept.txt";
  MakeSave(folder.Path(), [](KeyValueStore& store) { store.SetString("gold", "1"); });
  const testing::Outcome none =
      RunTool({"export", folder.Path().string(), file.string(), "--kept"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("kept no snapshot"), std::string::npos) << none.err;

  // The game kept the save of 777 gold before the cloud's replaced it with 1.
  MakeSave(folder.Path(), [](KeyValueStore& store) {
    // A store in memory stands for the earlier state, so no second save file is needed to make the
    // snapshot.
    platform::MemoryKeyValueStore before;
    before.SetString("gold", "777");
    store.SetString(core::kKeptSnapshotKey,
                    core::EncodeSnapshot({core::SnapshotOfStore(before)}).value());
  });
  const testing::Outcome kept =
      RunTool({"export", folder.Path().string(), file.string(), "--kept"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  ASSERT_EQ(RunTool({"import", folder.Path().string(), file.string()}).status, 0);
  auto store = OpenStore(folder.Path());
  ASSERT_TRUE(store);
  // The save held 1 before the import; 777 can only have come from the kept snapshot.
  EXPECT_EQ(store->GetString("gold"), "777");
}

TEST(SaveFolder, ImportKeepsABackupOfTheOldSaveAndTheKeysTheSnapshotDoesNotCarry) {
  TempFolder from;
  TempFolder to;
  MakeSave(from.Path(), FillEverySnapshotKey);
  const std::filesystem::path file = from / "snapshot.txt";
  ASSERT_EQ(RunTool({"export", from.Path().string(), file.string()}).status, 0);

  // Of the keys set below, only "gold" is carried by the snapshot. It must be overwritten, and the
  // other three must survive.
  const std::string questInfo6 = ListText(std::vector{core::QuestEntry6{5, 1}});
  MakeSave(to.Path(), [&](KeyValueStore& store) {
    store.SetString("gold", "1");
    store.SetString("Booster_AUTO", "637000000000000000");
    store.SetString("questInfo6", questInfo6);
    store.SetInt("unrelated", 3);
  });
  // Taken before the import, as this is the state the backup must hold.
  const std::vector<KeyValueStore::Entry> oldSave = EntriesOf(to.Path());

  const testing::Outcome imported = RunTool({"import", to.Path().string(), file.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::vector<std::filesystem::path> backups = Backups(to.Path());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(SameEntries(EntriesOfFile(backups[0]), oldSave));
  // The path of the backup is told to the user, who needs it to go back.
  EXPECT_NE(imported.err.find(backups[0].string()), std::string::npos) << imported.err;
  {
    // Both stores live in an inner block, so the two saves are released before the next import
    // opens them.
    auto store = OpenStore(to.Path());
    ASSERT_TRUE(store);
    auto source = OpenStore(from.Path());
    ASSERT_TRUE(source);
    for (const KeyValueStore::Entry& entry : source->Entries()) {
      // Each key is read through both getters with the same fallback on either side, which avoids
      // a switch on the entry's type.
      EXPECT_EQ(store->GetString(entry.key, "?"), source->GetString(entry.key, "?")) << entry.key;
      EXPECT_EQ(store->GetInt(entry.key, -1), source->GetInt(entry.key, -1)) << entry.key;
    }
    EXPECT_EQ(store->GetString("Booster_AUTO"), "637000000000000000");
    EXPECT_EQ(store->GetString("questInfo6"), questInfo6);
    EXPECT_EQ(store->GetInt("unrelated"), 3);
    EXPECT_EQ(store->GetInt("isDataLoaded"), 1);
  }

  // The backup is a save in its own right.
  TempFolder restored;
  // Going back takes no more than copying the backup under the save's own name.
  std::filesystem::copy_file(backups[0], SaveFileIn(restored.Path()));
  EXPECT_EQ(OpenStore(restored.Path())->GetString("gold"), "1");

  // A second import keeps the first backup and adds another.
  const std::vector<KeyValueStore::Entry> secondOld = EntriesOf(to.Path());
  // This import starts from the already restored save, so its backup must match that state and not
  // the first one.
  ASSERT_EQ(RunTool({"import", to.Path().string(), file.string()}).status, 0);
  const std::vector<std::filesystem::path> after = Backups(to.Path());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(SameEntries(EntriesOfFile(backups[0]), oldSave));
  // Does not rely on the newer name sorting last; whichever of the two is not the first backup is
  // the new one.
  const std::filesystem::path newest = after[0] == backups[0] ? after[1] : after[0];
  EXPECT_TRUE(SameEntries(EntriesOfFile(newest), secondOld));
}

// A game that was killed leaves its last flushes in "save.db-wal", not yet merged into the
// file: the backup must hold them too, in one file of its own.
TEST(SaveFolder, TheBackupOfASaveLeftByAKilledGameHoldsTheFlushesOfItsLog) {
  TempFolder from;
  MakeSave(from.Path(), FillEverySnapshotKey);
  const std::filesystem::path file = from / "snapshot.txt";
  ASSERT_EQ(RunTool({"export", from.Path().string(), file.string()}).status, 0);

  TempFolder to;
  // A child process is needed to abandon an open store: in this process its destructor would run
  // and close the save in good order.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child makes no test assertions, since it is a copy of the test process and its results
    // would go nowhere. It reports through its exit code instead: 3 for a failed open and 4 for a
    // failed flush.
    auto store = SqliteKeyValueStore::Open(SaveFileIn(to.Path()));
    if (!store) _exit(3);
    (*store)->SetString("gold", "999");
    if (!(*store)->Flush()) _exit(4);
    // Leaving through _exit runs no destructors, so neither the store nor the temporary folders
    // are cleaned up by the child.
    _exit(0);  // killed before it could close the save
  }
  int status = 0;
  // The end of the child has to be awaited, because until then it still holds the save.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::filesystem::path wal = SaveFileIn(to.Path());
  wal += "-wal";
  // Guards the premise of the test: with an empty log the backup would be complete without any
  // special care. A log that does not exist makes file_size throw, which fails the test as well.
  ASSERT_GT(std::filesystem::file_size(wal), 0u);

  const testing::Outcome imported = RunTool({"import", to.Path().string(), file.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::vector<std::filesystem::path> backups = Backups(to.Path());
  ASSERT_EQ(backups.size(), 1u);
  const std::vector<KeyValueStore::Entry> backedUp = EntriesOfFile(backups[0]);
  // The helper opens the backup file alone, so finding 999 proves that the flush was merged into
  // it.
  ASSERT_EQ(backedUp.size(), 1u);
  EXPECT_EQ(backedUp[0].textValue, "999");
}

// Import has to check the whole snapshot before it touches the save: no byte changes and not even
// a backup is made.
TEST(SaveFolder, ABadSnapshotLeavesTheSaveAsItWas) {
  TempFolder scratch;
  core::GPGSsavedPrefList brokenList = core::SnapshotOfStore(platform::MemoryKeyValueStore{});
  // The outer snapshot stays well formed, so this passes the first check and must be caught when
  // the lists inside are examined. "AAAA" decodes to three zero bytes.
  brokenList.cloudTmpForGPGS_029 = "AAAA";  // "weaponInfo": Base64, but no list
  const std::string withBrokenList = *core::EncodeSnapshot({brokenList});
  const std::string good = *core::EncodeSnapshot({core::GPGSsavedPrefList{}});
  const std::vector<std::uint8_t> bytes = *core::nrbf::DecodeBase64(good);
  // Cut after 600 bytes and encoded again, so the Base64 itself is sound and only the record ends
  // early.
  const std::string truncated =
      core::nrbf::EncodeBase64(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 600));
  struct Case {
    std::string name;
    // An empty string and no value are different cases here: the first writes a file without
    // content, the second writes none.
    std::optional<std::string> file;  // empty: no file at all
    std::string message;
  };
  const std::vector<Case> cases = {
      {"not Base64", "%%%% not a snapshot", "not a snapshot text: "},
      {"empty file", "", "not a snapshot text: "},
      {"a weapon list", ListText(testing::SampleWeapons()), "not a snapshot text: "},
      {"truncated", truncated, "not a snapshot text: "},
      {"a list inside that does not load", withBrokenList, "\"weaponInfo\""},
      {"no such file", std::nullopt, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    MakeSave(folder.Path(), [](KeyValueStore& store) { store.SetString("gold", "777"); });
    // Raw bytes are stricter than entries; a rewrite of the file with equal content could show up
    // here too.
    const std::string before = ReadBytes(SaveFileIn(folder.Path()));
    const std::filesystem::path file = scratch / "snapshot.txt";
    // The path is shared by all cases, so the file of the previous one has to go or "no such file"
    // would find it.
    std::filesystem::remove(file);
    if (c.file) WriteBytes(file, *c.file);

    const testing::Outcome imported = RunTool({"import", folder.Path().string(), file.string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find("tugra-save import: "), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find(c.message), std::string::npos) << imported.err;
    EXPECT_EQ(ReadBytes(SaveFileIn(folder.Path())), before);
    EXPECT_TRUE(Backups(folder.Path()).empty());
  }
}

TEST(SaveFolder, ExportRefusesASaveWhoseListWouldNotImport) {
  TempFolder folder;
  MakeSave(folder.Path(), [](KeyValueStore& store) {
    // Everything is valid first, then one list is replaced, so the refusal can only be about that
    // key. The replacement is a sound list of another class: QuestEntry6 under a key that needs
    // QuestEntry3.
    FillEverySnapshotKey(store);
    store.SetString("questInfo3", ListText(std::vector{core::QuestEntry6{}}));
  });
  const testing::Outcome exported =
      RunTool({"export", folder.Path().string(), (folder / "out.txt").string()});
  EXPECT_EQ(exported.status, 1);
  EXPECT_NE(exported.err.find("\"questInfo3\""), std::string::npos) << exported.err;
  // The lists are checked before the output is opened, so no unusable snapshot is left behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
}

TEST(SaveFolder, ASaveHeldByAnotherStoreIsAClearErrorAndStaysAsItWas) {
  TempFolder folder;
  MakeSave(folder.Path(), FillEverySnapshotKey);
  const std::filesystem::path file = folder / "snapshot.txt";
  // Made while the save is still free, so that the import below has a good snapshot and fails for
  // the lock alone.
  ASSERT_EQ(RunTool({"export", folder.Path().string(), file.string()}).status, 0);
  const std::string before = ReadBytes(SaveFileIn(folder.Path()));

  auto held = OpenStore(folder.Path());  // as a running game holds it
  ASSERT_TRUE(held);
  // All three runs happen while the list is being built, with the store still held; the loop
  // afterwards only inspects the results.
  const std::vector<testing::Outcome> outcomes = {
      RunTool({"keys", folder.Path().string()}),
      RunTool({"export", folder.Path().string(), (folder / "other.txt").string()}),
      RunTool({"import", folder.Path().string(), file.string()}),
  };
  for (const testing::Outcome& outcome : outcomes) {
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("is in use by another running copy of the game"), std::string::npos)
        << outcome.err;
  }
  // Released before the check, so the comparison covers the holder's own closing as well as the
  // three refused runs.
  held.reset();
  EXPECT_EQ(ReadBytes(SaveFileIn(folder.Path())), before);
  EXPECT_TRUE(Backups(folder.Path()).empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "other.txt"));
}

}  // namespace
}  // namespace tugra_save
