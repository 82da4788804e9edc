#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "platform/RemoteCall.h"

namespace platform {

// One online service as a client keeps it: its base address, the session ticket it was
// given (held in memory only, never logged) and the calls waiting for one. A call without
// a ticket signs in first; a call refused with 401 signs in again once and is repeated once.
// Only one sign-in runs at a time; the calls that arrive meanwhile wait for it.
class ServiceSession {
 public:
  using Answer = HttpClient::Answer;
  // Signs in through CallOpen and hands back the new ticket.
  using SignIn = std::function<void(RemoteCallback<std::string>)>;

  // authHeader and authPrefix say how the ticket travels ("X-Authorization" with no prefix,
  // or "Authorization" with "Bearer ").
  ServiceSession(HttpClient& http, std::string baseUrl, std::string authHeader,
                 std::string authPrefix);
  ServiceSession(const ServiceSession&) = delete;
  ServiceSession& operator=(const ServiceSession&) = delete;

  void SetSignIn(SignIn signIn) { signIn_ = std::move(signIn); }
  const std::string& baseUrl() const { return baseUrl_; }

  // POSTs the JSON body to baseUrl + path with the ticket. The answer is handed on whatever
  // its status (but a 401 that survived its one retry); a transport failure is an error.
  void Call(std::string path, std::string body, RemoteCallback<Answer> done);
  // The same without a ticket, for the sign-in itself.
  void CallOpen(std::string path, std::string body, RemoteCallback<Answer> done);
  // Takes the ticket of a sign-in made outside the queue (an explicit login).
  void UseTicket(std::string ticket);
  // Forgets the ticket; the next call signs in again. Answers of sign-ins begun before are
  // dropped, so an old identity's ticket is never used for the new one.
  void SignOut();
  bool hasTicket() const { return ticket_.has_value(); }

 private:
  struct Waiting {
    std::string path;
    std::string body;
    RemoteCallback<Answer> done;
    bool retried = false;
  };

  void Send(Waiting call);
  void StartSignIn();
  void SignedIn(std::uint64_t epoch, Remote<std::string> ticket);

  HttpClient& http_;
  const std::string baseUrl_;
  const std::string authHeader_;
  const std::string authPrefix_;
  SignIn signIn_;
  std::optional<std::string> ticket_;
  bool signingIn_ = false;
  std::uint64_t epoch_ = 0;
  std::vector<Waiting> waiting_;
  // Answers that arrive after the session is gone find this expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace platform
