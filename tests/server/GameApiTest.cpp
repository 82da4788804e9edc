/*
 * Drives the game's HTTP endpoints and the admin command line against a running server: accounts,
 * time, mail, coupons, storage, rankings, notices, invites and weekly PvP rewards. Tests usually
 * set up state with an admin call, a direct write to the database or the server binary run as a
 * program, then look at the result through the player's own requests. One rule links several of
 * them: a coupon or a PvP reward records a grant, and /v1/mail/send turns that grant into mail
 * once. Two plain tests check the reward table and the naming of reward runs without a server.
 */
#include <chrono>
#include <cstdio>
#include <ctime>

#include "server/Admin.h"
#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class GameApiTest : public ServerTest {};

// Checks the whole shape of an error answer: HTTP status, error code and a message that is not
// empty. A missing field is read as an empty string, so it fails the comparison instead of
// throwing.
void expectRefusal(const Reply& r, int http, const std::string& error) {
  EXPECT_EQ(r.status, http) << r.body.dump();
  EXPECT_EQ(r.body.value("status", ""), "error");
  EXPECT_EQ(r.body.value("error", ""), error) << r.body.dump();
  EXPECT_FALSE(r.body.value("message", "").empty());
}

// The same name given to identity() and login() must lead to one player, whichever API created the
// account. The nickname set through the first then shows up on the leaderboard read through the
// second.
TEST_P(GameApiTest, IdentityIsTheSameAccountAsTheCustomIdLogin) {
  auto nano = identity("hero", "용사");
  auto fab = login("hero");
  EXPECT_EQ(nano.playerId, fab.playerId);
  // The identity's nickname is the leaderboard display name.
  ASSERT_EQ(call("/Client/UpdatePlayerStatistics",
                 {{"Statistics", {{{"StatisticName", "PVP_TIER"}, {"Value", 1000}}}}}, fab.ticket)
                .status,
            200);
  auto top = call("/Client/GetLeaderboard", {{"StatisticName", "PVP_TIER"}, {"StartPosition", 0}},
                  fab.ticket);
  EXPECT_EQ(top.body["data"]["Leaderboard"][0]["DisplayName"], "용사");

  expectRefusal(call("/v1/identity", {{"userId", "u-123456"}, {"nickname", "Geust-123456"}}), 400,
                "InvalidRequest");
  expectRefusal(call("/v1/identity", {{"userId", customId("x")}}), 400, "InvalidRequest");
  // No ticket and an unknown ticket are both 401, but with different codes, so a client can tell
  // them apart.
  expectRefusal(call("/v1/mail/list", json::object()), 401, "NotAuthenticated");
  expectRefusal(call("/v1/mail/list", json::object(), "forged"), 401, "InvalidSessionTicket");

  auto time = parse(client_->request("GET", "/v1/time", ""));
  ASSERT_EQ(time.status, 200);
  // The bound is a moment in September 2020 in milliseconds. A time given in seconds would be
  // about a thousand times smaller and fail.
  EXPECT_GT(time.body["serverTime"].get<std::int64_t>(), 1600000000000LL);
  EXPECT_EQ(call("/v1/access", json::object(), nano.ticket).status, 200);
}

// The game's trusted clock sets itself by this answer: no ticket, the server's own time in
// milliseconds, and the same moment as text.
TEST_P(GameApiTest, TheTimeNeedsNoTicketAndIsTheServersClock) {
  const auto wall = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // Two local readings enclose the request, so the served time has to lie between them. No
  // tolerance is needed because the server runs on the same machine and reads the same clock.
  const std::int64_t before = wall();
  auto time = parse(client_->request("GET", "/v1/time", ""));
  const std::int64_t after = wall();
  ASSERT_EQ(time.status, 200) << time.body.dump();
  EXPECT_EQ(time.body.value("status", ""), "success");
  const std::int64_t served = time.body["serverTime"].get<std::int64_t>();
  EXPECT_GE(served, before);
  EXPECT_LE(served, after);
  // The text reads back as the same moment.
  const std::string iso = time.body.value("iso", "");
  std::tm utc{};
  int millis = -1;
  // sscanf returns the number of fields it filled, so 7 means that the date, the time and the
  // milliseconds were all read.
  ASSERT_EQ(std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &utc.tm_year, &utc.tm_mon,
                        &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &millis),
            7)
      << iso;
  // std::tm counts years from 1900 and months from 0, so March 2026 is held as 126 and 2.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm reads the fields as UTC; mktime would apply the local time zone and shift the result.
  EXPECT_EQ(std::int64_t{timegm(&utc)} * 1000 + millis, served) << iso;

  // The path exists but does not take POST, hence 405 and not 404.
  EXPECT_EQ(parse(client_->request("POST", "/v1/time", "{}")).status, 405);
}

// Follows one mail item from sending through listing to its claim, then checks who sees mail for
// everyone and mail that has expired.
TEST_P(GameApiTest, MailIsListedAndClaimedOnce) {
  auto me = identity("me", "나");
  auto you = identity("you", "너");
  ASSERT_EQ(admin("/admin/mail", {{"player_id", me.playerId},
                                  {"item_code", "gupbap"},
                                  {"item_count", 30},
                                  {"expire_days", 365},
                                  {"message", "null"}})
                .status,
            200);
  auto list = call("/v1/mail/list", json::object(), me.ticket);
  ASSERT_EQ(list.status, 200);
  ASSERT_EQ(list.body["item"].size(), 1u);
  const auto item = list.body["item"][0];
  EXPECT_EQ(item["item_code"], "gupbap");
  EXPECT_EQ(item["item_count"], 30);
  // The message is the four-letter text null, and it must come back as that text and not as a JSON
  // null.
  EXPECT_EQ(item["message"], "null");
  const std::string uid = item["uid"];

  // Another player's claim gets the same 404 as a mail that does not exist. It comes before the
  // owner's claim on purpose: the claim after it succeeds, so the failed one used nothing up.
  expectRefusal(call("/v1/mail/use", {{"uid", uid}}, you.ticket), 404, "MailNotFound");
  auto used = call("/v1/mail/use", {{"uid", uid}}, me.ticket);
  ASSERT_EQ(used.status, 200);
  EXPECT_EQ(used.body["item_code"], "gupbap");
  EXPECT_EQ(used.body["item_count"], 30);
  expectRefusal(call("/v1/mail/use", {{"uid", uid}}, me.ticket), 409, "MailAlreadyUsed");
  // Claimed mail leaves the list, although its uid is still known well enough to answer 409 above.
  EXPECT_TRUE(call("/v1/mail/list", json::object(), me.ticket).body["item"].empty());

  // Mail to everyone reaches both; expired mail is neither listed nor claimable.
  ASSERT_EQ(admin("/admin/mail", {{"all", true}, {"item_code", "key"}, {"item_count", 5}}).status,
            200);
  {
    auto direct = openDirect();
    ASSERT_TRUE(direct);
    ASSERT_TRUE(direct->sendMail(you.playerId, {"", "diamond", 9, "old", 1000}, 500));
  }
  auto mine = call("/v1/mail/list", json::object(), me.ticket);
  auto yours = call("/v1/mail/list", json::object(), you.ticket);
  ASSERT_EQ(mine.body["item"].size(), 1u);
  // One entry, the key: the diamond mail written straight into the database is left out because it
  // has expired.
  ASSERT_EQ(yours.body["item"].size(), 1u);
  EXPECT_EQ(yours.body["item"][0]["item_code"], "key");
}

// A self-mail is accepted when it matches a grant the server recorded earlier. The test goes from
// no grant, through a wrong count, to the matching send and then its repeat.
TEST_P(GameApiTest, PlayersMayMailThemselvesOnlyWhatTheServerOwesThem) {
  auto me = identity("sender", "보내는이");
  expectRefusal(
      call(
          "/v1/mail/send",
          {{"item_code", "diamond"}, {"item_count", 999999}, {"expire_days", 365}, {"message", ""}},
          me.ticket),
      403, "NoGrant");

  ASSERT_EQ(admin("/admin/coupon", {{"code", "WELCOME30"},
                                    {"item_code", "gupbap"},
                                    {"item_count", 30},
                                    {"usage_limit", 100}})
                .status,
            200);
  auto coupon = call("/v1/coupon/use", {{"code", "WELCOME30"}}, me.ticket);
  ASSERT_EQ(coupon.status, 200);
  // The game mails the coupon's items to itself; counts may come as quoted numbers.
  auto wrongCount =
      call("/v1/mail/send", {{"item_code", "gupbap"}, {"item_count", 31}, {"expire_days", 365}},
           me.ticket);
  expectRefusal(wrongCount, 403, "NoGrant");
  auto sent =
      call("/v1/mail/send",
           {{"item_code", "gupbap"}, {"item_count", "30"}, {"expire_days", 365}, {"message", ""}},
           me.ticket);
  ASSERT_EQ(sent.status, 200) << sent.body.dump();
  // The same request again finds no grant left, so one coupon gives one mail.
  expectRefusal(call("/v1/mail/send", {{"item_code", "gupbap"}, {"item_count", 30}}, me.ticket),
                403, "NoGrant");
  auto list = call("/v1/mail/list", json::object(), me.ticket);
  ASSERT_EQ(list.body["item"].size(), 1u);
  EXPECT_EQ(list.body["item"][0]["uid"], sent.body["uid"]);
}

// The limit of 2 is used up step by step: a takes the first use, b the second, and c finds none
// left. The refused repeat by a sits in between and must not count as a use, or b would be turned
// away.
TEST_P(GameApiTest, CouponsHonourTheirLimitAndOneUsePerPlayer) {
  ASSERT_EQ(
      admin("/admin/coupon",
            {{"code", "TWICE"}, {"item_code", "ticket"}, {"item_count", 5}, {"usage_limit", 2}})
          .status,
      200);
  auto a = identity("ca", "가");
  auto b = identity("cb", "나");
  auto c = identity("cc", "다");
  expectRefusal(call("/v1/coupon/use", {{"code", "NOPE"}}, a.ticket), 404, "CouponNotFound");
  auto first = call("/v1/coupon/use", {{"code", "TWICE"}}, a.ticket);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body["item_code"], "ticket");
  EXPECT_EQ(first.body["item_count"], 5);
  // Once its items are mailed, a second use is refused (before that it is answered again).
  ASSERT_EQ(call("/v1/mail/send", {{"item_code", "ticket"}, {"item_count", 5}}, a.ticket).status,
            200);
  expectRefusal(call("/v1/coupon/use", {{"code", "TWICE"}}, a.ticket), 409, "CouponAlreadyUsed");
  EXPECT_EQ(call("/v1/coupon/use", {{"code", "TWICE"}}, b.ticket).status, 200);
  expectRefusal(call("/v1/coupon/use", {{"code", "TWICE"}}, c.ticket), 409, "CouponExhausted");
  expectRefusal(call("/v1/coupon/use", json::object(), c.ticket), 400, "InvalidRequest");
}

// Stores a 4 MiB value and a small one under related keys, then checks that they read back
// unchanged, that another player cannot see them and that malformed saves are refused.
TEST_P(GameApiTest, CloudStorageKeepsLargeSnapshotsPrivately) {
  auto me = identity("saver", "저장");
  auto you = identity("peeker", "엿보기");
  std::string snapshot(4u << 20, 'A');
  // Every 97th byte is replaced by a letter that depends on its position: offset 97 gets t, offset
  // 194 gets m. A plain run of one letter would hide pieces that were lost and replaced or
  // swapped.
  for (std::size_t i = 0; i < snapshot.size(); i += 97)
    snapshot[i] = static_cast<char>('a' + i % 26);
  const std::string key = customId("saver");
  ASSERT_EQ(
      call("/v1/storage/save", {{"key", key}, {"value", snapshot}, {"private", true}}, me.ticket)
          .status,
      200);
  ASSERT_EQ(call("/v1/storage/save",
                 {{"key", key + "_Check"},
                  {"value", "2024-01-01-10-00-00*5000*12.5*3*4*5"},
                  {"private", true}},
                 me.ticket)
                .status,
            200);
  auto loaded = call("/v1/storage/load", {{"key", key}}, me.ticket);
  ASSERT_EQ(loaded.status, 200);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 4 MiB.
  EXPECT_TRUE(loaded.body["value"] == snapshot);
  // Another player asking for the same key reads their own (empty) storage.
  expectRefusal(call("/v1/storage/load", {{"key", key}}, you.ticket), 404, "KeyNotFound");

  // Saving under an existing key replaces its value.
  ASSERT_EQ(call("/v1/storage/save", {{"key", key + "_Check"}, {"value", "AAA"}, {"private", true}},
                 me.ticket)
                .status,
            200);
  EXPECT_EQ(call("/v1/storage/load", {{"key", key + "_Check"}}, me.ticket).body["value"], "AAA");

  // Only private storage exists, and a save says so.
  expectRefusal(
      call("/v1/storage/save", {{"key", key}, {"value", "x"}, {"private", false}}, me.ticket), 400,
      "InvalidRequest");
  // Leaving private out is refused just like false: the caller has to state it.
  expectRefusal(call("/v1/storage/save", {{"key", key}, {"value", "x"}}, me.ticket), 400,
                "InvalidRequest");
  // One byte past 6 MiB is answered with 413, while the 4 MiB snapshot above was accepted.
  expectRefusal(call("/v1/storage/save",
                     {{"key", key}, {"value", std::string((6u << 20) + 1, 'x')}, {"private", true}},
                     me.ticket),
                413, "ValueTooLarge");
  expectRefusal(
      call("/v1/storage/save", {{"key", key}, {"value", 5}, {"private", true}}, me.ticket), 400,
      "InvalidRequest");
  EXPECT_EQ(call("/v1/storage/load", {{"key", key + "_Check"}}, me.ticket).body["value"], "AAA");
}

// Records five scores for three players and checks that the list holds one row per player, sorted
// from the best score down.
TEST_P(GameApiTest, RankingsKeepEachPlayersBestAndListNicknames) {
  auto a = identity("ra", "철수");
  auto b = identity("rb", "영희");
  auto c = identity("rc", "민수");
  struct Record {
    const Account* who;
    std::int64_t score;
  };
  // The order of the records matters: b rises from 50 to 900 and the later score counts, while c
  // falls from 700 to 10 and the earlier one stays. The score of a does not fit in 32 bits, so a
  // narrower type anywhere on the way would show.
  const Record records[] = {{&a, 1234567890123400LL}, {&b, 50}, {&c, 700}, {&b, 900}, {&c, 10}};
  for (const auto& r : records) {
    ASSERT_EQ(call("/v1/ranking/record", {{"table", "mattzip"}, {"score", r.score}, {"tag", "0"}},
                   r.who->ticket)
                  .status,
              200);
  }
  auto list = call("/v1/ranking/list", {{"table", "mattzip"}, {"limit", 49}}, a.ticket);
  ASSERT_EQ(list.status, 200);
  ASSERT_EQ(list.body["list"].size(), 3u);
  const std::pair<const char*, std::int64_t> expected[] = {
      {"철수", 1234567890123400LL}, {"영희", 900}, {"민수", 700}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.body["list"][i]["nickname"], expected[i].first);
    EXPECT_EQ(list.body["list"][i]["score"], expected[i].second);
    // Ranks start at 1 while the list index starts at 0.
    EXPECT_EQ(list.body["list"][i]["rank"], i + 1);
  }
  EXPECT_EQ(
      call("/v1/ranking/list", {{"table", "mattzip"}, {"limit", 2}}, a.ticket).body["list"].size(),
      2u);
  // A known table without records gives an empty list, while an unknown name in the next call is a
  // 404.
  EXPECT_TRUE(call("/v1/ranking/list", {{"table", "minigame"}}, a.ticket).body["list"].empty());
  expectRefusal(call("/v1/ranking/record", {{"table", "nosuch"}, {"score", 1}}, a.ticket), 404,
                "UnknownRankingTable");
  expectRefusal(call("/v1/ranking/record", {{"table", "mugantop"}, {"score", -1}}, a.ticket), 400,
                "InvalidRequest");
  expectRefusal(call("/v1/ranking/list", {{"table", "mattzip"}, {"limit", 101}}, a.ticket), 400,
                "InvalidRequest");
}

TEST_P(GameApiTest, NoticeAndInviteLinks) {
  auto me = identity("inviter", "초대");
  EXPECT_EQ(call("/v1/notice", json::object(), me.ticket).body["text"], "");
  ASSERT_EQ(admin("/admin/notice", {{"text", "점검 안내"}}).status, 200);
  EXPECT_EQ(call("/v1/notice", json::object(), me.ticket).body["text"], "점검 안내");

  auto link = call("/v1/invite", {{"code", "FRIEND-01"}}, me.ticket);
  ASSERT_EQ(link.status, 200);
  // The link carries the inviter's player id beside the code, so both can be read from the URL.
  EXPECT_EQ(link.body["url"], "https://tugra.invalid/invite?code=FRIEND-01&from=" + me.playerId);
  // The characters & and = would change the meaning of the link's query string, so such a code is
  // refused.
  expectRefusal(call("/v1/invite", {{"code", "a&b=c"}}, me.ticket), 400, "InvalidRequest");
}

TEST_P(GameApiTest, AdminEndpointsNeedTheKey) {
  const json body = {{"text", "x"}};
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> headers;
    int http;
  };
  const Case cases[] = {
      {"no key", {}, 403},
      {"wrong key", {{"X-Admin-Key", "test-admin-key-0123456788"}}, 403},
      {"short key", {{"X-Admin-Key", "t"}}, 403},
      {"right key", {{"X-Admin-Key", kAdminKey}}, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Posts through the client itself because each case needs its own headers, including none at
    // all.
    EXPECT_EQ(client_->post("/admin/notice", body.dump(), c.headers).status, c.http);
  }
}

// Runs the weekly grant on four rated players, lets each collect the reward, then runs the season
// grant. The RC balance doubles as a message here: its amount is the bracket code that the client
// reads.
TEST_P(GameApiTest, WeeklyPvpGrantGivesBracketCodesAndMailableRewards) {
  std::vector<Account> players;
  auto direct = openDirect();
  ASSERT_TRUE(direct);
  // The ratings are 1100, 1090, 1080 and 1070, all different, so player i takes rank i + 1 without
  // a tie.
  for (int i = 0; i < 4; ++i) {
    players.push_back(login("pvp" + std::to_string(i)));
    // Ratings reached by duels, written as the duels' steps would have left them.
    ASSERT_TRUE(direct->setStatistics(players.back().playerId, {{"PVP_TIER", 1100 - i * 10}}, 0));
  }
  // The command line, as an operator runs it, on the same database.
  const std::string log = (dir_.path() / "admin.log").string();
  // The command runs as a separate process while the server is up, so its changes reach the
  // players through the shared database.
  ASSERT_EQ(testkit::runProgram(
                {TUGRA_SERVER_BINARY, "admin", "--storage", storageUri_, "pvp-grant"}, log),
            0);
  const int codes[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto inv = call("/Client/GetUserInventory", json::object(), players[i].ticket);
    const int code = inv.body["data"]["VirtualCurrency"]["RC"];
    EXPECT_EQ(code, codes[i]);
    // The client mails itself the bracket's diamonds, then spends the code on its item.
    auto nano =
        call("/v1/identity", {{"userId", customId("pvp" + std::to_string(i))}, {"nickname", "p"}});
    const std::string ticket = nano.body["ticket"];
    // The reward for codes 1 to 4 is 1200, 960, 640 and 500 diamonds. A 200 shows that the grant
    // was recorded for exactly that count, as any other would get 403.
    EXPECT_EQ(call("/v1/mail/send",
                   {{"item_code", "diamond"},
                    {"item_count", pvpRewardDiamonds(code)},
                    {"expire_days", 365},
                    {"message", "PvP 주간보상"}},
                   ticket)
                  .status,
              200);
  }
  const char* items[] = {"Ranking_1", "Ranking_2", "Ranking_3", "Ranking_4-10"};
  auto bought =
      call("/Client/PurchaseItem", {{"ItemId", items[3]}, {"VirtualCurrency", "RC"}, {"Price", 4}},
           players[3].ticket);
  // Player 3 holds code 4 and the item costs 4, so this purchase spends the whole balance.
  EXPECT_EQ(bought.status, 200) << bought.body.dump();

  // The season grant is a run of its own, so having been paid for the week does not block it. It
  // gives player 3, again at rank 4, the code 10, and clears the ratings, which is why the board
  // below is empty.
  ASSERT_EQ(
      testkit::runProgram(
          {TUGRA_SERVER_BINARY, "admin", "--storage", storageUri_, "pvp-grant", "--season"}, log),
      0);
  auto inv = call("/Client/GetUserInventory", json::object(), players[3].ticket);
  EXPECT_EQ(inv.body["data"]["VirtualCurrency"]["RC"], 10);
  auto board = call("/Client/GetLeaderboard", {{"StatisticName", "PVP_TIER"}, {"StartPosition", 0}},
                    players[0].ticket);
  EXPECT_TRUE(board.body["data"]["Leaderboard"].empty());
}

TEST_P(GameApiTest, AdminCommandLineCreatesCouponsAndMail) {
  auto me = identity("cli", "명령");
  const std::string log = (dir_.path() / "admin.log").string();
  const std::string bin = TUGRA_SERVER_BINARY;
  struct Case {
    std::vector<std::string> args;
    int exit;
  };
  // Exit status 0 means done, 2 a command or argument that is not understood, such as an unknown
  // item, and 1 a well-formed command that failed, here for a player who does not exist.
  const Case cases[] = {
      {{"coupon-create", "CLI100", "diamond", "100", "10"}, 0},
      {{"coupon-create", "BAD", "rocket", "1", "1"}, 2},
      {{"mail-send", me.playerId, "ssal", "7", "30", "쌀 선물"}, 0},
      {{"mail-send", "FFFFFFFFFFFFFFFF", "ssal", "7", "30"}, 1},
      {{"catalog-set", "0", "Ranking_X", "RC", "3"}, 0},
      {{"notice-set", "공지"}, 0},
      {{"bots", "5"}, 0},
      {{"no-such-command"}, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {bin, "admin", "--storage", storageUri_};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(testkit::runProgram(argv, log), c.exit);
  }
  // The results are read through the running server, which has to see what the separate admin
  // processes wrote without a restart.
  EXPECT_EQ(call("/v1/coupon/use", {{"code", "CLI100"}}, me.ticket).body["item_count"], 100);
  auto mail = call("/v1/mail/list", json::object(), me.ticket);
  ASSERT_EQ(mail.body["item"].size(), 1u);
  EXPECT_EQ(mail.body["item"][0]["message"], "쌀 선물");
  EXPECT_EQ(call("/v1/notice", json::object(), me.ticket).body["text"], "공지");
}

// Starts a server of its own with twelve bots and inspects them as a new player would: on the
// leaderboard, in their public data and in a ranking table.
TEST_P(GameApiTest, BotsGiveANewInstallOpponentsWithPlausibleBuilds) {
  // The raised rate limits keep the many quick requests below from being refused.
  auto seeded = startServer({"--bots", "12", "--rate-limit", "100000", "--rate-burst", "100000"});
  ASSERT_TRUE(seeded->running()) << startError_;
  testkit::HttpClient c(seeded->port());
  auto me = parse(c.post("/Client/LoginWithCustomID",
                         json{{"CustomId", customId("newbie")}, {"CreateAccount", true}}.dump()));
  const std::string ticket = me.body["data"]["SessionTicket"];
  auto board = client(
      c, "/Client/GetLeaderboard",
      {{"StatisticName", "PVP_TIER"}, {"StartPosition", 0}, {"MaxResultsCount", 100}}, ticket);
  // Twelve rows and not thirteen: the new player has no rating yet and so does not appear.
  ASSERT_EQ(board.body["data"]["Leaderboard"].size(), 12u);
  const char* keys[] = {"ACC", "ATK",    "BACK_GND", "CRC",     "CRD",
                        "HP",  "HP_REC", "MATT",     "UNIFORM", "userName"};
  for (const auto& entry : board.body["data"]["Leaderboard"]) {
    EXPECT_GE(entry["StatValue"].get<int>(), 900);
    auto data = client(c, "/Client/GetUserData", {{"PlayFabId", entry["PlayFabId"]}}, ticket);
    // The size is asserted before the lookups, since operator[] on a non-const JSON object adds a
    // key that is missing. Ten entries and ten names found mean that there is nothing else.
    ASSERT_EQ(data.body["data"]["Data"].size(), 10u);
    for (const char* key : keys) {
      const std::string value = data.body["data"]["Data"][key]["Value"];
      EXPECT_FALSE(value.empty()) << key;
      if (std::string(key) != "userName") {
        // Apart from userName the values are numbers kept as text, so each must parse as one.
        EXPECT_NO_THROW((void)std::stod(value)) << key << "=" << value;
      }
    }
    EXPECT_EQ(data.body["data"]["Data"]["userName"]["Value"], entry["DisplayName"]);
    EXPECT_LE(std::stod(data.body["data"]["Data"]["HP_REC"]["Value"].get<std::string>()), 0.40);
  }
  auto ranks = parse(c.post("/v1/ranking/list", json{{"table", "mattzip"}}.dump(),
                            {{"Authorization", "Bearer " + ticket}}));
  EXPECT_EQ(ranks.body["list"].size(), 12u);
  // Starting again with the same setting adds none.
  seeded->stop();
  ASSERT_TRUE(seeded->start()) << seeded->error();
  // A new client for the restarted server, since the stop ended the old connection. The ticket
  // from before the restart is still used.
  testkit::HttpClient d(seeded->port());
  auto after = client(
      d, "/Client/GetLeaderboard",
      {{"StatisticName", "PVP_TIER"}, {"StartPosition", 0}, {"MaxResultsCount", 100}}, ticket);
  EXPECT_EQ(after.body["data"]["Leaderboard"].size(), 12u);
}

// Both ends of each bracket are listed, such as 4 and 10 or 11 and 30, so a boundary moved by one
// rank is caught.
TEST(PvpRewardTable, RanksMapToTheCodesTheGameReads) {
  const std::pair<int, int> cases[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},  {10, 4},
                                       {11, 5},  {30, 5},  {31, 6},  {50, 6}, {51, 7},
                                       {100, 7}, {101, 8}, {5000, 8}};
  for (auto [rank, code] : cases) EXPECT_EQ(pvpRewardCode(rank), code) << rank;
  // Code 10, which the season grant gives, has its own amount of 150, and 9 is no reward code and
  // yields 0.
  const std::pair<int, int> diamonds[] = {{1, 1200}, {2, 960}, {3, 640}, {4, 500},  {5, 400},
                                          {6, 300},  {7, 200}, {8, 100}, {10, 150}, {9, 0}};
  for (auto [code, count] : diamonds) EXPECT_EQ(pvpRewardDiamonds(code), count) << code;
}

// A run is named after its ISO week in Korean time, nine hours ahead of UTC. The name decides
// whether a grant was already paid, so a week that turned at the wrong hour could pay twice or
// skip a payment.
TEST(PvpRewardRun, IsTheIsoWeekInKorea) {
  struct Case {
    const char* when;  // UTC
    Millis ms;
    bool season;
    const char* run;
  };
  // The second and third rows are one minute apart: 15:00 UTC on Sunday is midnight on Monday in
  // Korea, where week 53 begins. The year belongs to the week and not to the date, so 1 January
  // 2027 is still 2026-W53 and 30 December 2024 is already 2025-W01.
  const Case cases[] = {
      {"2026-12-23 12:00", 1798027200000, false, "weekly:2026-W52"},
      {"2026-12-27 14:59, Sunday night in Korea", 1798383540000, false, "weekly:2026-W52"},
      {"2026-12-27 15:00, Monday in Korea", 1798383600000, false, "weekly:2026-W53"},
      {"2026-12-31 15:00, new year in Korea", 1798729200000, true, "season:2026-W53"},
      {"2027-01-03 15:00, the first Monday of 2027", 1798988400000, false, "weekly:2027-W01"},
      {"2024-12-30 00:00, a Monday of ISO 2025", 1735516800000, false, "weekly:2025-W01"},
  };
  for (const Case& c : cases) EXPECT_EQ(defaultRewardRun(c.season, c.ms), c.run) << c.when;
}

// Repeats a grant under one run name and checks all that could be paid twice: the code, the
// diamonds and the counts in the HTTP answer.
TEST_P(GameApiTest, AGrantRunAgainPaysNobodyTwice) {
  Account first = login("again0");
  Account second = login("again1");
  auto direct = openDirect();
  ASSERT_TRUE(direct);
  for (const Account* a : {&first, &second}) {
    // The first player ranks first and gets code 1, the second gets code 2. The assertions below
    // depend on this order.
    ASSERT_TRUE(direct->setStatistics(a->playerId, {{"PVP_TIER", a == &first ? 1200 : 1100}}, 0));
  }
  const std::string log = (dir_.path() / "admin.log").string();
  // The run is named here so that both calls share it, even if the week turns while the test is
  // running.
  const std::vector<std::string> grant = {TUGRA_SERVER_BINARY, "admin", "--storage",  storageUri_,
                                          "pvp-grant",         "--run", "weekly:test"};
  ASSERT_EQ(testkit::runProgram(grant, log), 0);
  // The first player spends the code; a second run of the same week must not restore it.
  ASSERT_EQ(call("/Client/PurchaseItem",
                 {{"ItemId", "Ranking_1"}, {"VirtualCurrency", "RC"}, {"Price", 1}}, first.ticket)
                .status,
            200);
  // Repeating a paid run is not an error: the program exits with 0 and changes nothing.
  ASSERT_EQ(testkit::runProgram(grant, log), 0);
  EXPECT_EQ(call("/Client/GetUserInventory", json::object(), first.ticket)
                .body["data"]["VirtualCurrency"]["RC"],
            0);

  // The diamonds are owed once: one self-mail goes through, the next is refused.
  auto nano = call("/v1/identity", {{"userId", customId("again1")}, {"nickname", "p"}});
  // The second player has not sent any mail yet, so a grant recorded twice would still be there
  // and let the second send through.
  const std::string ticket = nano.body["ticket"];
  const json mail = {{"item_code", "diamond"},
                     {"item_count", pvpRewardDiamonds(2)},
                     {"expire_days", 365},
                     {"message", "PvP 주간보상"}};
  EXPECT_EQ(call("/v1/mail/send", mail, ticket).status, 200);
  EXPECT_GE(call("/v1/mail/send", mail, ticket).status, 400);

  // Over HTTP the answer says who was paid before; a new run pays again.
  const std::vector<std::pair<std::string, std::string>> admin = {{"X-Admin-Key", kAdminKey}};
  auto repeated = client_->post("/admin/pvp-grant", json{{"run", "weekly:test"}}.dump(), admin);
  ASSERT_EQ(repeated.status, 200);
  EXPECT_EQ(json::parse(repeated.body)["players"], 0);
  EXPECT_EQ(json::parse(repeated.body)["already_paid"], 2);
  auto next = client_->post("/admin/pvp-grant", json{{"run", "weekly:next"}}.dump(), admin);
  ASSERT_EQ(next.status, 200);
  EXPECT_EQ(json::parse(next.body)["players"], 2);
  // The new run recorded a fresh grant. The player still ranks second, since a weekly run leaves
  // the ratings alone, so the same 960 diamonds match.
  EXPECT_EQ(call("/v1/mail/send", mail, ticket).status, 200);
}

TUGRA_BACKENDS(GameApiTest);

}  // namespace
}  // namespace server::testing
