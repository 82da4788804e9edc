#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace platform {

// A client for runs that must not touch the network (scripted, headless): every request
// fails with kNoNetwork at the next Poll, in the order asked, so a run repeats exactly.
class OfflineHttpClient final : public HttpClient {
 public:
  static constexpr const char* kNoNetwork = "no network in this run";

  void Get(std::string url, Callback callback) override;
  void Send(Post request, PostCallback callback) override;
  void Poll() override;
  std::size_t PendingCount() const override { return pending_.size(); }

 private:
  struct Pending {
    bool fetchable;
    Callback callback;      // a GET's
    PostCallback answered;  // a POST's
  };
  std::vector<Pending> pending_;
};

}  // namespace platform
