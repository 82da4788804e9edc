#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Components.h"

namespace engine {
class Node;
}

namespace progression {

// The pieces the progression windows are built from: a dimmed full-screen window with its
// frame, title and close button, scrolled pages of list cards, and buy buttons with their
// price, grey cover and maximum marker.
namespace parts {

inline constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
inline constexpr engine::Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Colour kGoldInk{1.0f, 0.85f, 0.3f, 1.0f};
// A list card is the 600x160 card at three quarters of its height.
inline constexpr float kCardScaleY = 0.75f;
inline constexpr float kRowStep = 126.0f;
// The frame's inner width and where its list part starts and ends.
inline constexpr float kListWidth = 620.0f;

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite,
                       engine::Vec3 at = {}, float scale = 1.0f);
engine::Node& AddText(engine::Node& parent, std::string name, std::string text, float size,
                      engine::Vec3 at, engine::TextAlign align = engine::TextAlign::Center,
                      float maxWidth = 0.0f, engine::Colour colour = kInk);
// A button drawn by its sprite, with a caption on it.
engine::Node& AddButton(engine::Node& parent, std::string name, std::string sprite,
                        std::string caption, engine::Vec3 at, float scale,
                        std::function<void()> onTap);

// The window over the home screen (z at the canvas), hidden: the dimmed backdrop that takes
// every tap meant for what lies below, the frame stretched to 700x1180, the title and the
// close button `name` + "Close".
engine::Node& AddWindow(engine::Node& canvas, const std::string& name, std::string title, float z);

// A scrolled list: the viewport `name` at centre y and `height` tall under the window, the
// list `name` + "List" under it whose rows RowY places from the top.
struct Page {
  engine::Node* view = nullptr;
  engine::Node* list = nullptr;
};
Page AddPage(engine::Node& window, const std::string& name, float centreY, float height, int rows);
float RowY(int row);
// A card of a list; what it holds is placed with Unsqueezed to keep its own proportions.
engine::Node& AddCard(engine::Node& list, std::string name, int row);
engine::Node& Unsqueezed(engine::Node& node);

// A buy button on a card: currency icon, price, the grey cover shown while it cannot be paid
// and, when maxName is not empty, the maximum marker. A tap buys once; a press and its
// release are the hold.
struct Buy {
  engine::Node* button = nullptr;
  engine::Node* price = nullptr;
  engine::Node* gray = nullptr;
  engine::Node* max = nullptr;
};
struct BuyLook {
  std::string name;
  std::string sprite;
  std::string icon;
  std::string maxName;  // empty: the button has no maximum
  engine::Vec3 at;
  float scale;
};
Buy AddBuyButton(engine::Node& parent, const BuyLook& look, std::function<void()> buy,
                 std::function<void()> press = {}, std::function<void()> release = {});

// Tabs that each show their page and hide the others; the first is shown.
struct Tab {
  std::string name;
  std::string caption;
  engine::Node* page;
};
void AddTabs(engine::Node& window, float y, const std::vector<Tab>& tabs);

}  // namespace parts
}  // namespace progression
