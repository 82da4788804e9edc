#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
}
namespace core {
class PlayerPrefsManager;
}

namespace training {

class HomeField;

class BulletManager;

// Turns taps (and the throwers of the modes) into thrown items: each accepted request takes
// a copy of a weapon's template from its pool, puts it at a launch point, starts its flight
// and hands it the bars it updates when it lands. One scene object serves the home screen,
// Defence, Infinite endurance and the Infinite Tower, each with its own launch points and
// pacing; all four share one next-allowed moment.
class TapToSpawnLimit : public engine::Behaviour {
 public:
  static constexpr float kDefenceInterval = 0.06666667f;
  static constexpr float kInfinitiInterval = 0.1f;
  static constexpr float kMuGanTopInterval = 2.0f;
  static constexpr float kGupSpeedFactor = 1.5f;
  static constexpr std::int64_t kPunchCountCap = 10000;

  // Scene content: one node per weapon index carrying an ItemPool.
  std::vector<engine::Node*> OP;
  engine::Node* PunchPos = nullptr;  // child 0 left launch point, child 1 right
  float fInputActionsPerSecond = 5.0f;
  // Earliest unscaled moment the next request is accepted; 0 is no limit yet.
  float fUserClickedCnt = 0.0f;
  std::string tmp;                       // template of the current spawn
  engine::Node* bullet_Left = nullptr;   // last copy launched from the left
  engine::Node* bullet_Right = nullptr;  // last copy launched from the right
  engine::Node* FilledHP = nullptr;      // home HP bar (also Infinite endurance)
  engine::Node* DefenceHP = nullptr;
  engine::Node* MattGauge = nullptr;
  engine::Node* SkillGauge = nullptr;
  engine::Node* BreadBtn = nullptr;
  bool isPunchSwitch = false;  // true: the left hand throws next
  std::int32_t punchIndex = 0;
  engine::Node* DefencePunchPos = nullptr;
  engine::Node* InfinitiPunchPos = nullptr;
  engine::Node* InfinitiFilledHP = nullptr;  // the endurance run's HP bar; null: the home bar
  engine::Node* Mugan_FilledHP = nullptr;
  engine::Node* Boss_FilledHP = nullptr;
  engine::Node* MUGAN_Pos = nullptr;
  std::string MUGAN_Bullet = "ArmBall";  // template of the tower boss's attack

  // Home tap area.
  void ClickedSkyBox();
  // One home throw of the equipped weapon; the auto-attack booster paces its own calls.
  void ClickedSomeThing();
  // Defence, every fixed step while its attackers throw.
  void ClickedDefenceBody();
  void InDefenceModePunch();
  // Infinite endurance, every fixed step of a run.
  void ClickedInfiniti();
  void InFinitiModePunch();
  // Infinite Tower, every fixed step of a climb: the boss attacks every 2 s.
  void ClickedMuGanTop();
  void MUGAN_Punch();
  // A duel's punch: a copy of weapon `index` at `point`, thrown the right hand's way
  // (BulletInit0) or the left hand's (BulletInit). Counts no use of the weapon.
  base::Expected<engine::Node*> ThrowFrom(std::int32_t index, const engine::Node& point,
                                          bool rightHand);
  // Also warms the pool of that weapon.
  void PunchIndexUpdate(std::int32_t _index);

  // The problem of the last request that could not throw (a broken scene or pool), if any;
  // such requests are logged and throw nothing.
  const std::string& lastProblem() const { return lastProblem_; }

 private:
  void ComputeNextAction();
  void ComputeNext();
  void ComputeNextNext();
  void ComputeNextNextNext();
  void CountingPunch(std::int32_t _index);

  bool Gate() const;
  double Now() const;
  // The save, through the home field of this scene, found once.
  core::PlayerPrefsManager* Prefs();
  HomeField* field_ = nullptr;
  // The template of the weapon's pool node, or an error for an index or node that has none.
  base::Expected<std::string> WeaponTemplate(std::int32_t index) const;
  // Steps 2 and 4 of every throw: a copy at the launch point of the current hand, launched.
  base::Expected<BulletManager*> Launch(engine::Node* launchPoints, bool flip);
  // A copy of the template `tmp` at the point, launched by the right hand or the left.
  base::Expected<BulletManager*> LaunchAt(const engine::Node& point, bool rightHand);
  void Fail(std::string problem);

  std::string lastProblem_;
};

}  // namespace training
