#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/OncePerTick.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
struct Image;
}  // namespace engine
namespace core {
class PlayerMessages;
class PlayerPrefsManager;
}  // namespace core

namespace shell {

// The five backgrounds sold for diamonds and the free default one. The equipped background
// shows behind the home screen and multiplies gold income through "BG_CoinStat". Ownership
// is "BG_Data" (five "0"/"1" flags joined with "+"), the equipped one "BG_Curent" (1 ... 5,
// or 646 for the default).
class BGChanger : public engine::Behaviour {
 public:
  static constexpr std::int32_t kDefault = 646;
  static constexpr int kCount = 5;
  // Slot of the default in the six-entry lists below.
  static constexpr std::size_t kDefaultSlot = 5;
  static constexpr std::array<int, kCount> kPrices{500, 900, 1590, 2790, 4900};
  static constexpr std::array<float, kCount> kCoinStats{2.0f, 3.0f, 5.0f, 9.0f, 17.0f};
  static constexpr std::string_view kEmptyData = "0+0+0+0+0";

  // The save must outlive the changer; messages may be null (then only logged).
  BGChanger(core::PlayerPrefsManager& prefs, core::PlayerMessages* messages)
      : prefs_(prefs), messages_(messages) {}

  // Scene content, wired by the builder. charaBGmask: one decoration per background, 0 the
  // default's, 1 ... 5 the backgrounds'. buyBtn, equipBtn, unEquipBtn (the "in use" marker)
  // and allImege: 0 ... 4 backgrounds 1 ... 5, 5 the default (which has no buy button).
  std::vector<engine::Node*> charaBGmask;
  std::vector<engine::Node*> buyBtn;
  std::vector<engine::Node*> equipBtn;
  std::vector<engine::Node*> unEquipBtn;
  std::vector<std::string> allImege;       // sprites
  std::vector<engine::Image*> backGndObj;  // where the equipped background shows

  // Repairs a missing "BG_Data", sets the buttons by what is owned and shows the equipped
  // background; one that is not owned (or no background at all) gives way to the default.
  void Awake() override;

  // Buys background index + 1 (index 0 ... 4) when the diamonds cover it; owning it already
  // costs nothing. Buying does not equip.
  void BG_Purchase(int index);
  // The diamonds cover background index + 1.
  bool DiaPassForBG(int index) const;
  // Equips background index + 1 when it is owned and not in use; 646 equips the default.
  void BG_Epuip(int index);
  // Shows background 1 ... 5 or 646 (0 does nothing).
  void SetBG(int background);
  // The gold factor of background index + 1, or 645 for the default's 1.
  void SetBGsTat(int index);

  // The five ownership flags of "BG_Data"; a short list owns nothing past its end.
  std::array<bool, kCount> Owned() const;

 private:
  void WriteOwned(const std::array<bool, kCount>& owned);
  void Say(std::string_view text) const;
  bool InUse(std::size_t slot) const;

  core::PlayerPrefsManager& prefs_;
  core::PlayerMessages* messages_;
  core::OncePerTick gate_;
};

}  // namespace shell
