/*
 * Fills and stacks the mailbox's cards, which are pooled copies of one template. AddCard takes a
 * card, writes icon, text, uid and tap handler into it, and Restack then gives each active card
 * its row and sizes the scroll area. Returning cards ends in Restack too, so the rows close up.
 * The template and AddCard agree on the card's children only by their number, so a change to the
 * order in RegisterPostCartTemplate has to be followed in AddCard.
 */
#include "online/PostBoxManager.h"

#include <utility>
#include <vector>

#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "engine/Scene.h"
#include "online/MailItems.h"
#include "online/PostCart.h"
#include "online/WindowKit.h"

namespace online {
namespace {

// The order has to match the icon number in MailItemKind: the template gives child i sprite i, and
// AddCard shows child i when kind->icon equals i.
constexpr const char* kIconSprites[kMailIcons] = {"icon_diamond", "icon_gold",    "icon_key",
                                                  "icon_gupbap",  "icon_ssalbap", "icon_ticket"};
// Inside a 560-wide card.
constexpr float kIconX = -220.0f;
constexpr float kTextX = -160.0f;
// Left-aligned text starting at -160 may run to 140, 70 short of the claim mark's middle at 210.
constexpr float kTextWidth = 300.0f;
constexpr float kClaimX = 210.0f;

engine::TextLabel* LabelOfChild(engine::Node& card, std::size_t index) {
  engine::Node* child = card.GetChild(index);
  return child ? child->GetComponent<engine::TextLabel>() : nullptr;
}

// A mail of the game itself carries no message; some services write "null" for none.
bool HasMessage(std::string_view message) { return !message.empty() && message != "null"; }

}  // namespace

engine::Node* PostBoxManager::AddCard(std::string_view uid, std::string_view itemCode,
                                      std::int64_t itemCount, std::string_view message,
                                      std::function<void(std::string)> onClaim) {
  engine::Scene* scene = node().scene();
  if (!scene || !Moderpos) return nullptr;
  base::Expected<engine::Node*> taken = scene->pool().Take(Cart, {}, 0.0f, Moderpos);
  if (!taken) {
    (void)engine::Reported("PostBoxManager.AddCard", taken.error());
    return nullptr;
  }
  engine::Node& card = **taken;
  card.transform.localScale = {1.0f, 1.0f};
  auto* cart = card.GetBehaviour<PostCart>();
  const MailItemKind* kind = FindMailItemKind(itemCode);
  // A pooled card may still show its last item's icon, so each icon is set on or off here; an
  // unknown item code turns them all off.
  if (engine::Node* icons = card.GetChild(0)) {
    for (std::size_t i = 0; i < icons->childCount(); ++i) {
      icons->GetChild(i)->SetActive(kind && kind->icon == i);
    }
  }
  if (kind && cart) {
    cart->tmpHead = std::string(kind->cardHead);
    cart->tmpTail = std::string(kind->cardTail);
  }
  // A real message replaces the built text entirely. Otherwise the count goes between head and
  // tail: "A ", 5 and " B" give "A 5 B".
  std::string text = HasMessage(message)
                         ? std::string(message)
                         : (cart ? cart->tmpHead : std::string()) + std::to_string(itemCount) +
                               (cart ? cart->tmpTail : std::string());
  engine::SetText(LabelOfChild(card, 1), std::move(text));
  engine::SetText(LabelOfChild(card, 3), std::string(uid));
  if (auto* button = card.GetComponent<engine::Button>()) {
    // Without this a reused card could keep the listener of its earlier item, and one tap would
    // claim twice.
    button->onClick.RemoveAllListeners();
    engine::Node* self = &card;
    button->onClick.AddListener([self, onClaim = std::move(onClaim)] {
      // The uid is read from the hidden label at the time of the tap, and onClaim receives its own
      // copy of the string.
      const auto* label = LabelOfChild(*self, 3);
      if (label && onClaim) onClaim(label->text);
    });
  }
  Restack();
  return &card;
}

void PostBoxManager::ReturnCard(engine::Node& card) {
  if (engine::Scene* scene = node().scene()) {
    engine::ReportIfFailed("PostBoxManager.ReturnCard", scene->pool().Return(card));
  }
  Restack();
}

void PostBoxManager::ReturnAll() {
  if (!Moderpos) return;
  // The cards are gathered first, so that the walk over the container's children does not depend
  // on what Return does to them.
  std::vector<engine::Node*> cards;
  for (std::size_t i = 0; i < Moderpos->childCount(); ++i) {
    engine::Node* child = Moderpos->GetChild(i);
    if (child->activeSelf() && child->GetBehaviour<PostCart>()) cards.push_back(child);
  }
  engine::Scene* scene = node().scene();
  for (engine::Node* card : cards) {
    if (scene) engine::ReportIfFailed("PostBoxManager.ReturnAll", scene->pool().Return(*card));
  }
  Restack();
}

// Uses the same test as Restack, so the count equals the number of rows laid out.
std::size_t PostBoxManager::cardCount() const {
  std::size_t count = 0;
  if (!Moderpos) return 0;
  for (std::size_t i = 0; i < Moderpos->childCount(); ++i) {
    const engine::Node* child = Moderpos->GetChild(i);
    if (child->activeSelf() && child->GetBehaviour<PostCart>()) ++count;
  }
  return count;
}

void PostBoxManager::Restack() {
  if (!Moderpos) return;
  std::size_t row = 0;
  for (std::size_t i = 0; i < Moderpos->childCount(); ++i) {
    engine::Node* child = Moderpos->GetChild(i);
    if (!child->activeSelf() || !child->GetBehaviour<PostCart>()) continue;
    // Rows run downwards by 120: row 0 sits at 0, row 2 at -240. Skipped children use up no row.
    child->transform.localPosition = {0.0f, -kCardHeight * static_cast<float>(row), 0.1f};
    ++row;
  }
  if (scroll) {
    scroll->contentSize = {scroll->viewportSize.x, kCardHeight * static_cast<float>(row)};
    // The present offset is set again once the new height is in place, since a shorter list may no
    // longer reach that far.
    scroll->SetOffset(scroll->offset());
  }
}

void RegisterPostCartTemplate(engine::Game& game) {
  game.RegisterTemplate(std::string(PostBoxManager::kCardTemplate), [](engine::Node& root) {
    root.AddBehaviour<PostCart>();
    root.AddComponent<engine::Image>().sprite = "ranking_card";
    root.AddComponent<engine::Button>();
    engine::Node& icons = root.AddChild("Icons");
    icons.transform.localPosition = {kIconX, 0.0f, 0.1f};
    for (std::size_t i = 0; i < kMailIcons; ++i) {
      engine::Node& icon = icons.AddChild(std::string("Icon") + std::to_string(i));
      icon.AddComponent<engine::Image>().sprite = kIconSprites[i];
      icon.transform.localScale = {0.45f, 0.45f};
      icon.SetActive(false);
    }
    engine::TextLabel& text = AddText(root, "Text", {}, 28.0f, {kTextX, 0.0f, 0.1f});
    text.alignment = engine::TextAlign::Left;
    text.maxWidth = kTextWidth;
    engine::Node& claim = root.AddChild("ClaimMark");
    claim.transform.localPosition = {kClaimX, 0.0f, 0.1f};
    claim.transform.localScale = {0.4f, 0.5f};
    claim.AddComponent<engine::Image>().sprite = kConfirmSprite;
    AddText(claim, "ClaimText", "받기", 28.0f, {0.0f, 0.0f, 0.1f}).colour = kInk;
    // Undoes the mark's own scale for the caption: 0.4 * 2.5 and 0.5 * 2.0 both give 1.
    claim.GetChild(0)->transform.localScale = {2.5f, 2.0f};
    // Carried for the claim, never drawn.
    AddText(root, "Uid", {}, 20.0f, {0.0f, 0.0f, 0.0f});
    root.GetChild(3)->SetActive(false);
    return base::Ok();
  });
}

}  // namespace online
