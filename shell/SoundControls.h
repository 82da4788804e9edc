#pragma once

#include <string_view>

#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace shell {

class AudioManager;

// What a button sounds like when none was chosen for it.
inline constexpr std::string_view kDefaultButtonTag = "button";

// Gives every control below root a ButtonSoundListner: each button the player can see (a
// picture or a label of its own is drawn) and that does something when tapped. A button
// keeps the sound tag its builder gave it ("popup", "button", "warnnig"); an untagged one
// gets kDefaultButtonTag. Tap areas (drawn by nothing) and covers that only catch taps (no
// click handler) stay silent; a button that already has a listener keeps it.
void AttachButtonSounds(engine::Node& root, AudioManager* audio);

// Gives its scene's buttons their sounds at the start, when every builder and every manager
// that adds buttons as the scene wakes (the lucky-box pop-up's) is done: the last object of
// the scene.
class ButtonSounds : public engine::Behaviour {
 public:
  // audio may be null (a build without sound): the listeners then stay silent.
  explicit ButtonSounds(AudioManager* audio) : audio_(audio) {}
  void Start() override;

 private:
  AudioManager* audio_;
};

// The sound switch "SoundBtn" on the home screen under parent, at the foot on the left:
// a tap mutes all sound, the next one brings it back. Its sound-on picture "SoundOnIcon" is the
// audio manager's soundIcon, hidden while muted.
engine::Node& AddSoundButton(engine::Node& parent, AudioManager& audio);

}  // namespace shell
