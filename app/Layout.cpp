/*
 * Turns the node trees into flat lists of boxes on screen, used for drawing and for hit tests
 * alike. BuildLayout picks the camera first, since positions are taken relative to it; then a
 * Walker goes down the active scene and the persistent root, handing opacity, clipping and scroll
 * shift from parent to children. Finish sorts the gathered boxes by z into the Layout, so it must
 * come after the last Walk. TopmostAt reads a list from its end, so the box sorted last is hit
 * first.
 */
#include "app/Layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Coordinates.h"
#include "engine/Scene.h"

namespace app {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr int kMaxPixelSize = 512;

// Passed by value down the tree, so what a node changes reaches its descendants but not its
// siblings.
struct WalkState {
  float alpha = 1.0f;
  bool interactable = true;
  std::optional<ScreenRect> clip;
  engine::Vec2 shift;  // scrolled content moves with its area's offset
};

// Rectangles that do not overlap give x1 <= x0 or y1 <= y0. ScreenRect::Contains matches no point
// in such a result, so hit tests need no special case for it.
std::optional<ScreenRect> Intersect(const std::optional<ScreenRect>& a, const ScreenRect& b) {
  if (!a) return b;
  return ScreenRect{std::max(a->x0, b.x0), std::max(a->y0, b.y0), std::min(a->x1, b.x1),
                    std::min(a->y1, b.y1)};
}

// The label's box around its pivot: the alignment says which point of the text sits there.
void AlignBox(engine::TextAlign align, engine::Vec2 size, Quad& quad) {
  using engine::TextAlign;
  // Centred unless the alignment names a side. For a text of 100 by 20, TopRight gives x from -100
  // to 0 and y from 0 to 20, which puts the pivot at the top right corner.
  float left = -size.x / 2.0f;
  float top = -size.y / 2.0f;
  switch (align) {
    case TextAlign::TopLeft:
    case TextAlign::Left:
    case TextAlign::BottomLeft:
      left = 0.0f;
      break;
    case TextAlign::TopRight:
    case TextAlign::Right:
    case TextAlign::BottomRight:
      left = -size.x;
      break;
    default:
      break;
  }
  switch (align) {
    case TextAlign::TopLeft:
    case TextAlign::Top:
    case TextAlign::TopRight:
      top = 0.0f;
      break;
    case TextAlign::BottomLeft:
    case TextAlign::Bottom:
    case TextAlign::BottomRight:
      top = -size.y;
      break;
    default:
      break;
  }
  quad.minX = left;
  quad.maxX = left + size.x;
  quad.minY = top;
  quad.maxY = top + size.y;
}

class Walker {
 public:
  Walker(Measure& measure, const std::unordered_set<engine::NodeId>& held, Layout& out)
      : measure_(measure), held_(held), out_(out) {}

  void Walk(engine::Node& node, WalkState state) {
    // This drops the whole subtree, since children are reached only through their parent's Walk.
    if (!node.activeSelf() || node.isPendingDestroy()) return;
    if (const engine::OpacityGroup* group = node.GetComponent<engine::OpacityGroup>()) {
      // A non-finite alpha counts as 1. NaN would pass through clamp and then spoil the product
      // for the node and its descendants.
      state.alpha *= std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 1.0f;
      state.interactable = state.interactable && group->interactable;
    }
    const engine::Vec3 world = node.WorldPosition();
    const engine::Vec2 scale = node.WorldScale();
    Quad base;
    const engine::Vec2 onScreen = WorldToScreen({world.x, world.y}, out_.camera);
    base.pivot = {onScreen.x + state.shift.x, onScreen.y + state.shift.y};
    // Quad's angle runs clockwise with y down, so the world rotation changes sign.
    base.angle = -node.WorldRotation();
    base.flipX = scale.x < 0.0f;
    base.flipY = scale.y < 0.0f;
    // The flips already carry the sign of the scale. Sizes use its magnitude, so a mirrored node
    // still has minX below maxX.
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    const bool pressed = held_.count(node.id()) > 0;

    std::optional<Quad> imageBox;
    if (const engine::Image* image = node.GetComponent<engine::Image>();
        image && !image->sprite.empty()) {
      const std::optional<engine::Vec2> natural = measure_.SpriteSize(image->sprite);
      const engine::Vec2 size = natural.value_or(kFallbackSpriteSize);
      Quad quad = base;
      quad.minX = -size.x * sx / 2.0f;
      quad.maxX = size.x * sx / 2.0f;
      quad.minY = -size.y * sy / 2.0f;
      quad.maxY = size.y * sy / 2.0f;
      // Set before the visibility check, so a disabled or fully transparent image still gives its
      // button an area to hit.
      imageBox = quad;
      if (image->enabled && state.alpha > 0.0f) {
        Add({DrawItem::Kind::Image, &node, quad, state.alpha, state.clip, world.z, 0, pressed,
             !natural.has_value()});
      }
    }
    std::optional<Quad> labelBox;
    if (const engine::TextLabel* label = node.GetComponent<engine::TextLabel>();
        label && !label->text.empty()) {
      // The font follows the vertical scale: size 20 at scale 1.5 asks for 30 pixels. A non-finite
      // size becomes 0, which leaves the label out.
      const float wanted = std::isfinite(label->fontSize) ? label->fontSize * sy : 0.0f;
      const int pixelSize = std::clamp(static_cast<int>(std::lround(wanted)), 0, kMaxPixelSize);
      if (pixelSize > 0) {
        Quad quad = base;
        AlignBox(label->alignment, measure_.TextSize(label->text, pixelSize), quad);
        labelBox = quad;
        if (state.alpha > 0.0f && quad.width() > 0.0f) {
          Add({DrawItem::Kind::Label, &node, quad, state.alpha, state.clip, world.z, pixelSize,
               pressed, false});
        }
      }
    }
    if (const engine::Button* button = node.GetComponent<engine::Button>()) {
      // The image's box wins over the label's. A button with neither has no area and is left out.
      const std::optional<Quad>& box = imageBox ? imageBox : labelBox;
      if (box && button->interactable && state.interactable) {
        buttons_.push_back({{&node, *box, state.clip, world.z}, order_++});
      }
    }
    if (engine::ScrollArea* scroll = node.GetComponent<engine::ScrollArea>()) {
      const float halfW = std::fabs(scroll->viewportSize.x) * sx / 2.0f;
      const float halfH = std::fabs(scroll->viewportSize.y) * sy / 2.0f;
      const ScreenRect viewport{base.pivot.x - halfW, base.pivot.y - halfH, base.pivot.x + halfW,
                                base.pivot.y + halfH};
      Quad quad;
      quad.pivot = base.pivot;
      quad.minX = -halfW;
      quad.maxX = halfW;
      quad.minY = -halfH;
      quad.maxY = halfH;
      // Recorded before the clip is narrowed, so the viewport itself is limited only by the areas
      // around it, while the children get the intersection of both.
      scrolls_.push_back({{&node, quad, state.clip, world.z}, order_++});
      state.clip = Intersect(state.clip, viewport);
      const engine::Vec2 offset = scroll->offset();
      // An offset of (0, 40) at scale 2 moves the children 80 points up the screen. The node's own
      // image and label are laid out above, so they stay put.
      state.shift = {state.shift.x - offset.x * sx, state.shift.y - offset.y * sy};
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) Walk(*node.GetChild(i), state);
  }

  void Finish() {
    // The sort must be stable: items of equal z keep the order of the walk, so later nodes cover
    // earlier ones.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Ordered<DrawItem>& a, const Ordered<DrawItem>& b) {
                       return a.value.z < b.value.z;
                     });
    for (auto& item : items_) out_.items.push_back(item.value);
    SortInto(buttons_, out_.buttons);
    SortInto(scrolls_, out_.scrollAreas);
  }

 private:
  template <class T>
  struct Ordered {
    T value;
    std::size_t order;
  };

  void Add(DrawItem item) { items_.push_back({item, order_++}); }

  static void SortInto(std::vector<Ordered<HitBox>>& boxes, std::vector<HitBox>& out) {
    std::stable_sort(
        boxes.begin(), boxes.end(),
        [](const Ordered<HitBox>& a, const Ordered<HitBox>& b) { return a.value.z < b.value.z; });
    for (auto& box : boxes) out.push_back(box.value);
  }

  Measure& measure_;
  const std::unordered_set<engine::NodeId>& held_;
  Layout& out_;
  std::vector<Ordered<DrawItem>> items_;
  std::vector<Ordered<HitBox>> buttons_;
  std::vector<Ordered<HitBox>> scrolls_;
  std::size_t order_ = 0;
};

// The first active camera in tree order.
engine::Node* FindCamera(engine::Node& node) {
  if (!node.activeSelf() || node.isPendingDestroy()) return nullptr;
  if (node.HasComponent<engine::Camera>()) return &node;
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    if (engine::Node* found = FindCamera(*node.GetChild(i))) return found;
  }
  return nullptr;
}

}  // namespace

bool Quad::Contains(engine::Vec2 p) const {
  const float dx = p.x - pivot.x;
  const float dy = p.y - pivot.y;
  // At 90 degrees a point 10 below the pivot, (0, 10), becomes the local point (10, 0), which is
  // then compared with the unturned box.
  const float c = std::cos(angle * kDegToRad);
  const float s = std::sin(angle * kDegToRad);
  // Undo the clockwise turn, then the mirror.
  float lx = dx * c + dy * s;
  float ly = -dx * s + dy * c;
  if (flipX) lx = -lx;
  if (flipY) ly = -ly;
  return lx >= minX && lx < maxX && ly >= minY && ly < maxY;
}

Layout BuildLayout(engine::Game& game, Measure& measure,
                   const std::unordered_set<engine::NodeId>& held) {
  Layout layout;
  engine::Scene* scene = game.activeScene();
  engine::Node* camera = scene ? FindCamera(scene->root()) : nullptr;
  // A camera among the persistent objects serves when the scene has none. With neither, the
  // position and background keep Layout's defaults.
  if (!camera) camera = FindCamera(game.persistentRoot());
  if (camera) {
    const engine::Vec3 position = camera->WorldPosition();
    layout.camera = {position.x, position.y};
    layout.background = camera->GetComponent<engine::Camera>()->background;
  }
  Walker walker(measure, held, layout);
  if (scene) walker.Walk(scene->root(), {});
  // Walked second, so at equal z the persistent objects lie above the scene's and are hit first.
  walker.Walk(game.persistentRoot(), {});
  walker.Finish();
  return layout;
}

engine::Node* TopmostAt(const std::vector<HitBox>& boxes, engine::Vec2 screenPoint) {
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    // A clipped-out box is passed over without ending the search, so a button scrolled out of view
    // does not block what lies beneath it.
    if (it->clip && !it->clip->Contains(screenPoint)) continue;
    if (it->quad.Contains(screenPoint)) return it->node;
  }
  return nullptr;
}

engine::Node* HitTestButton(engine::Game& game, Measure& measure, engine::Vec2 screenPoint) {
  // Each call lays everything out again, so the answer reflects the nodes as they are now. The
  // layout is temporary, but the node returned belongs to the game's tree.
  return TopmostAt(BuildLayout(game, measure).buttons, screenPoint);
}

}  // namespace app
