/*
 * Carries each POST from Call to its callback. With a ticket it goes straight to Send; without one
 * it joins waiting_, and the answer of the sign-in that StartSignIn runs lets SignedIn send or
 * fail the whole queue. A first 401 leads a call back to Send or into that queue. SetSignIn has to
 * come before a call that needs a sign-in, or the call fails with NotSignedIn.
 */
#include "platform/ServiceSession.h"

#include <utility>

namespace platform {

std::string RemoteError::Describe() const {
  switch (kind) {
    case Kind::Transport:
      return "no answer: " + message;
    case Kind::Refused:
      return "refused (" + std::to_string(status) + " " + name + "): " + message;
    case Kind::Malformed:
      return "unreadable answer (" + std::to_string(status) + "): " + message;
  }
  return message;
}

ServiceSession::ServiceSession(HttpClient& http, std::string baseUrl, std::string authHeader,
                               std::string authPrefix)
    : http_(http),
      baseUrl_(std::move(baseUrl)),
      authHeader_(std::move(authHeader)),
      authPrefix_(std::move(authPrefix)) {}

void ServiceSession::CallOpen(std::string path, std::string body, RemoteCallback<Answer> done) {
  // The handler captures no session state, so this answer may arrive after the session is gone.
  http_.Send({baseUrl_ + path, std::move(body), {}},
             [done = std::move(done)](HttpClient::PostReply reply) {
               if (!reply) {
                 done(RemoteError{RemoteError::Kind::Transport, 0, {}, reply.error().message});
                 return;
               }
               done(std::move(reply).value());
             });
}

void ServiceSession::Call(std::string path, std::string body, RemoteCallback<Answer> done) {
  Waiting call{std::move(path), std::move(body), std::move(done), false};
  if (ticket_) {
    Send(std::move(call));
    return;
  }
  waiting_.push_back(std::move(call));
  StartSignIn();
}

void ServiceSession::Send(Waiting call) {
  const std::string used = *ticket_;
  HttpClient::Post post{baseUrl_ + call.path, call.body, {{authHeader_, authPrefix_ + used}}};
  std::weak_ptr<char> alive = alive_;
  http_.Send(std::move(post),
             [this, alive, used, call = std::move(call)](HttpClient::PostReply reply) mutable {
               if (!reply) {
                 call.done(RemoteError{RemoteError::Kind::Transport, 0, {}, reply.error().message});
                 return;
               }
               // The expiry test has to stay ahead of the member accesses below: once the session
               // is gone, the 401 is handed on as it is.
               if (reply->status != 401 || call.retried || alive.expired()) {
                 call.done(std::move(reply).value());
                 return;
               }
               // The ticket expired or the service forgot it: one new sign-in, one more try.
               if (ticket_ == used) ticket_.reset();
               call.retried = true;
               // Another call may have renewed the ticket already: if two calls went out with A,
               // the first 401 clears A and signs in for B, and the second finds B and resends at
               // once.
               if (ticket_) {
                 Send(std::move(call));
                 return;
               }
               waiting_.push_back(std::move(call));
               StartSignIn();
             });
}

void ServiceSession::StartSignIn() {
  if (signingIn_) return;
  if (!signIn_) {
    // Emptied before the callbacks run, so a callback that calls again adds to a fresh list, not
    // the one being walked.
    std::vector<Waiting> failed = std::exchange(waiting_, {});
    for (Waiting& call : failed) {
      call.done(RemoteError{RemoteError::Kind::Refused, 401, "NotSignedIn",
                            "no identity to sign in with"});
    }
    return;
  }
  signingIn_ = true;
  const std::uint64_t epoch = epoch_;
  std::weak_ptr<char> alive = alive_;
  signIn_([this, alive, epoch](Remote<std::string> ticket) {
    if (alive.expired()) return;
    SignedIn(epoch, std::move(ticket));
  });
}

void ServiceSession::SignedIn(std::uint64_t epoch, Remote<std::string> ticket) {
  if (epoch != epoch_) return;  // a sign-in of an identity since replaced
  signingIn_ = false;
  std::vector<Waiting> calls = std::exchange(waiting_, {});
  if (!ticket) {
    for (Waiting& call : calls) call.done(ticket.error());
    return;
  }
  ticket_ = std::move(ticket).value();
  for (Waiting& call : calls) Send(std::move(call));
}

void ServiceSession::UseTicket(std::string ticket) {
  ticket_ = std::move(ticket);
  if (signingIn_) return;  // the queued calls go when that sign-in answers
  std::vector<Waiting> calls = std::exchange(waiting_, {});
  for (Waiting& call : calls) Send(std::move(call));
}

void ServiceSession::SignOut() {
  ticket_.reset();
  // An answer begun under epoch 0 is dropped once this makes it 1, and SignedIn then leaves
  // signingIn_ alone. The flag is therefore cleared here and a new sign-in started for the queued
  // calls, which would otherwise wait on an answer that is ignored.
  ++epoch_;
  if (signingIn_) {
    signingIn_ = false;
    if (!waiting_.empty()) StartSignIn();
  }
}

}  // namespace platform
