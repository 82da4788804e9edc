#include <thread>

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

// A board players write freely (the PVP rating moves only by the steps of a duel).
constexpr const char* kBoard = "WEEKLY_BEST";

// The top lists are served from memory: they must still show each answered write.
class HotReadsTest : public ServerTest {
 protected:
  // 120 players on the board at 1000, 1002, ... 1238 (the 100th at 1040) and in the
  // ranking at the same scores, written straight to the database before the server has
  // read either list. Even values, so the odd ones written below never tie.
  void seedCrowd() {
    auto direct = openDirect();
    ASSERT_TRUE(direct);
    for (int i = 0; i < 120; ++i) {
      auto player = direct->login(sha256Hex("crowd" + std::to_string(i)), true, "군중", 0);
      ASSERT_TRUE(player);
      ASSERT_TRUE(direct->setStatistics(player->value.id, {{kBoard, 1000 + 2 * i}}, 0));
      ASSERT_TRUE(direct->recordScore("mattzip", player->value.id, 1000 + 2 * i, "", 0));
    }
  }

  json board(const Account& who) {
    auto r = call("/Client/GetLeaderboard",
                  {{"StatisticName", kBoard}, {"StartPosition", 0}, {"MaxResultsCount", 100}},
                  who.ticket);
    EXPECT_EQ(r.status, 200) << r.body.dump();
    return r.body["data"]["Leaderboard"];
  }
  json ranking(const Account& who) {
    auto r = call("/v1/ranking/list", {{"table", "mattzip"}, {"limit", 100}}, who.ticket);
    EXPECT_EQ(r.status, 200) << r.body.dump();
    return r.body["list"];
  }
  static int placeOf(const json& list, const char* idField, const std::string& id) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].value(idField, "") == id) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_P(HotReadsTest, TheLeaderboardShowsEveryWriteOfThisInstanceAtOnce) {
  seedCrowd();
  auto me = login("climber");
  auto stat = [&](std::int64_t value) {
    ASSERT_EQ(call("/Client/UpdatePlayerStatistics",
                   {{"Statistics", {{{"StatisticName", kBoard}, {"Value", value}}}}}, me.ticket)
                  .status,
              200);
  };
  struct Step {
    std::int64_t value;
    int place;  // -1: not in the top 100
    std::int64_t last;
  };
  // Below the 100th, to the top, down within the list, out, just in, and out again.
  const Step steps[] = {{500, -1, 1040},  {5000, 0, 1042},  {1237, 1, 1042},
                        {1039, -1, 1040}, {1041, 99, 1041}, {10, -1, 1040}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.value);
    stat(step.value);
    auto top = board(me);
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(placeOf(top, "PlayFabId", me.playerId), step.place);
    EXPECT_EQ(top[99]["StatValue"], step.last);
  }
  // A new nickname shows at once too.
  stat(7000);
  EXPECT_TRUE(board(me)[0]["DisplayName"].is_null());
  identity("climber", "등반가");
  EXPECT_EQ(board(me)[0]["DisplayName"], "등반가");
}

TEST_P(HotReadsTest, TheRankingShowsEveryWriteOfThisInstanceAtOnce) {
  seedCrowd();
  auto me = identity("ranker", "순위");
  EXPECT_EQ(ranking(me).size(), 100u);
  auto record = [&](std::int64_t score) {
    ASSERT_EQ(call("/v1/ranking/record", {{"table", "mattzip"}, {"score", score}, {"tag", "7"}},
                   me.ticket)
                  .status,
              200);
  };
  record(901);
  EXPECT_EQ(placeOf(ranking(me), "nickname", "순위"), -1);
  record(1101);  // below 1102 ... 1238
  auto top = ranking(me);
  ASSERT_EQ(placeOf(top, "nickname", "순위"), 69);
  EXPECT_EQ(top[69]["tag"], "7");
  EXPECT_EQ(top[69]["rank"], 70);
  EXPECT_EQ(top[99]["score"], 1042);
  record(50);  // the best score stays
  EXPECT_EQ(placeOf(ranking(me), "nickname", "순위"), 69);
}

TEST_P(HotReadsTest, WritesOfAnotherInstanceShowWithinTheStalenessBound) {
  auto me = identity("far", "멀리");
  auto second = startServer(serverFlags());
  ASSERT_TRUE(second->running()) << startError_;
  EXPECT_TRUE(ranking(me).empty());
  testkit::HttpClient other(second->port());
  ASSERT_EQ(
      client(other, "/v1/ranking/record", {{"table", "mattzip"}, {"score", 5}}, me.ticket).status,
      200);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ranking(me).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(ranking(me).size(), 1u);
}

TUGRA_BACKENDS(HotReadsTest);

}  // namespace
}  // namespace server::testing
