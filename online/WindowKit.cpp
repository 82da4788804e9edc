/*
 * Builds the shared parts of the online windows as engine nodes. AddWindow makes the hidden shell,
 * and the other functions add labels and captioned buttons to whatever parent they are given.
 * Positions are measured from the window's centre with y upward, so one height value places the
 * title, the frame and the bottom row.
 */
#include "online/WindowKit.h"

#include <utility>

#include "engine/Node.h"
#include "shell/SceneParts.h"

namespace online {
namespace {

// The window art is 640x900 with its header band from 8 to 118 pixels down.
constexpr float kFrameHeight = 900.0f;
// Middle of the band: (8 + 118) / 2.
constexpr float kBandCentre = 63.0f;

}  // namespace

engine::Node& AddWindow(engine::Node& parent, std::string name, float height, std::string title) {
  engine::Node& window = parent.AddChild(std::move(name));
  window.transform.localPosition.z = kWindowZ;
  auto& backdrop = window.AddComponent<engine::Image>();
  backdrop.sprite = "bg_home";
  backdrop.colour = {0.0f, 0.0f, 0.0f, 0.6f};
  engine::Node& frame = window.AddChild(window.name() + "Frame");
  frame.AddComponent<engine::Image>().sprite = "panel_window";
  // Only the height is stretched, so the band shrinks or grows with it.
  frame.transform.localScale = {1.0f, height / kFrameHeight};
  // Puts the frame between the backdrop and the contents, which start at z 1.
  frame.transform.localPosition.z = 0.5f;
  // For height 450 the band centre lies 31.5 below the top edge: 225 - 31.5 = 193.5.
  const float bandY = height / 2.0f - kBandCentre * height / kFrameHeight;
  AddText(window, window.name() + "Title", std::move(title), 40.0f, {0.0f, bandY, 1.0f});
  // The window starts hidden; whoever built it has to activate it.
  window.SetActive(false);
  return window;
}

// A height of 900 gives -350, which is 100 above the bottom edge.
float BottomRowY(float height) { return -height / 2.0f + 100.0f; }

engine::TextLabel& AddText(engine::Node& parent, std::string name, std::string text, float size,
                           engine::Vec3 at, engine::Colour colour) {
  return *shell::AddTextNode(parent, std::move(name), std::move(text), size, at, colour)
              .GetComponent<engine::TextLabel>();
}

engine::Node& AddTextButton(engine::Node& parent, std::string name, std::string caption,
                            const char* sprite, engine::Vec3 at, float scale,
                            std::function<void()> onTap) {
  // Picture, caption and tap handling share this one node, so they move and hide together.
  engine::Node& button = shell::AddPicture(parent, std::move(name), sprite, at, {scale, scale});
  auto& label = button.AddComponent<engine::TextLabel>();
  label.text = std::move(caption);
  label.fontSize = 32.0f;
  label.colour = kInk;
  button.AddComponent<engine::Button>().onClick.AddListener(std::move(onTap));
  return button;
}

}  // namespace online
