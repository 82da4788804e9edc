/*
 * Fits the fixed design screen into a window with one uniform scale, and maps window points back
 * by undoing that same fit.
 */
#include "app/Coordinates.h"

#include <algorithm>

namespace app {

Letterbox FitDesign(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const float scale = std::min(static_cast<float>(windowWidth) / kDesignWidth,
                               static_cast<float>(windowHeight) / kDesignHeight);
  Letterbox box;
  box.scale = scale;
  box.width = kDesignWidth * scale;
  box.height = kDesignHeight * scale;
  box.x = (static_cast<float>(windowWidth) - box.width) / 2.0f;
  box.y = (static_cast<float>(windowHeight) - box.height) / 2.0f;
  return box;
}

std::optional<engine::Vec2> WindowToScreen(engine::Vec2 window, int windowWidth, int windowHeight) {
  const Letterbox box = FitDesign(windowWidth, windowHeight);
  // An empty window gives the default box with scale 0; returning here also avoids dividing by
  // zero below.
  if (box.scale <= 0.0f) return std::nullopt;
  const engine::Vec2 screen{(window.x - box.x) / box.scale, (window.y - box.y) / box.scale};
  // The far edges are exclusive: x equal to kDesignWidth is already off the screen.
  if (screen.x < 0.0f || screen.y < 0.0f || screen.x >= kDesignWidth || screen.y >= kDesignHeight) {
    return std::nullopt;
  }
  return screen;
}

}  // namespace app
