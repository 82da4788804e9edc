/*
 * Turns each operation of the game service into a JSON POST and each answer into a typed result.
 * Requests go through session_, which is given SignIn as its way to obtain a ticket; SignIn itself
 * uses CallOpen, while the other operations use Call. Every answer passes Unwrap first, which
 * separates success from refusal, and then a small reader that picks out the fields of that
 * operation. The identity must be set before a sign-in can succeed.
 */
#include "platform/GameServiceClient.h"

#include <limits>
#include <utility>

#include "platform/RemoteJson.h"

namespace platform {
namespace {

using remote_json::Dump;
using remote_json::json;
using remote_json::Malformed;
using remote_json::Text;
using remote_json::Whole;

// Used where a field has no upper limit of its own, such as versions and save times.
constexpr std::int64_t kLongest = std::numeric_limits<std::int64_t>::max();
// The notice is the one long text the game shows from the service.
constexpr std::size_t kNoticeBytes = 600;

// {"status":"success", fields...} with 200, or {"status":"error","error":NAME,"message":TEXT}.
Remote<json> Unwrap(const ServiceSession::Answer& answer) {
  std::optional<json> body = remote_json::ParseObject(answer.body);
  // Only 200 counts as success. Another status, even 201 with a well-formed body, is reported as a
  // refusal, and a 200 whose status field is not "success" is malformed.
  if (answer.status == 200) {
    if (!body || Text(*body, "status") != "success") {
      return Malformed(answer.status, "the answer is not a success object");
    }
    return *body;
  }
  return remote_json::Refusal(answer.status, body, "message");
}

template <class T, class Read>
RemoteCallback<ServiceSession::Answer> Reading(RemoteCallback<T> done, Read read) {
  // Puts Unwrap in front of the caller's reader, so a reader only sees the body of a success
  // object. Callers name T; the type of the reader is deduced.
  return remote_json::Reading<T>(std::move(done), Unwrap, std::move(read));
}

// Shared by MailUse and CouponUse, whose answers carry the same two fields.
Remote<GameServiceClient::Grant> GrantOf(const json& body) {
  return GameServiceClient::Grant{RemoteText(Text(body, "item_code"), 32),
                                  Whole(body, "item_count", 1, GameServiceClient::kMaxCount)};
}

}  // namespace

GameServiceClient::GameServiceClient(HttpClient& http, std::string baseUrl)
    : session_(http, std::move(baseUrl), "Authorization", "Bearer ") {
  // The session keeps the function below, which holds a raw this. The weak pointer expires with
  // the client, and testing it first keeps this from being used after that.
  std::weak_ptr<char> alive = alive_;
  session_.SetSignIn([this, alive](RemoteCallback<std::string> ticket) {
    if (!alive.expired()) SignIn(std::move(ticket));
  });
}

void GameServiceClient::SetIdentity(std::string userId, std::string nickname,
                                    std::string language) {
  // Compared before the moves below overwrite the old values. A change of language alone does not
  // sign out; the new language goes out with the next sign-in.
  const bool changed = userId != userId_ || nickname != nickname_;
  userId_ = std::move(userId);
  nickname_ = std::move(nickname);
  language_ = std::move(language);
  if (changed) session_.SignOut();
}

void GameServiceClient::SignIn(RemoteCallback<std::string> ticket) {
  // Fails without a request, and the callback runs before SignIn returns rather than from a later
  // poll.
  if (userId_.empty()) {
    ticket(RemoteError{RemoteError::Kind::Refused, 0, "NoIdentity", "no user id to sign in with"});
    return;
  }
  session_.CallOpen(
      "/v1/identity",
      Dump(json{{"userId", userId_}, {"nickname", nickname_}, {"language", language_}}),
      Reading<std::string>(std::move(ticket), [](const json& body) -> Remote<std::string> {
        std::string made = Text(body, "ticket");
        // A success answer without a ticket is turned into an error here, so an empty ticket is
        // never handed on.
        if (made.empty()) return Malformed(200, "the identity gave no ticket");
        return made;
      }));
}

void GameServiceClient::Identify(RemoteCallback<base::Done> done) {
  std::weak_ptr<char> alive = alive_;
  // Remembers whom the ticket is asked for, as SetIdentity may run before the answer arrives.
  const std::string forId = userId_;
  SignIn([this, alive, forId, done = std::move(done)](Remote<std::string> ticket) {
    if (!ticket) {
      done(ticket.error());
      return;
    }
    // If the request went out for user "a" and the identity is now "b", the ticket is dropped,
    // because it would sign the new player's calls as the old one. alive is tested first since
    // userId_ belongs to the client. The caller is told of success either way, as the service did
    // accept the identity.
    if (!alive.expired() && forId == userId_) session_.UseTicket(*ticket);
    done(base::Done{});
  });
}

void GameServiceClient::Access(RemoteCallback<base::Done> done) {
  // Only success or failure matters here, so the reader takes nothing from the body.
  session_.Call("/v1/access", "{}", Reading<base::Done>(std::move(done), remote_json::Nothing));
}

void GameServiceClient::MailList(RemoteCallback<std::vector<MailItem>> done) {
  session_.Call("/v1/mail/list", "{}",
                Reading<std::vector<MailItem>>(
                    std::move(done), [](const json& body) -> Remote<std::vector<MailItem>> {
                      const auto list = body.find("item");
                      // A missing list fails the whole call, so the caller can tell it from an
                      // empty mailbox, which is an empty array.
                      if (list == body.end() || !list->is_array()) {
                        return Malformed(200, "no item list in the answer");
                      }
                      std::vector<MailItem> items;
                      for (const json& entry : *list) {
                        // One bad entry is skipped and the rest of the mail still arrives.
                        if (!entry.is_object()) continue;
                        // The values follow the order of MailItem's fields; reordering the struct
                        // would mix up the texts without a compile error.
                        MailItem item{RemoteText(Text(entry, "uid"), 64),
                                      RemoteText(Text(entry, "item_code"), 32),
                                      Whole(entry, "item_count", 1, kMaxCount),
                                      RemoteText(Text(entry, "message"))};
                        // MailUse names a mail by its uid, so an entry without one could not be
                        // collected and is left out.
                        if (!item.uid.empty()) items.push_back(std::move(item));
                      }
                      return items;
                    }));
}

void GameServiceClient::MailSend(std::string itemCode, std::int64_t itemCount, int expireDays,
                                 std::string message, RemoteCallback<base::Done> done) {
  session_.Call("/v1/mail/send",
                Dump(json{{"item_code", itemCode},
                          {"item_count", itemCount},
                          {"expire_days", expireDays},
                          {"message", message}}),
                Reading<base::Done>(std::move(done), remote_json::Nothing));
}

void GameServiceClient::MailUse(std::string uid, RemoteCallback<Grant> done) {
  session_.Call("/v1/mail/use", Dump(json{{"uid", uid}}), Reading<Grant>(std::move(done), GrantOf));
}

void GameServiceClient::CouponUse(std::string code, RemoteCallback<Grant> done) {
  session_.Call("/v1/coupon/use", Dump(json{{"code", code}}),
                Reading<Grant>(std::move(done), GrantOf));
}

void GameServiceClient::StorageSave(std::string key, std::string value,
                                    std::optional<std::int64_t> ifVersion,
                                    RemoteCallback<Saved> done) {
  json body = {{"key", key}, {"value", value}, {"private", true}};
  // The optional is tested, not the number: 0 is sent and means "only when nothing is stored",
  // while nullopt leaves the field out and saves without a condition.
  if (ifVersion) body["if_version"] = *ifVersion;
  session_.Call("/v1/storage/save", Dump(body),
                Reading<Saved>(std::move(done), [](const json& answer) -> Remote<Saved> {
                  return Saved{Whole(answer, "version", 1, kLongest),
                               Whole(answer, "updated_ms", 0, kLongest)};
                }));
}

void GameServiceClient::StorageLoad(std::string key, bool previous, RemoteCallback<Stored> done) {
  json body = {{"key", key}};
  // Sent only when true; a request for the current value carries just the key.
  if (previous) body["previous"] = true;
  session_.Call("/v1/storage/load", Dump(body),
                Reading<Stored>(std::move(done), [](const json& answer) -> Remote<Stored> {
                  const auto value = answer.find("value");
                  // An empty string is a valid stored value. A missing one is an error, so it
                  // cannot be taken for an empty save.
                  if (value == answer.end() || !value->is_string()) {
                    return Malformed(200, "no value in the answer");
                  }
                  // The value is handed over whole, without the RemoteText cut that names and
                  // messages get, since a shortened save would be useless.
                  return Stored{value->get<std::string>(), Whole(answer, "version", 1, kLongest),
                                Whole(answer, "updated_ms", 0, kLongest)};
                }));
}

void GameServiceClient::RankingRecord(std::string table, std::int64_t score, std::string tag,
                                      RemoteCallback<base::Done> done) {
  session_.Call("/v1/ranking/record", Dump(json{{"table", table}, {"score", score}, {"tag", tag}}),
                Reading<base::Done>(std::move(done), remote_json::Nothing));
}

void GameServiceClient::RankingList(std::string table, int limit,
                                    RemoteCallback<std::vector<RankingRow>> done) {
  session_.Call("/v1/ranking/list", Dump(json{{"table", table}, {"limit", limit}}),
                Reading<std::vector<RankingRow>>(
                    std::move(done), [](const json& body) -> Remote<std::vector<RankingRow>> {
                      const auto list = body.find("list");
                      if (list == body.end() || !list->is_array()) return Malformed(200, "no list");
                      std::vector<RankingRow> rows;
                      for (const json& entry : *list) {
                        if (!entry.is_object()) continue;
                        // Unlike mail, a row with an empty nickname or score is kept. The rows
                        // stay in the order the service sent them.
                        rows.push_back({RemoteText(Text(entry, "nickname")),
                                        RemoteText(Text(entry, "score"), 32)});
                      }
                      return rows;
                    }));
}

void GameServiceClient::Invite(std::string code, RemoteCallback<std::string> done) {
  session_.Call("/v1/invite", Dump(json{{"code", code}}),
                Reading<std::string>(std::move(done), [](const json& body) -> Remote<std::string> {
                  std::string url = RemoteText(Text(body, "url"), 2048);
                  // An empty link would be of no use to the caller, so it is an error, unlike an
                  // empty notice.
                  if (url.empty()) return Malformed(200, "no url in the answer");
                  return url;
                }));
}

void GameServiceClient::Notice(RemoteCallback<std::string> done) {
  session_.Call("/v1/notice", "{}",
                Reading<std::string>(std::move(done), [](const json& body) -> Remote<std::string> {
                  // An absent text is a normal answer and means that there is no notice, so it is
                  // not checked.
                  return RemoteText(Text(body, "text"), kNoticeBytes, /*keepLineBreaks=*/true);
                }));
}

}  // namespace platform
