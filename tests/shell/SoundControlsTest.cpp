/*
 * Checks which buttons AttachButtonSounds gives a sound and which tag they carry afterwards. One
 * table drives both halves of the test: the scene is built from its rows, the pass runs twice over
 * the whole tree, and each node is then compared with its row. A sound needs something drawn,
 * either an enabled picture or a label, and also a click handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Components.h"
#include "shell/ButtonSoundListner.h"
#include "shell/SoundControls.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

using shell::ButtonSoundListner;

// Which controls get a sound, and which one.
TEST_F(ShellTest, ButtonsTheyCanSeeAndThatDoSomethingGetTheirSound) {
  struct Case {
    const char* name;
    const char* tag;  // given by the builder
    bool picture;     // a picture of its own that is drawn
    bool hiddenPicture;
    const char* label;
    bool handler;
    bool listenerAlready;
    // For a silent control the null also means that its tag must still be the one from the
    // builder.
    const char* sound;  // the tag it sounds by afterwards; null: silent
  };
  const std::vector<Case> cases = {
      {"Plain", "", true, false, "", true, false, "button"},
      {"OpensAWindow", "popup", true, false, "", true, false, "popup"},
      {"Warns", "warnnig", true, false, "", true, false, "warnnig"},
      {"LabelOnly", "", false, false, "확인", true, false, "button"},
      {"TapArea", "", false, true, "", true, false, nullptr},
      {"Cover", "", true, false, "", false, false, nullptr},
      {"HeldUpgrade", "button", true, false, "", true, true, "button"},
  };
  Build([&cases](engine::Scene& scene) {
    engine::Node& canvas = scene.AddNode("Canvas");
    for (const Case& c : cases) {
      engine::Node& node = canvas.AddChild(c.name);
      if (c.tag[0] != '\0') node.SetTag(c.tag);
      if (c.picture || c.hiddenPicture) {
        auto& image = node.AddComponent<engine::Image>();
        image.sprite = "btn_normal";
        // The tap area does have an image, but a disabled one, so this row shows that the picture
        // must be drawn and not merely present.
        image.enabled = c.picture;
      }
      if (c.label[0] != '\0') node.AddComponent<engine::TextLabel>().text = c.label;
      auto& button = node.AddComponent<engine::Button>();
      // An empty handler is enough, since what counts is that the button has a listener and not
      // what it does.
      if (c.handler) button.onClick.AddListener([] {});
      if (c.listenerAlready) node.AddBehaviour<ButtonSoundListner>();
    }
  });
  shell::AttachButtonSounds(harness.scene()->root(), nullptr);
  shell::AttachButtonSounds(harness.scene()->root(), nullptr);  // a second pass changes nothing

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* node = harness.Find(c.name);
    ASSERT_NE(node, nullptr);
    std::size_t listeners = 0;
    // Counting through the behaviours, instead of asking for one, reveals a second listener added
    // by the repeated pass or next to the one that HeldUpgrade already had.
    for (std::size_t i = 0; i < node->behaviourCount(); ++i) {
      if (dynamic_cast<ButtonSoundListner*>(&node->GetBehaviourAt(i))) ++listeners;
    }
    EXPECT_EQ(listeners, c.sound ? 1u : 0u);
    EXPECT_EQ(node->tag(), c.sound ? c.sound : c.tag) << "a silent control keeps its tag";
  }
}

}  // namespace
}  // namespace shelltest
