/*
 * Checks when a cached top list may be kept and when it has to be read again. TopList judges
 * whether a written value could change its rows, and TopLists fetches lists through a reader
 * function given to its constructor. The tests count the calls of that reader, so the count after
 * a get shows whether the cached list was reused. The last test holds a read open on a second
 * thread to place a write in the middle of it.
 */
#include "server/TopLists.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace server {
namespace {

// Values fall by one per row while ids rise, so the rows come out best first: rowsFrom(10, 2)
// gives p100 at 10 and p101 at 9.
std::vector<TopRow> rowsFrom(std::int64_t best, int count) {
  std::vector<TopRow> rows;
  for (int i = 0; i < count; ++i) rows.push_back({"p" + std::to_string(100 + i), "", best - i, ""});
  return rows;
}

TEST(TopListTest, AWriteTouchesTheListOnlyWhenItCouldEnterOrMoveIt) {
  const TopList full(rowsFrom(1000, 3));  // p100 1000, p101 999, p102 998
  const TopList shorter(rowsFrom(1000, 2));
  struct Case {
    const char* what;
    const TopList& list;
    std::string player;
    std::int64_t value;
    bool touched;
  };
  // On equal values the larger id ranks higher. The last row is p102 at 998, so p000 at 998 stays
  // out while p999 at 998 would push it off the list.
  const Case cases[] = {
      {"below the last", full, "p999", 997, false},
      {"level with the last, smaller id", full, "p000", 998, false},
      {"level with the last, larger id", full, "p999", 998, true},
      {"above the last", full, "p999", 999, true},
      {"a listed player falling out", full, "p100", 1, true},
      {"anyone while the list is short", shorter, "p999", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The 3 is the size limit: it makes the three-row list full and leaves one place free in the
    // two-row list, where even a value of 1 enters.
    EXPECT_EQ(c.list.touchedBy(c.player, c.value, 3), c.touched);
  }
}

TEST(TopListTest, EachAnswerIsMadeOnce) {
  const TopList list(rowsFrom(10, 2));
  int made = 0;
  auto make = [&] { return "answer" + std::to_string(++made); };
  // The counter is part of the text, so running make again for a known key would show up as
  // "answer2" here.
  EXPECT_EQ(list.answer("0+2", make), "answer1");
  EXPECT_EQ(list.answer("0+2", make), "answer1");
  EXPECT_EQ(list.answer("1+1", make), "answer2");
  EXPECT_EQ(made, 2);
}

class TopListsTest : public ::testing::Test {
 protected:
  std::vector<TopRow> rows = rowsFrom(1000, 3);
  std::atomic<int> reads{0};
  // The limit of 3 makes the list full from the start, and the bound of an hour keeps age from
  // causing a read during the test.
  TopLists lists{[this](const std::string&, std::size_t) -> base::Expected<std::vector<TopRow>> {
                   ++reads;
                   return rows;
                 },
                 3, std::chrono::hours(1)};

  // The argument is the total number of reads since the test began, not the increase since the
  // last call.
  void expectReads(int expected) {
    ASSERT_TRUE(lists.get("board"));
    EXPECT_EQ(reads, expected);
  }
};

TEST_F(TopListsTest, OnlyChangesThatMayShowReadTheListAgain) {
  expectReads(1);
  expectReads(1);
  lists.valueWritten("board", "p999", 5);  // far below the list
  expectReads(1);
  lists.valueWritten("other", "p999", 5000);  // another list
  expectReads(1);
  lists.valueWritten("board", "p999", 5000);
  expectReads(2);
  // The reader keeps returning the same three rows, so p999 is still not listed in spite of the
  // 5000 written above.
  lists.playerChanged("p999");  // not on the list
  expectReads(2);
  lists.playerChanged("p101");
  expectReads(3);
  lists.listChanged("board");
  expectReads(4);
  lists.allChanged();
  expectReads(5);
}

TEST(TopListsAgeTest, AListIsReadAgainOnceItIsOlderThanTheBound) {
  int reads = 0;
  TopLists lists(
      [&](const std::string&, std::size_t) -> base::Expected<std::vector<TopRow>> {
        ++reads;
        return std::vector<TopRow>{};
      },
      100, std::chrono::milliseconds(20));
  ASSERT_TRUE(lists.get("board"));
  ASSERT_TRUE(lists.get("board"));
  EXPECT_EQ(reads, 1);
  // Sleeping takes at least the 30 ms asked for, which is past the 20 ms bound.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_TRUE(lists.get("board"));
  EXPECT_EQ(reads, 2);
}

TEST(TopListsRaceTest, AWriteDuringAReadLeavesTheReadListStale) {
  // The list holds p1 at 10. Elsewhere p1 falls to 3; while the list is read again (and
  // sees that), this process writes p0 at 5: below the old list, yet the new top.
  std::mutex mutex;
  std::condition_variable step;
  bool rowsTaken = false;
  bool writeNoted = false;
  std::vector<TopRow> stored{{"p1", "", 10, ""}};
  int reads = 0;
  TopLists lists(
      [&](const std::string&, std::size_t) -> base::Expected<std::vector<TopRow>> {
        std::unique_lock lock(mutex);
        auto rows = stored;
        // Only the second read stops here. Its rows are already copied, so it will return p1 at 3
        // whatever is stored meanwhile; the wait gives up the mutex so that the main thread can go
        // on.
        if (++reads == 2) {
          rowsTaken = true;
          step.notify_all();
          step.wait(lock, [&] { return writeNoted; });
        }
        return rows;
      },
      1, std::chrono::hours(1));
  ASSERT_TRUE(lists.get("board"));
  {
    std::lock_guard lock(mutex);
    stored = {{"p1", "", 3, ""}};
  }
  lists.listChanged("board");
  // This get blocks inside the reader until writeNoted is set, so it needs a thread of its own.
  std::thread reader([&] { EXPECT_TRUE(lists.get("board")); });
  {
    std::unique_lock lock(mutex);
    // Waiting for rowsTaken puts the new row after the copy; earlier, the paused read would see p0
    // and the race would not happen.
    step.wait(lock, [&] { return rowsTaken; });
    stored = {{"p0", "", 5, ""}};
  }
  // Comes while the read is still paused. Judged against the old list, 5 is below 10 and would
  // change nothing, yet the list being read must still count as stale.
  lists.valueWritten("board", "p0", 5);
  {
    std::lock_guard lock(mutex);
    writeNoted = true;
  }
  step.notify_all();
  reader.join();
  auto list = lists.get("board");
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)->rows().at(0).playerId, "p0");
  // The first fill, the paused read, and one more because of the write noted during it.
  EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace server
