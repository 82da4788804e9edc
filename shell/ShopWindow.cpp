/*
 * Keeps the shop's pages, buy-button tints and ownership notes in step with the player's save.
 * Showing the node leads to OnEnable, which redraws all the figures; while it stays shown, a purse
 * change redraws only the prices. The lists the builder fills drive the loops, so a node missing
 * from them is left alone.
 */
#include "shell/ShopWindow.h"

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "shell/ShopManager.h"

namespace shell {
namespace {

constexpr engine::Colour kPlain{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Colour kGrey{0.55f, 0.55f, 0.58f, 1.0f};

}  // namespace

void ShopWindow::Awake() {
  prefs_.purse().Listen(alive_, [this](core::Currency, double) {
    // A hidden window can skip this, because OnEnable redraws the prices anyway.
    if (node().activeInHierarchy()) RefreshPrices();
  });
}

void ShopWindow::OnEnable() { Refresh(); }

void ShopWindow::Open() {
  if (node().activeSelf()) return;
  // Chosen while still hidden, so the page left open last time does not show.
  ShowPage(kGoods);
  node().SetActive(true);
}

void ShopWindow::Close() { node().SetActive(false); }

void ShopWindow::ShowPage(int page) {
  if (page < 0 || page >= kPageCount) return;
  page_ = page;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    engine::SetShown(pages[i], static_cast<int>(i) == page);
  }
  for (std::size_t i = 0; i < tabMarks.size(); ++i) {
    engine::SetShown(tabMarks[i], static_cast<int>(i) == page);
  }
}

void ShopWindow::Refresh() {
  RefreshPrices();
  RefreshOwned();
  shop_.ViewNormalGold();
}

void ShopWindow::RefreshPrices() {
  core::Purse& purse = prefs_.purse();
  for (const PricedButton& line : priced) {
    auto* image = line.button ? line.button->GetComponent<engine::Image>() : nullptr;
    if (!image) continue;
    const base::Expected<double> balance = purse.Balance(line.currency);
    // With price 100, a balance of 100 covers it unless needsMore is set; an unreadable balance
    // covers nothing.
    const bool covered =
        balance && (line.needsMore ? *balance > line.price : *balance >= line.price);
    image->colour = covered ? kPlain : kGrey;
  }
}

void ShopWindow::RefreshOwned() {
  for (const OwnedNote& note : ownedNotes) {
    // A note without an ownership check reads as not owned.
    const bool owned = note.owned && note.owned(prefs_);
    engine::SetText(note.label, owned ? note.ownedText : note.text);
  }
}

}  // namespace shell
