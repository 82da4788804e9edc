#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace platform {

// An HTTP client for tests: replies are scripted per address and delivered at the next
// Poll(); a request for an address with no script waits (as over a slow network) until one
// is scripted. Nothing touches the network.
class ScriptedHttpClient final : public HttpClient {
 public:
  // Every request for the address, earlier ones still waiting included, gets this reply.
  void Script(const std::string& url, Reply reply);
  // The same for the POSTs to the address.
  void ScriptPost(const std::string& url, PostReply reply);

  void Get(std::string url, Callback callback) override;
  void Send(Post request, PostCallback callback) override;
  void Poll() override;
  std::size_t PendingCount() const override { return pending_.size(); }

  // The addresses asked for, in order.
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  struct Pending {
    std::string url;
    Callback callback;
    PostCallback answered;  // set for a POST
  };
  std::map<std::string, Reply> script_;
  std::map<std::string, PostReply> postScript_;
  std::vector<Pending> pending_;
  std::vector<std::string> requests_;
};

}  // namespace platform
