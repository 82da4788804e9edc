#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Game.h"
#include "engine/ui/Layout.h"

namespace engine::ui::testing {

// Fixed sizes instead of art files: "panel" is 200x100, "icon" 50x50, anything else is
// missing; a text is half its font size wide a byte and as tall as its font size.
class FixedMeasure final : public Measure {
 public:
  std::optional<engine::Vec2> SpriteSize(std::string_view sprite) override {
    const auto it = sizes.find(std::string(sprite));
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
  engine::Vec2 TextSize(std::string_view text, int pixelSize) override {
    ++textsMeasured;
    return {0.5f * static_cast<float>(pixelSize) * static_cast<float>(text.size()),
            static_cast<float>(pixelSize)};
  }
  std::map<std::string, engine::Vec2> sizes{{"panel", {200, 100}}, {"icon", {50, 50}}};
  int textsMeasured = 0;
};

// A node with an image and a button at a world position, under parent.
inline engine::Node& AddButton(engine::Node& parent, std::string name, std::string sprite,
                               engine::Vec3 position) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.transform.localPosition = position;
  node.AddComponent<engine::Image>().sprite = std::move(sprite);
  node.AddComponent<engine::Button>();
  return node;
}

}  // namespace engine::ui::testing
