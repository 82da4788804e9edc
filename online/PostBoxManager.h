#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Components.h"

namespace engine {
class Game;
class Node;
}  // namespace engine

namespace online {

// The mailbox list: one card per item, stacked down the scroll area from the top.
class PostBoxManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kCardTemplate = "PostCart";
  static constexpr float kCardHeight = 120.0f;

  std::string Cart{kCardTemplate};
  engine::Node* Moderpos = nullptr;  // the list container
  engine::ScrollArea* scroll = nullptr;

  // Adds the card of one item at the end of the list; a tap on it calls onClaim with the
  // item's uid. Null (with a logged error) when the pool gives no card.
  engine::Node* AddCard(std::string_view uid, std::string_view itemCode, std::int64_t itemCount,
                        std::string_view message, std::function<void(std::string)> onClaim);
  // Returns one card (a claimed one) to the pool and closes the gap.
  void ReturnCard(engine::Node& card);
  // Returns every card to the pool.
  void ReturnAll();
  std::size_t cardCount() const;

 private:
  void Restack();
};

// The card template; BuildPostBox registers it.
void RegisterPostCartTemplate(engine::Game& game);

}  // namespace online
