/*
 * Sends forty jobs from forty threads through one WriteQueue over a SQLite file and checks which
 * rows remain. Each job inserts one row and answers Keep, Undo or Failed, and a separate
 * connection then compares the table with what those answers promise.
 */
#include "server/WriteQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "server/testkit/Process.h"

namespace server {
namespace {

// Jobs that share a batch keep or lose their changes each on their own.
TEST(WriteQueueTest, EveryJobKeepsOrUndoesOnlyItsOwnChanges) {
  testkit::TempDir dir;
  const std::string file = (dir.path() / "queue.db").string();
  {
    // The row -1 is there for later jobs to collide with. The inner block closes this connection
    // before the queue's own is opened.
    auto setup = openSqlite(file);
    ASSERT_TRUE(setup);
    ASSERT_TRUE(
        (*setup)->script("CREATE TABLE t (id BIGINT PRIMARY KEY); INSERT INTO t VALUES (-1)"));
  }
  auto writer = openSqlite(file);
  ASSERT_TRUE(writer);
  // The queue takes over the connection; jobs reach it only through the argument they are given.
  WriteQueue queue(std::move(writer).value());

  constexpr int kJobs = 40;
  std::vector<WriteQueue::Verdict> verdicts(kJobs);
  std::vector<int> ended(kJobs, 0);  // not vector<bool>: each thread writes its own element
  std::vector<std::thread> threads;
  for (int i = 0; i < kJobs; ++i) {
    threads.emplace_back([&, i] {
      auto status = queue.run([&, i](SqlConnection& c) {
        // Every fifth job breaks the primary key; odd jobs change their mind.
        auto inserted = c.run("INSERT INTO t (id) VALUES (?)", {std::int64_t{i % 5 == 0 ? -1 : i}});
        // A failed insert is tested before oddness: job 5 is Failed, job 7 Undo and job 8 Keep.
        verdicts[i] = !inserted ? WriteQueue::Verdict::Failed
                      : i % 2   ? WriteQueue::Verdict::Undo
                                : WriteQueue::Verdict::Keep;
        return verdicts[i];
      });
      ended[i] = status ? 1 : 0;
    });
  }
  // The joins must come first, since the threads write verdicts and ended until their run returns.
  for (auto& t : threads) t.join();

  auto reader = openSqlite(file);
  ASSERT_TRUE(reader);
  auto rows = (*reader)->run("SELECT id FROM t ORDER BY id", {});
  ASSERT_TRUE(rows);
  std::vector<std::string> kept;
  for (const auto& row : rows->rows) kept.push_back(row[0].value_or(""));
  std::vector<std::string> expected = {"-1"};
  for (int i = 0; i < kJobs; ++i) {
    SCOPED_TRACE(i);
    // Holds for undone and failed jobs too: the status tells that the job was carried out, not
    // that its row stayed.
    EXPECT_EQ(ended[i], 1);
    EXPECT_EQ(verdicts[i], i % 5 == 0   ? WriteQueue::Verdict::Failed
                           : i % 2 == 1 ? WriteQueue::Verdict::Undo
                                        : WriteQueue::Verdict::Keep);
    if (i % 5 != 0 && i % 2 == 0) expected.push_back(std::to_string(i));
  }
  // Compares as numbers to match ORDER BY on a BIGINT; as text "12" would come before "2".
  std::sort(expected.begin() + 1, expected.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace server
