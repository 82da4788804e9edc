// The PVP window's account side against a real server with bot opponents: the build each
// player publishes, the Fight list near the player's rating, the top list, the rating the
// server accepts, and the reward code turned into mail.
#include <gtest/gtest.h>

#include "online/RankingCard.h"
#include "tests/online/OnlineFixture.h"

namespace online {
namespace {

using testing::OnlineGame;
using testing::OnlineServer;
using Row = PlayFabLogin::Row;

// Row 0 leaves Loading whether it ends up Ready or Empty, so this wait also ends on a list without
// opponents. Callers that need one must check the row themselves.
bool FightListDone(OnlineGame& game) {
  return !game.OverlayShown() && game.pvp().row(0) != Row::Loading &&
         game.run.harness.IsActive("View_Fight");
}

// Reads the server's database, not what the game believes. A failed read or an account not yet on
// the board gives -1, which no rating awaited here equals, so a RunUntil around it simply keeps
// polling.
int RatingOf(OnlineServer& server, const std::string& playFabId) {
  auto around = server.Direct()->aroundPlayer("PVP_TIER", playFabId, 1);
  return around && !around->empty() ? static_cast<int>(around->front().value) : -1;
}

TEST(PvpWindow, TwoPlayersSeeEachOtherWithTheirPublishedBuilds) {
  OnlineServer server;
  OnlineGame a(server.baseUrl(), testing::SecretId(30), "청코너");
  OnlineGame b(server.baseUrl(), testing::SecretId(31), "홍코너");
  // The opponent's save is filled before Start, because the build is published at login and a
  // later change would not be in it.
  b.store().SetFloat("Mat_Mattzip_Hit", 777.0f);
  b.store().SetString("Uniform_Data", "1+0+0+1+0+0+0");  // owns uniform 3
  b.store().SetInt("Uniform_Curent", 3);
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  // Both start at the starting rating.
  ASSERT_TRUE(a.RunUntil([&] { return RatingOf(server, a.pvp().myPlayFabId) == 1000; }));
  // Both ratings must be on the board before either window opens, or the first player to look
  // could find no opponent.
  ASSERT_TRUE(b.RunUntil([&] { return RatingOf(server, b.pvp().myPlayFabId) == 1000; }));

  for (OnlineGame* game : {&a, &b}) {
    ASSERT_TRUE(game->Tap("PvpBtn"));
    ASSERT_TRUE(game->RunUntil([&] { return FightListDone(*game); }));
    EXPECT_EQ(game->pvp().row(0), Row::Ready);
    EXPECT_EQ(game->pvp().row(1), Row::Empty) << "no one else, and never the player";
    EXPECT_FALSE(game->pvp().rows[1]->activeSelf());
    EXPECT_EQ(game->pvp().tierText[0]->text, "1000");
    EXPECT_EQ(game->pvp().myTierScore, 1000);
  }
  EXPECT_EQ(a.pvp().userName[0]->text, "홍코너");
  EXPECT_EQ(b.pvp().userName[0]->text, "청코너");
  EXPECT_EQ(a.pvp().userInnerId[0], b.pvp().myPlayFabId);
  // The build is read by key, as the opponent published it.
  const auto build = a.pvp().BuildOfRow(0);
  // Slot 7 carries the toughness, slot 8 the worn uniform and slot 9 the name. The toughness is
  // compared with what b's own prefs report, not with the 777 put in its save.
  EXPECT_EQ(build[7], b.prefs().Mat_Mattzip());
  EXPECT_EQ(build[8], "3");
  EXPECT_EQ(build[9], "홍코너");
  EXPECT_EQ(a.pvp().userMattzip[0]->text, build[7]);
}

TEST(PvpWindow, TheFightListHoldsFiveBotsNearTheRatingAndTheTopListNamesEveryone) {
  OnlineServer server(40);
  OnlineGame game(server.baseUrl(), testing::SecretId(32), "도전자");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Tap("PvpBtn"));
  EXPECT_EQ(game.run.harness.Text("pvpTicket"), "5");
  ASSERT_TRUE(game.RunUntil([&] { return FightListDone(game); }));
  for (std::size_t i = 0; i < PlayFabLogin::kRows; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(game.pvp().row(i), Row::Ready);
    EXPECT_NE(game.pvp().userInnerId[i], game.pvp().myPlayFabId);
    EXPECT_FALSE(game.pvp().userName[i]->text.empty());
    const auto build = game.pvp().BuildOfRow(i);
    for (const std::string& value : build) EXPECT_FALSE(value.empty());
  }

  ASSERT_TRUE(game.Tap("PvpRankingTab"));
  engine::Node* list = game.pvp().View_Ranking->GetChild(0);
  // Counts only active children that carry a RankingCard, so hidden cards and other nodes in the
  // list do not add to the total.
  const auto cards = [&] {
    std::size_t count = 0;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      const engine::Node* card = list->GetChild(i);
      if (card->activeSelf() && card->GetBehaviour<RankingCard>()) ++count;
    }
    return count;
  };
  // 41 is the 40 bots plus the player, who is listed at the starting rating even without a duel.
  ASSERT_TRUE(game.RunUntil([&] { return cards() == 41u && !game.OverlayShown(); }));
  EXPECT_TRUE(list->GetChild(0)->GetChild(0)->GetChild(0)->activeSelf()) << "the first's medal";
  EXPECT_FALSE(list->GetChild(0)->GetChild(1)->GetComponent<engine::TextLabel>()->text.empty());
  // A player who never fought shows no rank yet.
  EXPECT_TRUE(game.pvp().View_Ranking_Child->activeInHierarchy());
  // The player's own box holds the rank, the name and the rating as children 0, 1 and 2. Before a
  // first duel the rank is a dash although the rating already reads 1000.
  const auto own = [&](std::size_t i) {
    return game.pvp().myRankingBox->GetChild(i)->GetComponent<engine::TextLabel>()->text;
  };
  EXPECT_EQ(own(0), "-");
  EXPECT_EQ(own(1), "도전자");
  EXPECT_EQ(own(2), "1000");

  // The list is read once until the window lets it go.
  ASSERT_TRUE(game.Tap("RewardTab"));
  EXPECT_TRUE(game.run.harness.IsActive("View_Reword"));
  ASSERT_TRUE(game.Tap("PvpRankingTab"));
  // Checked right after the tap with no RunUntil: the cards must still be there and the overlay
  // down, whereas a fresh read would have to wait for the server.
  EXPECT_EQ(cards(), 41u);
  EXPECT_FALSE(game.OverlayShown());
}

TEST(PvpWindow, TheServerTakesOnlyTheStartingRatingFromTheGame) {
  OnlineServer server;
  OnlineGame game(server.baseUrl(), testing::SecretId(33), "규칙");
  game.store().SetInt("isFirstPVP", 1);  // an old save on a new account
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunUntil([&] { return RatingOf(server, game.pvp().myPlayFabId) == 1000; }));
  EXPECT_FALSE(game.prefs().isFirstPVP());
  // The first-duel diamonds are not owed to a new account: nothing arrives.
  for (int frame = 0; frame < 60; ++frame) game.run.harness.Step();
  // The logged refusal shows that the server has answered the claim, so the empty mailbox below is
  // a result and not just an early look.
  EXPECT_TRUE(game.RunUntil([&] { return game.run.harness.Logged("NoGrant"); }));
  auto mail = server.Direct()->listMail(game.pvp().myPlayFabId, 0, 100);
  ASSERT_TRUE(mail);
  EXPECT_TRUE(mail->empty());

  game.pvp().SubmitScore(5000);
  // Waiting for the failure message puts the database read after the server's answer. The rating
  // is then still 1000, not the 5000 sent.
  EXPECT_TRUE(game.RunUntil(
      [&] { return game.run.harness.Logged("플레이팹에서 플레이어 정보 얻어오는데 실패했따."); }));
  EXPECT_EQ(RatingOf(server, game.pvp().myPlayFabId), 1000);
}

TEST(PvpWindow, TheRewardCodeBecomesMailBeforeItIsSpent) {
  struct Case {
    const char* name;
    std::int64_t code;
    // With a value, the code is paid together with a debt of that many diamonds. Without one, only
    // the RC balance is set, so the server has nothing to mail for it.
    std::optional<std::int64_t> owed;  // diamonds the server owes for it
    std::int64_t mailed;               // 0: no mail
    const char* message;
    // The RC balance once the code is handled: weekly code 4 goes to 0, while season code 12 goes
    // down by 10 and leaves 2.
    std::int64_t rcAfter;
  };
  const Case cases[] = {
      {"weekly 4-10", 4, 500, 500, "PvP 주간보상", 0},
      {"weekly, already mailed", 4, std::nullopt, 0, "", 0},
      {"season", 12, 150, 150, "PvP 지난시즌 보상", 2},
      {"code 9", 9, std::nullopt, 0, "", 0},
  };
  // Each case gets its own player, 40 to 43, besides a fresh server and save, so no mail or
  // balance carries over to the next one.
  int n = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineServer server;
    OnlineGame game(server.baseUrl(), testing::SecretId(n++), "보상");
    ASSERT_TRUE(game.Start());
    const std::string id = game.pvp().myPlayFabId;
    // The first login is over once it has rated the new player.
    ASSERT_TRUE(game.RunUntil([&] { return RatingOf(server, id) == 1000; }));
    {
      // The storage handle lives only in this block, so it is closed before the game asks the
      // server about the code.
      auto direct = server.Direct();
      if (c.owed) {
        ASSERT_TRUE(direct->payRewardOnce("test", id, "RC", c.code, {"diamond", *c.owed}, 0));
      } else {
        ASSERT_TRUE(direct->setBalance(id, "RC", c.code));
      }
    }
    game.pvp().RewordRC();  // the next login
    // Takes the first currency as RC, the only one these accounts are expected to hold. A failed
    // read or an empty inventory gives -1, which matches no expected balance, so the wait goes on.
    const auto rc = [&] {
      auto inventory = server.Direct()->inventory(id);
      return inventory && !inventory->currencies.empty() ? inventory->currencies[0].second : -1;
    };
    // The mailbox is read once, with no wait of its own, because the mail has to exist before the
    // code is spent. A game that spent the code first could reach the expected balance with the
    // mail still missing, and the size check would fail.
    ASSERT_TRUE(game.RunUntil([&] { return rc() == c.rcAfter; })) << "RC " << rc();
    auto mail = server.Direct()->listMail(id, 0, 100);
    ASSERT_TRUE(mail);
    if (c.mailed == 0) {
      // A code with nothing owed is still used up, but must leave no mail behind.
      EXPECT_TRUE(mail->empty());
    } else {
      ASSERT_EQ(mail->size(), 1u);
      EXPECT_EQ(mail->front().itemCode, "diamond");
      EXPECT_EQ(mail->front().itemCount, c.mailed);
      EXPECT_EQ(mail->front().message, c.message);
    }
  }
}

}  // namespace
}  // namespace online
