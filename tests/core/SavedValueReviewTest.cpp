/*
 * Puts unusable values in an in-memory store, runs ReviewSavedValues and checks that they move to
 * a key ending in _unreadable, with a log line that tells what was wrong. Logged collects the log,
 * so it has to exist before the review runs. The other tests pin what must be left alone: usable
 * values, keys the review does not know, and copies set aside earlier.
 */
#include "core/SavedValueReview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/GameContext.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

// scope takes game, so game is declared first and destroyed last. The sink captures this, so the
// object must stay where it was built.
struct Logged {
  engine::Game game;
  engine::GameScope scope{game};
  std::vector<std::string> lines;
  Logged() {
    game.log().SetSink(
        [this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  }
  bool Has(std::string_view fragment) const {
    for (const std::string& line : lines) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(SavedValueReview, WhatTheGameCannotUseIsSetAsideOnceAndTheKeyReadsItsDefault) {
  struct Case {
    const char* name;
    std::function<void(platform::MemoryKeyValueStore&)> store;
    const char* key;
    const char* says;  // part of the log line
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The rows cover bad text, bad range and bad type. In the wrong type row for gold, 12 would be a
  // fine amount, but gold is kept as a text, so a stored int is refused.
  const std::vector<Case> cases = {
      {"gold no number", [](auto& s) { s.SetString("gold", "abc"); }, "gold", "\"abc\""},
      {"gold below zero", [](auto& s) { s.SetString("gold", "-5"); }, "gold", "below zero"},
      {"gold out of range", [](auto& s) { s.SetString("gold", "1e999"); }, "gold", "1e999"},
      {"diamonds NaN", [nan](auto& s) { s.SetFloat("dDiamond", nan); }, "dDiamond", "finite"},
      {"diamonds infinite", [inf](auto& s) { s.SetFloat("dDiamond", inf); }, "dDiamond", "finite"},
      {"keys below zero", [](auto& s) { s.SetInt("key", -3); }, "key", "below zero"},
      {"gold of the wrong type", [](auto& s) { s.SetInt("gold", 12); }, "gold", "a whole number"},
      {"level of the wrong type", [](auto& s) { s.SetString("ATK_Lv", "9"); }, "ATK_Lv", "a text"},
      {"maximum HP no number", [](auto& s) { s.SetString("Mat_MaxHP", "max"); }, "Mat_MaxHP",
       "\"max\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Logged log;
    platform::MemoryKeyValueStore store;
    c.store(store);
    // Copied before the review, which removes the original key.
    const platform::KeyValueStore::Entry bad = store.Entries().front();

    EXPECT_EQ(ReviewSavedValues(store), 1);
    EXPECT_FALSE(store.HasKey(c.key));
    const std::vector<platform::KeyValueStore::Entry> kept = store.Entries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].key, std::string(c.key) + "_unreadable");
    // The float is not compared, since NaN is unequal to itself and would fail its row even when
    // kept.
    EXPECT_EQ(kept[0].type, bad.type);
    EXPECT_EQ(kept[0].intValue, bad.intValue);
    EXPECT_EQ(kept[0].textValue, bad.textValue);
    EXPECT_TRUE(log.Has(std::string("\"") + c.key + "\" held")) << log.lines.front();
    EXPECT_TRUE(log.Has(c.says)) << log.lines.front();
    EXPECT_TRUE(log.Has("the game uses")) << log.lines.front();

    // The next start finds nothing more to set aside.
    EXPECT_EQ(ReviewSavedValues(store), 0);
    EXPECT_EQ(store.Entries().size(), 1u);
  }
}

TEST(SavedValueReview, GoodValuesAndKeysOfNoAccessorStay) {
  Logged log;
  platform::MemoryKeyValueStore store;
  store.SetString("gold", "1.500A");
  store.SetFloat("dDiamond", 12.5f);
  // Zero is not below zero, so it stays, whereas -3 under this key is set aside in the test above.
  store.SetInt("key", 0);
  store.SetString("Booster_AUTO", "whatever the boosters keep");
  store.SetString("somebody_elses_key", "-1");
  store.SetString("gold_unreadable", "abc");  // set aside by an earlier start
  const auto before = store.Entries();
  EXPECT_EQ(ReviewSavedValues(store), 0);
  EXPECT_EQ(store.Entries().size(), before.size());
  EXPECT_TRUE(log.lines.empty());
}

TEST(SavedValueReview, AnEarlierCopyIsNeverOverwritten) {
  Logged log;
  platform::MemoryKeyValueStore store;
  store.SetString("gupbap", "");
  store.SetString("gupbap_unreadable", "older");
  // _unreadable is in use, so the copy goes to _unreadable2. The count is 1 because the older copy
  // is not reviewed again.
  EXPECT_EQ(ReviewSavedValues(store), 1);
  EXPECT_EQ(store.GetString("gupbap_unreadable"), "older");
  EXPECT_EQ(store.GetString("gupbap_unreadable2"), "");
  EXPECT_FALSE(store.HasKey("gupbap"));
}

}  // namespace
}  // namespace core
