/*
 * Queues requests with a verdict on their address, and answers them with an error from Poll, never
 * from inside Get or Send.
 */
#include "platform/OfflineHttpClient.h"

#include <utility>

namespace platform {

void OfflineHttpClient::Get(std::string url, Callback callback) {
  pending_.push_back({IsFetchableAddress(url), std::move(callback), {}});
}

void OfflineHttpClient::Send(Post request, PostCallback callback) {
  pending_.push_back({IsFetchableAddress(request.url), {}, std::move(callback)});
}

void OfflineHttpClient::Poll() {
  // A callback may ask again; its request waits for the next Poll.
  std::vector<Pending> due = std::exchange(pending_, {});
  for (Pending& request : due) {
    const base::Error why =
        request.fetchable ? base::Error{kNoNetwork} : base::Error{"not an http or https address"};
    // Get fills only callback and Send only answered, and calling an empty std::function would
    // throw.
    if (request.callback) request.callback(why);
    if (request.answered) request.answered(why);
  }
}

}  // namespace platform
