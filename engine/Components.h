#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Expected.h"
#include "engine/Time.h"

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A 2D position; z only orders drawing (larger z is drawn later, on top).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Channels from 0 to 1; a is the opacity.
struct Colour {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Transform {
  Vec3 localPosition;
  float localRotation = 0.0f;   // degrees, counter-clockwise
  Vec2 localScale{1.0f, 1.0f};  // a negative x mirrors (a throw from the other side)
};

// Handlers bound to a control. Invoking works on a copy, so a handler may add or remove
// handlers (or destroy the control) without upsetting the call in progress.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& listener : copy) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

enum class TextAlign {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

struct TextLabel {
  std::string text;
  float fontSize = 36.0f;
  Colour colour;
  TextAlign alignment = TextAlign::Center;
  // Best fit: a text wider than this (in the node's units) is drawn at the font size that
  // fits. 0: no limit.
  float maxWidth = 0.0f;
};

enum class FillMethod { Horizontal, Vertical, Radial };

struct Image {
  std::string sprite;
  Colour colour;
  float fillAmount = 1.0f;  // 0..1 of the sprite shown, along fillMethod
  FillMethod fillMethod = FillMethod::Horizontal;
  bool enabled = true;
};

struct Button {
  bool interactable = true;
  // An explicit tap area centred on the node, in its own units (scaled with it), for an area
  // that draws nothing, such as a full-screen tap area. Zero: the box of the pictures and
  // texts drawn in the button's subtree is its tap area.
  Vec2 tapSize;
  Event<> onClick;
  Event<> onPress;    // pointer went down on the button
  Event<> onRelease;  // pointer went up after a press, wherever it is now
};

// Plays named clips. Clips are registered by the scene builder with their length so a
// wrong clip name is an error at once instead of a silent no-op.
class Animator {
 public:
  base::Status AddClip(std::string name, double lengthSeconds, bool loop = false);
  bool HasClip(std::string_view name) const;
  base::Status Play(std::string_view clip, float normalizedTime = 0.0f);
  void Stop();

  const std::string& currentClip() const { return current_; }
  float normalizedTime() const { return normalizedTime_; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }

  float speed = 1.0f;

  // Moves the current clip on by one frame of scaled time; the engine calls it.
  void Advance(Micros delta);

 private:
  struct Clip {
    Micros length = 0;
    bool loop = false;
  };
  std::unordered_map<std::string, Clip> clips_;
  std::string current_;
  float normalizedTime_ = 0.0f;
  bool playing_ = false;
  int playCount_ = 0;
};

// Fades and locks a whole branch of the interface at once.
struct OpacityGroup {
  float alpha = 1.0f;
  bool interactable = true;  // false: no button below this node takes input
  // false: the branch's pictures let taps through to what lies below (the world behind the
  // interface), though its interactable buttons still take them; true: they cover what lies
  // below again (a window in such a branch); unset: as the branch above.
  std::optional<bool> blocksTaps;
};

// A scrolled list: the content moves under a fixed viewport, within its bounds.
class ScrollArea {
 public:
  Vec2 contentSize;
  Vec2 viewportSize;
  bool horizontal = false;
  bool vertical = true;
  Event<Vec2> onValueChanged;

  Vec2 offset() const { return offset_; }
  // Clamped to the scrollable range; locked axes stay at 0.
  void SetOffset(Vec2 offset);
  void Drag(Vec2 delta) { SetOffset({offset_.x + delta.x, offset_.y + delta.y}); }
  Vec2 MaxOffset() const;

 private:
  Vec2 offset_;
};

struct TextInput {
  std::string text;
  std::size_t characterLimit = 0;  // in bytes of UTF-8; 0 means no limit
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onValueChanged;  // after every change of text

  // Typing replaces the text, cut at the limit on a character boundary.
  void SetText(std::string_view value);
  // Takes the last character away (a backspace).
  void EraseLast();
  void EndEdit() const { onEndEdit.Invoke(text); }
};

// What a physics layer reads and writes; the engine itself moves nothing.
struct PhysicsBody {
  Vec2 velocity;
  float angularVelocity = 0.0f;  // degrees per second
  float gravityScale = 1.0f;
  bool kinematic = false;
  std::vector<Vec2> pendingImpulses;

  void AddImpulse(Vec2 impulse) { pendingImpulses.push_back(impulse); }
  // Hands the impulses to the physics step and clears them.
  std::vector<Vec2> TakeImpulses() { return std::exchange(pendingImpulses, {}); }
};

// A capsule that reports objects entering it; what it is ("Player", "Punch") is its node's
// tag.
struct TriggerVolume {
  float radius = 0.5f;
  float height = 1.0f;
  bool enabled = true;
};

struct Camera {
  float orthographicSize = 5.0f;
  Colour background{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine
