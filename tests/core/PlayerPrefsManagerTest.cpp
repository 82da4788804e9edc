/*
 * Checks the manager that keeps a player's progress in a key-value store and works out combat
 * values from it. The fixture gives each test an empty store, a reporter that records its calls
 * and a manager over both. Tests plant raw values in the store, call a getter or setter, and
 * compare the result, the stored form and the fields a computation leaves behind. Order matters in
 * places: CriticalDPS works from the float that PlayerDPS left. Many expected numbers are exact
 * floats, because one bit can change the rounded text.
 */
#include "core/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

// The vectors keep the calls in order and with repeats, so a value reported twice would show.
struct RecordingReporter final : BestResultReporter {
  std::vector<int> muganTop;
  std::vector<int> minini;
  void RankingRecordMuganTop(int floor) override { muganTop.push_back(floor); }
  void RankingRecordMinini(int combo) override { minini.push_back(combo); }
};

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // prefs is built from the two members before it, so it has to stay declared after them.
  platform::MemoryKeyValueStore store;
  RecordingReporter reporter;
  PlayerPrefsManager prefs{store, reporter};
};

// Turns an error into text as well, so a plain comparison with the expected amount fails with the
// message in view.
std::string TextOf(const base::Expected<std::string>& result) {
  return result ? result.value() : "error: " + result.error().message;
}

// --- defaults -----------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, EmptyStoreGivesTheDefaults) {
  // These getters run in the loop below, not here. Mat_MaxHP gives 100 and not 102, although the
  // default percents add up to 2: an absent base is returned without the raise.
  const std::vector<std::pair<const char*, std::function<std::string()>>> texts = {
      {"gold", [&] { return TextOf(prefs.gold()); }},
      {"gupbap", [&] { return TextOf(prefs.gupbap()); }},
      {"ssalbap", [&] { return TextOf(prefs.ssalbap()); }},
      {"diamond", [&] { return prefs.diamond(); }},
      {"Mat_MaxHP", [&] { return TextOf(prefs.Mat_MaxHP()); }},
      {"Mat_Recov", [&] { return TextOf(prefs.Mat_Recov()); }},
      {"Mat_currentHP", [&] { return prefs.Mat_currentHP(); }},
      {"RawAttackDamage", [&] { return prefs.RawAttackDamage(); }},
      {"Uniform_Data", [&] { return prefs.Uniform_Data(); }},
      {"BG_Data", [&] { return prefs.BG_Data(); }},
      {"InfiPersonalRecord", [&] { return prefs.InfiPersonalRecord(); }},
      {"DateTime", [&] { return prefs.DateTime(); }},
      {"diaBuyWeaponList", [&] { return prefs.diaBuyWeaponList(); }},
      {"Booster_AUTO", [&] { return prefs.Booster_AUTO(); }},
      {"Chara_HP_UP", [&] { return prefs.Chara_HP_UP(); }},
      {"CRD_UP", [&] { return prefs.CRD_UP(); }},
  };
  const std::vector<std::string> expectedTexts = {"0",
                                                  "0",
                                                  "0",
                                                  "0",
                                                  "100",
                                                  "1",
                                                  "100",
                                                  "1",
                                                  "1+0+0+0+0+0+0",
                                                  "0+0+0+0+0",
                                                  "0*0*0*0*0*0*0*0*0*0*",
                                                  "19000101120000",
                                                  "646*",
                                                  "0",
                                                  "0",
                                                  "1"};
  // The two lists are matched by position; this stops the test before a missing entry shifts the
  // rest or runs past the end.
  ASSERT_EQ(texts.size(), expectedTexts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].second(), expectedTexts[i]) << texts[i].first;
  }

  // These getters run while the list is built. The loop below indexes expectedInts by this list's
  // size, so a new entry needs its value at the same position there.
  const std::vector<std::pair<const char*, std::int32_t>> ints = {
      {"key", prefs.key()},
      {"ticket", prefs.ticket()},
      {"Chara_Lv", prefs.Chara_Lv()},
      {"BG_Curent", prefs.BG_Curent()},
      {"MaxGet_MuganTop", prefs.MaxGet_MuganTop()},
      {"MaxGet_MiniGame", prefs.MaxGet_MiniGame()},
      {"PunchIndex", prefs.PunchIndex()},
      {"Arti_GoldPer", prefs.Arti_GoldPer()},
      {"VIP", prefs.VIP()},
  };
  const std::vector<std::int32_t> expectedInts = {20, 5, 1, 646, 1, 0, 0, 0, 0};
  for (std::size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(ints[i].second, expectedInts[i]) << ints[i].first;
  }

  const std::vector<std::pair<const char*, float>> floats = {
      {"GroggyTouch", prefs.GroggyTouch()},
      {"LuckyProb", prefs.LuckyProb()},
      {"BG_CoinStat", prefs.BG_CoinStat()},
      {"Cilcked_Cnt_MattZip", prefs.Cilcked_Cnt_MattZip()},
      {"dDiamond", prefs.dDiamond()},
      {"AttackPunch", prefs.AttackPunch()},
      {"Mat_Mattzip_Hit", prefs.Mat_Mattzip_Hit()},
  };
  const std::vector<float> expectedFloats = {5.0f, 1.0f, 1.0f, 3.0f, 0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(floats[i].second, expectedFloats[i]) << floats[i].first;
  }

  const std::vector<std::pair<const char*, bool>> bools = {
      {"isGoldTriple", prefs.isGoldTriple()},
      {"isBoosterMattzip", prefs.isBoosterMattzip()},
      {"isDataLoaded", prefs.isDataLoaded()},
      {"isGoingGOSO", prefs.isGoingGOSO()},
      {"isFirstPVP", prefs.isFirstPVP()},
      {"isAllmute", prefs.isAllmute()},
      {"isFristGameStart", prefs.isFristGameStart()},
  };
  for (const auto& [name, value] : bools) EXPECT_FALSE(value) << name;

  // Comes last, so it covers all the getters called above.
  EXPECT_TRUE(store.Entries().empty()) << "reading a default must not write the key";
}

TEST(SavedKeyTableTest, ListsEveryKeyOnceWithItsAccessor) {
  std::set<std::string_view> names;
  for (const SavedKey& key : kSavedKeys) {
    EXPECT_TRUE(names.insert(key.name).second) << "listed twice: " << key.name;
    // An entry without a default has nothing to give for an absent key, so it may not name an
    // accessor.
    if (!key.hasDefault) {
      EXPECT_TRUE(key.property.empty()) << "an accessor needs a default: " << key.name;
    }
  }
  // Adding or removing a key changes this count, which has to be updated with the table.
  EXPECT_EQ(kSavedKeys.size(), 146u);

  struct Row {
    std::string_view name;
    SavedType type;
    std::string_view defaultText;
    bool hasDefault;
    std::string_view property;
  };
  // The rows pick entries that are easy to mix up: a key whose accessor has another name, the two
  // tower keys, of which MaxGet_MuganTop2 has the accessor, and two keys with an empty default
  // text. For those, hasDefault tells a real empty default (weaponInfo) from none at all
  // (Stat_Recov).
  const Row rows[] = {
      {"AttackPerPunch", SavedType::Float, "0", true, "AttackPunch"},
      {"MaxGet_MuganTop2", SavedType::Int, "1", true, "MaxGet_MuganTop"},
      {"MaxGet_MuganTop", SavedType::Int, "1", true, ""},
      {"isAllmute", SavedType::Bool, "0", true, "isAllmute"},
      {"Stat_Recov", SavedType::Text, "", false, ""},
      {"weaponInfo", SavedType::Text, "", true, ""},
      {"Uniform_Data", SavedType::Text, "1+0+0+0+0+0+0", true, "Uniform_Data"},
      {"BG_Curent", SavedType::Int, "646", true, "BG_Curent"},
      {"Arti_MiniGameTime", SavedType::Int, "0", true, "Arti_MiniGameTime"},
  };
  for (const Row& row : rows) {
    const SavedKey* key = FindSavedKey(row.name);
    // Ends the test before the pointer is used when the key is not in the table.
    ASSERT_NE(key, nullptr) << row.name;
    EXPECT_EQ(key->type, row.type) << row.name;
    EXPECT_EQ(key->defaultText, row.defaultText) << row.name;
    EXPECT_EQ(key->hasDefault, row.hasDefault) << row.name;
    EXPECT_EQ(key->property, row.property) << row.name;
  }
  // The lookup goes by the stored name, AttackPerPunch, and not by the accessor's name.
  EXPECT_EQ(FindSavedKey("AttackPunch"), nullptr);
}

// --- setters --------------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, SettersWriteTheirKeyInItsStoredForm) {
  // The checks below read the store directly, so they see the key and type that were written and
  // not what a getter makes of them. The fallback -1 is a value no flag is stored as, which tells
  // a written 0 from an absent key.
  prefs.set_AttackPunch(300.0f);
  prefs.set_isAllmute(true);
  prefs.set_isGoldTriple(false);
  prefs.set_gold("120");
  prefs.set_MaxGet_MuganTop(4);

  EXPECT_EQ(store.GetFloat("AttackPerPunch", -1.0f), 300.0f);
  EXPECT_FALSE(store.HasKey("AttackPunch"));
  EXPECT_EQ(store.GetInt("isAllmute", -1), 1);
  EXPECT_EQ(store.GetInt("isGoldTriple", -1), 0);
  EXPECT_EQ(store.GetString("gold"), "120");
  EXPECT_EQ(store.GetInt("MaxGet_MuganTop2"), 4);
  EXPECT_FALSE(store.HasKey("MaxGet_MuganTop")) << "the older key is left to the snapshot";

  prefs.set_isAllmute(false);
  EXPECT_EQ(store.GetInt("isAllmute", -1), 0);
  // A 1 put into the store directly reads as true, so the flag comes from the store and not from a
  // copy in the manager.
  store.SetInt("isFirstPVP", 1);
  EXPECT_TRUE(prefs.isFirstPVP());
}

TEST_F(PlayerPrefsTest, KeysAndTicketsAreCapped) {
  // 2,100,000,000 still fits a 32-bit int, so the limit of 2,000,000,000 comes from the setters
  // and not from overflow. The limit itself passes unchanged.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {2100000000, 2000000000}, {2000000001, 2000000000}, {2000000000, 2000000000}, {7, 7}};
  for (const auto& [value, stored] : cases) {
    prefs.set_key(value);
    prefs.set_ticket(value);
    EXPECT_EQ(store.GetInt("key"), stored) << value;
    EXPECT_EQ(store.GetInt("ticket"), stored) << value;
  }
}

TEST_F(PlayerPrefsTest, LuckyProbStoresOneMore) {
  // The extra one is added by the setter alone: 2.5 is stored as 3.5 and read as 3.5. Writing back
  // a value just read would therefore raise it by one each time.
  prefs.set_LuckyProb(2.5f);
  EXPECT_EQ(store.GetFloat("LuckyProb"), 3.5f);
  EXPECT_EQ(prefs.LuckyProb(), 3.5f);
}

// A higher value replaces the best one; for the tower and the mini game an equal value is reported
// again too. An absent key counts as its default: a tower result of 0 loses to the default 1 and
// is dropped, while a mini game result of 0 equals the default 0 and is written and reported.
TEST_F(PlayerPrefsTest, BestResultsOnlyRiseAndTowerAndMiniGameReportThem) {
  enum class Which { MuganTop, MiniGame, GookBap };
  struct Case {
    Which which;
    const char* key;
    std::int32_t before;  // -1: key absent
    std::int32_t value;
    std::int32_t stored;
    bool reported;
  };
  const Case cases[] = {
      {Which::MuganTop, "MaxGet_MuganTop2", 7, 5, 7, false},
      {Which::MuganTop, "MaxGet_MuganTop2", 7, 7, 7, true},
      {Which::MuganTop, "MaxGet_MuganTop2", 7, 8, 8, true},
      {Which::MuganTop, "MaxGet_MuganTop2", -1, 0, 1, false},  // below the default floor 1
      {Which::MiniGame, "MaxGet_MiniGame", 30, 29, 30, false},
      {Which::MiniGame, "MaxGet_MiniGame", 30, 31, 31, true},
      {Which::MiniGame, "MaxGet_MiniGame", -1, 0, 0, true},
      {Which::GookBap, "MaxGet_GookBap", 12, 11, 12, false},
      {Which::GookBap, "MaxGet_GookBap", 12, 40, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.before) + " <- " +
                 std::to_string(c.value));
    // One fixture serves all the rows, so the store and the reporter are emptied before each.
    store.DeleteAll();
    reporter.muganTop.clear();
    reporter.minini.clear();
    if (c.before >= 0) store.SetInt(c.key, c.before);

    switch (c.which) {
      case Which::MuganTop:
        prefs.set_MaxGet_MuganTop(c.value);
        EXPECT_EQ(prefs.MaxGet_MuganTop(), c.stored);
        break;
      case Which::MiniGame:
        prefs.set_MaxGet_MiniGame(c.value);
        EXPECT_EQ(prefs.MaxGet_MiniGame(), c.stored);
        break;
      case Which::GookBap:
        prefs.set_MaxGet_GookBap(c.value);
        EXPECT_EQ(prefs.MaxGet_GookBap(), c.stored);
        break;
    }
    const std::vector<int> none;
    // A report carries the stored value, exactly once. The list of the other kind has to stay
    // empty, and for GookBap both lists do.
    const std::vector<int> report = c.reported ? std::vector<int>{c.stored} : none;
    EXPECT_EQ(reporter.muganTop, c.which == Which::MuganTop ? report : none);
    EXPECT_EQ(reporter.minini, c.which == Which::MiniGame ? report : none);
    // With an absent key the getter's default can equal the expected value, so only the key itself
    // shows whether something was written.
    if (c.before < 0) {
      EXPECT_EQ(store.HasKey(c.key), c.reported) << "written only when stored";
    }
  }
}

TEST_F(PlayerPrefsTest, HpPartsRewriteTheMaxHpBase) {
  // Each setter writes the sum of both parts, with an absent part counting as 0: 300 + 0, then 300
  // + 700 = 1000, then 500 + 700 = 1200. The new part is not added to the old base, which would
  // end at 1500.
  ASSERT_TRUE(prefs.set_Arti_MaxHP("300"));
  EXPECT_EQ(store.GetString("Mat_MaxHP"), "300");
  ASSERT_TRUE(prefs.set_Stat_MaxHP("700"));
  EXPECT_EQ(store.GetString("Stat_MaxHP"), "700");
  EXPECT_EQ(store.GetString("Mat_MaxHP"), "1000");
  ASSERT_TRUE(prefs.set_Arti_MaxHP("500"));
  EXPECT_EQ(store.GetString("Mat_MaxHP"), "1200");
}

TEST_F(PlayerPrefsTest, HpPartThatIsNoAmountWritesNothing) {
  store.SetString("Arti_MaxHP", "3oo");
  store.SetString("Mat_MaxHP", "900");
  // The sum needs the other part as well, so both texts have to be read before a key is written.
  // Otherwise a failure would leave a part in the store that the base does not contain.
  const base::Status result = prefs.set_Stat_MaxHP("700");
  ASSERT_FALSE(result);
  // The message names the part being set, although the unreadable text here belongs to Arti_MaxHP.
  EXPECT_NE(result.error().message.find("Stat_MaxHP"), std::string::npos) << result.error().message;
  EXPECT_FALSE(store.HasKey("Stat_MaxHP"));
  EXPECT_EQ(store.GetString("Mat_MaxHP"), "900");
  EXPECT_EQ(store.GetString("Arti_MaxHP"), "3oo");

  // Now the stored part is readable and the new one is not; again neither the part nor the base
  // changes.
  store.SetString("Arti_MaxHP", "300");
  EXPECT_FALSE(prefs.set_Stat_MaxHP("#"));
  EXPECT_FALSE(store.HasKey("Stat_MaxHP"));
  EXPECT_EQ(store.GetString("Mat_MaxHP"), "900");
}

// --- amount texts ---------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, AmountGettersReturnPlainText) {
  // A stored amount can be an exponent text such as 1E+15; the getters write it out in full
  // digits.
  const std::pair<const char*, const char*> cases[] = {
      {"120", "120"},
      {"1E+15", "1000000000000000"},
      {"0", "0"},
  };
  for (const auto& [stored, expected] : cases) {
    store.SetString("gold", stored);
    store.SetString("gupbap", stored);
    store.SetString("ssalbap", stored);
    EXPECT_EQ(TextOf(prefs.gold()), expected) << stored;
    EXPECT_EQ(TextOf(prefs.gupbap()), expected) << stored;
    EXPECT_EQ(TextOf(prefs.ssalbap()), expected) << stored;
  }
}

TEST_F(PlayerPrefsTest, CorruptAmountIsAnErrorAndStaysStored) {
  const std::pair<const char*, std::function<base::Expected<std::string>()>> getters[] = {
      {"gold", [&] { return prefs.gold(); }},
      {"gupbap", [&] { return prefs.gupbap(); }},
      {"ssalbap", [&] { return prefs.ssalbap(); }},
  };
  // An empty text is an error here, while an absent key gives "0": once the key exists, its
  // content counts.
  for (const char* corrupt : {"12abc", "", "--"}) {
    for (const auto& [key, get] : getters) {
      store.SetString(key, corrupt);
      const base::Expected<std::string> result = get();
      // The message calls value() only when the assertion fails, which is just when there is a
      // value.
      ASSERT_FALSE(result) << key << " '" << corrupt << "' gave " << result.value();
      EXPECT_NE(result.error().message.find(key), std::string::npos) << result.error().message;
      // The fallback "absent" keeps a deleted key apart from a stored empty text.
      EXPECT_EQ(store.GetString(key, "absent"), corrupt);
    }
  }
}

// --- computed values ------------------------------------------------------------------------

// Percent texts are whole-store inputs; anything a case leaves out keeps the default.
struct KeyText {
  // Holds pointers and no copies; the cases pass string literals, which last for the whole run.
  const char* key;
  const char* text;
};

void SetTexts(platform::KeyValueStore& store, std::initializer_list<KeyText> texts) {
  for (const KeyText& t : texts) store.SetString(t.key, t.text);
}

void SetSkillLevels(PlayerPrefsManager& prefs, std::vector<std::int32_t> levels) {
  // Replaces the whole list, so a level's position in the argument is its record index. The other
  // fields are 0.
  prefs.uniformInfo.clear();
  for (std::int32_t level : levels) prefs.uniformInfo.push_back({0, 0.0, level, 0.0});
}

TEST_F(PlayerPrefsTest, MaxHpRaisesTheBaseByTheHpPercents) {
  // Dia_HP_PER_UP and HP_PER_UP are absent, and their defaults add up to 2 percent: 1000 x 1.02 =
  // 1020.
  SetTexts(store, {{"Mat_MaxHP", "1000"}, {"Chara_HP_UP", "0"}});
  EXPECT_EQ(TextOf(prefs.Mat_MaxHP()), "1020");

  // Every part of the sum counts, the skill from uniform record 1 only:
  // 1000 x (1 + (10 + 0.5 + 2.5 + 3 + 1.5) x 0.01) = 1175.
  SetTexts(store, {{"Dia_HP_PER_UP", "10"}, {"HP_PER_UP", "0.5"}, {"Chara_HP_UP", "1.5"}});
  store.SetFloat("Stat_is2Stamina", 2.5f);
  // The 50s sit in records that must not count; one of them in place of the 3 would give 1645.
  SetSkillLevels(prefs, {50, 3, 50, 50});
  EXPECT_EQ(TextOf(prefs.Mat_MaxHP()), "1175");

  // Double arithmetic: 123456789 x 1.02 = 125925924.78. In floats the base alone would
  // already be 123456792.
  store.DeleteAll();
  // DeleteAll empties the store only. The skill list lives in the manager and has to be cleared
  // separately.
  prefs.uniformInfo.clear();
  store.SetString("Mat_MaxHP", "123456789");
  EXPECT_EQ(TextOf(prefs.Mat_MaxHP()), "125925925");

  // The base after start-up is a general text.
  store.SetString("Mat_MaxHP", "1E+15");
  EXPECT_EQ(TextOf(prefs.Mat_MaxHP()), "1020000000000000");
}

TEST_F(PlayerPrefsTest, ComputedValuesReportTextsThatAreNoNumbers) {
  struct Case {
    KeyText corrupt;
    std::function<base::Expected<std::string>()> get;
  };
  // Several of these would pass a loose number parser: "inf" and "nan", a number followed by a
  // sign or a letter, a comma as the decimal point, a leading space.
  const Case cases[] = {
      {{"Mat_MaxHP", "1.2.3"}, [&] { return prefs.Mat_MaxHP(); }},
      {{"HP_PER_UP", "inf"}, [&] { return prefs.Mat_MaxHP(); }},
      {{"Chara_HP_UP", ""}, [&] { return prefs.Mat_MaxHP(); }},
      {{"Stat_Recov", "x25"}, [&] { return prefs.Mat_Recov(); }},
      {{"Chara_Recov_UP", "2,5"}, [&] { return prefs.Mat_Recov(); }},
      {{"Chara_Attack_UP", "nan"}, [&] { return prefs.PlayerDPS(); }},
      {{"ATK_PER_UP", "5%"}, [&] { return prefs.PlayerDPS(); }},
      {{"RawAttackDamage", "abc"}, [&] { return prefs.PlayerDPS(); }},
      {{"CRD_UP", " 1"}, [&] { return prefs.CriticalDPS(); }},
      {{"Dia_CRC_UP", "0.05x"}, [&] { return prefs.Critical_Per(); }},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    // Mat_MaxHP and Mat_Recov have to be present, or their getters return the default before they
    // reach the text under test. The corrupt text goes in afterwards and may replace one of these.
    SetTexts(store, {{"Mat_MaxHP", "1000"}, {"Mat_Recov", "1"}, {"Stat_Recov", "25"}});
    store.SetString(c.corrupt.key, c.corrupt.text);
    const base::Expected<std::string> result = c.get();
    ASSERT_FALSE(result) << c.corrupt.key << " gave " << result.value();
    EXPECT_NE(result.error().message.find(c.corrupt.key), std::string::npos)
        << result.error().message;
    EXPECT_EQ(store.GetString(c.corrupt.key, "absent"), c.corrupt.text);
  }
  // The attack rows are the ones that set this field; the critical rows after them leave it alone.
  EXPECT_EQ(prefs._PlayerDPS, "0") << "a failed attack computation leaves the reset text";
}

TEST_F(PlayerPrefsTest, RecoveryIsComputedFromStatRecovInFloats) {
  // Without the marker the stored base is not used at all.
  store.SetString("Stat_Recov", "750");
  EXPECT_EQ(TextOf(prefs.Mat_Recov()), "1");

  // 2 x 750 x 0.01f = 15; the level factor 3 x 0.1f + 1 is the float 1.29999995, so the
  // float result is 994.49994 where doubles give 994.5 and round up.
  store.SetString("Mat_Recov", "1");
  store.SetFloat("Stat_is1Recov", 2.0f);
  store.SetInt("Gold_RECOV_UP_Lv", 3);
  // (750 + 15) x 1.3 = 994.5 lies exactly on a half, so the smallest loss in float decides which
  // way it rounds.
  EXPECT_EQ(TextOf(prefs.Mat_Recov()), "994");
  // tmp holds the base, ttmp the character percent and ttmmpp the bonus, so a wrong final text can
  // be traced to its step.
  EXPECT_EQ(prefs.tmp, 750.0f);
  EXPECT_EQ(prefs.ttmp, 0.0f);
  EXPECT_EQ(prefs.ttmmpp, 15.0f);

  // Character bonus, the skill of uniform record 3 and both level kinds:
  // bonus = 1.5 x (2.5 + 1225 + 4) x 0.01f = 18.4725; (1225 + 18.4725) x 1.5 = 1865.2087.
  SetTexts(store, {{"Stat_Recov", "1225"}, {"Chara_Recov_UP", "2.5"}});
  store.SetFloat("Stat_is1Recov", 1.5f);
  store.SetInt("Dia_RECOV_UP_Lv", 2);
  SetSkillLevels(prefs, {90, 90, 90, 4});
  // Both level kinds go into one factor: (3 + 2) x 0.1 + 1 = 1.5.
  EXPECT_EQ(TextOf(prefs.Mat_Recov()), "1865");
  EXPECT_EQ(prefs.ttmp, 2.5f);
  EXPECT_EQ(prefs.ttmmpp, 18.47249984741211f);

  // 18 x 0.01f rounds to the float below 0.18, 18 x 0.01 to the one above it.
  store.DeleteAll();
  prefs.uniformInfo.clear();
  SetTexts(store, {{"Mat_Recov", "1"}, {"Stat_Recov", "1"}, {"Chara_Recov_UP", "17"}});
  store.SetFloat("Stat_is1Recov", 1.0f);
  // 1 + 0.18 is written as 1 in either arithmetic, so the difference shows in ttmmpp alone.
  EXPECT_EQ(TextOf(prefs.Mat_Recov()), "1");
  EXPECT_EQ(prefs.ttmmpp, 0.17999999225139618f);
}

TEST_F(PlayerPrefsTest, RecoveryWithTheMarkerButNoBaseYetUsesTheLevelZeroBase) {
  // The start-up writes the marker on every save; the stat upgrades write the base later.
  store.SetString("Mat_Recov", "1");
  EXPECT_EQ(TextOf(prefs.Mat_Recov()), "1");
  store.SetInt("Gold_RECOV_UP_Lv", 10);
  // The level factor is 10 x 0.1 + 1 = 2, applied to a base of 1.
  EXPECT_EQ(TextOf(prefs.Mat_Recov()), "2");
  EXPECT_FALSE(store.HasKey("Stat_Recov")) << "reading writes nothing";

  // An absent base is replaced, but an empty one is not: the key exists, so its text has to be a
  // number.
  store.SetString("Stat_Recov", "");
  const base::Expected<std::string> written = prefs.Mat_Recov();
  ASSERT_FALSE(written) << "a base that was written but is no number stays an error";
  EXPECT_NE(written.error().message.find("Stat_Recov"), std::string::npos);
}

TEST_F(PlayerPrefsTest, ToughnessAddsThePercentsOfTheSelectedWeapon) {
  store.SetFloat("Mat_Mattzip_Hit", 1000.5f);
  store.SetFloat("MattzipStat", 250.0f);
  store.SetFloat("MattzipArtif", 100.0f);
  store.SetFloat("Mattzip_Dia_Weap", 1.5f);
  store.SetFloat("Stat_is4Mattzip", 6.0f);
  // Record 3 alone has 2.5. Picking another record would bring in 40 and raise the total from 10
  // to 47.5 percent.
  for (int i = 0; i < 5; ++i) prefs.weaponInfo.push_back({i, "10", i == 3 ? 2.5f : 40.0f, true});
  store.SetInt("PunchIndex", 3);

  // 1350.5 + 1350.5 x 10 x 0.01f = 1485.55
  EXPECT_EQ(prefs.Mat_Mattzip(), "1486");
  store.SetInt("isBoosterMattzip", 1);
  // The booster triples before the rounding: 1485.55 x 3 = 4456.65 gives 4457, where 1486 x 3
  // would be 4458.
  EXPECT_EQ(prefs.Mat_Mattzip(), "4457");

  // A weapon whose record is not loaded adds nothing.
  store.SetInt("isBoosterMattzip", 0);
  // 4 + 6 makes up the same 10 percent without the weapon's 2.5, so an unchanged text proves that
  // the weapon added nothing. The indexes are one past the five records, far past them, and
  // negative.
  store.SetFloat("Mattzip_Dia_Weap", 4.0f);
  for (std::int32_t index : {5, 99, -1}) {
    store.SetInt("PunchIndex", index);
    EXPECT_EQ(prefs.Mat_Mattzip(), "1486") << index;
  }
}

TEST_F(PlayerPrefsTest, ToughnessIsFloatArithmeticWrittenInFifteenDigits) {
  struct Case {
    float hit;
    float weaponEffect;
    const char* text;
  };
  // Floats of this size are 8 apart, so the sum 124074075.94 falls to the nearest one, 124074072.
  const Case cases[] = {
      // 123456792 x 0.5 x 0.01f = 617283.94; the float sum lands on 124074072 where doubles
      // give 124074075.96.
      {123456792.0f, 0.5f, "124074072"},
      // Here the gain kept as a double would make the float sum 125308648.
      {123456800.0f, 1.5f, "125308656"},
  };
  for (const Case& c : cases) {
    store.SetFloat("Mat_Mattzip_Hit", c.hit);
    // PunchIndex is absent and counts as 0, which selects this record by its place in the list,
    // although its first field is 1.
    prefs.weaponInfo = {{1, "20", c.weaponEffect, true}};
    EXPECT_EQ(prefs.Mat_Mattzip(), c.text) << c.hit;
  }
}

TEST_F(PlayerPrefsTest, AttackPowerAndItsCriticalValue) {
  // Flat bonus 200 + 300 on a base of 500; factor (2.5 + 10 + 20 + 7) x 0.01f + 1 with the
  // skill of uniform record 0.
  SetTexts(store, {{"RawAttackDamage", "500"},
                   {"Chara_Attack_UP", "300"},
                   {"ATK_PER_UP", "10"},
                   {"Dia_ATK_PER_UP", "20"}});
  store.SetFloat("AttackPerPunch", 200.0f);
  store.SetFloat("Stat_is3ATK", 2.5f);
  SetSkillLevels(prefs, {7, 60, 60, 60});
  // (500 + 200 + 300) x 1.395 = 1395.
  EXPECT_EQ(TextOf(prefs.PlayerDPS()), "1395");
  EXPECT_EQ(prefs.CharaDps, "300");
  EXPECT_EQ(prefs.AtkPercent, "500");
  // tmp1 is the base together with the flat bonus and tmp2 the percent factor; their product is
  // the attack power.
  EXPECT_EQ(prefs.tmp1, "1000");
  EXPECT_EQ(prefs.tmp2, 1.3949999809265137f);
  EXPECT_EQ(prefs._PlayerDPS, "1395");

  // CRD_UP 1 + Dia_CRD_UP 1 (the defaults): 1395 + 1395 x 2 x 0.01f = 1422.9
  EXPECT_EQ(TextOf(prefs.CriticalDPS()), "1423");
  EXPECT_EQ(prefs._CriticalDPS, "1423");
}

TEST_F(PlayerPrefsTest, AttackPowerIsFloatArithmetic) {
  struct Case {
    const char* atkPer;  // Dia_ATK_PER_UP keeps its default 1
    const char* text;
    float factor;
    float power;
  };
  const Case cases[] = {
      // 6 x 0.01f + 1 is the float 1.05999994; 75 times it is 79.499992, which doubles would
      // make 79.5 and round up.
      {"5", "79", 1.059999942779541f, 79.49999237060547f},
      // 18 x 0.01f + 1 is 1.17999995 where 18 x 0.01 + 1 gives the float 1.18000007.
      {"17", "88", 1.1799999475479126f, 88.49999237060547f},
  };
  for (const Case& c : cases) {
    SetTexts(store, {{"RawAttackDamage", "75"}, {"ATK_PER_UP", c.atkPer}});
    EXPECT_EQ(TextOf(prefs.PlayerDPS()), c.text) << c.atkPer;
    // The floats behind the text are compared as well, because rounding to a whole number can hide
    // a difference in them.
    EXPECT_EQ(prefs.tmp2, c.factor) << c.atkPer;
    EXPECT_EQ(prefs._PlayerDPSfloat, c.power) << c.atkPer;
  }
}

TEST_F(PlayerPrefsTest, CriticalValueIsFloatArithmetic) {
  struct Case {
    float dps;
    const char* crd;
    const char* diaCrd;
    const char* text;
    float critical;
  };
  const Case cases[] = {
      // d x 19 x 0.01f lands the float sum exactly on 92807.5; doubles give 92807.4957.
      {77989.4921875f, "19", "0", "92808", 92807.5f},
      // 1395 x 37 x 0.01f + 1395 is 1911.1499 in floats, 1911.1500 with the double 0.01.
      {1395.0f, "36", "1", "1911", 1911.14990234375f},
  };
  for (const Case& c : cases) {
    SetTexts(store, {{"CRD_UP", c.crd}, {"Dia_CRD_UP", c.diaCrd}});
    // Set directly, so CriticalDPS gets an input chosen to the last bit without going through
    // PlayerDPS.
    prefs._PlayerDPSfloat = c.dps;
    EXPECT_EQ(TextOf(prefs.CriticalDPS()), c.text) << c.dps;
    // In the second row both arithmetics end in the text 1911, so only this float tells them
    // apart.
    EXPECT_EQ(prefs.criDPS, c.critical) << c.dps;
  }
}

// CriticalDPS does not work out the attack power itself. It reads the float PlayerDPS left, which
// is 0 in a new manager, so the stored damage of 500 has no effect until PlayerDPS has run.
TEST_F(PlayerPrefsTest, CriticalValueBeforeAnyAttackPowerIsZero) {
  SetTexts(store, {{"RawAttackDamage", "500"}, {"CRD_UP", "50"}});
  EXPECT_EQ(TextOf(prefs.CriticalDPS()), "0");
  EXPECT_EQ(prefs.criDPS, 0.0f);
}

TEST_F(PlayerPrefsTest, CriticalChanceHasThreeDecimals) {
  // Dia_CRC_UP is absent and counts as 1, so CRC_UP 0.123 gives 1.123.
  const std::pair<KeyText, const char*> cases[] = {
      {{"CRC_UP", "1"}, "2.000"},
      {{"CRC_UP", "0.123"}, "1.123"},
      {{"CRC_UP", "0"}, "1.000"},
  };
  for (const auto& [crc, expected] : cases) {
    store.SetString(crc.key, crc.text);
    EXPECT_EQ(TextOf(prefs.Critical_Per()), expected) << crc.text;
    EXPECT_EQ(prefs._Critical_Per, expected);
  }
  SetTexts(store, {{"CRC_UP", "0.123"}, {"Dia_CRC_UP", "0.05"}});
  EXPECT_EQ(TextOf(prefs.Critical_Per()), "0.173");
}

TEST_F(PlayerPrefsTest, CombatValuesPastTheFloatRangeStayNumbers) {
  // 3.0e38 raised by 100 percent would be 6.0e38, above the largest float, about 3.4028235e38. The
  // result is held at that largest value, since an infinity would be written as a word.
  store.SetFloat("Mat_Mattzip_Hit", 3.0e38f);
  store.SetFloat("Stat_is4Mattzip", 100.0f);
  // The largest float shows the two ways of writing: toughness keeps 15 significant digits,
  // 340282346638529, while the attack power below keeps 7, 3402823.
  EXPECT_EQ(prefs.Mat_Mattzip(), "340282346638529000000000000000000000000");

  SetTexts(store, {{"RawAttackDamage", "1E+39"}});
  EXPECT_EQ(TextOf(prefs.PlayerDPS()), "340282300000000000000000000000000000000");
  // The critical share on top of the largest float is held at the same limit, so the text equals
  // that of the attack power.
  EXPECT_EQ(TextOf(prefs.CriticalDPS()), "340282300000000000000000000000000000000");
}

TEST_F(PlayerPrefsTest, TouchFactorFallsWithThePetLevel) {
  // The default 3 comes back unchanged even at level 100, where a stored 3 gives 2.85.
  store.SetInt("Pet_Touch_Lv", 100);
  EXPECT_EQ(prefs.Cilcked_Cnt_MattZip(), 3.0f) << "an absent factor is not lowered";

  struct Case {
    float stored;
    std::int32_t petLevel;
    float expected;
  };
  // A level takes off 0.05 percent: at level 100 that is 3 x 100 x 0.05 x 0.01 = 0.15, and 3 -
  // 0.15 = 2.85.
  const Case cases[] = {
      {3.0f, 100, 2.85f},
      {3.0f, 0, 3.0f},
      // 3 x 102 x -0.05f x 0.01f in floats; doubles would give 2.84699988.
      {3.0f, 102, 2.8470001220703125f},
      // With the double -0.05 this would be 2.79450011, with the double 0.01 2.68949986.
      {3.0f, 137, 2.7944998741149902f},
      {3.0f, 207, 2.689500093460083f},
  };
  for (const Case& c : cases) {
    store.SetFloat("Cilcked_Cnt_MattZip", c.stored);
    store.SetInt("Pet_Touch_Lv", c.petLevel);
    // Compared exactly and without a tolerance, since the float and double results differ only in
    // their last bits.
    EXPECT_EQ(prefs.Cilcked_Cnt_MattZip(), c.expected) << c.petLevel;
  }
}

// --- unsaved state --------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, NewManagerOnTheSameStoreStartsFromTheStartValues) {
  // Moves fields that live in the manager off their start values, so a new manager that picked any
  // of them up would be caught.
  prefs.isGroggy = true;
  prefs.isHPsubing = true;
  prefs.isInfinity = prefs.isInfinityEnd = prefs.isMuGanTopEnd = prefs.isEndGame = true;
  prefs.isAutoAbsOn = prefs.isSecondChan = prefs.isAutoAtk = prefs.isGupSpeed = true;
  prefs.isPVPtoEnd = prefs.isUIAinmPlay = prefs.isReadyWeapon = prefs.isReadyQuest6 = true;
  prefs.TurtorialCount = 64646;
  prefs.GoldStack = 12;
  prefs.InfiPunchDPS = 1000.0;
  prefs.Infi_Index = 100;
  prefs.bossHP = "5000";
  prefs.weaponInfo.push_back({});
  prefs.megaDamColl[0] = "10";
  // The key count goes into the store, in contrast to the fields above, and has to reach the new
  // manager.
  prefs.set_key(3);
  SetTexts(store, {{"RawAttackDamage", "75"}});
  // The two computations fill their result fields. PlayerDPS runs first because CriticalDPS works
  // from its float, and the asserts make sure that both really ran through.
  ASSERT_TRUE(prefs.PlayerDPS());
  ASSERT_TRUE(prefs.CriticalDPS());

  // The old manager is still alive here, so state shared between instances would show as well as
  // state brought back through the store.
  const PlayerPrefsManager fresh(store, reporter);
  EXPECT_EQ(fresh.key(), 3) << "saved values stay";
  const std::pair<const char*, bool> flags[] = {
      {"isGroggy", fresh.isGroggy},           {"isHPsubing", fresh.isHPsubing},
      {"isInfinity", fresh.isInfinity},       {"isInfinityEnd", fresh.isInfinityEnd},
      {"isMuGanTopEnd", fresh.isMuGanTopEnd}, {"isEndGame", fresh.isEndGame},
      {"isAutoAbsOn", fresh.isAutoAbsOn},     {"isSecondChan", fresh.isSecondChan},
      {"isAutoAtk", fresh.isAutoAtk},         {"isGupSpeed", fresh.isGupSpeed},
      {"isPVPtoEnd", fresh.isPVPtoEnd},       {"isUIAinmPlay", fresh.isUIAinmPlay},
      {"isReadyWeapon", fresh.isReadyWeapon}, {"isReadyQuest", fresh.isReadyQuest},
      {"isReadyQuest6", fresh.isReadyQuest6},
  };
  for (const auto& [name, value] : flags) EXPECT_FALSE(value) << name;
  EXPECT_EQ(fresh.TurtorialCount, 0);
  EXPECT_EQ(fresh.GoldStack, 0);
  EXPECT_EQ(fresh.InfiPunchDPS, 0.0);
  EXPECT_EQ(fresh.Infi_Index, 0);
  // Not all start values are zero: this one is 100.
  EXPECT_EQ(fresh.punchAmont, 100);
  EXPECT_EQ(fresh._PlayerDPSfloat, 0.0f);
  EXPECT_EQ(fresh.criDPS, 0.0f);
  EXPECT_EQ(fresh.tmp2, 0.0f);
  EXPECT_TRUE(fresh._PlayerDPS.empty());
  EXPECT_TRUE(fresh._CriticalDPS.empty());
  EXPECT_TRUE(fresh.bossHP.empty());
  EXPECT_TRUE(fresh.weaponInfo.empty());
  EXPECT_TRUE(fresh.uniformInfo.empty());
  // The collections get their size at construction and hold empty texts, so index 0 to 99 can be
  // used here without adding entries first. muganTopColl has its inner lists ready in the same
  // way.
  EXPECT_EQ(fresh.megaDamColl.size(), 100u);
  EXPECT_TRUE(fresh.megaDamColl[0].empty());
  EXPECT_EQ(fresh.muganTopColl.size(), 2u);
  EXPECT_EQ(fresh.muganTopColl[1].size(), 200u);
}

}  // namespace
}  // namespace core
