// The character panel in the real main scene: the price tables and the level's bonuses, the
// saved state read as the panel reads it (ownership, what is worn, the level), uniforms and
// pets bought by taps once and never paid twice, equipping, and the held level-up button.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerPrefsManager.h"
#include "progression/CharacterManager.h"
#include "tests/flow/MainSceneTestRun.h"

namespace progression {
namespace {

using CM = CharacterManager;

class CharacterRun : public flow::testing::MainSceneRun {
 public:
  CharacterRun() {
    store.SetInt("isFristGameStart", 1);
    store.SetString("Stat_Recov", "1");
  }
  bool Start() { return RunStartUp(30); }
  CM& chara() { return *harness.Behaviour<CM>("CharacterManager"); }
  bool Open(const char* tab) {
    if (!harness.Tap("CharacterBtn")) return false;
    harness.Step();
    if (!harness.Tap(tab)) return false;
    harness.Step();
    return harness.IsActive("CharacterPopUp");
  }
  bool TapStep(std::string_view name) {
    const base::Status tapped = harness.Tap(name);
    EXPECT_TRUE(tapped) << name << ": " << (tapped ? "" : tapped.error().message);
    harness.Step();
    return bool(tapped);
  }
  float Diamonds() { return prefs().dDiamond(); }
  std::string Said() { return harness.Text("WarnningText"); }
};

TEST(CharacterPrices, TablesOfUniformsSkillsPetsAndTheLevel) {
  struct Case {
    const char* what;
    double price;
    double expected;
  };
  const Case cases[] = {
      {"uniform 6, first upgrade", CM::UniformUpgradePrice(6, 0), 200},
      {"uniform 6, tenth upgrade", CM::UniformUpgradePrice(6, 9), 20000},
      {"uniform 1, first upgrade", CM::UniformUpgradePrice(1, 0), 50},
      {"uniform 3, third upgrade", CM::UniformUpgradePrice(3, 2), 900},
      {"uniform 4 bought", CM::UniformBuyPrice(4), 2000},
      {"uniform 6 bought", CM::UniformBuyPrice(6), 3000},
      {"skill 2, first upgrade", CM::SkillPrice(2, 0), 7},
      {"skill 0, second upgrade", CM::SkillPrice(0, 1), 40},
      {"skill 6, first upgrade", CM::SkillPrice(6, 0), 2000},
      {"pet 0, first upgrade", CM::PetPrice(0, 0), 100},
      {"pet 4, third upgrade", CM::PetPrice(4, 2), 4500},
      {"level 1", CM::CharaPrice(1, 0), 200},
      {"level 10", CM::CharaPrice(10, 0), 11000},
      {"level 1, 500 discount levels", CM::CharaPrice(1, 500), 100},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.price, c.expected) << c.what;
  EXPECT_EQ(CM::PetLevelCap(1), 500);
  EXPECT_EQ(CM::PetLevelCap(0), 1000);
  EXPECT_EQ(CM::PetLevelCap(4), 1000);
}

TEST(CharacterPrices, LevelBonusesRoundHalvesToEven) {
  struct Case {
    std::int32_t level;
    const char* attack;
    const char* hp;
    const char* recovery;
  };
  const Case cases[] = {
      {1, "0", "0", "0"},
      {2, "2", "25", "12"},
      {3, "5", "50", "25"},
      {4, "8", "75", "38"},
  };
  for (const Case& c : cases) {
    const CM::Bonuses b = CM::CharaBonuses(c.level);
    EXPECT_EQ(b.attack, c.attack) << "level " << c.level;
    EXPECT_EQ(b.hp, c.hp) << "level " << c.level;
    EXPECT_EQ(b.recovery, c.recovery) << "level " << c.level;
  }
}

TEST(CharacterPrices, PanelTexts) {
  EXPECT_EQ(CM::UniformDescText(1, 12), "골드 획득량 12% 증가");
  EXPECT_EQ(CM::SkillDescText(3, 3), "골드 획득량 1.5% 증가");
  EXPECT_EQ(CM::SkillDescText(4, 7), "오프라인 보상 7% 증가");
  EXPECT_EQ(CM::PetDescText(0, 3), "맷집 증가 요구 횟수 0.15% 차감");
  EXPECT_EQ(CM::PetDescText(1, 4), "국밥 버프 요구 터치 횟수 4회 차감");
  EXPECT_EQ(CM::PetDescText(2, 3), "맷집 증가량 0.015% 증가");
  EXPECT_EQ(CM::PetDescText(4, 3), "PVP 공격 속도 1.5% 증가");
}

TEST(CharacterSave, UniformDataIsNormalisedToSevenFlagsWithTheBaseOwned) {
  struct Case {
    const char* stored;
    const char* normal;
  };
  const Case cases[] = {
      {"", "1+0+0+0+0+0+0"},
      {"1+0+0+0+0+0+0", "1+0+0+0+0+0+0"},
      {"0+1+0+0+0+0+1", "1+1+0+0+0+0+1"},
      {"1+1", "1+1+0+0+0+0+0"},
      {"1+0+0+0+0+0+0+1+1", "1+0+0+0+0+0+0"},
      {"x+2+1++yes+1+1", "1+0+1+0+0+1+1"},
  };
  for (const Case& c : cases) EXPECT_EQ(CM::NormalUniformData(c.stored), c.normal) << c.stored;
}

// A new player, and stored values the panel cannot use: the level reads 1, and what is worn
// but not owned falls back to the base uniform and no pet.
TEST(CharacterSave, StartUpMendsTheLevelTheUniformsAndWhatIsWorn) {
  struct Case {
    const char* what;
    std::int32_t level;
    const char* uniforms;
    std::int32_t worn;
    std::int32_t pet;
    std::int32_t petsOwned;
    std::int32_t levelAfter;
    const char* uniformsAfter;
    std::int32_t wornAfter;
    std::int32_t petAfter;
  };
  const Case cases[] = {
      {"a new player", 0, "", 0, 0, 0, 1, "1+0+0+0+0+0+0", 0, 0},
      {"a negative level", -4, "1+0+0+0+0+0+0", 0, 0, 0, 1, "1+0+0+0+0+0+0", 0, 0},
      {"worn but not owned", 5, "1+0+0", 3, 2, 100, 5, "1+0+0+0+0+0+0", 0, 0},
      {"worn and owned", 5, "1+0+0+1+0+0+0", 3, 1, 100, 5, "1+0+0+1+0+0+0", 3, 1},
      {"out of range", 5, "1+0+0+0+0+0+0", 9, 7, 111, 5, "1+0+0+0+0+0+0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharacterRun run;
    run.store.SetInt("Chara_Lv", c.level);
    run.store.SetString("Uniform_Data", c.uniforms);
    run.store.SetInt("Uniform_Curent", c.worn);
    run.store.SetInt("Pet_Curent", c.pet);
    run.store.SetInt("Pet_BuyData", c.petsOwned);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.prefs().Chara_Lv(), c.levelAfter);
    EXPECT_EQ(run.prefs().Uniform_Data(), c.uniformsAfter);
    EXPECT_EQ(run.prefs().Uniform_Curent(), c.wornAfter);
    EXPECT_EQ(run.prefs().Pet_Curent(), c.petAfter);
  }
}

// The character level bought by taps: the price of level 1 is 200 gold, a level pays its
// bonuses into the save, and a level that cannot be paid shows the grey cover.
TEST(CharacterLevel, LevelUpByTapPaysAndWritesTheBonuses) {
  CharacterRun run;
  run.store.SetString("gold", "1400");
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open("CharaTabUniform"));
  EXPECT_EQ(run.harness.Text("CharaLv_LV"), "Lv. 1");
  ASSERT_TRUE(run.TapStep("CharaLv_Btn"));
  EXPECT_EQ(run.prefs().Chara_Lv(), 2);
  EXPECT_EQ(*run.prefs().gold(), "1200");
  EXPECT_EQ(run.Text("Chara_Attack_UP"), "2");
  EXPECT_EQ(run.Text("Chara_HP_UP"), "25");
  EXPECT_EQ(run.Text("Chara_Recov_UP"), "12");
  ASSERT_TRUE(run.TapStep("CharaLv_Btn"));  // 600 gold
  ASSERT_TRUE(run.TapStep("CharaLv_Btn"));  // 1200 gold for level 4: 600 left is short
  EXPECT_EQ(run.prefs().Chara_Lv(), 3);
  EXPECT_EQ(*run.prefs().gold(), "600");
  EXPECT_TRUE(run.harness.IsActive("CharaLv_BtnGray"));
}

// Held, the level-up repeats on the fixed steps after 0.3 s until the gold runs out; the
// release stops it.
TEST(CharacterLevel, HeldLevelUpRepeatsUntilTheGoldRunsOut) {
  CharacterRun run;
  run.store.SetString("gold", "100000");
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open("CharaTabUniform"));
  ASSERT_TRUE(run.harness.Press("CharaLv_Btn"));
  run.harness.Advance(0.2);
  EXPECT_EQ(run.prefs().Chara_Lv(), 1);
  run.harness.Advance(1.0);
  ASSERT_TRUE(run.harness.Release("CharaLv_Btn"));
  run.harness.Step();
  // Levels 1 to 13 cost 200 ... 18200, 91000 in all; level 14 would cost 21000 more.
  EXPECT_EQ(run.prefs().Chara_Lv(), 14);
  EXPECT_EQ(*run.prefs().gold(), "9000");
}

// A uniform bought by tap once: diamonds paid, the flag written, not worn; a second tap on the
// same row upgrades it with ssalbap instead of buying again; equipping wears it.
TEST(CharacterUniforms, BoughtOnceThenUpgradedAndWorn) {
  CharacterRun run;
  run.store.SetString("diamond", "2500");
  run.store.SetString("ssalbap", "60");
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open("CharaTabUniform"));
  EXPECT_EQ(run.harness.Text("Uniform1_EquipText"), "미보유");
  ASSERT_TRUE(run.TapStep("Uniform1_Buy"));
  EXPECT_FLOAT_EQ(run.Diamonds(), 1500.0f);
  EXPECT_EQ(run.prefs().Uniform_Data(), "1+1+0+0+0+0+0");
  EXPECT_EQ(run.Said(), "성공적으로 구입하셨습니다.");
  EXPECT_EQ(run.prefs().Uniform_Curent(), 0);
  EXPECT_EQ(run.harness.Text("Uniform1_EquipText"), "장착");
  EXPECT_FALSE(run.harness.IsActive("Uniform1_Buy"));

  ASSERT_TRUE(run.TapStep("Uniform1_Up"));
  EXPECT_FLOAT_EQ(run.Diamonds(), 1500.0f);
  EXPECT_EQ(*run.prefs().ssalbap(), "10");
  ASSERT_FALSE(run.prefs().uniformInfo.size() < 2);
  EXPECT_EQ(run.prefs().uniformInfo[1].Uniform_LV, 1);
  EXPECT_EQ(run.harness.Text("Uniform1_LV"), "Lv. 1");
  // 200 ssalbap for level 2: the grey cover, and a tap pays nothing.
  EXPECT_TRUE(run.harness.IsActive("Uniform1_UpGray"));
  ASSERT_TRUE(run.TapStep("Uniform1_Up"));
  EXPECT_EQ(run.prefs().uniformInfo[1].Uniform_LV, 1);

  ASSERT_TRUE(run.TapStep("Uniform1_Equip"));
  EXPECT_EQ(run.prefs().Uniform_Curent(), 1);
  EXPECT_EQ(run.harness.Text("Uniform1_EquipText"), "장착중");
  EXPECT_EQ(run.harness.Text("Uniform0_EquipText"), "장착");
  EXPECT_EQ(run.harness.Component<engine::Image>("CharaBand1")->sprite, "uniform1_band");
  EXPECT_EQ(run.harness.Component<engine::Image>("PreviewHeadband")->sprite, "uniform1_headband");

  // Back in the base uniform, which the character's own picture wears: no parts drawn.
  ASSERT_TRUE(run.TapStep("Uniform0_Equip"));
  EXPECT_EQ(run.prefs().Uniform_Curent(), 0);
  EXPECT_FALSE(run.harness.IsActive("CharaBand1"));
}

// Without the diamonds a uniform is refused with the game's message and nothing is written.
TEST(CharacterUniforms, ShortDiamondsBuyNothing) {
  CharacterRun run;
  run.store.SetString("diamond", "999");
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open("CharaTabUniform"));
  EXPECT_TRUE(run.harness.IsActive("Uniform1_BuyGray"));
  run.chara().Uniform_Purchase(1);
  EXPECT_EQ(run.Said(), "보유 다이아가 부족합니다.");
  EXPECT_FLOAT_EQ(run.Diamonds(), 999.0f);
  EXPECT_EQ(run.prefs().Uniform_Data(), "1+0+0+0+0+0+0");
  // An unowned uniform neither levels nor is worn.
  run.store.SetString("ssalbap", "1000");
  run.chara().Uniform_Upgrade(1);
  run.chara().Chara_Epuip(1);
  EXPECT_EQ(run.prefs().uniformInfo[1].Uniform_LV, 0);
  EXPECT_EQ(run.prefs().Uniform_Curent(), 0);
}

// Pets: bought once by setting the pet's digit (100 becomes 110 for pet 1), never paid twice
// however the buy is pressed again; the equipped pet's second tap takes it off.
TEST(CharacterPets, APetIsBoughtOnceAndItsSecondEquipTapTakesItOff) {
  CharacterRun run;
  run.store.SetString("diamond", "7000");
  run.store.SetInt("Pet_BuyData", 100);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open("CharaTabPet"));
  ASSERT_TRUE(run.TapStep("Pet1_Buy"));
  EXPECT_EQ(run.store.GetInt("Pet_BuyData", -1), 110);
  EXPECT_FLOAT_EQ(run.Diamonds(), 4000.0f);
  // A second purchase of the same pet is an upgrade (gupbap short here), never a payment.
  run.chara().Pet_PurchaseUpgrade(1);
  run.chara().Uniform_Purchase(0);
  EXPECT_EQ(run.store.GetInt("Pet_BuyData", -1), 110);
  EXPECT_FLOAT_EQ(run.Diamonds(), 4000.0f);

  ASSERT_TRUE(run.TapStep("Pet1_Equip"));
  EXPECT_EQ(run.prefs().Pet_Curent(), 2);
  EXPECT_EQ(run.harness.Text("Pet1_EquipText"), "장착중");
  EXPECT_EQ(run.harness.Component<engine::Image>("PreviewShortsL")->sprite, "pet_boot_shorts");
  // The tap lands on the cover the worn pet's button shows.
  ASSERT_TRUE(run.TapStep("Pet1_Equip"));
  EXPECT_EQ(run.prefs().Pet_Curent(), 0);
  EXPECT_EQ(run.harness.Text("Pet1_EquipText"), "장착");

  // Pets 3 and 4 keep flags of their own.
  run.chara().Pet_PurchaseUpgrade(3);
  EXPECT_EQ(run.store.GetInt("Pet_BuyData_Cape", -1), 1);
  EXPECT_EQ(run.store.GetInt("Pet_BuyData", -1), 110);
  EXPECT_FLOAT_EQ(run.Diamonds(), 1000.0f);
}

// Pet and skill upgrades stop at their caps (pet 1 at 500, the others at 1000) with the max
// mark and nothing spent; below the cap they pay gupbap.
TEST(CharacterPets, UpgradesPayGupbapAndStopAtTheirCaps) {
  struct Case {
    int pet;
    std::int32_t level;
    bool levels;
  };
  const Case cases[] = {{1, 499, true}, {1, 500, false}, {0, 999, true}, {0, 1000, false}};
  const char* keys[] = {"Pet_Touch_Lv", "Pet_Buff_Lv"};
  for (const Case& c : cases) {
    SCOPED_TRACE("pet " + std::to_string(c.pet) + " at " + std::to_string(c.level));
    CharacterRun run;
    run.store.SetString("gupbap", "1000000000");
    run.store.SetInt("Pet_BuyData", 110);
    run.store.SetInt(keys[c.pet], c.level);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Open("CharaTabPet"));
    const std::string name = "Pet" + std::to_string(c.pet);
    EXPECT_EQ(run.harness.IsActive(name + "_Max"), !c.levels);
    run.chara().Pet_Upgrade(c.pet);
    EXPECT_EQ(run.store.GetInt(keys[c.pet], -1), c.level + (c.levels ? 1 : 0));
    const double paid = c.levels ? CM::PetPrice(c.pet, c.level) : 0.0;
    EXPECT_DOUBLE_EQ(std::stod(*run.prefs().gupbap()), 1e9 - paid);
  }
}

TEST(CharacterSkills, SkillUpgradePaysGupbapAndSavesTheList) {
  CharacterRun run;
  run.store.SetString("gupbap", "10");
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Open("CharaTabSkill"));
  ASSERT_TRUE(run.TapStep("Skill2_Up"));
  EXPECT_EQ(*run.prefs().gupbap(), "3");
  EXPECT_EQ(run.prefs().uniformInfo[2].Skill_LV, 1);
  EXPECT_EQ(run.harness.Text("Skill2_LV"), "Lv.1");
  // The saved list holds the level too.
  const auto stored = run.StoredList<core::UniformEntry>("uniformInfo");
  ASSERT_GT(stored.size(), 2u);
  EXPECT_EQ(stored[2].Skill_LV, 1);
  // 28 gupbap for the next level: refused.
  ASSERT_TRUE(run.TapStep("Skill2_Up"));
  EXPECT_EQ(run.prefs().uniformInfo[2].Skill_LV, 1);
  EXPECT_EQ(*run.prefs().gupbap(), "3");
}

// The duel's fighters are dressed from their part: the shirt band and both sleeves, of the
// uniform or of the pet's set; a fighter without parts there is refused.
TEST(CharacterPvp, ChageMyPvpDressesAFighterFromItsPart) {
  CharacterRun run;
  ASSERT_TRUE(run.Start());
  engine::Node& root = run.harness.scene()->root();
  std::vector<engine::Node*> parts;
  for (int i = 0; i < 6; ++i) {
    engine::Node& part = root.AddChild("Fighter" + std::to_string(i));
    part.AddComponent<engine::Image>();
    parts.push_back(&part);
  }
  run.chara().pvpCharaBodySprite = parts;
  run.chara().Chage_My_Pvp(2, 0, 0);
  run.chara().Chage_My_Pvp(3, 1, 3);
  const auto sprite = [&](int i) { return parts[i]->GetComponent<engine::Image>()->sprite; };
  EXPECT_EQ(sprite(0), "uniform2_band");
  EXPECT_EQ(sprite(1), "uniform2_sleeve");
  EXPECT_EQ(sprite(2), "uniform2_sleeve");
  EXPECT_EQ(sprite(3), "uniform3_band");
  EXPECT_EQ(sprite(4), "pet_punch_sleeve");
  EXPECT_EQ(sprite(5), "pet_punch_sleeve");
  run.chara().Chage_My_Pvp(1, 0, 4);
  EXPECT_EQ(sprite(4), "pet_punch_sleeve");
  EXPECT_TRUE(run.harness.Logged("Chage_My_Pvp"));
}

}  // namespace
}  // namespace progression
