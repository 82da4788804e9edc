/*
 * Checks the conversion between stored record texts and JSON, through the decode and encode verbs
 * and by direct calls to the conversion functions. Builders make sample records and encode them
 * with the core library; the round-trip test decodes each text to JSON, encodes that JSON again
 * and expects the identical text. Other tests look into the halfway JSON for field order, exact
 * numbers and nulls. The refusal tests run tables of spoiled inputs and look for a part of the
 * expected error, an exit status of 1 and an empty standard output. The tests share no state, so
 * they can run in any order.
 */
#include "tools/tugra-save/RecordJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GPGSsavedPrefList.h"
#include "core/RecordLists.h"
#include "core/nrbf/Base64.h"
#include "tests/tools/ToolTestSupport.h"

namespace tugra_save {
namespace {

using testing::RunTool;

// Encodes with the given change counter, which need not match the number of items. A failure is
// recorded without stopping the caller, which then gets an empty text.
template <class T>
std::string ListText(const std::vector<T>& items, std::int32_t version) {
  base::Expected<std::string> text = core::EncodeRecordList(items, version);
  EXPECT_TRUE(text) << text.error().message;
  return text ? *text : std::string();
}

// Fills the fields by walking the field table, so a field added to the table is covered without a
// change here. The position n goes into each number, and the key into each string, so two swapped
// fields would normally show.
core::GPGSsavedPrefList SampleSnapshot() {
  core::GPGSsavedPrefList record;
  std::int32_t n = 0;
  for (const core::SnapshotField& field : core::kSnapshotFields) {
    ++n;
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(record.*member)>;
          // Odd positions get large values and even ones small negatives: n = 1 gives 19999999 and
          // n = 2 gives -2. An Int32 at n = 109 would get 2179999891, which wraps to -2114967405.
          if constexpr (std::is_same_v<T, std::int32_t>) {
            // Wraps as two's complement (unsigned, so without overflow): large values of both
            // signs.
            record.*member =
                n % 2 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(n) * 19999999u) : -n;
          } else if constexpr (std::is_same_v<T, float>) {
            // Multiples of a tiny value that needs all its digits, so a loss of precision on the
            // way through JSON would change the bits.
            record.*member = 7.038531e-26f * static_cast<float>(n);
          } else {
            // The prefix is not ASCII, so the strings also exercise UTF-8 on both ways.
            record.*member = "값 " + std::string(field.key);
          }
        },
        field.member);
  }
  return record;
}

// One stored text to send through decode and encode. The version is the list's change counter and
// count its number of records; when the two differ, encode has to be told the version.
struct RoundTrip {
  std::string name;
  std::string kind;
  std::string text;
  std::int32_t version;
  std::size_t count;
};

// Builds at least one case for each class the tool offers, with values chosen to break a careless
// conversion. The round-trip test checks that no class is left out.
std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> cases;
  // Takes the version and count apart from the text, so the test compares the tool's output with
  // numbers it did not read from that output.
  const auto add = [&](std::string name, std::string kind, std::string text, std::int32_t version,
                       std::size_t count) {
    cases.push_back({std::move(name), std::move(kind), std::move(text), version, count});
  };
  add("weapons", "WeaponEntry", ListText(testing::SampleWeapons(), 100), 100, 100);
  // JSON has no number for NaN or the infinities, so these must travel as strings. Comparing
  // encoded texts rather than floats avoids the trouble that NaN is unequal to itself.
  std::vector<core::WeaponEntry> odd = testing::SampleWeapons();
  odd[0].weaponEffect = std::numeric_limits<float>::quiet_NaN();
  odd[1].weaponEffect = std::numeric_limits<float>::infinity();
  odd[2].weaponEffect = -std::numeric_limits<float>::infinity();
  // An empty cost must stay an empty string and not turn into null, which the encoder refuses for
  // a weapon.
  odd[3].weaponCost.clear();
  add("weapons that are no numbers", "WeaponEntry", ListText(odd, 100), 100, 100);
  add("uniforms", "UniformEntry", ListText(testing::SampleUniforms(), 7), 7, 7);
  add("missions 1", "QuestEntry", ListText(std::vector{testing::SampleQuest()}, 1), 1, 1);
  // A list whose change counter is not its size keeps it through --version.
  add("missions 1 with another counter", "QuestEntry",
      ListText(std::vector{testing::SampleQuest()}, 7), 7, 1);
  core::QuestEntry2 q2;
  q2.Pun_51 = std::numeric_limits<std::int64_t>::max();
  // This is 2 to the power 53 plus 1, the first whole number a double cannot hold. Passed through
  // a double it would come back as 9007199254740992.
  q2.All_Mugan_Cnt = 9007199254740993;
  add("missions 2", "QuestEntry2", ListText(std::vector{q2}, 1), 1, 1);
  core::QuestEntry3 q3;
  q3.daily_MiniGameCombo = -5;
  q3.All_MiniGame_Cnt = std::numeric_limits<std::int64_t>::min();
  add("missions 3", "QuestEntry3", ListText(std::vector{q3}, 1), 1, 1);
  core::QuestEntry4 q4;
  q4.All_Dia_HP_Cnt = std::int64_t{1} << 60;
  add("missions 4", "QuestEntry4", ListText(std::vector{q4}, 1), 1, 1);
  core::QuestEntry5 q5;
  q5.Pun_100 = 100;
  q5.Pun_100_Cnt = -9007199254740993;
  add("missions 5", "QuestEntry5", ListText(std::vector{q5}, 1), 1, 1);
  // Both signs of the same value, since a negative integer may take another path through a JSON
  // parser than a positive one.
  core::QuestEntry6 q6{-9007199254740993, 9007199254740993};
  add("missions 6", "QuestEntry6", ListText(std::vector{q6}, 1), 1, 1);
  // A snapshot is stored as a list of exactly one record, hence the version and count of 1.
  base::Expected<std::string> snapshot = core::EncodeSnapshot({SampleSnapshot()});
  EXPECT_TRUE(snapshot);
  add("snapshot", "GPGSsavedPrefList", snapshot ? *snapshot : "", 1, 1);
  return cases;
}

TEST(RecordJson, DecodeThenEncodeGivesTheSameTextForEveryKind) {
  std::vector<std::string> kinds;
  for (const RoundTrip& c : RoundTrips()) {
    SCOPED_TRACE(c.name);
    kinds.push_back(c.kind);
    const testing::Outcome decoded = RunTool({"decode", c.kind}, c.text);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    // Decode reports the counter on its error stream, apart from the JSON, when it cannot be
    // derived from the record count. The uniforms have counter 7 and 7 records, so nothing is
    // noted; the mission list with counter 7 and 1 record must yield "--version 7".
    const bool versionNoted =
        decoded.err.find("--version " + std::to_string(c.version)) != std::string::npos;
    EXPECT_EQ(versionNoted, static_cast<std::size_t>(c.version) != c.count) << decoded.err;
    ASSERT_EQ(nlohmann::json::parse(decoded.out).size(), c.count);

    const std::string version = "--version=" + std::to_string(c.version);
    // The option is passed only when decode asked for it. This shows that a user who follows the
    // note, or sees none, gets the original text back.
    const testing::Outcome encoded = versionNoted
                                         ? RunTool({"encode", c.kind, version}, decoded.out)
                                         : RunTool({"encode", c.kind}, decoded.out);
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    // The sample text has no line end of its own; the tool adds one when it prints.
    EXPECT_EQ(encoded.out, c.text + "\n");
  }
  // Every class the tool offers is covered by a case above.
  for (std::string_view kind : KindNames()) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
  }
}

// Reads the JSON back with the order-keeping parser type, because the plain one sorts names and
// would hide a wrong field order. The numbers are fetched as integers to show that the extremes of
// both widths survive exactly.
TEST(RecordJson, DecodedFieldsAreByNameInDeclaredOrderWithExactValues) {
  const std::string text = ListText(std::vector{testing::SampleQuest()}, 1);
  const testing::Outcome decoded = RunTool({"decode", "QuestEntry"}, text);
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  const nlohmann::ordered_json list = nlohmann::ordered_json::parse(decoded.out);
  ASSERT_EQ(list.size(), 1u);
  std::vector<std::string> names;
  for (const auto& [name, value] : list[0].items()) names.push_back(name);
  std::vector<std::string> declared;
  // The expected order comes from the same field table the tool looks up by class name, not from a
  // second list kept here.
  for (const core::RecordField& field : FindKind("QuestEntry")->fields)
    declared.push_back(field.name);
  EXPECT_EQ(names, declared);
  EXPECT_EQ(list[0]["All_Mattzip"].get<std::int64_t>(), 9007199254740993);
  EXPECT_EQ(list[0]["All_Abs"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(list[0]["All_Abs_Cnt"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(list[0]["daily_LMITABS"].get<std::int32_t>(), std::numeric_limits<std::int32_t>::min());
}

// Each float is written in its shortest form and read from those digits as a float: read
// through a double, 7.038531e-26 would come back one bit off.
TEST(RecordJson, FloatsAreWrittenShortAndReadBackToTheSameBits) {
  struct Case {
    float value;
    std::string written;
  };
  // The cases cover the sign of zero, 2 to the power 24, the smallest positive float, the largest
  // finite one and the three values JSON cannot write as numbers. Whole values keep a ".0", so
  // they still look like floats.
  const std::vector<Case> cases = {
      {0.1f, "0.1"},
      {7.038531e-26f, "7.038531e-26"},
      {-0.0f, "-0.0"},
      {16777216.0f, "16777216.0"},
      {1e-45f, "1e-45"},
      {3.4028235e38f, "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "\"Infinity\""},
      {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
      {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(FormatSingle(c.value), c.written);
    // The expected text is pasted in unquoted, so the table's own quotes make the non-finite cases
    // JSON strings. Reading starts from this text and does not depend on the formatter being
    // right.
    const std::string json = R"([{"weaponLevel": 0, "weaponCost": "", "weaponEffect": )" +
                             c.written + R"(, "isUnlock": false}])";
    base::Expected<core::nrbf::ListValue> list = JsonToList(*FindKind("WeaponEntry"), json);
    ASSERT_TRUE(list) << list.error().message;
    // Member 2 is weaponEffect, as members follow the declared order of the class.
    const float back = std::get<float>(list->items[0].members[2].value);
    // Bits are compared because == would treat -0.0 and 0.0 as equal and would fail for NaN even
    // when it came back correctly.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << back;
  }
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(5e-324), "5e-324");
}

TEST(RecordJson, NullStringsAreJsonNull) {
  // The list is built by hand because the game's own encoder does not accept a weapon with a null
  // cost.
  core::nrbf::ListValue list;
  list.className = "PlayerPrefsManager+WeaponEntry";
  list.items.push_back({{{"weaponLevel", std::int32_t{1}},
                         {"weaponCost", std::optional<std::string>()},
                         {"weaponEffect", 0.5f},
                         {"isUnlock", true}}});
  base::Expected<std::string> json = ListToJson(list);
  ASSERT_TRUE(json) << json.error().message;
  EXPECT_NE(json->find(R"("weaponCost": null)"), std::string::npos) << *json;

  base::Expected<core::nrbf::ListValue> back = JsonToList(*FindKind("WeaponEntry"), *json);
  ASSERT_TRUE(back) << back.error().message;
  // Null must come back as an absent value, not as an empty string: the generic list keeps the two
  // apart.
  EXPECT_FALSE(std::get<std::optional<std::string>>(back->items[0].members[1].value).has_value());
  // The game's weapon cost is always a text: a null one is refused, naming the record.
  base::Expected<std::string> text =
      EncodeListJson(*FindKind("WeaponEntry"), *json, {.version = {}, .anyCount = true});
  // The anyCount option lifts the rule of 100 weapons, so this single record gets as far as the
  // refusal of its null.
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().message.find("record 0"), std::string::npos) << text.error().message;
  EXPECT_NE(text.error().message.find("null"), std::string::npos) << text.error().message;
}

// Wraps the fields in an array of one record. The text is not checked, so a case can repeat a
// field, omit one or give it a wrong type.
std::string Weapon(std::string_view fields) { return "[{" + std::string(fields) + "}]"; }
// A complete record that encodes without complaint. Cases that append to it are therefore wrong
// only in what they add.
constexpr std::string_view kGoodWeapon =
    R"("weaponLevel": 1, "weaponCost": "10", "weaponEffect": 0.5, "isUnlock": true)";

// Expects the error to name the record and field where there is one to name. The one-record weapon
// cases also fix an order: their field errors are reported although the list is far short of 100,
// so the records must be checked before the count.
TEST(RecordJson, EncodeRefusesJsonThatIsNotTheClassWithAClearMessage) {
  struct Case {
    std::string name;
    std::string kind;
    std::string json;
    std::string message;  // a part of the error
  };
  // Every record here is valid and only the length is wrong, one short of 100, so the count check
  // is what answers.
  std::string weapons99 = "[";
  for (int i = 0; i < 99; ++i) weapons99 += (i ? ", {" : "{") + std::string(kGoodWeapon) + "}";
  weapons99 += "]";
  // The range cases sit just past the edge: 2147483648 is one above the largest Int32 and
  // 9223372036854775808 one above the largest Int64, while 1e39 exceeds the largest float of about
  // 3.4e38. The deep nesting case must be refused at its first inner array, before 100000 levels
  // are followed or the missing end of the text is reached.
  const std::vector<Case> cases = {
      {"missing field", "WeaponEntry",
       Weapon(R"("weaponLevel": 1, "weaponCost": "10", "weaponEffect": 0.5)"),
       "record 0 lacks the field 'isUnlock' (Boolean)"},
      {"extra field", "WeaponEntry", Weapon(std::string(kGoodWeapon) + R"(, "colour": "red")"),
       "record 0 has the field 'colour', which WeaponEntry does not have"},
      {"same field twice", "WeaponEntry",
       Weapon(std::string(kGoodWeapon) + R"(, "isUnlock": true)"),
       "record 0 has the field 'isUnlock' twice"},
      {"text for a whole number", "WeaponEntry",
       Weapon(R"("weaponLevel": "1", "weaponCost": "10", "weaponEffect": 0.5, "isUnlock": true)"),
       "record 0, field 'weaponLevel' must be a whole number"},
      {"fraction for a whole number", "WeaponEntry",
       Weapon(R"("weaponLevel": 1.5, "weaponCost": "10", "weaponEffect": 0.5, "isUnlock": true)"),
       "field 'weaponLevel' must be a whole number from -2147483648 to 2147483647 (Int32), not the "
       "number 1.5"},
      {"past Int32", "WeaponEntry",
       Weapon(
           R"("weaponLevel": 2147483648, "weaponCost": "10", "weaponEffect": 0.5, "isUnlock": true)"),
       "(Int32), not the number 2147483648"},
      {"past Int64", "QuestEntry6",
       R"([{"All_PVPGame": 9223372036854775808, "All_PVPGame_Cnt": 0}])",
       "(Int64), not the number 9223372036854775808"},
      {"number for a flag", "WeaponEntry",
       Weapon(R"("weaponLevel": 1, "weaponCost": "10", "weaponEffect": 0.5, "isUnlock": 1)"),
       "field 'isUnlock' must be true or false"},
      {"past Single", "WeaponEntry",
       Weapon(R"("weaponLevel": 1, "weaponCost": "10", "weaponEffect": 1e39, "isUnlock": true)"),
       "out of the range of a Single"},
      {"number for a text", "WeaponEntry",
       Weapon(R"("weaponLevel": 1, "weaponCost": 10, "weaponEffect": 0.5, "isUnlock": true)"),
       "field 'weaponCost' must be a string or null"},
      {"99 weapons", "WeaponEntry", weapons99,
       "the JSON holds 99 records; a WeaponEntry list of the game holds 100"},
      {"two mission records", "QuestEntry6",
       R"([{"All_PVPGame": 1, "All_PVPGame_Cnt": 0}, {"All_PVPGame": 2, "All_PVPGame_Cnt": 0}])",
       "the JSON holds 2 records"},
      {"empty snapshot", "GPGSsavedPrefList", "[]", "the JSON holds 0 records"},
      {"object, not array", "QuestEntry6", R"({"All_PVPGame": 1})", "must be an array of records"},
      {"record not an object", "QuestEntry6", "[1]", "record 0 is the number 1, not an object"},
      {"nested value", "QuestEntry6", R"([{"All_PVPGame": [1], "All_PVPGame_Cnt": 0}])",
       "field 'All_PVPGame', must be a plain value"},
      {"syntax error", "QuestEntry6", R"([{"All_PVPGame": 1,}])", "the JSON does not read"},
      {"trailing text", "QuestEntry6", R"([{"All_PVPGame": 1, "All_PVPGame_Cnt": 0}] x)",
       "the JSON does not read"},
      {"empty input", "QuestEntry6", "", "the JSON does not read"},
      {"deep nesting", "QuestEntry6", std::string(100000, '['), "is an array, not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::Outcome encoded = RunTool({"encode", c.kind}, c.json);
    EXPECT_EQ(encoded.status, 1);
    // Nothing may be printed before the whole input has been accepted, or a redirected output
    // would hold half a result.
    EXPECT_EQ(encoded.out, "");
    EXPECT_NE(encoded.err.find("tugra-save encode: "), std::string::npos) << encoded.err;
    EXPECT_NE(encoded.err.find(c.message), std::string::npos) << encoded.err;
  }
}

TEST(RecordJson, AnyCountWritesAListOfAnotherLength) {
  const std::string json =
      R"([{"All_PVPGame": 1, "All_PVPGame_Cnt": 0}, {"All_PVPGame": 2, "All_PVPGame_Cnt": 0}])";
  // Without the option this same JSON is refused, as the table above shows for two mission
  // records.
  const testing::Outcome encoded = RunTool({"encode", "QuestEntry6", "--any-count"}, json);
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  // The core decoder reads the result, not the tool's own decode, so an error made alike in both
  // verbs cannot cancel out. The line end in the output does no harm to it.
  base::Expected<core::StoredList<core::QuestEntry6>> list =
      core::DecodeRecordList<core::QuestEntry6>(encoded.out);
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(list->items, (std::vector<core::QuestEntry6>{{1, 0}, {2, 0}}));
  // With no --version given, the counter is taken from the number of records, here 2.
  EXPECT_EQ(list->version, 2);
}

TEST(RecordJson, DecodeRefusesTextsThatAreNotTheClass) {
  const std::string weapons = ListText(testing::SampleWeapons(), 100);
  base::Expected<std::vector<std::uint8_t>> bytes = core::nrbf::DecodeBase64(weapons);
  ASSERT_TRUE(bytes);
  // The cut is made in the decoded bytes, which are then encoded afresh. The Base64 is thus valid
  // and the failure has to come from reading the list inside it.
  const std::vector<std::uint8_t> half(bytes->begin(), bytes->begin() + 300);
  // A weapon whose cost holds a byte that is not UTF-8.
  std::vector<core::WeaponEntry> latin = {{1, "caf\xE9", 0.0f, false}};
  struct Case {
    std::string name;
    std::string kind;
    std::string text;
    std::string message;
  };
  // The inputs fail at successive depths: the Base64, the list structure, the class name, then the
  // content of a string. For another class the message must name the class that was found. The
  // last case is a well-formed list whose byte E9 cannot stand alone in UTF-8, so it has no
  // faithful JSON form.
  const std::vector<Case> cases = {
      {"not Base64", "WeaponEntry", "@@@@", "not a stored WeaponEntry text: "},
      {"empty", "WeaponEntry", "", "not a stored WeaponEntry text: "},
      {"truncated", "WeaponEntry", core::nrbf::EncodeBase64(half),
       "not a stored WeaponEntry text: "},
      {"another class", "WeaponEntry", ListText(std::vector{core::QuestEntry6{}}, 1),
       "QuestEntry6"},
      {"list as snapshot", "GPGSsavedPrefList", weapons, "not a stored GPGSsavedPrefList text: "},
      {"text that is not UTF-8", "WeaponEntry", ListText(latin, 1),
       "record 0, field 'weaponCost' holds bytes that are not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::Outcome decoded = RunTool({"decode", c.kind}, c.text);
    EXPECT_EQ(decoded.status, 1);
    // As with encode, a refusal leaves standard output empty; a record already converted must not
    // leak out before the faulty one is found.
    EXPECT_EQ(decoded.out, "");
    EXPECT_NE(decoded.err.find("tugra-save decode: "), std::string::npos) << decoded.err;
    EXPECT_NE(decoded.err.find(c.message), std::string::npos) << decoded.err;
  }
}

}  // namespace
}  // namespace tugra_save
