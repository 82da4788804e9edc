#pragma once

#include <box2d/box2d.h>

namespace engine::physics {

// The motion of a body without any volume. Such a body touches nothing, so all Box2D would do
// with it is integrate its flight, at the cost of one island of the solver a step. The layer
// moves it itself instead, with the operations Box2D 2.4 applies to a body without fixtures, in
// the same order on the same floats, so its path is Box2D's to the bit
// (tests/engine/physics/FreeBodyTest.cpp steps the two side by side). When the body gains a
// volume its motion goes to a Box2D body (Def), and one that loses its last volume is taken
// over from its Box2D body.
//
// Like the layer's Box2D bodies it is dynamic or kinematic, never asleep, with no damping, no
// forces and no rotational inertia; its centre of mass is its origin.
class FreeBody {
 public:
  // As b2World::CreateBody(&def) would start the body.
  explicit FreeBody(const b2BodyDef& def);
  // Takes over the motion of a body whose fixtures are all gone.
  explicit FreeBody(const b2Body& body);

  // A definition from which b2World::CreateBody starts a body with this motion; given its
  // volumes and SetMassData as the layer does, it goes on exactly as this one would have.
  b2BodyDef Def() const;

  // What b2Body does, with its signatures, so one piece of code can drive either. The mass
  // data's centre and inertia must be zero.
  void SetType(b2BodyType type);
  void SetMassData(const b2MassData* mass);
  void SetTransform(const b2Vec2& position, float angle);
  void SetLinearVelocity(const b2Vec2& velocity);
  void SetAngularVelocity(float omega);
  void SetGravityScale(float scale) { gravityScale_ = scale; }
  // Never asleep, so wake changes nothing.
  void ApplyLinearImpulseToCenter(const b2Vec2& impulse, bool wake);

  // One step of b2World::Step(h, ...) for this body. False when it left the body as it was.
  bool Step(float h, b2Vec2 gravity);
  // Still, with no gravity on it: every step leaves it exactly as it is, whatever its length.
  bool AtRest(b2Vec2 gravity) const;

  b2BodyType GetType() const { return type_; }
  b2Vec2 GetPosition() const { return position_; }
  float GetAngle() const { return angle_; }
  b2Vec2 GetWorldCenter() const { return centre_; }
  b2Vec2 GetLinearVelocity() const { return velocity_; }
  float GetAngularVelocity() const { return omega_; }
  float GetGravityScale() const { return gravityScale_; }
  float GetMass() const { return mass_; }

 private:
  // b2Body::ResetMassData with no fixtures.
  void ResetMassData();
  // The centre of mass from the transform (b2Mul of the transform and the local centre).
  b2Vec2 CentreFromTransform() const;
  void MoveCentre(b2Vec2 oldCentre);
  // The motion (not the kind or the mass) is the same to the bit.
  bool SameBits(const FreeBody& other) const;

  b2BodyType type_;
  b2Vec2 position_;  // the transform's origin
  float angle_;      // the transform's rotation is always this angle's
  b2Vec2 centre_;    // the centre of mass, the sweep's end
  b2Vec2 velocity_;
  float omega_;
  float gravityScale_;
  float mass_ = 0.0f;
  float invMass_ = 0.0f;
};

}  // namespace engine::physics
