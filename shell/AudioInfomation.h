#pragma once

#include <string>

namespace shell {

// One named sound of the game: what the managers ask for by name, and how it is played.
struct AudioInfomation {
  std::string name;
  float volume = 1.0f;
  bool isLoop = false;
  std::string clip;  // the sound resource, by its resource name
};

}  // namespace shell
