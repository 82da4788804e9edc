/*
 * Flattens the node tree into pictures to draw and boxes to tap or scroll, all in screen
 * coordinates. BuildLayout picks the camera, then one Walker goes depth first through the scene
 * and the persistent tree, numbering what it meets, and Finish sorts the lists from bottom to top.
 * Pictures under a button shape its tap box; others cover what lies below. Hit tests therefore
 * read the lists backwards. LayoutCache keeps a layout until the game's change stamp moves, and
 * FrameDigest condenses the drawn result into one number.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <tuple>

#include "engine/Scene.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr int kMaxPixelSize = 512;

// What a node inherits from its ancestors. It is passed by value, so a change made for one branch
// does not reach its siblings.
struct WalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksTaps = true;
  std::optional<ScreenRect> clip;
  Vec2 shift;  // scrolled content moves with its area's offset
};

std::optional<ScreenRect> Intersect(const std::optional<ScreenRect>& a, const ScreenRect& b) {
  if (!a) return b;
  return ScreenRect{std::max(a->x0, b.x0), std::max(a->y0, b.y0), std::min(a->x1, b.x1),
                    std::min(a->y1, b.y1)};
}

// NaN and infinity count as fully opaque, so a bad value does not hide a picture.
float Opacity(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

// The label's box around its pivot: the alignment says which point of the text sits there.
void AlignBox(TextAlign align, Vec2 size, Quad& quad) {
  // Starts centred, and each switch then settles one axis. A 100 by 20 text with TopRight spans
  // -100..0 across and 0..20 down, which puts the pivot at its top right corner.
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

// Drawing order: larger z on top, then later in the tree; the deeper of two buttons that
// share their topmost picture wins.
struct Key {
  float z = 0.0f;
  std::size_t order = 0;
  // The walk number of the button, not a nesting level. An inner button is visited after the one
  // around it, so its number is larger.
  std::size_t depth = 0;
  friend bool operator<(const Key& a, const Key& b) {
    return std::tie(a.z, a.order, a.depth) < std::tie(b.z, b.order, b.depth);
  }
};

// A button whose subtree is being walked: its tap box grows with every picture drawn in it.
struct OpenButton {
  Node* node = nullptr;
  Quad box;  // the button's own axes; the bounds grow from empty
  // Set when tapSize gives the box; pictures can then raise the button but no longer widen it.
  bool explicitArea = false;
  // True once the box has bounds. A button that never gets any leaves no hit area.
  bool any = false;
  bool takesTaps = false;
  bool blocksTaps = true;
  // The clip in force at the button itself; scroll areas inside it do not narrow this one.
  std::optional<ScreenRect> clip;
  Key key;
};

// One instance must serve both trees: order_ runs on between Walk calls, which puts persistent
// nodes above scene nodes of equal z. Finish comes once, after the last Walk, because it appends
// to the output lists.
class Walker {
 public:
  Walker(Measure& measure, Layout& out) : measure_(measure), out_(out) {}

  void Walk(Node& node, WalkState state) {
    // An inactive node, or one about to be destroyed, takes its whole subtree out of the layout.
    if (!node.activeSelf() || node.isPendingDestroy()) return;
    if (const OpacityGroup* group = node.GetComponent<OpacityGroup>()) {
      // Alphas multiply, so 0.5 within 0.5 gives 0.25. A group can lock its branch but not unlock
      // it, whereas the nearest group that sets blocksTaps overrides the outer ones.
      state.alpha *= Opacity(group->alpha);
      state.interactable = state.interactable && group->interactable;
      state.blocksTaps = group->blocksTaps.value_or(state.blocksTaps);
    }
    const Vec3 world = node.WorldPosition();
    const Vec2 scale = node.WorldScale();
    Quad base;
    const Vec2 onScreen = WorldToScreen({world.x, world.y}, out_.camera);
    base.pivot = {onScreen.x + state.shift.x, onScreen.y + state.shift.y};
    // The world has y up and the screen y down, so the same turn has the opposite sign.
    base.angle = -node.WorldRotation();
    // The sign of the scale goes into the flips and its size into sx and sy, which keeps min below
    // max in the quads.
    base.flipX = scale.x < 0.0f;
    base.flipY = scale.y < 0.0f;
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    const std::size_t nodeOrder = order_++;

    // Opened before the node's own image and label are added, so that they count towards its tap
    // box.
    const std::size_t opened = OpenButtonIfAny(node, base, sx, sy, state, {world.z, nodeOrder});
    AddImage(node, base, sx, sy, state, world.z);
    AddLabel(node, base, sx, sy, state, world.z);
    // Handled after the node's own pictures, so clip and scroll shift affect only its children.
    if (ScrollArea* scroll = node.GetComponent<ScrollArea>()) {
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
      // Recorded with the clip from outside, before the state is narrowed to this viewport.
      scrolls_.push_back({{&node, quad, state.clip}, {world.z, nodeOrder, 0}});
      state.clip = Intersect(state.clip, viewport);
      const Vec2 offset = scroll->offset();
      // The offset is in the node's units: 50 at scale 2 moves the content by 100 pixels. Shifts
      // of nested areas add up.
      state.shift = {state.shift.x - offset.x * sx, state.shift.y - offset.y * sy};
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) Walk(*node.GetChild(i), state);
    // By now every button opened below has been closed, so the last entry of open_ is this node's.
    if (opened > 0) CloseButton();
  }

  void Finish() {
    // Pictures were added in walk order, so a stable sort by z alone is enough. Hit areas need the
    // full key, because a button is added only after its children.
    std::stable_sort(
        items_.begin(), items_.end(),
        [](const Keyed<DrawItem>& a, const Keyed<DrawItem>& b) { return a.key.z < b.key.z; });
    for (auto& item : items_) out_.items.push_back(item.value);
    SortInto(hits_, out_.hitAreas);
    SortInto(scrolls_, out_.scrollAreas);
  }

 private:
  template <class T>
  struct Keyed {
    T value;
    Key key;
  };

  template <class T>
  static void SortInto(std::vector<Keyed<T>>& keyed, std::vector<T>& out) {
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed<T>& a, const Keyed<T>& b) { return a.key < b.key; });
    for (auto& entry : keyed) out.push_back(entry.value);
  }

  // Returns 1 when the node is a button whose box is now being gathered.
  std::size_t OpenButtonIfAny(Node& node, const Quad& base, float sx, float sy,
                              const WalkState& state, Key key) {
    const Button* button = node.GetComponent<Button>();
    if (!button) return 0;
    OpenButton open;
    open.node = &node;
    open.box = base;
    // Locked by the button itself or by a group around it; such a button can still cover what lies
    // below.
    open.takesTaps = button->interactable && state.interactable;
    open.blocksTaps = state.blocksTaps;
    open.clip = state.clip;
    // A box drawn by pictures stands as high as its topmost picture.
    open.key = {-std::numeric_limits<float>::infinity(), 0, key.order};
    const float w = std::fabs(button->tapSize.x) * sx;
    const float h = std::fabs(button->tapSize.y) * sy;
    // A tapSize that is zero in either direction, or not finite, leaves the box to be gathered
    // from the pictures.
    if (std::isfinite(w) && std::isfinite(h) && w > 0.0f && h > 0.0f) {
      open.explicitArea = true;
      open.any = true;
      open.key = {key.z, key.order, key.order};
      open.box.minX = -w / 2.0f;
      open.box.maxX = w / 2.0f;
      open.box.minY = -h / 2.0f;
      open.box.maxY = h / 2.0f;
    }
    open_.push_back(open);
    return 1;
  }

  void CloseButton() {
    OpenButton open = open_.back();
    open_.pop_back();
    // A locked button in a branch that lets taps through is only a picture of that branch.
    if (!open.any || (!open.takesTaps && !open.blocksTaps)) return;
    hits_.push_back({{open.node, open.box, open.clip, true, open.takesTaps}, open.key});
  }

  // A picture the player can see: it grows the boxes of the buttons around it, or covers
  // what lies below.
  void Visible(Node& node, const Quad& quad, const WalkState& state, Key key) {
    // A picture clipped away entirely neither covers anything nor widens a button.
    if (state.clip && state.clip->Empty()) return;
    // Outside any button a picture becomes a hit area of its own that swallows taps, unless its
    // branch lets them through. Inside a button, the button's box does that job.
    if (open_.empty()) {
      if (state.blocksTaps) hits_.push_back({{&node, quad, state.clip, false, false}, key});
      return;
    }
    // All enclosing buttons grow, not just the innermost, since an outer button includes what its
    // inner ones draw.
    for (OpenButton& open : open_) {
      // Raises the button to its topmost picture but keeps its own depth. If buttons numbered 3
      // and 5 share picture 7 at z 0, their keys are (0, 7, 3) and (0, 7, 5), and the inner one
      // wins the tap.
      open.key = std::max(open.key, Key{key.z, key.order, open.key.depth});
      if (open.explicitArea) continue;
      for (const auto& [lx, ly] :
           {std::pair{quad.minX, quad.minY}, std::pair{quad.maxX, quad.minY},
            std::pair{quad.maxX, quad.maxY}, std::pair{quad.minX, quad.maxY}}) {
        // Goes through screen space because picture and button may be turned or mirrored
        // differently.
        const Vec2 local = open.box.ToLocal(quad.ToScreen(lx, ly));
        // The first corner sets the bounds outright; growing from zero would wrongly pull the
        // pivot into the box.
        if (!open.any) {
          open.box.minX = open.box.maxX = local.x;
          open.box.minY = open.box.maxY = local.y;
          open.any = true;
          continue;
        }
        open.box.minX = std::min(open.box.minX, local.x);
        open.box.maxX = std::max(open.box.maxX, local.x);
        open.box.minY = std::min(open.box.minY, local.y);
        open.box.maxY = std::max(open.box.maxY, local.y);
      }
    }
  }

  void AddImage(Node& node, const Quad& base, float sx, float sy, const WalkState& state, float z) {
    const Image* image = node.GetComponent<Image>();
    if (!image || image->sprite.empty()) return;
    const std::optional<Vec2> natural = measure_.SpriteSize(image->sprite);
    // Missing art still takes up room, at the fallback size, and its draw item is marked as
    // missing.
    const Vec2 size = natural.value_or(kFallbackSpriteSize);
    Quad quad = base;
    quad.minX = -size.x * sx / 2.0f;
    quad.maxX = size.x * sx / 2.0f;
    quad.minY = -size.y * sy / 2.0f;
    quad.maxY = size.y * sy / 2.0f;
    if (!image->enabled || state.alpha <= 0.0f) return;
    const Key key{z, order_++, 0};
    items_.push_back(
        {{DrawItem::Kind::Image, &node, quad, state.alpha, state.clip, z, 0, !natural.has_value()},
         key});
    // A picture with a transparent colour or no fill stays in the draw list but does not count for
    // taps. A fill that is not finite counts as full.
    const float fill = std::isfinite(image->fillAmount) ? image->fillAmount : 1.0f;
    if (Opacity(image->colour.a) > 0.0f && fill > 0.0f) Visible(node, quad, state, key);
  }

  void AddLabel(Node& node, const Quad& base, float sx, float sy, const WalkState& state, float z) {
    const TextLabel* label = node.GetComponent<TextLabel>();
    if (!label || label->text.empty()) return;
    // The font follows the vertical scale, while the width limit below follows the horizontal one.
    const float wanted = std::isfinite(label->fontSize) ? label->fontSize * sy : 0.0f;
    // Sizes that round to 0 are not drawn, and large ones stop at 512.
    int pixelSize = std::clamp(static_cast<int>(std::lround(wanted)), 0, kMaxPixelSize);
    if (pixelSize <= 0) return;
    Vec2 size = measure_.TextSize(label->text, pixelSize);
    // Zero, negative or non-finite means no width limit.
    const float limit = std::isfinite(label->maxWidth) ? label->maxWidth * sx : 0.0f;
    // Text width grows about linearly with the font size; a step or two settles it.
    for (int step = 0; step < 4 && limit > 0.0f && size.x > limit && pixelSize > 1; ++step) {
      // A 40 px text 300 wide under a limit of 200 goes to floor(26.67) = 26. When rounding gains
      // nothing, one pixel comes off instead, so each round shrinks the text.
      const int smaller =
          std::max(1, static_cast<int>(std::floor(static_cast<float>(pixelSize) * limit / size.x)));
      pixelSize = smaller < pixelSize ? smaller : pixelSize - 1;
      size = measure_.TextSize(label->text, pixelSize);
    }
    Quad quad = base;
    AlignBox(label->alignment, size, quad);
    if (state.alpha <= 0.0f || quad.width() <= 0.0f) return;
    const Key key{z, order_++, 0};
    items_.push_back(
        {{DrawItem::Kind::Label, &node, quad, state.alpha, state.clip, z, pixelSize, false}, key});
    if (Opacity(label->colour.a) > 0.0f) Visible(node, quad, state, key);
  }

  Measure& measure_;
  Layout& out_;
  std::vector<Keyed<DrawItem>> items_;
  std::vector<Keyed<HitArea>> hits_;
  std::vector<Keyed<ScrollBox>> scrolls_;
  std::vector<OpenButton> open_;
  std::size_t order_ = 0;
};

// The first active camera in tree order.
Node* FindCamera(Node& node) {
  // Hidden branches are skipped, and a node is tested before its children.
  if (!node.activeSelf() || node.isPendingDestroy()) return nullptr;
  if (node.HasComponent<Camera>()) return &node;
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    if (Node* found = FindCamera(*node.GetChild(i))) return found;
  }
  return nullptr;
}

bool InClip(const std::optional<ScreenRect>& clip, Vec2 point) {
  return !clip || clip->Contains(point);
}

}  // namespace

// Left and top edges belong to the box, right and bottom do not, so two upright boxes sharing an
// edge do not both claim a point on it.
bool Quad::Contains(Vec2 p) const {
  const Vec2 local = ToLocal(p);
  return local.x >= minX && local.x < maxX && local.y >= minY && local.y < maxY;
}

// Mirrors first, then turns. With y down, a positive angle is clockwise: at 90 degrees the local
// point (10, 0) lands 10 below the pivot.
Vec2 Quad::ToScreen(float lx, float ly) const {
  if (flipX) lx = -lx;
  if (flipY) ly = -ly;
  const float c = std::cos(angle * kDegToRad);
  const float s = std::sin(angle * kDegToRad);
  return {pivot.x + lx * c - ly * s, pivot.y + lx * s + ly * c};
}

// The inverse of ToScreen, up to rounding, so the steps run in reverse order.
Vec2 Quad::ToLocal(Vec2 p) const {
  const float dx = p.x - pivot.x;
  const float dy = p.y - pivot.y;
  const float c = std::cos(angle * kDegToRad);
  const float s = std::sin(angle * kDegToRad);
  // Undo the clockwise turn, then the mirror.
  float lx = dx * c + dy * s;
  float ly = -dx * s + dy * c;
  if (flipX) lx = -lx;
  if (flipY) ly = -ly;
  return {lx, ly};
}

ScreenRect Quad::Bounds() const {
  ScreenRect rect;
  bool first = true;
  // After a turn any corner can be the outermost, so all four are compared.
  for (const auto& [lx, ly] : {std::pair{minX, minY}, std::pair{maxX, minY}, std::pair{maxX, maxY},
                               std::pair{minX, maxY}}) {
    const Vec2 p = ToScreen(lx, ly);
    if (first) {
      rect = {p.x, p.y, p.x, p.y};
      first = false;
      continue;
    }
    rect = {std::min(rect.x0, p.x), std::min(rect.y0, p.y), std::max(rect.x1, p.x),
            std::max(rect.y1, p.y)};
  }
  return rect;
}

Layout BuildLayout(Game& game, Measure& measure) {
  Layout layout;
  Scene* scene = game.activeScene();
  Node* camera = scene ? FindCamera(scene->root()) : nullptr;
  // The scene's camera has priority; the persistent tree is searched only if the scene has none.
  // With no camera at all the layout keeps its default position and background.
  if (!camera) camera = FindCamera(game.persistentRoot());
  if (camera) {
    const Vec3 position = camera->WorldPosition();
    layout.camera = {position.x, position.y};
    layout.background = camera->GetComponent<Camera>()->background;
  }
  // The camera must be set by now, since the walk converts every position with it. The layout
  // holds plain node pointers, so it is usable only while those nodes exist.
  Walker walker(measure, layout);
  if (scene) walker.Walk(scene->root(), {});
  walker.Walk(game.persistentRoot(), {});
  walker.Finish();
  return layout;
}

TapTarget TargetAt(const Layout& layout, Vec2 screenPoint) {
  for (auto it = layout.hitAreas.rbegin(); it != layout.hitAreas.rend(); ++it) {
    if (!InClip(it->clip, screenPoint) || !it->quad.Contains(screenPoint)) continue;
    // The first match from the top ends the search, even if it takes no taps: button is then null
    // and topmost tells what is in the way. topmost points into the layout and must not outlive
    // it.
    return {it->button && it->takesTaps ? it->node : nullptr, &*it};
  }
  return {};
}

Node* ScrollAreaAt(const Layout& layout, Vec2 screenPoint) {
  for (auto it = layout.scrollAreas.rbegin(); it != layout.scrollAreas.rend(); ++it) {
    if (InClip(it->clip, screenPoint) && it->quad.Contains(screenPoint)) return it->node;
  }
  return nullptr;
}

// Null when the button left no hit area, for example because nothing visible is drawn in it.
const HitArea* ButtonArea(const Layout& layout, const Node& button) {
  for (const HitArea& area : layout.hitAreas) {
    if (area.button && area.node == &button) return &area;
  }
  return nullptr;
}

Node* HitTestButton(Game& game, Measure& measure, Vec2 screenPoint) {
  // The layout is a temporary, so only the node pointer is passed on. Each call lays out the whole
  // tree; LayoutCache avoids that for repeated tests.
  return TargetAt(BuildLayout(game, measure), screenPoint).button;
}

// The reference stays good for the life of the cache, but a later call may replace the contents,
// along with pointers taken into them.
const Layout& LayoutCache::Current(Game& game) {
  const std::uint64_t stamp = game.changeStamp();
  if (!valid_ || game_ != &game || stamp_ != stamp) {
    layout_ = BuildLayout(game, measure_);
    game_ = &game;
    stamp_ = stamp;
    valid_ = true;
  }
  return layout_;
}

namespace {

// The sum depends on the order of the Add calls, so the same pictures stacked differently give
// another value.
class Digest {
 public:
  void Add(std::uint64_t value) {
    // FNV-1a over the value's eight bytes.
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 1099511628211ull;
    }
  }
  // Hashes the bit pattern, so even the smallest change shows, and 0 and -0 differ.
  void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
  void Add(std::string_view text) {
    // std::hash may differ between library implementations, so digests are for comparison within
    // one build, not for storage.
    Add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text)));
  }
  void Add(const Colour& c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
  void Add(const Quad& q) {
    for (float v : {q.pivot.x, q.pivot.y, q.minX, q.maxX, q.minY, q.maxY, q.angle}) Add(v);
    Add(static_cast<std::uint64_t>((q.flipX ? 1 : 0) | (q.flipY ? 2 : 0)));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

// Colours, sprites and texts are read from the live components, so the nodes and their Image or
// TextLabel must still be there. Camera and z are not added themselves; they show through the
// quads and the order of the items.
std::uint64_t FrameDigest(const Layout& layout) {
  Digest d;
  d.Add(layout.background);
  for (const DrawItem& item : layout.items) {
    d.Add(static_cast<std::uint64_t>(item.kind));
    d.Add(item.quad);
    d.Add(item.alpha);
    d.Add(static_cast<std::uint64_t>(item.pixelSize));
    if (item.clip) {
      for (float v : {item.clip->x0, item.clip->y0, item.clip->x1, item.clip->y1}) d.Add(v);
    }
    if (item.kind == DrawItem::Kind::Image) {
      const Image& image = *item.node->GetComponent<Image>();
      d.Add(std::string_view(image.sprite));
      d.Add(image.colour);
      d.Add(image.fillAmount);
      d.Add(static_cast<std::uint64_t>(image.fillMethod));
    } else {
      const TextLabel& label = *item.node->GetComponent<TextLabel>();
      d.Add(std::string_view(label.text));
      d.Add(label.colour);
      d.Add(static_cast<std::uint64_t>(label.alignment));
    }
  }
  return d.value();
}

}  // namespace engine::ui
