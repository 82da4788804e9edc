/*
 * Queues GETs and POSTs in one list and answers them from per-address scripts when Poll runs, so
 * no callback fires inside Get or Send. GETs and POSTs have separate scripts, and an answer does
 * not use a script up, so one reply serves repeated requests.
 */
#include "platform/ScriptedHttpClient.h"

#include <utility>

namespace platform {

void ScriptedHttpClient::Script(const std::string& url, Reply reply) {
  script_.insert_or_assign(url, std::move(reply));
}

void ScriptedHttpClient::ScriptPost(const std::string& url, PostReply reply) {
  postScript_.insert_or_assign(url, std::move(reply));
}

void ScriptedHttpClient::Get(std::string url, Callback callback) {
  requests_.push_back(url);
  pending_.push_back({std::move(url), std::move(callback), {}});
}

void ScriptedHttpClient::Send(Post request, PostCallback callback) {
  requests_.push_back(request.url);
  pending_.push_back({std::move(request.url), {}, std::move(callback)});
}

void ScriptedHttpClient::Poll() {
  // Callbacks may ask again; those requests wait for the next Poll, as with a real client.
  std::vector<Pending> waiting = std::exchange(pending_, {});
  std::vector<Pending> unanswered;
  for (Pending& request : waiting) {
    // Checked before the script lookup, so a refused address gets an error even when a reply is
    // scripted for it.
    if (!IsFetchableAddress(request.url)) {
      const base::Error refused{"not an http or https address"};
      if (request.callback) request.callback(refused);
      if (request.answered) request.answered(refused);
      continue;
    }
    if (request.answered) {
      const auto scripted = postScript_.find(request.url);
      if (scripted == postScript_.end()) {
        unanswered.push_back(std::move(request));
      } else {
        request.answered(scripted->second);
      }
      continue;
    }
    const auto scripted = script_.find(request.url);
    if (scripted == script_.end()) {
      unanswered.push_back(std::move(request));
      continue;
    }
    if (request.callback) request.callback(scripted->second);
  }
  // Requests still unanswered go ahead of those the callbacks just added, which keeps the queue in
  // the order asked.
  unanswered.insert(unanswered.end(), std::make_move_iterator(pending_.begin()),
                    std::make_move_iterator(pending_.end()));
  pending_ = std::move(unanswered);
}

}  // namespace platform
