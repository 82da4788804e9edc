/*
 * Provides the building blocks for windows with tabs, scrolled pages, cards and buy buttons. A
 * caller makes a window, adds pages to it, puts cards on a page's list and buttons on the cards,
 * then passes the pages to AddTabs, which shows the first and lets the tabs switch them. Windows
 * start hidden, and their frame is a separate child so that its stretch does not reach the
 * contents. Cards are squeezed vertically, which their children undo through Unsqueezed.
 */
#include "progression/WindowParts.h"

#include <memory>
#include <utility>

#include "engine/Node.h"
#include "shell/BuyButton.h"
#include "shell/SceneParts.h"
#include "shell/SoundControls.h"

namespace progression::parts {
namespace {

constexpr float kFrameZ = 1.5f;
constexpr float kContentZ = 2.0f;
// The 640x900 frame stretched to 700x1180 around the middle of the screen: the title in its
// header band, the close button at its right end.
constexpr engine::Vec2 kFrameScale{700.0f / 640.0f, 1180.0f / 900.0f};
// The frame sits 10 below the centre, and the title's height follows from it: half of 1180 less
// the band's 63 * 1180 / 900 is about 507, and 10 lower gives 497. Change the frame's scale or
// place and the title and close button must follow.
constexpr float kFrameY = -10.0f;
constexpr float kTitleY = 497.0f;
constexpr engine::Vec3 kCloseAt{300.0f, 497.0f, kContentZ};
constexpr engine::Colour kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
// The grey lets the price show through: what cannot be paid still says what it costs.
constexpr engine::Colour kGreyCover{1.0f, 1.0f, 1.0f, 0.75f};
constexpr float kTabStep = 215.0f;

}  // namespace

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite, engine::Vec3 at,
                       float scale) {
  return shell::AddPicture(parent, std::move(name), std::move(sprite), at, {scale, scale});
}

engine::Node& AddText(engine::Node& parent, std::string name, std::string text, float size,
                      engine::Vec3 at, engine::TextAlign align, float maxWidth,
                      engine::Colour colour) {
  return shell::AddTextNode(parent, std::move(name), std::move(text), size, at, colour, align,
                            maxWidth);
}

engine::Node& AddButton(engine::Node& parent, std::string name, std::string sprite,
                        std::string caption, engine::Vec3 at, float scale,
                        std::function<void()> onTap) {
  engine::Node& button = AddImage(parent, std::move(name), std::move(sprite), at, scale);
  button.SetTag(std::string(shell::kDefaultButtonTag));
  if (!caption.empty()) {
    // The name was moved into AddImage, so it is read back from the node. An empty caption adds no
    // text child at all.
    AddText(button, button.name() + "Text", std::move(caption), 44.0f, {0.0f, 4.0f, 0.2f});
  }
  button.AddComponent<engine::Button>().onClick.AddListener(std::move(onTap));
  return button;
}

// The dimmed backdrop is the window node itself, so hiding it hides the frame, the title and
// whatever the caller adds.
engine::Node& AddWindow(engine::Node& canvas, const std::string& name, std::string title, float z) {
  engine::Node& window = AddImage(canvas, name, "bg_home", {0.0f, 0.0f, z});
  window.GetComponent<engine::Image>()->colour = kBackdrop;
  AddImage(window, name + "Frame", "panel_window", {0.0f, kFrameY, kFrameZ}).transform.localScale =
      kFrameScale;
  AddText(window, name + "Title", std::move(title), 40.0f, {0.0f, kTitleY, kContentZ},
          engine::TextAlign::Center, 0.0f, kWhite);
  engine::Node& close = AddImage(window, name + "Close", "icon_close", kCloseAt, 0.8f);
  close.SetTag("popup");
  // The listener outlives this call, so it captures the node's address and not the local
  // reference.
  engine::Node* windowNode = &window;
  close.AddComponent<engine::Button>().onClick.AddListener(
      [windowNode] { windowNode->SetActive(false); });
  window.SetActive(false);
  return window;
}

// Returns two nodes with different uses: the view is what gets shown or hidden and does the
// clipping and scrolling, the list is where the cards go. The row count only sets the scrolled
// height; no rows are made here.
Page AddPage(engine::Node& window, const std::string& name, float centreY, float height, int rows) {
  engine::Node& view = window.AddChild(name);
  view.transform.localPosition = {0.0f, centreY, kContentZ};
  auto& scroll = view.AddComponent<engine::ScrollArea>();
  scroll.viewportSize = {kListWidth, height};
  scroll.contentSize = {kListWidth, kRowStep * static_cast<float>(rows)};
  engine::Node& list = view.AddChild(name + "List");
  // Moves the list's origin to the top edge of the viewport, since RowY counts downwards from
  // there.
  list.transform.localPosition.y = height / 2.0f;
  return {&view, &list};
}

// Row 0 is centred half a step below the list's top, so its upper half is not cut off.
float RowY(int row) { return -kRowStep / 2.0f - static_cast<float>(row) * kRowStep; }

engine::Node& AddCard(engine::Node& list, std::string name, int row) {
  engine::Node& card = AddImage(list, std::move(name), "panel_card", {0.0f, RowY(row), 0.1f});
  card.transform.localScale = {1.0f, kCardScaleY};
  return card;
}

// Meant for direct children of a card: dividing by the card's scale cancels it in height. It
// changes the size only, not the position, and must be applied once per node.
engine::Node& Unsqueezed(engine::Node& node) {
  node.transform.localScale.y /= kCardScaleY;
  return node;
}

// Builds the button in layers by depth: icon 0.1, grey cover 0.3, price 0.35 and the MAX plate
// 0.4. The cover and the plate start hidden and the price empty; the returned pointers let the
// caller update them.
Buy AddBuyButton(engine::Node& parent, const BuyLook& look, std::function<void()> buy,
                 std::function<void()> press, std::function<void()> release) {
  engine::Node& button = AddImage(parent, look.name, look.sprite, look.at, look.scale);
  button.SetTag(std::string(shell::kDefaultButtonTag));
  AddImage(button, look.name + "Icon", look.icon, {-108.0f, 2.0f, 0.1f}, 0.5f);
  Buy parts;
  parts.button = &button;
  // Over the grey cover: what cannot be paid still says plainly what it costs.
  parts.price = &AddText(button, look.name + "Price", "", 40.0f, {26.0f, 4.0f, 0.35f},
                         engine::TextAlign::Center, 190.0f);
  parts.gray = &AddImage(button, look.name + "Gray", "btn_disabled", {0.0f, 0.0f, 0.3f});
  parts.gray->GetComponent<engine::Image>()->colour = kGreyCover;
  parts.gray->SetActive(false);
  // Without a maxName no plate is built and parts.max is not set here, so callers must allow for
  // that.
  if (!look.maxName.empty()) {
    parts.max = &AddImage(button, look.maxName, "ui_label_plate", {0.0f, 0.0f, 0.4f});
    // Fits the 480x96 plate to the button's 320x112 face.
    parts.max->transform.localScale = {320.0f / 480.0f, 112.0f / 96.0f};
    AddText(*parts.max, look.maxName + "Text", "MAX", 56.0f, {0.0f, 0.0f, 0.1f},
            engine::TextAlign::Center, 0.0f, kGoldInk);
    parts.max->SetActive(false);
  }
  // Attach comes first because the Button is fetched right after it and dereferenced without a
  // check, so it has to be on the node by then.
  shell::BuyButton::Attach(button, std::move(buy));
  engine::Button& tap = *button.GetComponent<engine::Button>();
  // An empty function is not registered, since calling one would throw.
  if (press) tap.onPress.AddListener(std::move(press));
  if (release) tap.onRelease.AddListener(std::move(release));
  return parts;
}

void AddTabs(engine::Node& window, float y, const std::vector<Tab>& tabs) {
  engine::Node& row = window.AddChild(window.name() + "Tabs");
  row.transform.localPosition = {0.0f, y, kContentZ};
  // Each tab's page and highlight, so any tab can switch them all.
  auto shown = std::make_shared<std::vector<std::pair<engine::Node*, engine::Node*>>>();
  // Centres the row for any number of tabs: three start at -215, two at -107.5.
  const float first = -kTabStep * static_cast<float>(tabs.size() - 1) / 2.0f;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const Tab& tab = tabs[i];
    engine::Node& button =
        AddImage(row, tab.name, "panel_tab_off", {first + kTabStep * static_cast<float>(i), 0, 0});
    button.SetTag(std::string(shell::kDefaultButtonTag));
    engine::Node& highlight = AddImage(button, tab.name + "On", "panel_tab_on", {0, 0, 0.1f});
    AddText(button, tab.name + "Text", tab.caption, 30.0f, {0.0f, 4.0f, 0.2f});
    shown->emplace_back(tab.page, &highlight);
    // Captures the shared list and the index by value; tab refers to the caller's vector, which
    // may be gone by the time of a tap.
    button.AddComponent<engine::Button>().onClick.AddListener([shown, i] {
      for (std::size_t k = 0; k < shown->size(); ++k) {
        (*shown)[k].first->SetActive(k == i);
        (*shown)[k].second->SetActive(k == i);
      }
    });
    // Opens on the first tab. The page is dereferenced here, so each tab must carry one.
    tab.page->SetActive(i == 0);
    highlight.SetActive(i == 0);
  }
}

}  // namespace progression::parts
