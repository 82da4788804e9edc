#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "platform/RemoteCall.h"
#include "platform/ServiceSession.h"

namespace platform {

// The game service in our own dialect (server/README.md): identity and access, the mailbox,
// coupons, the cloud storage, rankings, invites and the notice. Numbers from an answer are
// checked to lie in their field's range, names and messages are cut to fit texts
// (RemoteText). Answers arrive on the thread that polls the HTTP client.
class GameServiceClient {
 public:
  // A mail count or a granted count lies in 1 … kMaxCount; another reads as 0, which grants
  // nothing.
  static constexpr std::int64_t kMaxCount = 1000000000;

  struct MailItem {
    std::string uid;
    std::string itemCode;
    std::int64_t itemCount = 0;
    std::string message;
  };
  struct Grant {
    std::string itemCode;
    std::int64_t itemCount = 0;
  };
  // A value of the cloud storage with its version (counted from 1 by the service) and the
  // moment it was saved.
  struct Stored {
    std::string value;
    std::int64_t version = 0;
    std::int64_t updatedMs = 0;
  };
  struct Saved {
    std::int64_t version = 0;
    std::int64_t updatedMs = 0;
  };
  struct RankingRow {
    std::string nickname;
    std::string score;  // as the service wrote it
  };

  GameServiceClient(HttpClient& http, std::string baseUrl);

  // Who the player is (the user id is a secret: never logged); a new identity signs out.
  void SetIdentity(std::string userId, std::string nickname, std::string language);
  bool hasIdentity() const { return !userId_.empty(); }

  // Sets the identity on the service now, with a fresh ticket for the calls after it.
  void Identify(RemoteCallback<base::Done> done);
  void Access(RemoteCallback<base::Done> done);
  void MailList(RemoteCallback<std::vector<MailItem>> done);
  void MailSend(std::string itemCode, std::int64_t itemCount, int expireDays, std::string message,
                RemoteCallback<base::Done> done);
  void MailUse(std::string uid, RemoteCallback<Grant> done);
  void CouponUse(std::string code, RemoteCallback<Grant> done);
  // ifVersion: save only over that version (0: only when nothing is stored yet); refused
  // as "VersionMismatch" otherwise.
  void StorageSave(std::string key, std::string value, std::optional<std::int64_t> ifVersion,
                   RemoteCallback<Saved> done);
  // previous: the value the last save replaced.
  void StorageLoad(std::string key, bool previous, RemoteCallback<Stored> done);
  void RankingRecord(std::string table, std::int64_t score, std::string tag,
                     RemoteCallback<base::Done> done);
  void RankingList(std::string table, int limit, RemoteCallback<std::vector<RankingRow>> done);
  // The invite link.
  void Invite(std::string code, RemoteCallback<std::string> done);
  // The notice banner's text (empty when there is none).
  void Notice(RemoteCallback<std::string> done);

  const std::string& baseUrl() const { return session_.baseUrl(); }

 private:
  void SignIn(RemoteCallback<std::string> ticket);

  ServiceSession session_;
  std::string userId_;
  std::string nickname_;
  std::string language_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace platform
