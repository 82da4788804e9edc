#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace engine {
class Random;
}

namespace training {

class FreeArtifactDraw;
class HomeField;

// The opening of a box bought in the shop: the box's clip plays, then the reward pop-up
// shows. Keys, diamonds, gupbap and ssalbap boxes are paid by the shop before; an artifact
// box makes a free artifact draw, or pays a consolation prize once every artifact is
// complete. Boxes bought while one is opening open one after another.
class RandomBoxOpen : public engine::Behaviour {
 public:
  static constexpr std::string_view kOpenClip = "Box_open 1";
  static constexpr double kOpenSeconds = 2.1;

  enum Kind : std::int32_t {
    kKeys = 0,
    kDiamonds = 1,
    kGupbap = 2,
    kSsalbap = 3,
    kArtifactA = 646,
    kArtifactB = 746,
    kArtifactC = 846,
  };

  struct Prize {
    std::int32_t kind = 0;  // 0 keys, 1 diamonds, 2 gupbap, 3 ssalbap
    std::int32_t amount = 0;
    friend bool operator==(const Prize&, const Prize&) = default;
  };

  core::DoubleToStringNum dts;
  engine::RoutineHandle AmimStart;
  std::int32_t index = 0;
  std::int32_t amout = 0;
  // The artifact gacha that artifact boxes draw from, wired when the scene is built.
  FreeArtifactDraw* gatChaManager = nullptr;

  // Shows the opening of a box of the kind; an unknown kind or a negative amount is refused
  // and nothing opens.
  base::Status RandoBoxInit(std::int32_t _index, std::int32_t _amout);

  // The consolation prize of an artifact box when every artifact is complete; an error for a
  // kind that is no artifact box.
  static base::Expected<Prize> DrawConsolation(std::int32_t boxIndex, engine::Random& random);
  // Credits the prize to its currency and flushes the store.
  base::Status CreditPrize(const Prize& prize);

  // The field must outlive the box.
  explicit RandomBoxOpen(HomeField& field) : field_(field) {}
  void OnEnable() override;

  std::size_t pendingCount() const { return pending_.size(); }

 private:
  engine::Routine Open();
  static bool IsKnownKind(std::int32_t kind);
  // The artifact box's free draw; true when every artifact is complete and nothing was drawn.
  bool ArtifactsComplete();
  void ShowReward(std::int32_t kind, std::int32_t amount);

  HomeField& field_;
  std::deque<std::pair<std::int32_t, std::int32_t>> pending_;
};

}  // namespace training
