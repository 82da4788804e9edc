// The behaviour every store must share, run against the memory store and the SQLite one.
// Where a value must also survive a restart, each check runs on the live store and again
// after a flush and (for SQLite) closing and reopening the file.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/KeyValueStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

using Type = KeyValueStore::Type;

// Each of the two store kinds offers Open for a fresh store and Restart, which takes the store
// over and returns what a new run of the game would see. The fixture is written against these two
// calls alone.
struct MemoryStores {
  static constexpr const char* kName = "Memory";
  std::unique_ptr<KeyValueStore> Open() { return std::make_unique<MemoryKeyValueStore>(); }
  // A memory store has no file: what it keeps is what it holds.
  std::unique_ptr<KeyValueStore> Restart(std::unique_ptr<KeyValueStore> store) {
    EXPECT_TRUE(store->Flush());
    return store;
  }
};

struct SqliteStores {
  // Kept for the whole test, so that Restart opens the same "save.db" again.
  testing::TempFolder folder;
  std::unique_ptr<KeyValueStore> Open() {
    auto store = SqliteKeyValueStore::Open(folder / "save.db");
    if (!store) {
      ADD_FAILURE() << store.error().message;
      // The failure is already recorded; an empty memory store gives the fixture a valid pointer
      // to go on with.
      return std::make_unique<MemoryKeyValueStore>();
    }
    return std::move(store).value();
  }
  std::unique_ptr<KeyValueStore> Restart(std::unique_ptr<KeyValueStore> store) {
    auto flushed = store->Flush();
    EXPECT_TRUE(flushed) << flushed.error().message;
    // The old store has to be destroyed before Open, so that the values read next come from the
    // file and not from a store still in memory.
    store.reset();
    return Open();
  }
};

template <class Stores>
class KeyValueStoreContract : public ::testing::Test {
 protected:
  void SetUp() override { store_ = stores_.Open(); }

  // Runs `check` on the live store, then again after a restart.
  template <class Check>
  void OnLiveAndRestarted(Check check) {
    {
      // The inner block ends this trace before the restart, so a later failure is labelled only
      // "after a restart".
      SCOPED_TRACE("live store");
      check(*store_);
    }
    // Ownership goes into Restart and comes back, possibly as a different object, so a reference
    // taken to *store_ before this point must not be used after it.
    store_ = stores_.Restart(std::move(store_));
    SCOPED_TRACE("after a restart");
    check(*store_);
  }

  // Declared before store_ and so destroyed after it: the SQLite store closes its file before the
  // temporary folder goes.
  Stores stores_;
  std::unique_ptr<KeyValueStore> store_;
};

using StoreKinds = ::testing::Types<MemoryStores, SqliteStores>;
class StoreNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryStores> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(KeyValueStoreContract, StoreKinds, StoreNames);

// Both forms of reading are covered: with a default, which must be returned as given, and without
// one, which gives zero or empty text. The last check makes sure that reading has not created an
// entry.
TYPED_TEST(KeyValueStoreContract, AbsentKeysGiveTheCallersDefault) {
  KeyValueStore& store = *this->store_;
  EXPECT_FALSE(store.HasKey("key"));
  EXPECT_EQ(store.GetInt("key", 20), 20);
  EXPECT_EQ(store.GetFloat("GroggyTouch", 5.0f), 5.0f);
  EXPECT_EQ(store.GetString("diaBuyWeaponList", "646*"), "646*");
  EXPECT_EQ(store.GetInt("key"), 0);
  EXPECT_EQ(store.GetFloat("dDiamond"), 0.0f);
  EXPECT_EQ(store.GetString("gold"), "");
  EXPECT_TRUE(store.Entries().empty());
}

// Only the field that matches type is written. The others stay zero or empty, because the
// rewriting test compares all three with the stored entry.
struct Value {
  const char* key;
  Type type;
  std::int32_t intValue;
  float floatValue;
  std::string textValue;
};

std::vector<Value> ValuesOfEveryKind() {
  std::string snapshot;  // the size of a large cloud snapshot, with no repeating period
  snapshot.reserve(6 << 20);
  // The product wraps at 32 bits, and its odd multiplier gives a different number for each i: "0",
  // "2654435761", "1013904226" and so on. The loop stops at the first size of at least 6291456
  // bytes, at most 9 bytes over.
  for (std::uint32_t i = 0; snapshot.size() < (6u << 20); ++i)
    snapshot += std::to_string(i * 2654435761u);
  // The floats are ones that a round trip through decimal text or a comparison with == could lose,
  // and "text.nul" is built with its length because a plain literal would end at the zero byte.
  return {
      {"key", Type::Int, 20, 0, ""},
      {"int.max", Type::Int, std::numeric_limits<std::int32_t>::max(), 0, ""},
      {"int.min", Type::Int, std::numeric_limits<std::int32_t>::min(), 0, ""},
      {"dDiamond", Type::Float, 0, 0.1f, ""},
      {"float.negzero", Type::Float, 0, -0.0f, ""},
      {"float.denorm", Type::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
      {"float.max", Type::Float, 0, std::numeric_limits<float>::max(), ""},
      {"float.inf", Type::Float, 0, -std::numeric_limits<float>::infinity(), ""},
      {"float.nan", Type::Float, 0, std::numeric_limits<float>::quiet_NaN(), ""},
      {"float.near1", Type::Float, 0, std::nextafter(1.0f, 2.0f), ""},
      {"text.empty", Type::Text, 0, 0, ""},
      // Texts that look like numbers must stay texts, digit for digit.
      {"gold", Type::Text, 0, 0, "007"},
      {"Mat_MaxHP", Type::Text, 0, 0, "1.5E+20"},
      {"text.spaces", Type::Text, 0, 0, " 12 "},
      {"NamePickUserName", Type::Text, 0, 0, "투그라챔피언"},
      {"message", Type::Text, 0, 0, "광고를 준비중입니다. 잠시 후에 시도해주세요."},
      {"text.nul", Type::Text, 0, 0, std::string("a\0b", 3)},
      {"맷집", Type::Text, 0, 0, "키도 한국어"},
      {"GAME_DATA_MATT", Type::Text, 0, 0, snapshot},
  };
}

void Write(KeyValueStore& store, const Value& value) {
  switch (value.type) {
    case Type::Int:
      store.SetInt(value.key, value.intValue);
      break;
    case Type::Float:
      store.SetFloat(value.key, value.floatValue);
      break;
    case Type::Text:
      store.SetString(value.key, value.textValue);
      break;
  }
}

// Comparing bits is needed because NaN is not equal to itself, while -0.0 and 0.0 are equal
// although their bits differ.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TYPED_TEST(KeyValueStoreContract, ValuesComeBackExactly) {
  const std::vector<Value> values = ValuesOfEveryKind();
  for (const Value& value : values) Write(*this->store_, value);

  this->OnLiveAndRestarted([&](const KeyValueStore& store) {
    for (const Value& value : values) {
      SCOPED_TRACE(value.key);
      EXPECT_TRUE(store.HasKey(value.key));
      switch (value.type) {
        case Type::Int:
          // -7 is not among the written values, so a default returned for a lost or mistyped key
          // cannot pass as the stored one.
          EXPECT_EQ(store.GetInt(value.key, -7), value.intValue);
          break;
        case Type::Float:
          EXPECT_EQ(Bits(store.GetFloat(value.key, -7.0f)), Bits(value.floatValue));
          break;
        case Type::Text: {
          std::string got = store.GetString(value.key, "absent");
          EXPECT_EQ(got.size(), value.textValue.size());
          EXPECT_TRUE(got == value.textValue);  // no multi-MiB diff on failure
          break;
        }
      }
    }
    // The count also catches extra entries and keys that were merged.
    EXPECT_EQ(store.Entries().size(), values.size());
  });
}

// Types are never converted on reading: "1000" stored as text gives the caller's default when read
// as an int, even after a restart. The key still counts as present.
TYPED_TEST(KeyValueStoreContract, AKeyReadAsAnotherTypeGivesTheDefault) {
  KeyValueStore& store = *this->store_;
  store.SetInt("VIP", 3);
  store.SetFloat("LuckyProb", 3.5f);
  store.SetString("gold", "1000");

  this->OnLiveAndRestarted([](const KeyValueStore& store) {
    EXPECT_EQ(store.GetFloat("VIP", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("VIP", "none"), "none");
    EXPECT_EQ(store.GetInt("LuckyProb", -1), -1);
    EXPECT_EQ(store.GetString("LuckyProb", "none"), "none");
    EXPECT_EQ(store.GetInt("gold", -1), -1);
    EXPECT_EQ(store.GetFloat("gold", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("VIP"));
  });
}

TYPED_TEST(KeyValueStoreContract, RewritingAKeyWithAnotherTypeReplacesIt) {
  // Each row: first write, second write; only the second may remain.
  struct Case {
    Value first, second;
  };
  // The keys run from "a" to "d" because Entries is sorted by key, which lets entries[i] be
  // matched with cases[i] below.
  const std::vector<Case> cases = {
      {{"a", Type::Int, 5, 0, ""}, {"a", Type::Text, 0, 0, "5"}},
      {{"b", Type::Text, 0, 0, "x"}, {"b", Type::Float, 0, 2.5f, ""}},
      {{"c", Type::Float, 0, 1.0f, ""}, {"c", Type::Int, 9, 0, ""}},
      {{"d", Type::Int, 0, 0, ""}, {"d", Type::Int, 0, 0, ""}},  // same value again
  };
  for (const Case& c : cases) {
    Write(*this->store_, c.first);
    // Flushing between the writes makes the second one replace a value already stored, not just
    // one still pending.
    ASSERT_TRUE(this->store_->Flush());
    Write(*this->store_, c.second);
  }
  this->OnLiveAndRestarted([&](const KeyValueStore& store) {
    std::vector<KeyValueStore::Entry> entries = store.Entries();
    ASSERT_EQ(entries.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
      const Value& want = cases[i].second;
      SCOPED_TRACE(want.key);
      EXPECT_EQ(entries[i].key, want.key);
      EXPECT_EQ(entries[i].type, want.type);
      // All three fields are compared, so nothing of the first write may linger: "a" ends as the
      // text "5" with intValue 0, not 5.
      EXPECT_EQ(entries[i].intValue, want.intValue);
      EXPECT_EQ(entries[i].floatValue, want.floatValue);
      EXPECT_EQ(entries[i].textValue, want.textValue);
    }
  });
}

TYPED_TEST(KeyValueStoreContract, DeleteKeyRemovesOnlyThatKey) {
  KeyValueStore& store = *this->store_;
  store.SetInt("ticket", 5);
  store.SetString("gold", "10");
  store.SetFloat("dDiamond", 2.0f);
  // The values are stored first, so the deletion below has to reach the file as well; the live
  // check sees it before the next flush.
  ASSERT_TRUE(store.Flush());
  store.DeleteKey("gold");
  store.DeleteKey("never-written");  // harmless

  this->OnLiveAndRestarted([](const KeyValueStore& store) {
    EXPECT_FALSE(store.HasKey("gold"));
    EXPECT_EQ(store.GetString("gold", "0"), "0");
    EXPECT_EQ(store.GetInt("ticket"), 5);
    EXPECT_EQ(store.GetFloat("dDiamond"), 2.0f);
    EXPECT_EQ(store.Entries().size(), 2u);
  });
}

TYPED_TEST(KeyValueStoreContract, DeleteAllThenWriteKeepsOnlyTheNewWrites) {
  KeyValueStore& store = *this->store_;
  // Leaves fifty flushed keys, and one pending write after them, so DeleteAll has to clear both
  // kinds.
  for (int i = 0; i < 50; ++i) store.SetInt("old" + std::to_string(i), i);
  ASSERT_TRUE(store.Flush());
  store.SetString("unflushed", "x");
  store.DeleteAll();
  EXPECT_TRUE(store.Entries().empty());
  // The flush has to keep the order of events: deleting after this write would lose "old7", and
  // skipping the deletion would bring back the other 49.
  store.SetInt("old7", 70);  // a deleted key written again
  store.SetString("Uniform_Data", "1+0+0+0+0+0+0");

  this->OnLiveAndRestarted([](const KeyValueStore& store) {
    std::vector<KeyValueStore::Entry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // "U" is 0x55 and "o" is 0x6F, so the upper case key comes first.
    EXPECT_EQ(entries[0].key, "Uniform_Data");
    EXPECT_EQ(entries[1].key, "old7");
    EXPECT_EQ(entries[1].intValue, 70);
    EXPECT_FALSE(store.HasKey("old8"));
    EXPECT_FALSE(store.HasKey("unflushed"));
  });
}

TYPED_TEST(KeyValueStoreContract, EntriesAreSortedByKeyBytes) {
  KeyValueStore& store = *this->store_;
  // The keys are written out of order, so an order of insertion would not pass. Bytes must compare
  // as unsigned: the Korean key begins with 0xEB, which would sort first as a signed value.
  for (const char* key : {"gold", "맷집", "Arti_HP", "_x", "a", "B", "Arti_GAL", "gold2"}) {
    store.SetInt(key, 1);
  }
  this->OnLiveAndRestarted([](const KeyValueStore& store) {
    std::vector<std::string> keys;
    for (const auto& entry : store.Entries()) keys.push_back(entry.key);
    // Byte order: upper case before "_" before lower case, UTF-8 Korean last.
    EXPECT_EQ(keys, (std::vector<std::string>{"Arti_GAL", "Arti_HP", "B", "_x", "a", "gold",
                                              "gold2", "맷집"}));
  });
}

}  // namespace
}  // namespace platform
