/*
 * Takes one pooled drop from its throw to its return. CoinInit and BAPInit cancel what the copy's
 * last use left running and call Throw; after that a delayed call retires a rice bowl, BoxRoutine
 * waits with a lucky box, and CoinRoutine lands a coin, pays through PayGold and flies it to
 * CoinPos. StopBody freezes the body on landing and the next Throw undoes that. Prefs and purse
 * are reached through the scene's HomeField; a failed payment is reported but does not stop the
 * flight.
 */
#include "training/CoinManager.h"

#include <cstddef>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"
#include "engine/Report.h"
#include "engine/physics/Units.h"
#include "shell/PopUpObjectManager.h"
#include "training/HomeField.h"

namespace training {
namespace {

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

base::Error Problem(std::string_view where, const base::Error& error) {
  return engine::Reported("CoinManager." + std::string(where), error);
}

// The catch-up share of a balance too large for a coin to move: smaller for longer unit
// texts, so it stays a small step at every size.
double CatchUpShare(std::string_view shown) {
  // Counts the characters before the point: "1.23" has one and gives 0.001, "12.3" has two and
  // gives 0.0001, "123.4" gives 0.00001. A text without a point is counted whole.
  const std::size_t point = shown.find('.');
  const std::size_t before = point == std::string_view::npos ? shown.size() : point;
  if (before == 1) return 0.001;
  if (before == 2) return 0.0001;
  return 0.00001;
}

}  // namespace

HomeField* CoinManager::Field() {
  if (!field_) field_ = HomeField::Of(*this);
  return field_;
}

core::PlayerPrefsManager* CoinManager::Prefs() {
  HomeField* field = Field();
  return field ? field->prefs : nullptr;
}

bool CoinManager::isLuckyBox() const { return node().childCount() == 1; }

engine::Node* CoinManager::Marker() const {
  engine::Node* view = node().GetChild(0);
  return view ? view->GetChild(0) : nullptr;
}

void CoinManager::Throw() {
  const float x = game().random().Range(-kThrowSpread, kThrowSpread);
  auto* body = node().GetComponent<engine::PhysicsBody>();
  if (!body) {
    engine::LogError("CoinManager: drop \"" + node().name() + "\" has no physics body");
  } else {
    // StopBody leaves the scale at 0, so it is read on the first throw only. Read again later it
    // would be 0, the drop would never come down, and the floor loops in BoxRoutine and
    // CoinRoutine would not end.
    if (!gravityKnown_) {
      gravityScale_ = body->gravityScale;
      gravityKnown_ = true;
    }
    (void)body->TakeImpulses();
    // Speed and spin from the copy's last use are cleared first, or the new impulse would add to
    // them.
    body->velocity = {};
    body->angularVelocity = 0.0f;
    body->kinematic = false;
    body->gravityScale = gravityScale_;
    body->AddImpulse(
        {engine::physics::ToPixels(isBanjun ? x : -x), engine::physics::ToPixels(kThrowUp)});
  }
  isBanjun = !isBanjun;
}

void CoinManager::StopBody() {
  if (auto* body = node().GetComponent<engine::PhysicsBody>()) {
    (void)body->TakeImpulses();
    body->velocity = {};
    body->angularVelocity = 0.0f;
    // The body is not made kinematic, so with gravity left on it would sink while it rests and
    // while CoinRoutine moves the node.
    body->gravityScale = 0.0f;
  }
}

void CoinManager::ReturnToPool() {
  engine::ObjectPool* pool = game().pool();
  if (!pool) return engine::LogError("CoinManager: no pool to return \"" + node().name() + "\"");
  if (base::Status back = pool->Return(node()); !back) {
    engine::LogError("CoinManager: " + back.error().message);
  }
}

void CoinManager::CoinInit(bool _isCritic) {
  // A copy carries one drop at a time.
  moveRoutine.Stop();
  boxRoutine.Stop();
  Throw();
  core::PlayerPrefsManager* prefs = Prefs();
  // A box waits on the ground when VIP() is 0 or auto attack is off. Otherwise it takes the coin
  // path and pays at the box factor. Without prefs it takes that path too, and PayGold reports the
  // missing manager.
  const bool keepBox = prefs && (prefs->VIP() == 0 || !prefs->isAutoAtk);
  if (isLuckyBox() && keepBox) {
    DestroyBox();
  } else {
    DestroyCoin(_isCritic);
  }
}

void CoinManager::BAPInit() {
  // A call still pending from the copy's previous throw would send it back to the pool too early.
  CancelInvoke("DestroyBAP");
  Throw();
  Invoke([this] { DestroyBAP(); }, kBapLife, "DestroyBAP");
}

void CoinManager::DestroyBAP() {
  StopBody();
  ReturnToPool();
}

void CoinManager::DestroyBox() { boxRoutine = StartRoutine(BoxRoutine()); }

engine::Routine CoinManager::BoxRoutine() {
  const float floor = engine::physics::ToPixels(game().random().Range(-2.0f, -1.0f));
  while (node().WorldPosition().y > floor) co_await engine::NextFrame{};
  if (engine::Node* marker = Marker()) marker->SetActive(true);
  StopBody();
  co_await engine::Seconds{kBoxLife};
  BoxDelete();
}

void CoinManager::BoxDelete() {
  // Of a tap and the expiry, the second finds the routine ended and returns here, so the copy goes
  // back to the pool once.
  if (!boxRoutine.IsRunning()) return;
  boxRoutine.Stop();
  boxRoutine = {};
  if (engine::Node* marker = Marker()) marker->SetActive(false);
  ReturnToPool();
}

void CoinManager::DestroyCoin(bool _isCritic) {
  HomeField* field = Field();
  if (field && field->CoinPos) {
    CoinPos = field->CoinPos->WorldPosition();
  } else {
    engine::LogError("CoinManager: no gold counter (CoinPos); the coin stays where it lands");
    CoinPos = node().WorldPosition();
  }
  moveRoutine = StartRoutine(CoinRoutine(_isCritic));
}

engine::Routine CoinManager::CoinRoutine(bool _isCritic) {
  const float rate = 1.0f;
  float progress = 0.0f;
  const bool box = isLuckyBox();
  const float floor = engine::physics::ToPixels(box ? game().random().Range(-2.0f, -1.0f)
                                                    : game().random().Range(-3.0f, -2.0f));
  while (node().WorldPosition().y > floor) co_await engine::NextFrame{};
  StopBody();
  co_await engine::Seconds{kCoinRest};

  (void)PayGold(_isCritic, box);  // a coin that cannot pay says why where it fails

  // Progress grows by one per second, so the flight lasts about a second. Each step starts from
  // the current position, not the landing point: progress 0.1 covers a tenth of the distance left,
  // 0.5 half of it. The loop's bound of 1 keeps Lerp from overshooting.
  const float step = static_cast<float>(game().fixedDeltaTime());
  while (progress <= 1.0f) {
    co_await engine::NextFixedStep{};
    const engine::Vec3 at = node().WorldPosition();
    node().SetWorldPosition(
        {Lerp(at.x, CoinPos.x, progress), Lerp(at.y, CoinPos.y, progress), kFlightZ});
    progress += rate * step;
  }
  moveRoutine = {};
  ReturnToPool();
}

base::Expected<std::string> CoinManager::CoinAmount(bool _isCritic, bool boxPaidAtOnce) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return engine::Reported("CoinManager.CoinAmount", "no PlayerPrefsManager");
  // The critical attack derives from the attack computed just before it.
  base::Expected<std::string> attack = prefs->PlayerDPS();
  if (attack && _isCritic) attack = prefs->CriticalDPS();
  if (!attack) return Problem("CoinAmount", attack.error());

  // A box paid at once gets 20 whether or not the booster runs; the booster's 6 replaces a coin's
  // 2.
  const double k = boxPaidAtOnce ? kBoxFactor : prefs->isGoldTriple() ? kTripleFactor : kCoinFactor;
  const auto& uniforms = prefs->uniformInfo;
  const float u1 = uniforms.size() > 1 ? static_cast<float>(uniforms[1].Uniform_LV) : 0.0f;
  const float u2 = uniforms.size() > 2 ? static_cast<float>(uniforms[2].Uniform_LV) : 0.0f;
  const float s3 = uniforms.size() > 3 ? static_cast<float>(uniforms[3].Skill_LV) : 0.0f;
  // With Arti_GoldPer() at 10, uniform levels 5 and 5 and skill level 4, s = 10 + 5 + 5 + 2 = 22.
  // If BG_CoinStat() is 1, a plain coin's factor is (0.22 + 1) × 2 = 2.44, and an attack of 1000
  // pays 2440.
  const float s = static_cast<float>(prefs->Arti_GoldPer()) + u1 + u2 + s3 * 0.5f;
  const double factor =
      (static_cast<double>(s) * 0.01 + static_cast<double>(prefs->BG_CoinStat())) * k;
  base::Expected<std::string> amount = dts.multipleStringDouble(*attack, factor);
  if (!amount) return Problem("CoinAmount", amount.error());
  return amount;
}

base::Expected<std::string> CoinManager::PayGold(bool _isCritic, bool boxPaidAtOnce) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return engine::Reported("CoinManager.PayGold", "no PlayerPrefsManager");
  base::Expected<std::string> amount = CoinAmount(_isCritic, boxPaidAtOnce);
  if (!amount) return amount.error();
  base::Expected<double> value = dts.PanByulGi(*amount);
  if (!value) return Problem("PayGold", value.error());
  core::Purse& purse = prefs->purse();
  base::Expected<core::Purse::Payment> paid = purse.Pay(core::Currency::Gold, *value);
  if (!paid) return Problem("PayGold", paid.error());

  std::string paidText = *amount;
  double shown = *value;
  // A balance so large that a coin no longer moves its text: after enough lost coins one
  // pays a small share of the balance instead.
  if (!paid->changed && ++prefs->GoldStack > kStuckCoins) {
    // The 5001st lost coin gets here. The count lives in the prefs, so it outlasts this copy, and
    // a coin that does change the balance leaves it untouched.
    prefs->GoldStack = 0;
    base::Expected<std::string> gold = prefs->gold();
    if (!gold) return Problem("PayGold", gold.error());
    base::Expected<std::string> unit = dts.fDoubleToGoldOutPut(*gold);
    if (!unit) return Problem("PayGold", unit.error());
    const char lead = gold->empty() ? '1' : gold->front();
    // Dividing by the leading digit makes the share follow the balance's magnitude alone: 5e20 and
    // 2e20, both with one digit before the point in their unit text, each pay 1e17. Any other
    // first character divides by 1.
    const int digit = lead >= '1' && lead <= '9' ? lead - '0' : 1;
    paidText = dts.AddStringDouble(paid->after * CatchUpShare(*unit) / digit, 0.0);
    base::Expected<double> share = dts.PanByulGi(paidText);
    if (!share) return Problem("PayGold", share.error());
    if (auto more = purse.Pay(core::Currency::Gold, *share); !more) {
      return Problem("PayGold", more.error());
    }
    shown = *share;
  }
  if (HomeField* field = Field(); field && field->popUps) field->popUps->GettingGoldMessage(shown);
  return paidText;
}

}  // namespace training
