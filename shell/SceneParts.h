#pragma once

#include <functional>
#include <string>

#include "engine/Components.h"
#include "engine/Node.h"

namespace shell {

// The small pieces the windows' builders make their screens of.

engine::Node& AddPicture(engine::Node& parent, std::string name, std::string sprite,
                         engine::Vec3 at, engine::Vec2 scale = {1.0f, 1.0f},
                         engine::Colour colour = {});

engine::Node& AddTextNode(engine::Node& parent, std::string name, std::string text, float size,
                          engine::Vec3 at, engine::Colour colour,
                          engine::TextAlign align = engine::TextAlign::Center,
                          float maxWidth = 0.0f);

// A button on a 320x112 face scaled by `scale`, with its caption `captionPixels` high on
// screen whatever the scale and at most `captionWidth` of the face's own units wide.
struct ButtonLook {
  std::string sprite;
  float scale = 1.0f;
  float captionPixels = 28.0f;
  float captionWidth = 280.0f;
  engine::Colour ink;
};
// A tab of a window's tab row: its face, which takes the tap, and its highlight over the face,
// hidden until the window's page switch shows it. The caption is the caller's.
struct Tab {
  engine::Node* button = nullptr;
  engine::Node* highlight = nullptr;
};
Tab AddTab(engine::Node& parent, std::string name, std::string highlightName, engine::Vec3 at,
           float scale, std::function<void()> onTap);

engine::Node& AddCaptionedButton(engine::Node& parent, std::string name, const ButtonLook& look,
                                 std::string caption, engine::Vec3 at,
                                 std::function<void()> onClick);

}  // namespace shell
