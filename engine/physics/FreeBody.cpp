#include "engine/physics/FreeBody.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine::physics {
namespace {

// The body's local centre of mass, and what Box2D keeps at zero for these bodies. The
// arithmetic below still multiplies and adds them: a product with zero carries a sign, and the
// sign of a zero position or velocity is part of "to the bit".
const b2Vec2 kLocalCentre{0.0f, 0.0f};
const b2Vec2 kForce{0.0f, 0.0f};
constexpr float kTorque = 0.0f;
constexpr float kInvInertia = 0.0f;
constexpr float kLinearDamping = 0.0f;
constexpr float kAngularDamping = 0.0f;

}  // namespace

FreeBody::FreeBody(const b2BodyDef& def)
    : type_(def.type),
      position_(def.position),
      angle_(def.angle),
      centre_(def.position),
      velocity_(def.linearVelocity),
      omega_(def.angularVelocity),
      gravityScale_(def.gravityScale) {}

FreeBody::FreeBody(const b2Body& body)
    : type_(body.GetType()),
      position_(body.GetPosition()),
      angle_(body.GetAngle()),
      centre_(body.GetWorldCenter()),
      velocity_(body.GetLinearVelocity()),
      omega_(body.GetAngularVelocity()),
      gravityScale_(body.GetGravityScale()),
      mass_(body.GetMass()),
      invMass_(body.GetMass() > 0.0f ? 1.0f / body.GetMass() : 0.0f) {}

b2BodyDef FreeBody::Def() const {
  b2BodyDef def;
  def.type = type_;
  def.position = position_;
  def.angle = angle_;
  def.linearVelocity = velocity_;
  def.angularVelocity = omega_;
  def.gravityScale = gravityScale_;
  def.allowSleep = false;
  return def;
}

b2Vec2 FreeBody::CentreFromTransform() const {
  // The turned local centre (a signed zero) added to the origin changes only a zero
  // coordinate, so the sine and cosine are needed only for those.
  if (position_.x != 0.0f && position_.y != 0.0f) return position_;
  return b2Mul(b2Transform(position_, b2Rot(angle_)), kLocalCentre);
}

void FreeBody::MoveCentre(b2Vec2 oldCentre) {
  centre_ = CentreFromTransform();
  velocity_ += b2Cross(omega_, centre_ - oldCentre);
}

void FreeBody::ResetMassData() {
  mass_ = 0.0f;
  invMass_ = 0.0f;
  if (type_ != b2_dynamicBody) {
    centre_ = position_;
    return;
  }
  // No fixtures, so no mass: the layer sets the mass right after (SetMassData).
  MoveCentre(centre_);
}

void FreeBody::SetType(b2BodyType type) {
  if (type_ == type) return;
  type_ = type;
  ResetMassData();
}

void FreeBody::SetMassData(const b2MassData* mass) {
  if (type_ != b2_dynamicBody) return;
  mass_ = mass->mass > 0.0f ? mass->mass : 1.0f;
  invMass_ = 1.0f / mass_;
  MoveCentre(centre_);
}

void FreeBody::SetTransform(const b2Vec2& position, float angle) {
  position_ = position;
  angle_ = angle;
  centre_ = CentreFromTransform();
}

void FreeBody::SetLinearVelocity(const b2Vec2& velocity) {
  if (type_ == b2_staticBody) return;
  velocity_ = velocity;
}

void FreeBody::SetAngularVelocity(float omega) {
  if (type_ == b2_staticBody) return;
  omega_ = omega;
}

void FreeBody::ApplyLinearImpulseToCenter(const b2Vec2& impulse, bool /*wake*/) {
  if (type_ != b2_dynamicBody) return;
  velocity_ += invMass_ * impulse;
}

bool FreeBody::Step(float h, b2Vec2 gravity) {
  if (AtRest(gravity)) return false;
  const FreeBody before = *this;
  b2Vec2 c = centre_;
  float a = angle_;
  b2Vec2 v = velocity_;
  float w = omega_;
  if (type_ == b2_dynamicBody) {
    // Semi-implicit Euler: velocity first, from gravity (and forces, which are zero) ...
    v += h * invMass_ * (gravityScale_ * mass_ * gravity + kForce);
    w += h * kInvInertia * kTorque;
    v *= 1.0f / (1.0f + h * kLinearDamping);
    w *= 1.0f / (1.0f + h * kAngularDamping);
  }
  // ... then position, at most Box2D's largest move of a step.
  const b2Vec2 translation = h * v;
  if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
    const float ratio = b2_maxTranslation / translation.Length();
    v *= ratio;
  }
  const float rotation = h * w;
  if (rotation * rotation > b2_maxRotationSquared) {
    const float ratio = b2_maxRotation / b2Abs(rotation);
    w *= ratio;
  }
  c += h * v;
  a += h * w;
  centre_ = c;
  angle_ = a;
  velocity_ = v;
  omega_ = w;
  // The transform from the new centre; as in CentreFromTransform, the turned local centre
  // matters only to a zero coordinate.
  if (c.x != 0.0f && c.y != 0.0f) {
    position_ = c;
  } else {
    position_ = c - b2Mul(b2Rot(a), kLocalCentre);
  }
  return !SameBits(before);
}

bool FreeBody::AtRest(b2Vec2 gravity) const {
  // Still, with no gravity on it, and nowhere a negative zero: the step adds positive zeros,
  // which change nothing else.
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  if (bits(velocity_.x) != 0 || bits(velocity_.y) != 0 || bits(omega_) != 0) return false;
  if (!(centre_.x != 0.0f && centre_.y != 0.0f) || bits(position_.x) != bits(centre_.x) ||
      bits(position_.y) != bits(centre_.y)) {
    return false;
  }
  if (angle_ == 0.0f && std::signbit(angle_)) return false;
  if (type_ != b2_dynamicBody) return true;
  const float weight = gravityScale_ * mass_;
  return weight * gravity.x == 0.0f && weight * gravity.y == 0.0f;
}

bool FreeBody::SameBits(const FreeBody& other) const {
  const auto same = [](float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  };
  return same(position_.x, other.position_.x) && same(position_.y, other.position_.y) &&
         same(angle_, other.angle_) && same(centre_.x, other.centre_.x) &&
         same(centre_.y, other.centre_.y) && same(velocity_.x, other.velocity_.x) &&
         same(velocity_.y, other.velocity_.y) && same(omega_, other.omega_);
}

}  // namespace engine::physics
