#pragma once

#include <string_view>

namespace core {

// What the save's own layer has to tell the player: the one-second message and the flash of
// gold gained over the counter. The pop-ups of the shell show them; the main scene hands them
// to whoever in core needs to speak, so nothing here reaches up for a window.
class PlayerMessages {
 public:
  virtual ~PlayerMessages() = default;
  virtual void ShowWarnnigProcess(std::string_view text) = 0;
  virtual void GettingGoldMessage(double getGold) = 0;
};

}  // namespace core
