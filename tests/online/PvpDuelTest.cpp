// The PVP duel between two headless players against a real server: entry by ticket, the
// intro and "FIGHT!", the punches to a knock-out or the clock, the result page and the
// rating's step the server takes, the board each then sees, and a duel left unfinished
// costing its step once, whether the app quit or was killed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/Scene.h"
#include "modes/GotoMINIgame.h"
#include "tests/online/OnlineFixture.h"
#include "training/ThrownItems.h"

namespace online {
namespace {

using testing::OnlineGame;
using testing::OnlineServer;
using testing::RatingOf;
using testing::SaveFolder;
using Row = PlayFabLogin::Row;

// Counts the thrown items entering a figure's hit volume, by the weapon they are copies of.
class HitCounter : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Node& other) override {
    if (other.CompareTag("Punch")) ++hits[other.name()];
  }
  std::map<std::string, double> hits;
};

HitCounter& CountHits(engine::Node* figure) {
  engine::Node* volume = figure ? figure->Find(figure->name() + "Volume") : nullptr;
  EXPECT_TRUE(volume && volume->CompareTag("PVP_Body"));
  return (volume ? *volume : *figure).AddBehaviour<HitCounter>();
}

// The copies of a weapon's thrown item still out of their pool.
int CopiesOut(engine::Scene& scene, std::size_t weapon) {
  int out = 0;
  for (std::size_t i = 0; i < scene.root().childCount(); ++i) {
    const engine::Node& node = *scene.root().GetChild(i);
    if (node.name() == training::WeaponTemplateName(weapon) && node.activeSelf()) ++out;
  }
  return out;
}

// Opens the Fight list and taps the first row's entry.
void EnterFirstRow(OnlineGame& game) {
  ASSERT_TRUE(game.Tap("PvpBtn"));
  ASSERT_TRUE(game.RunUntil([&] {
    return !game.OverlayShown() && game.pvp().row(0) == Row::Ready &&
           game.run.harness.IsActive("EnterBtn0");
  }));
  ASSERT_TRUE(game.Tap("EnterBtn0"));
}

// The rating the server holds once the login and its first read are done.
void LoggedInAt(OnlineServer& server, OnlineGame& game, int rating) {
  ASSERT_TRUE(game.RunUntil([&] {
    return RatingOf(server, game.pvp().myPlayFabId) == rating && game.pvp().myTierScore == rating;
  }));
}

struct DuelCase {
  const char* name;
  // The two saves before the games start (the opponent publishes its build at login).
  std::function<void(platform::KeyValueStore& me, platform::KeyValueStore& them)> before;
  // The player's save once its game runs (the start-up writes its stats first).
  std::function<void(platform::KeyValueStore& me)> after;
  bool victory;
  int rating;  // the player's, after the duel
  bool byTheClock;
};

class PvpDuel : public ::testing::TestWithParam<DuelCase> {};

TEST_P(PvpDuel, TwoPlayersFightAndTheServerTakesTheStep) {
  const DuelCase& c = GetParam();
  OnlineServer server;
  SaveFolder mine;
  SaveFolder theirs;
  if (c.before) c.before(*mine.store, *theirs.store);
  OnlineGame me(server.baseUrl(), testing::SecretId(50), "홍코너", mine.store.get());
  OnlineGame them(server.baseUrl(), testing::SecretId(51), "청코너", theirs.store.get());
  ASSERT_TRUE(them.Start());
  LoggedInAt(server, them, 1000);
  ASSERT_TRUE(me.Start());
  LoggedInAt(server, me, 1000);
  if (c.after) c.after(me.store());
  const double diamonds = me.store().GetFloat("dDiamond");
  const std::int64_t duels = me.prefs().questInfo6.at(0).All_PVPGame;
  // The two sides punch with different weapons: the player's equipped one, the opponent's
  // published one (the fist).
  constexpr std::size_t kMyWeapon = 7;
  constexpr std::size_t kTheirWeapon = 0;
  me.prefs().set_PunchIndex(static_cast<std::int32_t>(kMyWeapon));

  EnterFirstRow(me);
  PlayFabLogin& pvp = me.pvp();
  HitCounter& onMe = CountHits(pvp.myBody);
  HitCounter& onThem = CountHits(pvp.enemyBody);
  // In: the ticket and the rating the duel starts from are kept together, on the stage.
  EXPECT_TRUE(pvp.isTalZoo);
  EXPECT_EQ(me.store().GetInt("ticket"), 4);
  EXPECT_EQ(me.store().GetInt("PVP_TierBeforeDuel"), 1000);
  EXPECT_TRUE(me.run.harness.IsActive("PVP_Canvas"));
  EXPECT_FALSE(me.run.harness.IsActive("MainCanvas"));
  EXPECT_TRUE(me.run.harness.IsActive("PvpIntro"));
  EXPECT_EQ(pvp.BlueNick->text, "청코너");
  // The intro's scroll comes in from the left and stops in the middle while it is shown.
  const float& introX = pvp.AniPanel->transform.localPosition.x;
  ASSERT_TRUE(me.RunUntil([&] { return introX < -100.0f; }));
  ASSERT_TRUE(me.RunUntil([&] { return introX == 0.0f; }));
  EXPECT_TRUE(me.run.harness.IsActive("PvpIntro"));
  // The intro for 2 s, then "FIGHT!" for 1 s, then the punches.
  ASSERT_TRUE(me.RunUntil([&] { return me.run.harness.IsActive("PvpFightPanel"); }));
  EXPECT_EQ(pvp.CountText->text, "FIGHT!");
  EXPECT_FALSE(pvp.isStart);
  ASSERT_TRUE(me.RunUntil([&] { return pvp.isStart; }));

  // A tap once the page takes it shows every line at once, where the typing would begin.
  ASSERT_TRUE(me.RunUntil([&] { return pvp.isResultPagein; }, 60.0));
  ASSERT_TRUE(me.Tap("PvpResultTap"));
  ASSERT_TRUE(me.RunUntil([&] { return !pvp.blockedDam->text.empty(); }));
  EXPECT_EQ(pvp.blockedDam->text, pvp.tmpString[0]);
  EXPECT_EQ(pvp.EnemyAllDam->text, pvp.tmpString[6]);
  EXPECT_EQ(pvp.TierText->text, std::to_string(c.rating) + (c.victory ? "(+3)" : "(-2)"));
  ASSERT_TRUE(me.RunUntil([&] { return me.run.harness.IsActive("PvpExitBtn"); }));

  // Every punch flew on screen from its side to the other figure and landed there, and every
  // thrown item is back in its pool by the time the way out shows.
  EXPECT_GT(pvp.MY_PunchCnt, 0.0);
  EXPECT_GT(pvp.Enemy_PunchCnt, 0.0);
  const std::string myItem = training::WeaponTemplateName(kMyWeapon);
  const std::string theirItem = training::WeaponTemplateName(kTheirWeapon);
  EXPECT_EQ(onThem.hits, (std::map<std::string, double>{{myItem, pvp.MY_PunchCnt}}));
  EXPECT_EQ(onMe.hits, (std::map<std::string, double>{{theirItem, pvp.Enemy_PunchCnt}}));
  ASSERT_TRUE(pvp.bullet_Right && pvp.bullet_Left);
  EXPECT_EQ(pvp.bullet_Right->name(), myItem);
  EXPECT_EQ(pvp.bullet_Left->name(), theirItem);
  engine::Scene& scene = *me.run.harness.scene();
  EXPECT_EQ(CopiesOut(scene, kMyWeapon), 0);
  EXPECT_EQ(CopiesOut(scene, kTheirWeapon), 0);
  EXPECT_GT(scene.pool().WaitingCount(myItem), 0u);

  EXPECT_EQ(me.run.harness.IsActive("PvpRewardLine"), c.victory);
  if (c.byTheClock) {
    EXPECT_EQ(pvp.cnt, 0.0f);
    EXPECT_EQ(pvp.myCurrentHP, pvp.myMaxHp);
    EXPECT_EQ(pvp.enemyCurrentHP, pvp.enemyMaxHp);
  } else if (c.victory) {
    EXPECT_EQ(pvp.enemyCurrentHP, "0");
    EXPECT_GE(pvp.fAttackedDam * pvp.MY_PunchCnt, std::stod(pvp.enemyMaxHp));
  } else {
    EXPECT_EQ(pvp.myCurrentHP, "0");
    EXPECT_GE(pvp.eAttackedDam * pvp.Enemy_PunchCnt, std::stod(pvp.myMaxHp));
  }
  // A fallen figure (with equal builds both fall in the last step) rocks on its loop
  // "Groggy"; one standing plays nothing.
  engine::Node* fallen = c.byTheClock ? nullptr : c.victory ? pvp.enemyBody : pvp.myBody;
  for (const auto& [figure, hp] :
       {std::pair{pvp.myBody, pvp.myCurrentHP}, std::pair{pvp.enemyBody, pvp.enemyCurrentHP}}) {
    const auto* clip = figure->GetComponent<engine::Animator>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->isPlaying(), hp == "0") << figure->name();
    EXPECT_EQ(figure->GetChild(1)->activeSelf(), hp == "0") << figure->name();
  }
  if (fallen) {
    const float& rock = fallen->GetChild(1)->transform.localRotation;
    ASSERT_TRUE(me.RunUntil([&] { return rock > 1.0f; }));
    ASSERT_TRUE(me.RunUntil([&] { return rock < -1.0f; }));
  }
  EXPECT_FLOAT_EQ(me.store().GetFloat("dDiamond"), diamonds + (c.victory ? 5.0 : 0.0));
  EXPECT_EQ(me.prefs().questInfo6.at(0).All_PVPGame, duels + 1);
  EXPECT_TRUE(me.prefs().isFirstPVP());
  EXPECT_FALSE(pvp.isTalZoo);
  EXPECT_EQ(me.store().GetInt("PVP_TierBeforeDuel"), 0);
  ASSERT_TRUE(me.RunUntil([&] { return RatingOf(server, pvp.myPlayFabId) == c.rating; }));
  // The first duel of the account: the server owes it 100 diamonds once, as mail.
  ASSERT_TRUE(me.RunUntil([&] {
    auto mail = server.Direct()->listMail(pvp.myPlayFabId, 0, 100);
    return mail && mail->size() == 1 && mail->front().itemCount == 100;
  }));

  // Out: home again, the stage restored.
  ASSERT_TRUE(me.Tap("PvpExitBtn"));
  EXPECT_TRUE(me.run.harness.IsActive("MainCanvas"));
  EXPECT_FALSE(me.run.harness.IsActive("PVP_Canvas"));
  EXPECT_TRUE(pvp.enemyBody->GetComponent<engine::Image>()->enabled);
  for (engine::Node* figure : {pvp.myBody, pvp.enemyBody}) {
    EXPECT_FALSE(figure->GetComponent<engine::Animator>()->isPlaying()) << figure->name();
  }

  // The opponent sees the player on its board at the new rating.
  ASSERT_TRUE(them.Tap("PvpBtn"));
  ASSERT_TRUE(them.RunUntil([&] {
    return !them.OverlayShown() && them.pvp().row(0) == Row::Ready &&
           them.pvp().tierText[0]->text == std::to_string(c.rating);
  }));
  EXPECT_EQ(them.pvp().userName[0]->text, "홍코너");
}

const DuelCase kDuels[] = {
    // Equal builds fall in the same step: the player's side punches first and wins.
    {"EqualBuildsThePlayerPunchesFirst", {}, {}, true, 1003, false},
    {"AWeakerBodyFallsFirst",
     {},
     [](platform::KeyValueStore& me) { me.SetString("Mat_MaxHP", "40"); },
     false,
     998,
     false},
    // Neither side hurts the other: the clock ends it as a loss.
    {"NeitherHurtsTheOtherTheClockEndsIt",
     [](platform::KeyValueStore& me, platform::KeyValueStore& them) {
       me.SetFloat("Mat_Mattzip_Hit", 100000.0f);
       them.SetFloat("Mat_Mattzip_Hit", 100000.0f);
     },
     {},
     false,
     998,
     true},
};
INSTANTIATE_TEST_SUITE_P(Results, PvpDuel, ::testing::ValuesIn(kDuels),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's toughness and the opponent's go by one formula: the pet level's bonus as the
// build publishes it (level x 0.04), so a high pet level gives the same on either side.
TEST(PvpDuelNumbers, BothSidesToughnessFollowsThePublishedBonusAndEachWearsItsOutfit) {
  const struct {
    float bonus;
    float factor;
  } kFactors[] = {{0.0f, 0.1f},  {0.4f, 0.104f}, {40.0f, 0.5f},
                  {45.0f, 0.5f}, {60.0f, 0.1f},  {std::nanf(""), 0.1f}};
  for (const auto& f : kFactors) {
    SCOPED_TRACE(f.bonus);
    EXPECT_FLOAT_EQ(ToughnessFactor(f.bonus), f.factor);
  }

  OnlineServer server;
  SaveFolder mine;
  SaveFolder theirs;
  for (platform::KeyValueStore* store : {mine.store.get(), theirs.store.get()}) {
    store->SetFloat("Mat_Mattzip_Hit", 50000.0f);
    store->SetInt("Pet_PVP_Matt_Lv", 10);
  }
  theirs.store->SetString("Uniform_Data", "1+0+0+1+0+0+0");  // owns uniform 3
  theirs.store->SetInt("Uniform_Curent", 3);
  OnlineGame me(server.baseUrl(), testing::SecretId(52), "나", mine.store.get());
  OnlineGame them(server.baseUrl(), testing::SecretId(53), "너", theirs.store.get());
  ASSERT_TRUE(them.Start());
  LoggedInAt(server, them, 1000);
  ASSERT_TRUE(me.Start());
  LoggedInAt(server, me, 1000);
  ASSERT_EQ(me.prefs().Mat_Mattzip(), them.prefs().Mat_Mattzip());
  EnterFirstRow(me);
  // Pet level 10 on both sides: 0.104 of the same toughness, the same on both sides.
  const double toughness = std::stod(me.prefs().Mat_Mattzip());
  EXPECT_EQ(me.pvp().myMattzip, me.pvp().enemyMattzip);
  EXPECT_NEAR(std::stod(me.pvp().myMattzip), toughness * 0.104, 1.0);
  // Each figure wears its side's uniform: the basic one is the picture itself.
  const auto shirt = [&](const char* part) {
    return me.run.harness.Component<engine::Image>(part)->sprite;
  };
  EXPECT_FALSE(shirt("PvpEnemyBodyBand").empty());
  EXPECT_NE(shirt("PvpMyBodyBand"), shirt("PvpEnemyBodyBand"));
}

TEST(PvpDuelEntry, WithoutATicketNothingStartsAndNothingIsOwed) {
  OnlineServer server;
  SaveFolder mine;
  OnlineGame them(server.baseUrl(), testing::SecretId(54), "상대");
  OnlineGame me(server.baseUrl(), testing::SecretId(55), "빈손", mine.store.get());
  ASSERT_TRUE(them.Start());
  LoggedInAt(server, them, 1000);
  ASSERT_TRUE(me.Start());
  LoggedInAt(server, me, 1000);
  me.store().SetInt("ticket", 0);
  EnterFirstRow(me);
  EXPECT_TRUE(me.Says(modes::kNoTicketToEnter));
  EXPECT_FALSE(me.pvp().isTalZoo);
  EXPECT_FALSE(me.run.harness.IsActive("PVP_Canvas"));
  EXPECT_EQ(me.store().GetInt("PVP_TierBeforeDuel"), 0);
  me.run.harness.game().Quit();
  // Time for a rating call to land, were one sent.
  EXPECT_FALSE(me.RunUntil([] { return false; }, 1.0));
  EXPECT_EQ(RatingOf(server, me.pvp().myPlayFabId), 1000);
}

// A duel the app never finished costs its -2 once: at the quit, or, when the app was killed,
// at the next login; the logins after that cost nothing.
struct LeftDuel {
  const char* name;
  bool quits;  // else killed
};
class PvpDuelLeft : public ::testing::TestWithParam<LeftDuel> {};

TEST_P(PvpDuelLeft, CostsItsStepOnce) {
  OnlineServer server;
  SaveFolder mine;
  const std::string id = testing::SecretId(56);
  OnlineGame them(server.baseUrl(), testing::SecretId(57), "상대");
  ASSERT_TRUE(them.Start());
  LoggedInAt(server, them, 1000);
  std::string playFabId;
  {
    auto me = std::make_unique<OnlineGame>(server.baseUrl(), id, "도망자", mine.store.get());
    ASSERT_TRUE(me->Start());
    LoggedInAt(server, *me, 1000);
    playFabId = me->pvp().myPlayFabId;
    EnterFirstRow(*me);
    ASSERT_TRUE(me->RunUntil([&] { return me->pvp().isStart; }));
    if (GetParam().quits) {
      me->run.harness.game().Quit();
      ASSERT_TRUE(me->RunUntil([&] { return RatingOf(server, playFabId) == 998; }));
      ASSERT_TRUE(me->RunUntil([&] { return me->store().GetInt("PVP_TierBeforeDuel") == 0; }));
    }
  }  // a killed app: gone without its quit
  EXPECT_EQ(RatingOf(server, playFabId), GetParam().quits ? 998 : 1000);
  EXPECT_EQ(mine.store->GetInt("PVP_TierBeforeDuel"), GetParam().quits ? 0 : 1000);

  for (int login = 0; login < 2; ++login) {
    SCOPED_TRACE(login);
    OnlineGame again(server.baseUrl(), id, "도망자", mine.store.get());
    ASSERT_TRUE(again.Start());
    LoggedInAt(server, again, 998);
    ASSERT_TRUE(again.RunUntil([&] { return again.store().GetInt("PVP_TierBeforeDuel") == 0; }));
    // Time for a second step to land, were one sent.
    EXPECT_FALSE(again.RunUntil([] { return false; }, 1.0));
    EXPECT_EQ(RatingOf(server, playFabId), 998);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, PvpDuelLeft,
                         ::testing::Values(LeftDuel{"Quits", true}, LeftDuel{"IsKilled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace online
