/*
 * Holds the state logic of an animation clock, a scroll area and a text field. Each brings
 * incoming values into range before storing them, and the latter two raise onValueChanged only
 * when the stored value really changes.
 */
#include "engine/Components.h"

#include <algorithm>
#include <cmath>

namespace engine {

base::Status Animator::AddClip(std::string name, double lengthSeconds, bool loop) {
  if (name.empty()) return base::Error{"animation clip without a name"};
  // The negated test also catches NaN. Advance divides by this length, so it must be positive and
  // finite.
  if (!(lengthSeconds > 0.0) || !std::isfinite(lengthSeconds)) {
    return base::Error{"animation clip \"" + name + "\" needs a positive length"};
  }
  clips_[std::move(name)] = Clip{SecondsToMicros(lengthSeconds), loop};
  return base::Ok();
}

bool Animator::HasClip(std::string_view name) const {
  return clips_.find(std::string(name)) != clips_.end();
}

base::Status Animator::Play(std::string_view clip, float normalizedTime) {
  if (!HasClip(clip)) return base::Error{"no animation clip \"" + std::string(clip) + "\""};
  current_ = std::string(clip);
  normalizedTime_ = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 0.0f;
  playing_ = true;
  ++playCount_;
  return base::Ok();
}

void Animator::Stop() { playing_ = false; }

void Animator::Advance(Micros delta) {
  if (!playing_ || current_.empty()) return;
  const Clip& clip = clips_.at(current_);
  if (!std::isfinite(speed)) return;  // a broken speed holds the pose rather than poison it
  // Delta and length are both in microseconds, so their ratio is a share of the clip: 250000 at
  // speed 2 on a one-second clip adds 0.5.
  normalizedTime_ += static_cast<float>(static_cast<double>(delta) * speed / clip.length);
  if (normalizedTime_ < 0.0f) normalizedTime_ = 0.0f;
  if (normalizedTime_ >= 1.0f) {
    if (clip.loop) {
      // Keeps the overshoot, so 1.25 carries on at 0.25 and several loops in one step also work.
      normalizedTime_ -= std::floor(normalizedTime_);
    } else {
      normalizedTime_ = 1.0f;
      playing_ = false;
    }
  }
}

Vec2 ScrollArea::MaxOffset() const {
  // Content smaller than the viewport yields 0, not a negative limit that would break the clamp.
  return {horizontal ? std::max(0.0f, contentSize.x - viewportSize.x) : 0.0f,
          vertical ? std::max(0.0f, contentSize.y - viewportSize.y) : 0.0f};
}

void ScrollArea::SetOffset(Vec2 offset) {
  const Vec2 max = MaxOffset();
  const auto clampAxis = [](float v, float hi) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, hi) : 0.0f;
  };
  const Vec2 next{clampAxis(offset.x, max.x), clampAxis(offset.y, max.y)};
  if (next == offset_) return;
  offset_ = next;
  onValueChanged.Invoke(offset_);
}

void TextInput::SetText(std::string_view value) {
  std::string next(value);  // the value may be a view of the text itself
  // The limit counts bytes, and 0 means none. With limit 4, two three-byte syllables are cut back
  // to 3 bytes, leaving one whole.
  if (characterLimit != 0 && next.size() > characterLimit) {
    std::size_t cut = characterLimit;
    // Never split a UTF-8 sequence (Korean names are three bytes a syllable).
    while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
    next.resize(cut);
  }
  if (next == text) return;
  text = std::move(next);
  onValueChanged.Invoke(text);
}

// Steps back over continuation bytes, then over the lead byte, so one whole code point goes. Empty
// text stays as it is and raises no event.
void TextInput::EraseLast() {
  std::size_t cut = text.size();
  while (cut > 0 && (static_cast<unsigned char>(text[cut - 1]) & 0xC0) == 0x80) --cut;
  if (cut > 0) --cut;
  SetText(std::string_view(text).substr(0, cut));
}

}  // namespace engine
