#include "shell/HomeMenu.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/Components.h"
#include "engine/Node.h"

namespace shell {
namespace {

// The screen is 720 design pixels wide; the bar sits along its foot, under the floor's mat.
constexpr float kBarY = -585.0f;
constexpr float kBarZ = 4.0f;
constexpr float kBarHeight = 110.0f;
constexpr float kBarWidth = 720.0f;
constexpr float kBackgroundHeight = 1280.0f;  // the plain sprite tinted for the band
constexpr float kButtonScale = 0.62f;         // round buttons are 120x124 at scale 1
constexpr float kIconScale = 0.55f;
constexpr float kSlotWidth = 104.0f;
constexpr engine::Colour kCaptionInk{1.0f, 0.93f, 0.78f, 1.0f};

engine::Node& Bar(engine::Node& canvas) {
  for (std::size_t i = 0; i < canvas.childCount(); ++i) {
    engine::Node* child = canvas.GetChild(i);
    if (child->name() == kHomeMenuName) return *child;
  }
  engine::Node& bar = canvas.AddChild(kHomeMenuName);
  bar.transform.localPosition = {0.0f, kBarY, kBarZ};
  engine::Node& band = bar.AddChild("HomeMenuBand");
  auto& image = band.AddComponent<engine::Image>();
  image.sprite = "bg_home";
  image.colour = {0.0f, 0.0f, 0.0f, 0.55f};
  band.transform.localScale = {kBarWidth / kBarWidth, kBarHeight / kBackgroundHeight};
  band.transform.localPosition.z = -0.5f;
  return bar;
}

// The buttons stand evenly around the middle of the bar, in the order they were added, closer
// together when the bar's width would not hold them.
void Respace(engine::Node& bar) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < bar.childCount(); ++i) {
    if (bar.GetChild(i)->HasComponent<engine::Button>()) ++count;
  }
  const float slot = std::min(kSlotWidth, kBarWidth / static_cast<float>(count));
  float x = -slot * static_cast<float>(count - 1) / 2.0f;
  for (std::size_t i = 0; i < bar.childCount(); ++i) {
    engine::Node& child = *bar.GetChild(i);
    if (!child.HasComponent<engine::Button>()) continue;
    child.transform.localPosition.x = x;
    x += slot;
  }
}

}  // namespace

engine::Node& AddHomeMenuButton(engine::Node& canvas, std::string name, std::string icon,
                                std::string caption, std::function<void()> onTap) {
  engine::Node& bar = Bar(canvas);
  engine::Node& button = bar.AddChild(std::move(name));
  button.transform.localPosition = {0.0f, 10.0f, 0.1f};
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
  Respace(bar);
  return button;
}

}  // namespace shell
