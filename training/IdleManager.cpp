/*
 * Moves the idle panel between its two places with a coroutine, one slide at a time. Both entry
 * points stop the running slide and start the opposite one, sharing its handle. The banner ad is
 * shown once the panel has arrived, and hidden once it is back.
 */
#include "training/IdleManager.h"

#include <algorithm>

#include "core/PlayerPrefsManager.h"
#include "core/VipCode.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "platform/MobileKit.h"
#include "training/HomeField.h"

namespace training {

void IdleManager::IdleMode_On() {
  if (!IdlePanel || !DisabledIdle_pos || !AbledIdle_pos) {
    engine::LogError("IdleManager: the idle panel or its places are not in the scene");
    return;
  }
  moveRoutine.Stop();
  IdlePanel->SetActive(true);
  moveRoutine = StartRoutine(Slide(DisabledIdle_pos, AbledIdle_pos, kInRate, true));
}

void IdleManager::IdleMode_Off() {
  if (!IdlePanel || !DisabledIdle_pos || !AbledIdle_pos) return;
  moveRoutine.Stop();
  moveRoutine = StartRoutine(Slide(AbledIdle_pos, DisabledIdle_pos, kOutRate, false));
}

engine::Routine IdleManager::Slide(engine::Node* from, engine::Node* to, float rate, bool in) {
  const auto step = static_cast<float>(game().fixedDeltaTime());
  // At rate 5 and a step of 0.02 s, progress grows by about 0.1 per step, so the way takes about
  // 0.2 s.
  for (float progress = 0.0f; progress <= 1.0f; progress += rate * step) {
    engine::Vec3 at = IdlePanel->WorldPosition();
    const float fromY = from->WorldPosition().y;
    at.x = to->WorldPosition().x;
    at.y = fromY + (to->WorldPosition().y - fromY) * std::clamp(progress, 0.0f, 1.0f);
    IdlePanel->SetWorldPosition(at);
    co_await engine::NextFixedStep{};
  }
  // The last drawn progress can fall short of 1: steps of 0.15 end at 0.9. The exact place is set
  // here.
  engine::Vec3 end = IdlePanel->WorldPosition();
  end.x = to->WorldPosition().x;
  end.y = to->WorldPosition().y;
  IdlePanel->SetWorldPosition(end);
  if (in) {
    if (kit_ && !core::VipHasNoAds(field_.prefs->VIP())) {
      kit_->ShowBannerAd(platform::MobileKit::BannerPosition::Top,
                         platform::MobileKit::BannerSize::SmartBanner);
    }
    co_return;
  }
  if (kit_) kit_->HideBannerAd();
  IdlePanel->SetActive(false);
}

}  // namespace training
