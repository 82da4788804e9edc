#pragma once

#include <optional>

#include "engine/Components.h"
#include "engine/ui/Screen.h"

namespace app {

// World, screen and design size are the engine's (engine/ui/Screen.h); the window adds the
// letterbox around the design screen.
using engine::ui::kDesignHeight;
using engine::ui::kDesignWidth;
using engine::ui::ScreenToWorld;
using engine::ui::WorldToScreen;

// Where the design screen sits in a window of any size: as large as fits, centred, with
// bars on the two other sides.
struct Letterbox {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float scale = 0.0f;
};
Letterbox FitDesign(int windowWidth, int windowHeight);

// A window point as a screen point, or nullopt on the bars (or for an empty window).
std::optional<engine::Vec2> WindowToScreen(engine::Vec2 window, int windowWidth, int windowHeight);

}  // namespace app
