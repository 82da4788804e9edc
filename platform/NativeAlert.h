#pragma once

#include <array>
#include <functional>
#include <string>

namespace platform {

// A system dialog with a title, a message and two buttons.
struct AlertRequest {
  std::string title;
  std::string message;
  std::array<std::string, 2> buttons;  // index 0 and index 1
};

class NativeAlert {
 public:
  // Receives the index of the chosen button; a dialog closed without a choice reports -1.
  using ChoiceHandler = std::function<void(int buttonIndex)>;

  virtual ~NativeAlert() = default;
  // The answer arrives later, on the game's main thread.
  virtual void Show(AlertRequest request, ChoiceHandler onChoice) = 0;
};

}  // namespace platform
