// The rest of the game service against a real server: the notice after the story, the
// rankings window's three tables, the first-duel diamonds an account is owed, and the
// game's own server as the app starts it.
#include <gtest/gtest.h>

#include "online/RankingCard.h"
#include "platform/LocalServer.h"
#include "server/Crypto.h"
#include "server/TopLists.h"
#include "tests/online/Folder.h"
#include "tests/online/OnlineFixture.h"

namespace online {
namespace {

using testing::OnlineGame;
using testing::OnlineServer;

TEST(OnlineExtras, TheNoticeOpensOnceThePlayerIsKnownAfterTheStory) {
  OnlineServer server;
  server.Admin("/admin/notice", {{"text", "오늘 밤 점검이 있습니다. 보상은 우편으로!"}});
  OnlineGame game(server.baseUrl(), testing::SecretId(70), "공지");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunUntil([&] { return game.run.harness.IsActive("NoticeBanner"); }));
  EXPECT_EQ(game.run.harness.Text("NoticeText"), "오늘 밤 점검이 있습니다. 보상은 우편으로!");
  ASSERT_TRUE(game.Tap("NoticeCloseBtn"));

  server.Admin("/admin/notice", {{"text", ""}});
  ASSERT_TRUE(game.Tap("OnlineBtn"));
  ASSERT_TRUE(game.Tap("NoticeBtn"));
  ASSERT_TRUE(game.RunUntil([&] { return game.run.harness.IsActive("NoticeBanner"); }));
  EXPECT_EQ(game.run.harness.Text("NoticeText"), PlayNANOOExample::kNoNotice);
}

TEST(OnlineExtras, TheRankingWindowFillsEachTableFromTheService) {
  OnlineServer server(12);
  OnlineGame game(server.baseUrl(), testing::SecretId(71), "순위표");
  game.store().SetInt("MaxGet_MuganTop2", 8);
  ASSERT_TRUE(game.Start());
  const auto cards = [&](const char* list) {
    // The upgrade window has lists of the same names.
    engine::Node* window = game.run.harness.Find("RankingPage");
    engine::Node* container = window ? window->Find(list) : nullptr;
    std::vector<std::string> names;
    for (std::size_t i = 0; container && i < container->childCount(); ++i) {
      engine::Node* card = container->GetChild(i);
      if (card->activeSelf() && card->GetBehaviour<RankingCard>()) {
        names.push_back(card->GetChild(1)->GetComponent<engine::TextLabel>()->text);
      }
    }
    return names;
  };
  const auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // Toughness: the player's own record goes first, then the list of 12 bots and the player.
  ASSERT_TRUE(game.Tap("RankingBtn"));
  ASSERT_TRUE(
      game.RunUntil([&] { return cards("power_Rect").size() == 13 && !game.OverlayShown(); }));
  EXPECT_TRUE(has(cards("power_Rect"), "순위표"));
  // Tower: the best floor cleared (7) is recorded on the way.
  ASSERT_TRUE(game.Tap("TrainTab"));
  ASSERT_TRUE(
      game.RunUntil([&] { return cards("train_Rect").size() == 13 && !game.OverlayShown(); }));
  EXPECT_TRUE(cards("power_Rect").empty());
  auto tower = server.Direct()->rankingTop("mugantop");
  ASSERT_TRUE(tower);
  bool recorded = false;
  for (const auto& row : (*tower)->rows())
    recorded = recorded || (row.nickname == "순위표" && row.value == 7);
  EXPECT_TRUE(recorded);
  // The mini game: the best combo is recorded when it rises; the tab only reads.
  ASSERT_TRUE(game.Tap("MiniTab"));
  ASSERT_TRUE(
      game.RunUntil([&] { return cards("mini_Rect").size() == 12 && !game.OverlayShown(); }));
  EXPECT_FALSE(has(cards("mini_Rect"), "순위표"));
  game.prefs().set_MaxGet_MiniGame(55);
  ASSERT_TRUE(game.Tap("PowerTab"));
  ASSERT_TRUE(game.RunUntil([&] { return !game.OverlayShown(); }));
  ASSERT_TRUE(game.Tap("MiniTab"));
  ASSERT_TRUE(game.RunUntil([&] { return has(cards("mini_Rect"), "순위표"); }));
}

TEST(OnlineExtras, AnAccountOwedItsFirstDuelDiamondsGetsThemOnce) {
  OnlineServer server;
  const std::string secret = testing::SecretId(72);
  {
    // The account fought its first duel last season: the server owes it the diamonds.
    auto direct = server.Direct();
    auto account = direct->login(server::sha256Hex(secret), true, "", 0);
    ASSERT_TRUE(account);
    ASSERT_TRUE(direct->submitRating(account->value.id, "PVP_TIER", 1000, 0));
    ASSERT_TRUE(direct->submitRating(account->value.id, "PVP_TIER", 1003, 0));
    ASSERT_TRUE(direct->clearBoard("PVP_TIER"));
  }
  OnlineGame game(server.baseUrl(), secret, "첫대전");
  game.store().SetInt("isFirstPVP", 1);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunUntil([&] { return game.run.harness.IsActive("PostDot0"); }));
  auto mail = server.Direct()->listMail(game.pvp().myPlayFabId, 0, 100);
  ASSERT_TRUE(mail);
  ASSERT_EQ(mail->size(), 1u);
  EXPECT_EQ(mail->front().itemCode, "diamond");
  EXPECT_EQ(mail->front().itemCount, 100);
  EXPECT_EQ(mail->front().message, "PvP 주간보상");
  EXPECT_FALSE(game.prefs().isFirstPVP());
}

TEST(LocalServer, TheGamesOwnServerListensOnLoopbackOverItsFolderAndStops) {
  testing::Folder folder;
  const platform::LinkSettings links;
  auto started = platform::LocalServer::Start(
      {TUGRA_SERVER_BINARY,
       folder.Path(),
       3,
       links.TITLE_ID,
       {links.RANKING_MATTZIP, links.RANKING_MUGANTOP, links.RANKING_MINIGAME}});
  ASSERT_TRUE(started) << started.error().message;
  platform::LocalServer& local = **started;
  EXPECT_EQ(local.baseUrl().rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(folder / platform::LocalServer::kDatabaseName));

  // It serves the game with the settings it was given: its title, its bots.
  server::testkit::HttpClient raw(local.port());
  const auto refused =
      raw.post("/Client/LoginWithCustomID",
               R"({"TitleId":"OTHER","CustomId":"someone-else-entirely","CreateAccount":true})");
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.body.find("InvalidTitleId"), std::string::npos);
  OnlineGame game(local.baseUrl(), testing::SecretId(73), "로컬");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Tap("PvpBtn"));
  ASSERT_TRUE(game.RunUntil(
      [&] { return !game.OverlayShown() && game.pvp().row(2) == PlayFabLogin::Row::Ready; }));

  EXPECT_EQ(local.Stop(), 0);
  EXPECT_EQ(local.Stop(), -1) << "stopped once";
  platform::LocalServer::Options missing;
  missing.program = "/nonexistent/tugra-server";
  missing.dataFolder = folder.Path();
  auto again = platform::LocalServer::Start(missing);
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().message.find("no server program"), std::string::npos);
}

}  // namespace
}  // namespace online
