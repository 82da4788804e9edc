/*
 * Sends requests to the server and checks which bodies and texts it refuses, with what status and
 * wording, and that the refused ones leave nothing stored. Most tests walk a table of cases, then
 * read storage, user data or the ranking back to see the result. Bodies whose exact bytes matter
 * go through postRaw, while call takes a json value for the ordinary requests. The ticket of the
 * account made at the start of a test ties the writes to the later reads.
 */
#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class TextsTest : public ServerTest {
 protected:
  // Sends the body bytes unchanged, so malformed JSON reaches the server as written. The path
  // decides the header: below /Client/ the bare ticket goes into X-Authorization, elsewhere it
  // goes into Authorization after "Bearer ".
  testkit::HttpReply postRaw(const std::string& path, const std::string& body, const Account& who) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "/Client/GetUserData" gives 0, "/v1/access" gives npos.
    const bool account = path.rfind("/Client/", 0) == 0;
    return client_->post(path, body,
                         {{account ? "X-Authorization" : "Authorization",
                           account ? who.ticket : "Bearer " + who.ticket}});
  }
};

using namespace std::string_literals;

TEST_P(TextsTest, TheWholeBodyIsOneJsonObjectAndNothingElse) {
  auto me = identity("whole-body", "전체");
  struct Case {
    const char* what;
    std::string path;
    std::string body;
    int http;
  };
  // Well formed on its own, so in the cases that add bytes around it the added bytes are what must
  // cause the 400.
  const std::string save = R"({"key":"k","value":"v","private":true})";
  // The s suffix keeps the literal's full length. Without it the conversion to std::string would
  // stop at the NUL and the case would send a plain valid object.
  const Case cases[] = {
      {"a NUL and more after the object", "/v1/storage/save", save + "\0tail"s, 400},
      {"a NUL alone after the object", "/v1/storage/save", save + "\0"s, 400},
      {"a NUL before the object", "/v1/storage/save", "\0"s + save, 400},
      {"a NUL inside a text", "/v1/storage/save",
       R"({"key":"k","value":"v)" + "\0"s + R"(w","private":true})", 400},
      {"a word after the object", "/v1/access", "{} x", 400},
      {"a second object", "/v1/access", "{}{}", 400},
      {"white space after the object", "/v1/access", "{}\r\n\t ", 200},
      {"user data with a NUL after it", "/Client/UpdateUserData", R"({"Data":{"a":"b"}})" + "\0{"s,
       400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = parse(postRaw(c.path, c.body, me));
    EXPECT_EQ(reply.status, c.http) << reply.body.dump();
  }
  // None of the refused saves was written.
  auto loaded = call("/v1/storage/load", {{"key", "k"}}, me.ticket);
  // The save cases share the key "k", so a single 404 covers them all.
  EXPECT_EQ(loaded.status, 404) << loaded.body.dump();
  auto data = call("/Client/GetUserData", json::object(), me.ticket);
  EXPECT_TRUE(data.body["data"]["Data"].empty()) << data.body.dump();
}

TEST_P(TextsTest, TextsWithANulCharacterAreRefusedBeforeAnyWrite) {
  auto me = identity("nul-texts", "널");
  // One character long; a plain "\0" without the suffix would become an empty string and the cases
  // would test nothing.
  const std::string nul = "\0"s;
  struct Case {
    const char* what;
    std::string path;
    json body;
  };
  const Case cases[] = {
      {"storage value",
       "/v1/storage/save",
       {{"key", "save"}, {"value", "save{" + nul + "}tail"}, {"private", true}}},
      {"storage key",
       "/v1/storage/save",
       {{"key", "save" + nul + "a"}, {"value", "x"}, {"private", true}}},
      {"storage key read", "/v1/storage/load", {{"key", "save" + nul + "b"}}},
      {"user data value", "/Client/UpdateUserData", {{"Data", {{"MATT", "1" + nul + "2"}}}}},
      {"user data key", "/Client/UpdateUserData", {{"Data", {{"MA" + nul + "TT", "1"}}}}},
      {"key to remove", "/Client/UpdateUserData", {{"KeysToRemove", json::array({"MATT" + nul})}}},
      {"ranking tag", "/v1/ranking/record", {{"table", "mattzip"}, {"score", 5}, {"tag", nul}}},
      {"nickname", "/v1/identity", {{"userId", customId("nul-texts")}, {"nickname", "a" + nul}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = parse(postRaw(c.path, c.body.dump(), me));
    EXPECT_EQ(reply.status, 400) << reply.body.dump();
    // Takes "message" if the reply has it, else "errorMessage", else an empty text, in which the
    // search for "NUL" fails.
    const std::string message =
        reply.body.value("message", reply.body.value("errorMessage", std::string()));
    EXPECT_NE(message.find("NUL"), std::string::npos) << message;
  }
  // "save" is what the first two cases would leave if a key were cut at its NUL, or if the value
  // with the NUL were accepted. A 404 rules out both.
  EXPECT_EQ(call("/v1/storage/load", {{"key", "save"}}, me.ticket).status, 404);
  EXPECT_TRUE(call("/Client/GetUserData", json::object(), me.ticket).body["data"]["Data"].empty());
  auto top = call("/v1/ranking/list", {{"table", "mattzip"}}, me.ticket);
  EXPECT_TRUE(top.body["list"].empty()) << top.body.dump();
}

TEST_P(TextsTest, ConfirmedTextsReadBackByteForByte) {
  auto me = identity("exact-texts", "정확");
  const std::string texts[] = {
      "save{\n}tail",
      "\x01\x02\x1f control characters",
      "한글 🎮 and \"quotes\" \\ slashes",
      std::string(9999, 'z') + "끝",  // 10002 bytes: storage takes it, user data does not
      "",
  };
  int n = 0;
  for (const auto& text : texts) {
    SCOPED_TRACE(n);
    // The trace above is built before n grows, so trace 0 belongs to key "text0".
    const std::string key = "text" + std::to_string(n++);
    ASSERT_EQ(
        call("/v1/storage/save", {{"key", key}, {"value", text}, {"private", true}}, me.ticket)
            .status,
        200);
    auto loaded = call("/v1/storage/load", {{"key", key}}, me.ticket);
    EXPECT_TRUE(loaded.body["value"] == text) << loaded.body.dump();
    // size() counts bytes. The long text has exactly 10000 characters, so a limit counted in
    // characters would let it through to the user data half.
    if (text.size() > 10000) continue;
    ASSERT_EQ(call("/Client/UpdateUserData", {{"Data", {{key, text}}}}, me.ticket).status, 200);
    auto data = call("/Client/GetUserData", {{"Keys", json::array({key})}}, me.ticket);
    EXPECT_TRUE(data.body["data"]["Data"][key]["Value"] == text) << data.body.dump();
  }
}

TEST_P(TextsTest, ScoresTakeTheWhole64BitRangeQuotedOrNot) {
  auto me = identity("big-scores", "큰수");
  struct Case {
    const char* what;
    std::string score;  // as written in the body
    int http;
  };
  // The largest value is 2^63 - 1. The twenty-digit case is 2^64, which wraps to 0 in 64-bit
  // arithmetic, so a parser without an overflow check would take it for a valid zero.
  const Case cases[] = {
      {"largest, quoted", R"("9223372036854775807")", 200},
      {"largest", "9223372036854775807", 200},
      {"one more, quoted", R"("9223372036854775808")", 400},
      {"one more", "9223372036854775808", 400},
      {"twenty digits, quoted", R"("18446744073709551616")", 400},
      {"zero, quoted", R"("0")", 200},
      {"negative, quoted", R"("-1")", 400},
      {"a sign only", R"("-")", 400},
      {"a plus sign", R"("+5")", 400},
      {"a space", R"(" 5")", 400},
      {"letters", R"("12a")", 400},
      {"empty", R"("")", 400},
      {"a fraction", "5.5", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The score is spliced in as text, so its quotes, sign and digits arrive just as the table
    // spells them.
    auto reply = parse(postRaw("/v1/ranking/record",
                               R"({"table":"mattzip","tag":"0","score":)" + c.score + "}", me));
    EXPECT_EQ(reply.status, c.http) << reply.body.dump();
  }
  auto top = call("/v1/ranking/list", {{"table", "mattzip"}}, me.ticket);
  // Three scores were accepted, the maximum twice and then 0, yet the player has one row, and the
  // later 0 did not lower it.
  ASSERT_EQ(top.body["list"].size(), 1u);
  EXPECT_EQ(top.body["list"][0]["score"].get<std::int64_t>(), INT64_MAX);
}

TEST_P(TextsTest, RefusalsOfTheBodyReadAsSentences) {
  auto me = login("wording");
  auto nano = identity("wording", "문장");
  struct Case {
    std::string path;
    const Account* who;
    std::string body;
    const char* message;
  };
  // The same two faults are worded differently by path: /Client/ answers with a capital and a full
  // stop, /v1/ with neither.
  const Case cases[] = {
      {"/Client/GetUserData", &me, "{", "The body is not valid JSON."},
      {"/Client/GetUserData", &me, "[]", "The body must be a JSON object."},
      {"/v1/access", &nano, "{", "the body is not valid JSON"},
      {"/v1/access", &nano, "[]", "the body must be a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    auto reply = parse(postRaw(c.path, c.body, *c.who));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body.value("message", reply.body.value("errorMessage", std::string())),
              c.message);
  }
}

// TEST_P only defines the tests; without an instantiation of the suite none of them would run.
TUGRA_BACKENDS(TextsTest);

}  // namespace
}  // namespace server::testing
