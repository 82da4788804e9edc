// A session per service: a ticket from one sign-in serves every call, a 401 signs in again
// once and repeats the call once, and calls that arrive during a sign-in wait for it.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "platform/ServiceSession.h"
#include "tests/online/OnlineFixture.h"

namespace online {
namespace {

using platform::HttpClient;
using platform::Remote;
using platform::ServiceSession;

// Answers each path from its own queue, at the next Poll; records what was sent.
class QueuedHttp final : public HttpClient {
 public:
  // A path with no statuses left answers 200, so tests list only the answers that matter to them.
  std::map<std::string, std::deque<long>> statuses;       // by path: the statuses to answer
  std::vector<std::pair<std::string, std::string>> sent;  // path, authorisation header

  // Fails at once, inside the call, unlike Send, whose answers wait for Poll.
  void Get(std::string, Callback callback) override { callback(base::Error{"no pages here"}); }
  void Send(Post request, PostCallback callback) override {
    const std::string path = request.url.substr(request.url.find('/', 8));
    // Only the first header is recorded, with an empty string when there is none.
    sent.emplace_back(path, request.headers.empty() ? "" : request.headers[0].second);
    pending_.emplace_back(path, std::move(callback));
  }
  void Poll() override {
    // The batch is taken out before any answer is given, because a callback may send again. Such a
    // request lands in the emptied list and waits for the next Poll, and the loop's iterators stay
    // valid.
    auto due = std::exchange(pending_, {});
    for (auto& [path, callback] : due) {
      auto& queue = statuses[path];
      const long status = queue.empty() ? 200 : queue.front();
      if (!queue.empty()) queue.pop_front();
      callback(Answer{status, "{}"});
    }
  }
  std::size_t PendingCount() const override { return pending_.size(); }

 private:
  std::vector<std::pair<std::string, PostCallback>> pending_;
};

struct Counted {
  int signIns = 0;
  // One entry per callback, with -1 for an error, so a call answered twice shows up as an extra
  // entry.
  std::vector<long> answers;
};

std::unique_ptr<ServiceSession> MakeSession(QueuedHttp& http, Counted& counted) {
  auto session =
      std::make_unique<ServiceSession>(http, "http://service", "Authorization", "Bearer ");
  // The raw pointer avoids a session that owns itself through its own callback. It stays valid
  // when the unique_ptr is returned, since moving that does not move the session.
  session->SetSignIn([&counted, s = session.get()](platform::RemoteCallback<std::string> ticket) {
    ++counted.signIns;
    // The login uses CallOpen because Call would wait for the very ticket this login is to bring.
    s->CallOpen("/login", "{}", [&counted, ticket](Remote<HttpClient::Answer> answer) {
      if (!answer || answer->status != 200) {
        ticket(platform::RemoteError{platform::RemoteError::Kind::Refused, 403, "Nope", "no"});
        return;
      }
      // Numbered tickets let a test tell which sign-in a call was sent with.
      ticket("ticket" + std::to_string(counted.signIns));
    });
  });
  return session;
}

// One Poll is not enough, as the answer to a login releases further calls. The limit of ten rounds
// turns endless retrying into a failed check instead of a hang.
void Drain(QueuedHttp& http) {
  for (int i = 0; i < 10 && http.PendingCount() > 0; ++i) http.Poll();
}

TEST(ServiceSession, OneSignInServesTheCallsThatWaitedForIt) {
  QueuedHttp http;
  Counted counted;
  auto session = MakeSession(http, counted);
  // All three calls are made before the first Poll, so none has a ticket yet and they must share
  // one sign-in.
  for (int i = 0; i < 3; ++i) {
    session->Call("/call", "{}", [&](Remote<HttpClient::Answer> a) {
      counted.answers.push_back(a ? a->status : -1);
    });
  }
  Drain(http);
  EXPECT_EQ(counted.signIns, 1);
  EXPECT_EQ(counted.answers, (std::vector<long>{200, 200, 200}));
  for (const auto& [path, auth] : http.sent) {
    // The login is in the record too, but it carries no ticket.
    if (path == "/call") {
      EXPECT_EQ(auth, "Bearer ticket1");
    }
  }
}

// For {401, 200} the order is login, call refused, second login, call accepted: two sign-ins and a
// single answer of 200. For {401, 401} the second refusal goes to the caller, with no third
// sign-in.
TEST(ServiceSession, A401SignsInAgainOnceAndRepeatsTheCallOnce) {
  const struct {
    const char* name;
    std::deque<long> statuses;  // of the call
    long answer;
    int signIns;
  } cases[] = {
      {"accepted at once", {200}, 200, 1},
      {"an expired ticket", {401, 200}, 200, 2},
      {"refused again", {401, 401}, 401, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QueuedHttp http;
    http.statuses["/call"] = c.statuses;
    Counted counted;
    auto session = MakeSession(http, counted);
    session->Call("/call", "{}", [&](Remote<HttpClient::Answer> a) {
      counted.answers.push_back(a ? a->status : -1);
    });
    Drain(http);
    EXPECT_EQ(counted.answers, std::vector<long>{c.answer});
    EXPECT_EQ(counted.signIns, c.signIns);
  }
}

TEST(ServiceSession, AFailedSignInFailsTheWaitingCallsAndASignOutDropsAnOldOne) {
  QueuedHttp http;
  // Only the first login fails; later ones find the queue empty and get 200.
  http.statuses["/login"] = {500};
  Counted counted;
  auto session = MakeSession(http, counted);
  std::vector<std::string> errors;
  session->Call("/call", "{}",
                [&](Remote<HttpClient::Answer> a) { errors.push_back(a ? "ok" : a.error().name); });
  Drain(http);
  // The waiting call receives the sign-in's own error, under its name.
  EXPECT_EQ(errors, std::vector<std::string>{"Nope"});
  EXPECT_FALSE(session->hasTicket());

  // A sign-in begun for the old identity is dropped: the call goes with the new one's ticket.
  session->Call("/call", "{}",
                [&](Remote<HttpClient::Answer> a) { errors.push_back(a ? "ok" : a.error().name); });
  // Nothing has been polled since the call, so its sign-in is still under way when the identity
  // changes.
  session->SignOut();
  Drain(http);
  EXPECT_EQ(errors.back(), "ok");
  // The failed sign-in was number 1 and the dropped one number 2, so the call must carry the
  // ticket of number 3.
  EXPECT_EQ(http.sent.back().second, "Bearer ticket3");
}

TEST(ServiceSession, AnExpiredTicketOfARealServerIsRenewedWithoutTheGameNoticing) {
  testing::OnlineServer server(0, {"--session-ttl-seconds", "1"});
  testing::OnlineGame game(server.baseUrl(), testing::SecretId(60), "만료");
  ASSERT_TRUE(game.Start());
  // Longer than the one-second lifetime given to the server, so the tickets from Start have
  // expired.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  game.run.harness.ClearLogs();
  ASSERT_TRUE(game.Tap("PostBoxBtn"));
  ASSERT_TRUE(game.RunUntil(
      [&] { return game.run.harness.Text("PostStatus") == "받을 우편이 없습니다."; }));
  ASSERT_TRUE(game.Tap("PostCloseBtn"));
  ASSERT_TRUE(game.Tap("PvpBtn"));
  ASSERT_TRUE(game.RunUntil(
      [&] { return !game.OverlayShown() && game.pvp().row(0) != PlayFabLogin::Row::Loading; }));
  // The refusal has to be dealt with inside the session; had it reached the game, its name would
  // be in the log.
  EXPECT_FALSE(game.run.harness.Logged("InvalidSessionTicket"));
}

}  // namespace
}  // namespace online
