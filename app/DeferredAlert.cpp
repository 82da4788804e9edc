/*
 * Queues dialog questions and answers them later in one batch, handing each to the answerer and
 * the resulting choice to the question's handler.
 */
#include "app/DeferredAlert.h"

#include <string>
#include <utility>

namespace app {

void DeferredAlert::Show(platform::AlertRequest request, ChoiceHandler onChoice) {
  pending_.push_back({std::move(request), std::move(onChoice)});
}

std::size_t DeferredAlert::Deliver() {
  // The queue is emptied before any handler runs, so a handler that calls Show appends to the
  // fresh pending_ and cannot invalidate the vector this loop walks.
  std::vector<Question> due = std::exchange(pending_, {});
  for (Question& question : due) {
    int choice = answerer_ ? answerer_(question.request) : -1;
    // Only the two buttons exist; anything else an answerer reports is no choice.
    if (choice != 0 && choice != 1) choice = -1;
    if (question.onChoice) question.onChoice(choice);
  }
  return due.size();
}

DeferredAlert::Answerer DismissingAnswerer(std::function<void(std::string_view)> log) {
  return [log = std::move(log)](const platform::AlertRequest& request) {
    if (log) {
      log("alert \"" + request.title + "\" (" + request.message + ") [" + request.buttons[0] +
          " | " + request.buttons[1] + "]: closed without a choice, as this run has no window");
    }
    return -1;
  };
}

}  // namespace app
