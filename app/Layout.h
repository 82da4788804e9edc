#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"

namespace app {

// What the layout needs to know about the art and the font; the renderer answers from its
// caches, tests answer with fixed sizes.
class Measure {
 public:
  virtual ~Measure() = default;
  // The sprite's size at scale 1 in design pixels; nullopt when its file is missing.
  virtual std::optional<engine::Vec2> SpriteSize(std::string_view sprite) = 0;
  // The size of the text at a font size in pixels; zero without a font.
  virtual engine::Vec2 TextSize(std::string_view text, int pixelSize) = 0;
};

// Missing art still takes room on screen (and can still be tapped) at this size.
inline constexpr engine::Vec2 kFallbackSpriteSize{100.0f, 100.0f};

// An axis-aligned rectangle in screen points.
struct ScreenRect {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  bool Contains(engine::Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// A node's box on screen: a rectangle around its pivot (in screen axes, y down, before
// the turn), turned clockwise by `angle` degrees about the pivot and mirrored by flips.
struct Quad {
  engine::Vec2 pivot;
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
  float angle = 0.0f;
  bool flipX = false;
  bool flipY = false;

  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
  bool Contains(engine::Vec2 screenPoint) const;
};

struct DrawItem {
  enum class Kind { Image, Label };
  Kind kind = Kind::Image;
  const engine::Node* node = nullptr;
  Quad quad;
  float alpha = 1.0f;  // product of the opacity groups above the node
  std::optional<ScreenRect> clip;
  float z = 0.0f;
  int pixelSize = 0;  // labels: the font size on screen
  bool pressed = false;
  bool missingArt = false;
};

struct HitBox {
  engine::Node* node = nullptr;
  Quad quad;
  std::optional<ScreenRect> clip;
  float z = 0.0f;
};

struct Layout {
  engine::Vec2 camera;
  engine::Colour background{0.08f, 0.08f, 0.1f, 1.0f};
  std::vector<DrawItem> items;      // in drawing order, back to front
  std::vector<HitBox> buttons;      // back to front
  std::vector<HitBox> scrollAreas;  // back to front; the quad is the viewport
};

// Lays out the active scene and the surviving objects: tree order, then larger z on top.
Layout BuildLayout(engine::Game& game, Measure& measure,
                   const std::unordered_set<engine::NodeId>& held = {});

// The topmost box containing the point (inside its clip), or null.
engine::Node* TopmostAt(const std::vector<HitBox>& boxes, engine::Vec2 screenPoint);

// The topmost interactable button under a screen point, or null.
engine::Node* HitTestButton(engine::Game& game, Measure& measure, engine::Vec2 screenPoint);

}  // namespace app
