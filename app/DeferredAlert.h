#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/NativeAlert.h"

namespace app {

// The system dialog as the game expects it: Show only queues the question, and the app's
// loop asks it between two frames (Deliver), so an answer never arrives inside the call that
// asked. The answerer is the window's message box, or in a headless run a log line.
class DeferredAlert final : public platform::NativeAlert {
 public:
  // Returns the index of the chosen button, or -1 when the dialog closed without a choice.
  using Answerer = std::function<int(const platform::AlertRequest&)>;

  explicit DeferredAlert(Answerer answerer) : answerer_(std::move(answerer)) {}

  void Show(platform::AlertRequest request, ChoiceHandler onChoice) override;
  // Answers the questions asked so far, in order; one asked by a handler waits for the next
  // call. Returns how many were answered.
  std::size_t Deliver();
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Question {
    platform::AlertRequest request;
    ChoiceHandler onChoice;
  };
  Answerer answerer_;
  std::vector<Question> pending_;
};

// A headless run's answer: the dialog is logged and closed without a choice, the way a
// player who cancels leaves it (the quit question then keeps the game running).
DeferredAlert::Answerer DismissingAnswerer(std::function<void(std::string_view)> log);

}  // namespace app
