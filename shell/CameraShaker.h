#pragma once

#include <vector>

#include "base/Expected.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}

namespace shell {

enum class SPACE_TYPE { WORD = 0, LOCAL = 1 };
enum class SHAKE_OPTION { WITH = 0, ALONE = 1 };

// Shakes a set of scene nodes around their rest positions, then puts them back exactly.
class CameraShaker : public engine::Behaviour {
 public:
  explicit CameraShaker(std::vector<engine::Node*> targets = {});

  // Takes the rest positions.
  void Awake() override;
  // Hiding the shaker ends its routine; the targets go back to rest so the next shake starts.
  void OnDisable() override;

  void Shake();
  // For moving a target on purpose (the camera going to another mode's area): Settle ends a
  // running shake with the targets back at rest; TakeRest then makes where they stand now
  // their rest.
  void Settle();
  void TakeRest() { TakeOrigins(); }

  SPACE_TYPE spaceType() const { return _spaceType; }
  void set_spaceType(SPACE_TYPE value) { _spaceType = value; }
  SHAKE_OPTION shakeOption() const { return _shakeOption; }
  void set_shakeOption(SHAKE_OPTION value) { _shakeOption = value; }
  float shakeDuration() const { return _shakeDuration; }
  // Durations and amounts must be finite and not negative, the decrease factor above 0 (at 0
  // a shake would never end).
  base::Status set_shakeDuration(float value);
  float shakeAmount() const { return _shakeAmount; }
  base::Status set_shakeAmount(float value);
  float decreaseFactor() const { return _decreaseFactor; }
  base::Status set_decreaseFactor(float value);
  const std::vector<engine::Node*>& targets() const { return _targets; }
  // Takes the new targets' rest positions at once.
  void set_targets(std::vector<engine::Node*> value);
  bool isShaking() const { return _isShaking; }

 private:
  engine::Routine ShakeWith();
  engine::Routine ShakeAlone();
  engine::Vec3 RandomOffset();
  void MoveToward(std::size_t target, engine::Vec3 offset);
  void PutBack();
  void TakeOrigins();

  SPACE_TYPE _spaceType = SPACE_TYPE::WORD;
  SHAKE_OPTION _shakeOption = SHAKE_OPTION::WITH;
  float _shakeDuration = 1.0f;
  float _shakeAmount = 1.0f;
  float _decreaseFactor = 1.0f;
  std::vector<engine::Node*> _targets;
  std::vector<engine::Vec3> _originPosition;  // local rest positions
  float _shakeDurationValue = 0.0f;
  bool _isShaking = false;
  engine::RoutineHandle shaking_;
  // The world rest positions: a target inside a moved parent rests at its own world place,
  // not at its local coordinates read as world ones.
  std::vector<engine::Vec3> originWorld_;
};

}  // namespace shell
