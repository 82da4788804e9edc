#include "shell/HomeMenu.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Components.h"
#include "engine/Node.h"

namespace shell {
namespace {

// The screen is 720 design pixels wide; the bar sits along its foot, under the floor's mat.
// Up to kOneRow buttons stand in one row; more take two rows, the first ones added in the
// lower row, nearest the thumb.
constexpr std::size_t kOneRow = 6;
constexpr float kBarY = -585.0f;
constexpr float kBarZ = 4.0f;
constexpr float kRowHeight = 120.0f;
constexpr float kBandMargin = 10.0f;
constexpr float kBarWidth = 720.0f;
constexpr float kBackgroundHeight = 1280.0f;  // the plain sprite tinted for the band
constexpr float kButtonScale = 0.62f;         // round buttons are 120x124 at scale 1
constexpr float kIconScale = 0.55f;
constexpr float kSlotWidth = 104.0f;
constexpr engine::Colour kCaptionInk{1.0f, 0.93f, 0.78f, 1.0f};
constexpr const char* kBandName = "HomeMenuBand";
// The column stands on the left of the home area, below the HP bars, clear of the sound
// button at its foot.
constexpr float kSideX = -300.0f;
constexpr float kSideTop = 200.0f;
constexpr float kSideStep = 98.0f;
// Captions that stand on the pale wall have a dark plate (480x96) behind them.
constexpr engine::Vec3 kCaptionPlateAt{0.0f, -78.0f, 0.15f};
constexpr engine::Vec2 kCaptionPlateScale{200.0f / 480.0f, 48.0f / 96.0f};

// The bar or column of that name under the canvas, made the first time; the bar has a band
// of shade behind its buttons.
engine::Node& Bar(engine::Node& canvas, const char* name, engine::Vec3 at, bool withBand) {
  for (std::size_t i = 0; i < canvas.childCount(); ++i) {
    engine::Node* child = canvas.GetChild(i);
    if (child->name() == name) return *child;
  }
  engine::Node& bar = canvas.AddChild(name);
  bar.transform.localPosition = at;
  if (!withBand) return bar;
  engine::Node& band = bar.AddChild(kBandName);
  auto& image = band.AddComponent<engine::Image>();
  image.sprite = "bg_home";
  image.colour = {0.0f, 0.0f, 0.0f, 0.55f};
  band.transform.localPosition.z = -0.5f;
  return bar;
}

// The buttons stand evenly around the middle of their row, in the order they were added; the
// band behind them grows with the rows.
void Respace(engine::Node& bar) {
  std::vector<engine::Node*> buttons;
  for (std::size_t i = 0; i < bar.childCount(); ++i) {
    if (bar.GetChild(i)->HasComponent<engine::Button>()) buttons.push_back(bar.GetChild(i));
  }
  const std::size_t rows = buttons.size() > kOneRow ? 2 : 1;
  const std::size_t perRow = (buttons.size() + rows - 1) / rows;
  const float slot = std::min(kSlotWidth, kBarWidth / static_cast<float>(perRow));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::size_t row = i / perRow;
    const std::size_t inRow = std::min(perRow, buttons.size() - row * perRow);
    const std::size_t column = i % perRow;
    buttons[i]->transform.localPosition.x =
        slot * (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f);
    buttons[i]->transform.localPosition.y = 10.0f + kRowHeight * static_cast<float>(row);
  }
  if (engine::Node* band = bar.Find(kBandName)) {
    const float height = kRowHeight * static_cast<float>(rows) - kBandMargin;
    band->transform.localScale = {1.0f, height / kBackgroundHeight};
    band->transform.localPosition.y = kRowHeight * static_cast<float>(rows - 1) / 2.0f;
  }
}

}  // namespace

engine::Node& AddRoundButton(engine::Node& parent, std::string name, std::string icon,
                             std::string caption, std::function<void()> onTap) {
  engine::Node& button = parent.AddChild(std::move(name));
  button.transform.localPosition.z = 0.1f;
  button.transform.localScale = {kButtonScale, kButtonScale};
  button.AddComponent<engine::Image>().sprite = "btn_round_normal";
  engine::Node& picture = button.AddChild(button.name() + "Icon");
  picture.AddComponent<engine::Image>().sprite = std::move(icon);
  picture.transform.localPosition = {0.0f, 6.0f, 0.1f};
  picture.transform.localScale = {kIconScale, kIconScale};
  engine::Node& label = button.AddChild(button.name() + "Caption");
  auto& text = label.AddComponent<engine::TextLabel>();
  text.text = std::move(caption);
  text.fontSize = 30.0f;
  text.colour = kCaptionInk;
  label.transform.localPosition = {0.0f, -78.0f, 0.2f};
  button.AddComponent<engine::Button>().onClick.AddListener(std::move(onTap));
  return button;
}

void AddCaptionPlate(engine::Node& button) {
  engine::Node& plate = button.AddChild(button.name() + "CaptionPlate");
  plate.AddComponent<engine::Image>().sprite = "ui_label_plate";
  plate.transform.localPosition = kCaptionPlateAt;
  plate.transform.localScale = kCaptionPlateScale;
}

engine::Node& AddHomeMenuButton(engine::Node& canvas, std::string name, std::string icon,
                                std::string caption, std::function<void()> onTap) {
  engine::Node& bar = Bar(canvas, kHomeMenuName, {0.0f, kBarY, kBarZ}, true);
  engine::Node& button =
      AddRoundButton(bar, std::move(name), std::move(icon), std::move(caption), std::move(onTap));
  Respace(bar);
  return button;
}

engine::Node& HomeSideColumn(engine::Node& canvas) {
  return Bar(canvas, kHomeSideMenuName, {kSideX, kSideTop, kBarZ}, false);
}

engine::Node& AddHomeSideButton(engine::Node& canvas, std::string name, std::string icon,
                                std::string caption, std::function<void()> onTap) {
  engine::Node& column = HomeSideColumn(canvas);
  std::size_t above = 0;
  for (std::size_t i = 0; i < column.childCount(); ++i) {
    if (column.GetChild(i)->HasComponent<engine::Button>()) ++above;
  }
  engine::Node& button = AddRoundButton(column, std::move(name), std::move(icon),
                                        std::move(caption), std::move(onTap));
  button.transform.localPosition.y = -kSideStep * static_cast<float>(above);
  AddCaptionPlate(button);
  return button;
}

}  // namespace shell
