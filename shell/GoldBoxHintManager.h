#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Node;
struct TextLabel;
}  // namespace engine

namespace shell {

// The pop-up that tells what each gold box of the shop may hold.
class GoldBoxHintManager : public engine::Behaviour {
 public:
  struct Hint {
    std::string_view title;
    std::array<std::string_view, 4> texts;  // diamonds, keys, gupbap, ssalbap
  };
  static constexpr std::array<Hint, 3> kHints{{
      {"A 골드박스 포함 상품", {"10~100개", "1~3개", "100~1000개", "50~500개"}},
      {"B 골드박스 포함 상품", {"10~300개", "1~5개", "100~3000개", "50~1500개"}},
      {"C 골드박스 포함 상품", {"10~500개", "1~10개", "100~5000개", "50~2500개"}},
  }};

  // Scene content. motherObj: the pop-up, with the opening clip "Roll_Incre"; iconObj: the
  // three boxes' pictures, then the title (whose parent carries the title's shadow);
  // TexObj0: the four contents.
  engine::Node* motherObj = nullptr;
  std::vector<engine::Node*> iconObj;
  std::vector<engine::TextLabel*> TexObj0;
  bool isHideAnim = false;

  // Shows box index (0 A, 1 B, 2 C); nothing while the pop-up is still opening.
  void EnterTheMiniGame(int index);
  // Hides the pop-up once; a second close is ignored.
  void HideMiniGame();
};

}  // namespace shell
