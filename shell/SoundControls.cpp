/*
 * Gives drawn, tappable buttons a sound listener by walking the node tree, and builds the switch
 * that mutes and unmutes the sound. ButtonSounds climbs from its own node to the root, so it
 * covers the whole tree from wherever it sits. It walks once, in Start; a button added or given
 * its click handler later gets no listener from that walk.
 */
#include "shell/SoundControls.h"

#include <cstddef>
#include <string>

#include "engine/Components.h"
#include "engine/Node.h"
#include "shell/AudioManager.h"
#include "shell/ButtonSoundListner.h"

namespace shell {
namespace {

// Looks at the node's own components only: a button whose picture sits on a child does not count
// as drawn, nor does a label with empty text.
bool Drawn(const engine::Node& node) {
  const auto* image = node.GetComponent<engine::Image>();
  const auto* label = node.GetComponent<engine::TextLabel>();
  return (image && image->enabled) || (label && !label->text.empty());
}

void Attach(engine::Node& node, AudioManager* audio) {
  // Children go first, so the early returns below skip this node alone and not what lies under it.
  for (std::size_t i = 0; i < node.childCount(); ++i) Attach(*node.GetChild(i), audio);
  const auto* button = node.GetComponent<engine::Button>();
  if (!button || button->onClick.ListenerCount() == 0 || !Drawn(node)) return;
  if (node.GetBehaviour<ButtonSoundListner>()) return;
  if (node.tag().empty()) node.SetTag(std::string(kDefaultButtonTag));
  node.AddBehaviour<ButtonSoundListner>().audio = audio;
}

// At the foot of the screen on the left, across from the gupbap button; round buttons are
// 120x124 at scale 1.
constexpr engine::Vec3 kSoundButtonAt{-280.0f, -330.0f, 3.0f};
// Brings 120x124 down to about 84x87.
constexpr float kSoundButtonScale = 0.7f;
constexpr float kIconScale = 0.6f;

}  // namespace

void AttachButtonSounds(engine::Node& root, AudioManager* audio) { Attach(root, audio); }

void ButtonSounds::Start() {
  engine::Node* top = &node();
  while (top->parent()) top = top->parent();
  AttachButtonSounds(*top, audio_);
}

engine::Node& AddSoundButton(engine::Node& parent, AudioManager& audio) {
  engine::Node& node = parent.AddChild("SoundBtn");
  node.transform.localPosition = kSoundButtonAt;
  node.transform.localScale = {kSoundButtonScale, kSoundButtonScale};
  node.AddComponent<engine::Image>().sprite = "btn_round_normal";
  const auto icon = [&node](std::string name, std::string sprite, float z) -> engine::Node& {
    engine::Node& child = node.AddChild(std::move(name));
    child.AddComponent<engine::Image>().sprite = std::move(sprite);
    child.transform.localPosition = {0.0f, 4.0f, z};
    child.transform.localScale = {kIconScale, kIconScale};
    return child;
  };
  icon("SoundOffIcon", "icon_sound_off", 0.5f);
  engine::Node& on = icon("SoundOnIcon", "icon_sound_on", 0.6f);  // drawn over the muted one
  audio.soundIcon = &on;
  AudioManager* target = &audio;
  node.AddComponent<engine::Button>().onClick.AddListener([target] {
    // Asked from the audio manager on each tap, so the button holds no mute state that could drift
    // from it. Read before the switch, since the icon below needs the new state.
    const bool muting = !target->isMuted();
    if (muting) {
      target->AllMute();
    } else {
      target->AllUnMute();
    }
    if (target->soundIcon) target->soundIcon->SetActive(!muting);
  });
  return node;
}

}  // namespace shell
