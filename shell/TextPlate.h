#pragma once

#include <string>
#include <string_view>

#include "engine/Components.h"
#include "engine/Node.h"

namespace shell {

// The dark rounded plate that keeps a text readable over busy art (timers, prompts).
inline constexpr std::string_view kTextPlateSprite = "ui_label_plate";
inline constexpr engine::Vec2 kTextPlateArtSize{480.0f, 96.0f};

// A plate `size` design pixels large under parent at `at`; give it a depth below its text.
engine::Node& AddTextPlate(engine::Node& parent, std::string name, engine::Vec2 size,
                           engine::Vec3 at);

}  // namespace shell
