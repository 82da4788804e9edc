#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/Expected.h"

namespace platform {

// Why a call to an online service came to nothing. The game tells these apart: a transport
// failure may be tried again later, a refusal is the service's answer.
struct RemoteError {
  enum class Kind {
    Transport,  // no answer: no network, a timeout, a refused connection
    Refused,    // the service answered with an error of its own
    Malformed,  // an answer the client cannot read
  };
  Kind kind = Kind::Transport;
  long status = 0;      // the HTTP status of a refusal or a malformed answer
  std::string name;     // the service's name for the refusal ("NoGrant", "InvalidParams")
  std::string message;  // for the log; never holds a ticket, an id or an address

  bool transport() const { return kind == Kind::Transport; }
  bool refusedAs(std::string_view refusal) const {
    return kind == Kind::Refused && name == refusal;
  }
  // One line for the log: the kind, the status and the service's words.
  std::string Describe() const;
};

template <class T>
using Remote = base::Expected<T, RemoteError>;
template <class T>
using RemoteCallback = std::function<void(Remote<T>)>;

}  // namespace platform
