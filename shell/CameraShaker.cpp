/*
 * Jolts a set of nodes by moving them a small step each frame toward random points around their
 * stored rest positions, then writes those positions back when a countdown runs out. Shake fills
 * the countdown and starts one of two routines, which differ in whether the targets share one
 * offset per frame or draw their own. Settle and OnDisable end a shake early through the same
 * PutBack. Rest positions have to be taken while the targets are at rest: taken in mid-shake, a
 * displaced position would become the one they return to.
 */
#include "shell/CameraShaker.h"

#include <cmath>
#include <string>

#include "engine/Game.h"
#include "engine/Node.h"

namespace shell {
namespace {

// Share of the remaining way covered per frame, whatever the frame time: from 0 toward a steady 1
// a target goes to 0.05, then 0.0975.
constexpr float kBlend = 0.05f;

engine::Vec3 Lerp(engine::Vec3 from, engine::Vec3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

engine::Vec3 Add(engine::Vec3 a, engine::Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

base::Status CheckSetting(const char* name, float value, bool positive) {
  if (!std::isfinite(value) || value < 0.0f || (positive && value == 0.0f)) {
    return base::Error{std::string("CameraShaker ") + name + " " + std::to_string(value) +
                       (positive ? " must be above 0" : " must not be negative")};
  }
  return base::Ok();
}

}  // namespace

CameraShaker::CameraShaker(std::vector<engine::Node*> targets) : _targets(std::move(targets)) {}

void CameraShaker::Awake() { TakeOrigins(); }

void CameraShaker::OnDisable() {
  if (_isShaking) PutBack();
}

// Null targets get a zero entry, so one index means the same target in all three lists.
void CameraShaker::TakeOrigins() {
  _originPosition.clear();
  originWorld_.clear();
  for (engine::Node* target : _targets) {
    _originPosition.push_back(target ? target->transform.localPosition : engine::Vec3{});
    originWorld_.push_back(target ? target->WorldPosition() : engine::Vec3{});
  }
}

void CameraShaker::set_targets(std::vector<engine::Node*> value) {
  _targets = std::move(value);
  TakeOrigins();
}

base::Status CameraShaker::set_shakeDuration(float value) {
  if (base::Status ok = CheckSetting("shakeDuration", value, false); !ok) return ok;
  _shakeDuration = value;
  return base::Ok();
}

base::Status CameraShaker::set_shakeAmount(float value) {
  if (base::Status ok = CheckSetting("shakeAmount", value, false); !ok) return ok;
  _shakeAmount = value;
  return base::Ok();
}

base::Status CameraShaker::set_decreaseFactor(float value) {
  if (base::Status ok = CheckSetting("decreaseFactor", value, true); !ok) return ok;
  _decreaseFactor = value;
  return base::Ok();
}

void CameraShaker::Shake() {
  _shakeDurationValue = _shakeDuration;
  if (_isShaking) return;  // the running shake just lasts longer
  // The option is read only here, so a change during a shake counts from the next one.
  shaking_ = StartRoutine(_shakeOption == SHAKE_OPTION::WITH ? ShakeWith() : ShakeAlone());
}

void CameraShaker::Settle() {
  if (!_isShaking) return;
  // Stopped before PutBack, so the routine cannot move the targets off their rest again.
  shaking_.Stop();
  PutBack();
}

engine::Vec3 CameraShaker::RandomOffset() {
  engine::Random& random = game().random();
  // A point inside the unit sphere, by rejection, times the amount.
  for (;;) {
    const engine::Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                         random.Range(-1.0f, 1.0f)};
    // A draw of (0.9, 0.9, 0) has a squared length of 1.62 and is drawn again; kept, it would give
    // an offset longer than _shakeAmount.
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
      return {p.x * _shakeAmount, p.y * _shakeAmount, p.z * _shakeAmount};
    }
  }
}

void CameraShaker::MoveToward(std::size_t index, engine::Vec3 offset) {
  engine::Node* target = _targets[index];
  if (!target || index >= _originPosition.size()) return;
  if (_spaceType == SPACE_TYPE::LOCAL) {
    target->transform.localPosition =
        Lerp(target->transform.localPosition, Add(_originPosition[index], offset), kBlend);
  } else {
    target->SetWorldPosition(
        Lerp(target->WorldPosition(), Add(originWorld_[index], offset), kBlend));
  }
}

void CameraShaker::PutBack() {
  _shakeDurationValue = 0.0f;
  for (std::size_t i = 0; i < _targets.size() && i < _originPosition.size(); ++i) {
    engine::Node* target = _targets[i];
    if (!target) continue;
    if (_spaceType == SPACE_TYPE::LOCAL) {
      target->transform.localPosition = _originPosition[i];
    } else {
      target->SetWorldPosition(originWorld_[i]);
    }
  }
  // While this is set, Shake only refills the countdown, so each way of ending a shake must clear
  // it.
  _isShaking = false;
}

engine::Routine CameraShaker::ShakeWith() {
  // A shake already running just lasts longer: Shake has reset the time left.
  if (_isShaking) co_return;
  _isShaking = true;
  while (_shakeDurationValue > 0.0f) {
    const engine::Vec3 offset = RandomOffset();
    for (std::size_t i = 0; i < _targets.size(); ++i) MoveToward(i, offset);
    // The factor sets how fast the time runs out: a duration of 1 with a factor of 2 lasts about
    // half a second.
    _shakeDurationValue -= static_cast<float>(game().deltaTime()) * _decreaseFactor;
    co_await engine::NextFrame{};
  }
  PutBack();
}

engine::Routine CameraShaker::ShakeAlone() {
  if (_isShaking) co_return;
  _isShaking = true;
  while (_shakeDurationValue > 0.0f) {
    for (std::size_t i = 0; i < _targets.size(); ++i) MoveToward(i, RandomOffset());
    _shakeDurationValue -= static_cast<float>(game().deltaTime()) * _decreaseFactor;
    co_await engine::NextFrame{};
  }
  PutBack();
}

}  // namespace shell
