/*
 * Checks that stored game values come out as one JSON object whose text still tells strings,
 * integers and floats apart. One test feeds single texts to the escaper. The others compare a
 * whole dump character by character, so indentation, key order and the final line break count too.
 */
#include "app/StoreDump.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/MemoryKeyValueStore.h"

namespace app {
namespace {

TEST(StoreDumpTest, EscapesTextsAsJson) {
  struct Case {
    std::string text;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"gold", "\"gold\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
      {std::string("nul\0byte", 8), "\"nul\\u0000byte\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
      {"맷집 1.234A", "\"맷집 1.234A\""},
      {"😀", "\"😀\""},
      {"bad \xff byte", "\"bad \\ufffd byte\""},
      {"cut \xed\x95", "\"cut \\ufffd\\ufffd\""},     // a syllable missing its last byte
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},             // overlong '/'
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a UTF-16 surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(StoreDumpTest, KeepsEveryKeyWithItsType) {
  platform::MemoryKeyValueStore store;
  store.SetString("gold", "12345");
  store.SetInt("VIP", -7);
  store.SetFloat("dDiamond", 1.0f);
  store.SetFloat("Arti_GoldPer", 0.1f);
  store.SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
  store.SetInt("max", std::numeric_limits<std::int32_t>::max());
  // Keys come out in byte order, capitals before small letters, not in insertion order. A whole
  // float keeps ".0" so that it differs from an integer.
  EXPECT_EQ(StoreToJson(store.Entries()),
            "{\n"
            "  \"Arti_GoldPer\": 0.1,\n"
            "  \"VIP\": -7,\n"
            "  \"broken\": null,\n"
            "  \"dDiamond\": 1.0,\n"
            "  \"gold\": \"12345\",\n"
            "  \"max\": 2147483647\n"
            "}\n");
}

TEST(StoreDumpTest, AnEmptyStoreIsAnEmptyObject) { EXPECT_EQ(StoreToJson({}), "{}\n"); }

}  // namespace
}  // namespace app
