#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "training/FreeArtifactDraw.h"

namespace engine {
class Node;
}
namespace training {
class HomeField;
}

namespace progression {

class ArtifactPopManager;

// The artifact gacha: seventeen permanent bonuses, each with a level up to a cap of its own,
// drawn for diamonds (one for 100, eleven for 990) or free from an artifact box. A draw picks
// an artifact by fixed odds and raises it one level; a draw that lands on a complete
// artifact is drawn again. The panel shows every level and effect, and its refresh writes the
// values the stats read ("MattzipArtif", "Arti_MaxHP", "GroggyTouch", "LuckyProb",
// "AttackPerPunch"). One scene object, "GatChaManager".
class GatChaManager : public engine::Behaviour, public training::FreeArtifactDraw {
 public:
  static constexpr std::string_view kObjectName = "GatChaManager";
  static constexpr int kArtifactCount = 17;
  // Slot 0 holds a single or free draw, slots 1 to 11 an eleven-draw.
  static constexpr int kSlotCount = 12;
  static constexpr int kElevenDraws = 11;
  static constexpr std::string_view kSinglePrice = "100";
  static constexpr std::string_view kElevenPrice = "990";
  static constexpr std::int64_t kAllGatchaMax = 1000;
  static constexpr std::string_view kTooFewLevelsLeft =
      "남은 유물 레벨이 11보다 적습니다. 1회 뽑기를 이용해주세요.";

  // The field must outlive the manager.
  explicit GatChaManager(training::HomeField& field) : field_(field) {}

  core::DoubleToStringNum dts;
  // The result pop-up of the bought draws.
  ArtifactPopManager* artifactPopManager = nullptr;
  // Level and effect texts, artifact 0 to 16 ("Arti01_Lv" ... "Arti17_Lv", "Arti01_Effect" ...).
  std::array<engine::Node*, kArtifactCount> Arti_Lv{};
  std::array<engine::Node*, kArtifactCount> Arti_Effect{};
  // Covers over the single and eleven-draw buttons while the diamonds are not enough.
  engine::Node* Gat_01 = nullptr;
  engine::Node* Gat_11 = nullptr;
  // The result pop-up of an artifact box's free draw.
  ArtifactPopManager* ranArtiPopManager = nullptr;
  // Its first two are the all-collected images.
  std::vector<engine::Node*> getGatChaImg;
  // The results of the last draws, by slot.
  std::array<std::string, kSlotCount> name{};
  std::array<std::int32_t, kSlotCount> index{};

  // The name shown in a result ("'런닝화'를 "), the cap and the level and effect texts of an
  // artifact; empty texts and a cap of 0 for a number that is no artifact.
  static std::string_view ArtifactName(int artifact);
  static std::int32_t Cap(int artifact);
  static std::string LevelText(int artifact, std::int32_t level);
  static std::string EffectText(int artifact, std::int32_t level);
  // The artifact a draw r in [0, 100] picks.
  static int ArtifactAt(float r);

  // The saved level of an artifact as the draws count it: below 0 reads as 0, above the cap
  // as the cap.
  std::int32_t Level(int artifact) const;
  bool AllCapped() const;
  // The levels every artifact together can still rise.
  std::int64_t LevelsLeft() const;

  // Covers, then the panel.
  void GatchaUpdate();
  // Levels brought within their caps, the texts, the derived values, the all-collected
  // images, the currency displays.
  void RefreshItem();
  // Whether the diamonds cover an amount (a decimal text).
  bool DiaPass(std::string_view diaAmoung) const;
  // The draw buttons: the price is checked when pressed, and nothing is spent once every
  // artifact is complete (or, for eleven, while fewer than eleven levels are left).
  void GatCha_1();
  void GatCha_11();
  // The free draw of an artifact box, shown in its own pop-up.
  bool GatCha_Shop() override;
  // One draw into a result slot, then the panel's refresh.
  void GoGoGatCha(std::int32_t seed);

  // Listens to the purse, so the covers follow the diamonds while the panel is shown.
  void Awake() override;

 private:
  // One draw into a slot; every artifact must not be complete.
  void Draw(std::int32_t slot);
  void ShowAllCollected();
  void CountDraws(std::int32_t draws);
  void ShowCovers();
  bool PanelShown() const;
  // Takes the price; false (nothing spent) when the diamonds do not cover it.
  bool Pay(std::string_view price);

  training::HomeField& field_;
  // The purse forgets the listener once this token is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace progression
