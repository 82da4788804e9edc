#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"

namespace online {

// What the ranking window asks of the ranking service. The service answers later, one
// CardInit per entry.
class RankingService {
 public:
  virtual ~RankingService() = default;
  virtual void RankingRecordMattzip() = 0;
  virtual void RankingMatt() = 0;
  virtual void RankingRecordMuganTop() = 0;
  virtual void RankingMuganTop() = 0;
  virtual void RankingMini() = 0;
};

// The window with the three rankings: toughness, tower and mini game. Its behaviour sits on
// the window's own node, so "shown" is that node being active.
class RankingPage : public engine::Behaviour {
 public:
  static constexpr std::string_view kCardTemplate = "RankingCard";
  // Height of one card in the list; the cards are stacked downward from the top.
  static constexpr float kCardHeight = 120.0f;

  RankingService* playNANOO = nullptr;
  engine::Node* powerUP_TAP = nullptr;
  engine::Node* trainnig_TAP = nullptr;
  engine::Node* mini_TAP = nullptr;
  engine::Node* power_Rect = nullptr;
  engine::Node* train_Rect = nullptr;
  engine::Node* mini_Rect = nullptr;
  engine::Node* power_View = nullptr;
  engine::Node* train_View = nullptr;
  engine::Node* mini_View = nullptr;
  engine::TextLabel* MaxValuText = nullptr;
  engine::ScrollArea* thisSCRect = nullptr;
  std::string Cart{kCardTemplate};
  std::int32_t _index_R = 0;
  std::int32_t _index_L = 0;
  std::int32_t _index_RR = 0;

  // Shows the window on the toughness tab; nothing when it is already shown.
  void OpenPopUP();
  // Returns every card to the pool and hides the window.
  void ClosePopUP();
  // 1 toughness, 2 tower, 3 mini game; any other button changes nothing.
  void Tap_Click(int buttonIndex);
  // Adds one card to list indx (0 toughness, 1 tower, 2 mini game) at the next rank.
  // Refused with a logged error for another list; ignored while the window is closed, so a
  // late answer cannot pile cards into a closed window.
  void CardInit(std::string_view name, std::string_view score, int indx);

  // The container that the scroll area shows now (null before the first tab).
  engine::Node* shownContent() const { return shownContent_; }

 private:
  void ReturnAllCards();
  void ReturnCards(engine::Node* container);
  void Show(engine::Node* content, engine::Node* viewport);

  engine::Node* shownContent_ = nullptr;
};

// Fills a copy of the card template for the 0-based rank: the first three show their medal,
// the others the badge with the rank as text; then the name and the score.
void FillRankingCard(engine::Node& card, std::int32_t rank, std::string_view name,
                     std::string_view score);

// Builds the ranking window (hidden) under parent with its tabs, views, caption and close
// button, and registers the card template with the game. Returns its behaviour.
RankingPage& BuildRankingPage(engine::Node& parent, RankingService* service);
// The card template; BuildRankingPage registers it.
void RegisterRankingCardTemplate(engine::Game& game);

}  // namespace online
