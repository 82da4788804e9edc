/*
 * Checks the difference the memory store keeps between what it holds now and what the last
 * successful flush saved. Ordinary reads see the first, while FlushedEntry and FlushedEntries show
 * the second, which lets a test ask what a restart would find without any file.
 */
#include "platform/MemoryKeyValueStore.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MemoryKeyValueStore, FlushedStateIsWhatARestartWouldFind) {
  MemoryKeyValueStore store;
  store.SetString("gold", "100");
  store.SetInt("key", 20);
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_FALSE(store.FlushedEntry("gold"));

  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.FlushCount(), 1);
  EXPECT_FALSE(store.HasPendingWrites());

  store.SetString("gold", "40");  // a payment not flushed yet
  store.DeleteKey("key");
  // Neither the new amount nor the deletion has been flushed, so the saved state still has "100"
  // and "key".
  ASSERT_TRUE(store.FlushedEntry("gold"));
  EXPECT_EQ(store.FlushedEntry("gold")->textValue, "100");
  EXPECT_TRUE(store.FlushedEntry("key"));

  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.FlushCount(), 2);
  EXPECT_EQ(store.FlushedEntry("gold")->textValue, "40");
  EXPECT_FALSE(store.FlushedEntry("key"));
  ASSERT_EQ(store.FlushedEntries().size(), 1u);
}

TEST(MemoryKeyValueStore, AFailedFlushReportsAndKeepsWritesPending) {
  MemoryKeyValueStore store;
  store.SetFloat("dDiamond", 10.0f);
  ASSERT_TRUE(store.Flush());
  store.SetFloat("dDiamond", 5.0f);

  store.FailNextFlush("disk full");
  base::Status failed = store.Flush();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "disk full");
  // The failed attempt has its own counter, and the saved 10 stays untouched while reads already
  // give 5.
  EXPECT_EQ(store.FlushCount(), 1);
  EXPECT_EQ(store.FailedFlushCount(), 1);
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(store.GetFloat("dDiamond"), 5.0f);
  EXPECT_EQ(store.FlushedEntry("dDiamond")->floatValue, 10.0f);

  // Only the next flush fails.
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.FlushCount(), 2);
  EXPECT_EQ(store.FlushedEntry("dDiamond")->floatValue, 5.0f);
}

TEST(MemoryKeyValueStore, DeleteAllIsFlushedAsDeletions) {
  MemoryKeyValueStore store;
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Flush());
  store.DeleteAll();
  // Written after DeleteAll and before the flush, so it must survive while "a" and "b" vanish from
  // the saved state.
  store.SetInt("c", 3);
  ASSERT_TRUE(store.Flush());
  auto flushed = store.FlushedEntries();
  ASSERT_EQ(flushed.size(), 1u);
  EXPECT_EQ(flushed[0].key, "c");
}

}  // namespace
}  // namespace platform
