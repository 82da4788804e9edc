#pragma once

#include <functional>
#include <string>

#include "engine/Components.h"

namespace engine {
class Node;
}

namespace online {

// The pieces the online windows are built from, in the look of the game's pop-ups: a window
// frame over the dimmed screen with a title in its header band, buttons with a caption, and
// labels in dark ink.
inline constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
inline constexpr engine::Colour kMutedInk{0.45f, 0.38f, 0.42f, 1.0f};
// Over the home screen and its header, under the messages and the wait overlay.
inline constexpr float kWindowZ = 50.0f;
inline constexpr const char* kCloseSprite = "btn_blue_normal";
inline constexpr const char* kActionSprite = "btn_normal";
inline constexpr const char* kConfirmSprite = "btn_green_normal";

// A hidden window `name` under parent: the dimmed screen (it takes the taps meant for what
// lies below), a frame 640 wide and `height` tall around the centre, and the title in the
// frame's header band. Its contents go at z 1 and above.
engine::Node& AddWindow(engine::Node& parent, std::string name, float height, std::string title);
// The y of the bottom row of buttons of a window of that height.
float BottomRowY(float height);

engine::TextLabel& AddText(engine::Node& parent, std::string name, std::string text, float size,
                           engine::Vec3 at, engine::Colour colour = kInk);
// A 320x112 button (scaled) with its caption; a tap calls onTap.
engine::Node& AddTextButton(engine::Node& parent, std::string name, std::string caption,
                            const char* sprite, engine::Vec3 at, float scale,
                            std::function<void()> onTap);

}  // namespace online
