// The built tugra-save run as a separate process, as players and support run it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RecordLists.h"
#include "platform/SqliteKeyValueStore.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/tugra-save/SaveFolder.h"

namespace tugra_save {
namespace {

using testing::RunProgram;
using testing::TempFolder;

// The counter 7 equals the number of sample uniforms, so encode can rebuild it from the record
// count without a --version option. A newline after the input is accepted, and the output ends
// with one.
TEST(Program, DecodesAndEncodesThroughItsStandardStreams) {
  TempFolder scratch;
  const std::string text = *core::EncodeRecordList(testing::SampleUniforms(), 7);
  const testing::Outcome decoded = RunProgram(scratch, {"decode", "UniformEntry"}, text + "\n");
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  const testing::Outcome encoded = RunProgram(scratch, {"encode", "UniformEntry"}, decoded.out);
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_EQ(encoded.out, text + "\n");
}

// A command line that does not parse exits with 2 and prints the usage, while input that does not
// read exits with 1. In the second case standard output must stay empty, so a pipe receives no
// partial result.
TEST(Program, ExitStatusSaysWhatWentWrong) {
  TempFolder scratch;
  const testing::Outcome usage = RunProgram(scratch, {"decode"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("usage: tugra-save decode KIND"), std::string::npos) << usage.err;
  const testing::Outcome bad = RunProgram(scratch, {"decode", "QuestEntry"}, "not a list");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("tugra-save decode: not a stored QuestEntry text"), std::string::npos)
      << bad.err;
  EXPECT_EQ(bad.out, "");
}

TEST(Program, ASaveLockedByAnotherProcessIsAClearError) {
  TempFolder folder;
  // This store stays open until the test ends, so both runs below meet a save held by a different
  // process.
  auto held = platform::SqliteKeyValueStore::Open(SaveFileIn(folder.Path()));
  ASSERT_TRUE(held) << held.error().message;
  (*held)->SetString("gold", "5");
  ASSERT_TRUE((*held)->Flush());
  const std::string before = testing::ReadBytes(SaveFileIn(folder.Path()));
  // The snapshot is a valid one, so the lock is what stops the import.
  testing::WriteBytes(folder / "snap.txt", *core::EncodeSnapshot({core::GPGSsavedPrefList{}}));

  // One verb only reads and the other would write; both must be refused, with the file's bytes
  // unchanged.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"keys", folder.Path().string()},
        std::vector<std::string>{"import", folder.Path().string(),
                                 (folder / "snap.txt").string()}}) {
    const testing::Outcome locked = RunProgram(folder, args);
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("is in use by another running copy of the game"), std::string::npos)
        << locked.err;
  }
  EXPECT_EQ(testing::ReadBytes(SaveFileIn(folder.Path())), before);
}

}  // namespace
}  // namespace tugra_save
