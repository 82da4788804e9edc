#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Purse.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
struct TextLabel;
}  // namespace engine
namespace core {
class PlayerPrefsManager;
}

namespace shell {

class ShopManager;

// The shop's window: its pages behind six tabs (goods and gold boxes, backgrounds, packages,
// diamonds, pets, uniforms) and what they show of the player's balance and belongings. A buy
// button the balance does not cover is greyed, and still answers a tap with the shop's
// "not enough" message; what the player owns is said on its line. The behaviour sits on the
// window's own node, so "open" is that node being shown.
class ShopWindow : public engine::Behaviour {
 public:
  enum Page { kGoods = 0, kBackgrounds, kPackages, kDiamonds, kPets, kUniforms, kPageCount };

  // A buy button paid in the game's own money.
  struct PricedButton {
    engine::Node* button = nullptr;
    core::Currency currency = core::Currency::Diamond;
    double price = 0.0;
    bool needsMore = false;  // the balance must be more than the price, not equal to it
  };

  // Both must outlive the window.
  ShopWindow(core::PlayerPrefsManager& prefs, ShopManager& shop) : prefs_(prefs), shop_(shop) {}

  // Scene content, wired by the builder.
  std::vector<engine::Node*> pages;     // one per Page
  std::vector<engine::Node*> tabMarks;  // the highlight of each page's tab
  // A line's note that says whether the player owns its goods.
  struct OwnedNote {
    engine::TextLabel* label = nullptr;
    std::string text;       // while not owned: what the goods are
    std::string ownedText;  // once owned
    std::function<bool(const core::PlayerPrefsManager&)> owned;
  };

  std::vector<PricedButton> priced;
  std::vector<OwnedNote> ownedNotes;

  void Awake() override;
  // Opening shows the window's own figures as they are now.
  void OnEnable() override;

  // Shows the window on its first page; nothing when it is already shown.
  void Open();
  void Close();
  // A tab; any other page changes nothing.
  void ShowPage(int page);
  int shownPage() const { return page_; }
  // Greys, ownership notes and what item 0 pays, from the save as it is now.
  void Refresh();

 private:
  void RefreshPrices();
  void RefreshOwned();

  core::PlayerPrefsManager& prefs_;
  ShopManager& shop_;
  int page_ = kGoods;
  // The purse forgets its listener once the window is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace shell
