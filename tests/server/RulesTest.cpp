// The rules the server keeps for the game: the PVP rating moves only by a duel's steps and
// owes an account its first-duel diamonds once, a coupon's answer can be asked for again
// until its mail is sent, and cloud values carry versions and keep the one they replaced.
#include <thread>

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class RulesTest : public ServerTest {
 protected:
  Reply rate(const Account& who, json value) {
    return call("/Client/UpdatePlayerStatistics",
                {{"Statistics", {{{"StatisticName", "PVP_TIER"}, {"Value", value}}}}}, who.ticket);
  }
  int ratingOf(const Account& who) {
    auto r = call("/Client/GetLeaderboardAroundPlayer",
                  {{"StatisticName", "PVP_TIER"}, {"MaxResultsCount", 1}}, who.ticket);
    EXPECT_EQ(r.status, 200) << r.body.dump();
    return r.body["data"]["Leaderboard"][0]["StatValue"];
  }
  Reply mailDiamonds(const Account& who, int count) {
    return call("/v1/mail/send", {{"item_code", "diamond"}, {"item_count", count}}, who.ticket);
  }
};

TEST_P(RulesTest, ThePvpRatingMovesOnlyByTheStepsOfADuel) {
  auto me = login("rated");
  struct Step {
    int value;
    int status;
    int after;  // the rating the board holds then
  };
  const Step steps[] = {
      {1003, 400, 0},     // unrated: only the start
      {900, 400, 0},      //
      {1000, 200, 1000},  // the start
      {1000, 400, 1000},  // not again
      {1003, 200, 1003},  // a win
      {1006, 200, 1006},  // another
      {1004, 200, 1004},  // a loss
      {1010, 400, 1004},  // no jump
      {1001, 400, 1004},  // no bigger loss
      {1002, 200, 1002},  //
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.value);
    auto r = rate(me, step.value);
    EXPECT_EQ(r.status, step.status) << r.body.dump();
    if (r.status == 400) {
      EXPECT_EQ(r.body["error"], "InvalidParams");
      EXPECT_NE(r.body["errorMessage"].get<std::string>().find("PVP_TIER"), std::string::npos);
    }
    EXPECT_EQ(ratingOf(me), step.after);
  }

  // At the bottom a loss keeps 1; nothing goes below it.
  auto low = login("low");
  auto direct = openDirect();
  ASSERT_TRUE(direct);
  ASSERT_TRUE(direct->setStatistics(low.playerId, {{"PVP_TIER", 2}}, 0));
  EXPECT_EQ(rate(low, 0).status, 400);
  EXPECT_EQ(rate(low, 1).status, 200);
  EXPECT_EQ(rate(low, 1).status, 200);
  EXPECT_EQ(rate(low, -1).status, 400);
  EXPECT_EQ(ratingOf(low), 1);

  // A refused rating writes nothing beside it either.
  auto r = call("/Client/UpdatePlayerStatistics",
                {{"Statistics",
                  {{{"StatisticName", "WEEKLY_BEST"}, {"Value", 7}},
                   {{"StatisticName", "PVP_TIER"}, {"Value", 5000}}}}},
                low.ticket);
  EXPECT_EQ(r.status, 400);
  auto weekly = call("/Client/GetLeaderboard",
                     {{"StatisticName", "WEEKLY_BEST"}, {"StartPosition", 0}}, low.ticket);
  EXPECT_TRUE(weekly.body["data"]["Leaderboard"].empty()) << weekly.body.dump();
}

TEST_P(RulesTest, TwoResultsAtOnceCannotBothStepFromTheSameRating) {
  auto me = login("racer");
  ASSERT_EQ(rate(me, 1000).status, 200);
  std::vector<int> statuses(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    threads.emplace_back([&, i] {
      testkit::HttpClient own(server_->port());
      statuses[i] =
          client(own, "/Client/UpdatePlayerStatistics",
                 {{"Statistics", {{{"StatisticName", "PVP_TIER"}, {"Value", 1003}}}}}, me.ticket)
              .status;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
  EXPECT_EQ(ratingOf(me), 1003);
}

TEST_P(RulesTest, AnAccountsFirstDuelResultOwesItOneHundredDiamondsOnce) {
  auto me = login("first-duel");
  auto mine = identity("first-duel", "첫대전");
  ASSERT_EQ(me.playerId, mine.playerId);
  // Starting at 1000 is no duel: nothing is owed (a new guest cannot farm it).
  ASSERT_EQ(rate(me, 1000).status, 200);
  EXPECT_EQ(mailDiamonds(mine, 100).status, 403);
  ASSERT_EQ(rate(me, 998).status, 200);
  ASSERT_EQ(rate(me, 1001).status, 200);
  EXPECT_EQ(mailDiamonds(mine, 100).status, 200);
  EXPECT_EQ(mailDiamonds(mine, 100).status, 403);
  // Not again after a new season either.
  auto direct = openDirect();
  ASSERT_TRUE(direct);
  ASSERT_TRUE(direct->clearBoard("PVP_TIER"));
  ASSERT_EQ(rate(me, 1000).status, 200);
  ASSERT_EQ(rate(me, 1003).status, 200);
  EXPECT_EQ(mailDiamonds(mine, 100).status, 403);
}

TEST_P(RulesTest, ACouponIsAnsweredAgainUntilItsMailIsSent) {
  ASSERT_EQ(
      admin("/admin/coupon",
            {{"code", "AGAIN"}, {"item_code", "gupbap"}, {"item_count", 30}, {"usage_limit", 1}})
          .status,
      200);
  auto me = identity("coupon-again", "다시");
  auto other = identity("coupon-other", "남");
  for (int round = 0; round < 2; ++round) {
    auto r = call("/v1/coupon/use", {{"code", "AGAIN"}}, me.ticket);
    ASSERT_EQ(r.status, 200) << r.body.dump();
    EXPECT_EQ(r.body["item_code"], "gupbap");
    EXPECT_EQ(r.body["item_count"], 30);
  }
  // Answered twice, used once: the limit of one still lets no one else in, and one grant
  // was made.
  EXPECT_EQ(call("/v1/coupon/use", {{"code", "AGAIN"}}, other.ticket).status, 409);
  auto send = [&] {
    return call("/v1/mail/send", {{"item_code", "gupbap"}, {"item_count", 30}}, me.ticket).status;
  };
  EXPECT_EQ(send(), 200);
  EXPECT_EQ(send(), 403);
  auto after = call("/v1/coupon/use", {{"code", "AGAIN"}}, me.ticket);
  EXPECT_EQ(after.status, 409);
  EXPECT_EQ(after.body["error"], "CouponAlreadyUsed");
}

TEST_P(RulesTest, CloudValuesCarryVersionsAndKeepTheOneTheyReplaced) {
  auto me = identity("versions", "판");
  auto save = [&](const std::string& value, std::optional<std::int64_t> ifVersion) {
    json body = {{"key", "snapshot"}, {"value", value}, {"private", true}};
    if (ifVersion) body["if_version"] = *ifVersion;
    return call("/v1/storage/save", body, me.ticket);
  };
  auto load = [&](bool previous) {
    return call("/v1/storage/load", {{"key", "snapshot"}, {"previous", previous}}, me.ticket);
  };
  EXPECT_EQ(load(false).status, 404);
  EXPECT_EQ(save("one", std::int64_t{1}).status, 409);  // nothing to save over
  auto first = save("one", std::int64_t{0});
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["version"], 1);
  EXPECT_GT(first.body["updated_ms"].get<std::int64_t>(), 0);
  EXPECT_EQ(load(true).status, 404);  // no earlier value yet

  auto second = save("two", std::nullopt);
  EXPECT_EQ(second.body["version"], 2);
  auto conflict = save("three", std::int64_t{0});
  EXPECT_EQ(conflict.status, 409);
  EXPECT_EQ(conflict.body["error"], "VersionMismatch");
  EXPECT_EQ(save("three", std::int64_t{1}).status, 409);
  EXPECT_EQ(save("three", std::int64_t{2}).body["version"], 3);

  auto now = load(false);
  EXPECT_EQ(now.body["value"], "three");
  EXPECT_EQ(now.body["version"], 3);
  auto before = load(true);
  EXPECT_EQ(before.body["value"], "two");
  EXPECT_EQ(before.body["version"], 2);
  EXPECT_EQ(save("x", std::int64_t{-1}).status, 400);
}

TUGRA_BACKENDS(RulesTest);

}  // namespace
}  // namespace server::testing
