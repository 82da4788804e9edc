// A game killed in the middle of saving must come back with one whole save: the one it
// last finished flushing, or the one it was writing, never a mix of the two.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/SqliteKeyValueStore.h"
#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

constexpr int kKeysPerFlush = 60;
constexpr size_t kPadding = 20000;  // makes each flush span many pages

std::string Snapshot(std::int32_t generation) {
  return std::to_string(generation) + std::string(kPadding, 'p');
}

std::string Key(int i) { return "k" + std::to_string(i); }

// The child: continue from the generation on disk, and flush generation after generation,
// each one changing every key, telling the parent each generation once it is flushed.
[[noreturn]] void SaveForever(const std::filesystem::path& path, int reportFd) {
  auto opened = SqliteKeyValueStore::Open(path);
  if (!opened) _exit(3);
  std::unique_ptr<SqliteKeyValueStore> store = std::move(opened).value();
  std::int32_t generation = store->GetInt("generation");
  for (;;) {
    ++generation;
    for (int i = 0; i < kKeysPerFlush; ++i) store->SetInt(Key(i), generation);
    store->SetFloat("dDiamond", static_cast<float>(generation));
    store->SetString("GAME_DATA_MATT", Snapshot(generation));
    store->SetInt("generation", generation);
    if (!store->Flush()) _exit(4);
    if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(5);
  }
}

// The last generation the child reported before it died; 0 when none.
std::int32_t LastReported(int readFd) {
  std::int32_t last = 0, next = 0;
  ssize_t got;
  while ((got = read(readFd, &next, sizeof next)) == sizeof next) last = next;
  return last;
}

TEST(SqliteKeyValueStoreCrash, AKilledSaveLeavesExactlyOneFlushedGeneration) {
  testing::TempFolder folder;
  const auto path = folder / "save.db";
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  std::int32_t onDisk = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SaveForever(path, pipeFds[1]);
    }
    close(pipeFds[1]);

    // Let it flush a random number of times, then kill it at a random point of the next.
    std::int32_t seen = 0;
    const int flushesBeforeKill = std::uniform_int_distribution<int>(0, 20)(random);
    for (int i = 0; i < flushesBeforeKill; ++i) {
      if (read(pipeFds[0], &seen, sizeof seen) != sizeof seen) break;
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the child stopped by itself, exit code " << WEXITSTATUS(status);
    std::int32_t reported = std::max(seen, LastReported(pipeFds[0]));
    close(pipeFds[0]);

    auto reopened = SqliteKeyValueStore::Open(path);
    ASSERT_TRUE(reopened) << reopened.error().message;
    const SqliteKeyValueStore& store = *reopened.value();
    const std::int32_t generation = store.GetInt("generation");
    // Flushed and reported, or flushed just before the kill and not reported yet.
    EXPECT_GE(generation, std::max(reported, onDisk));
    EXPECT_LE(generation, std::max(reported, onDisk) + 1);
    for (int i = 0; i < kKeysPerFlush; ++i) {
      ASSERT_EQ(store.GetInt(Key(i)), generation) << Key(i) << " is from another flush";
    }
    if (generation > 0) {
      EXPECT_EQ(store.GetFloat("dDiamond"), static_cast<float>(generation));
      EXPECT_TRUE(store.GetString("GAME_DATA_MATT") == Snapshot(generation));
    }
    onDisk = generation;
  }
  EXPECT_GT(onDisk, 0) << "no round ever flushed; the test proved nothing";
}

}  // namespace
}  // namespace platform
