#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"

namespace engine::ui {

// What the layout needs to know about the art and the font: the app's renderer answers from
// its caches, tests from the art files' headers (engine::testing::ArtMeasure).
class Measure {
 public:
  virtual ~Measure() = default;
  // The sprite's size at scale 1 in design pixels; nullopt when its file is missing.
  virtual std::optional<Vec2> SpriteSize(std::string_view sprite) = 0;
  // The size of the text at a font size in pixels; zero without a font.
  virtual Vec2 TextSize(std::string_view text, int pixelSize) = 0;
};

// Missing art still takes room on screen (and can still be tapped) at this size.
inline constexpr Vec2 kFallbackSpriteSize{100.0f, 100.0f};

// An axis-aligned rectangle in screen points.
struct ScreenRect {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  Vec2 Centre() const { return {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f}; }
};

// A node's box on screen: a rectangle around its pivot (in screen axes, y down, before
// the turn), turned clockwise by `angle` degrees about the pivot and mirrored by flips.
struct Quad {
  Vec2 pivot;
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
  float angle = 0.0f;
  bool flipX = false;
  bool flipY = false;

  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
  bool Contains(Vec2 screenPoint) const;
  // A point of the box's own axes on screen, and back.
  Vec2 ToScreen(float localX, float localY) const;
  Vec2 ToLocal(Vec2 screenPoint) const;
  // The smallest screen rectangle around the turned box.
  ScreenRect Bounds() const;
};

struct DrawItem {
  enum class Kind { Image, Label };
  Kind kind = Kind::Image;
  const Node* node = nullptr;
  Quad quad;
  float alpha = 1.0f;  // product of the opacity groups above the node
  std::optional<ScreenRect> clip;
  float z = 0.0f;
  int pixelSize = 0;  // labels: the font size on screen
  bool missingArt = false;
};

// Something a tap can land on: a button's tap box, or a picture that covers what lies
// below it.
struct HitArea {
  Node* node = nullptr;  // the button, or the node of the covering picture
  Quad quad;
  std::optional<ScreenRect> clip;
  bool button = false;     // a button's tap box; else a covering picture
  bool takesTaps = false;  // an interactable button that no group locks
};

struct ScrollBox {
  Node* node = nullptr;
  Quad quad;  // the viewport
  std::optional<ScreenRect> clip;
};

struct Layout {
  Vec2 camera;
  Colour background{0.08f, 0.08f, 0.1f, 1.0f};
  std::vector<DrawItem> items;         // in drawing order, back to front
  std::vector<HitArea> hitAreas;       // back to front
  std::vector<ScrollBox> scrollAreas;  // back to front
};

// Lays out the active scene and the surviving objects: tree order, then larger z on top.
//
// The tap rule, the one a player sees: a button's tap box is the box around the visible
// pictures and texts of its subtree (or its explicit Button::tapSize), in the button's own
// axes. A tap goes to the topmost thing drawn under the point: a button's box gives the tap
// to that button (if it is interactable); any other visible picture covers what lies below
// and takes the tap itself, unless an OpacityGroup above it lets taps through.
Layout BuildLayout(Game& game, Measure& measure);

// What a tap at a screen point lands on.
struct TapTarget {
  Node* button = nullptr;            // the button that takes the tap, or null
  const HitArea* topmost = nullptr;  // the topmost area under the point, or null for none
};
TapTarget TargetAt(const Layout& layout, Vec2 screenPoint);
// The topmost scroll area under the point, or null.
Node* ScrollAreaAt(const Layout& layout, Vec2 screenPoint);
// The button's tap box in this layout, or null when it has none (hidden, nothing drawn).
const HitArea* ButtonArea(const Layout& layout, const Node& button);

// The button a tap at the point reaches in a fresh layout of the game, or null.
Node* HitTestButton(Game& game, Measure& measure, Vec2 screenPoint);

// The layout of the last frame, built again only when the game's change stamp moved (or
// after Invalidate), so every hit test between two frames reuses one layout.
class LayoutCache {
 public:
  explicit LayoutCache(Measure& measure) : measure_(measure) {}
  const Layout& Current(Game& game);
  void Invalidate() { valid_ = false; }
  Measure& measure() { return measure_; }

 private:
  Measure& measure_;
  Layout layout_;
  bool valid_ = false;
  const Game* game_ = nullptr;
  std::uint64_t stamp_ = 0;
};

// A digest of everything the layout's frame shows (boxes, art, colours, fills, texts): equal
// digests draw the same picture, so an unchanged frame need not be drawn again.
std::uint64_t FrameDigest(const Layout& layout);

}  // namespace engine::ui
