#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace shell {

// The row of round buttons along the foot of the home screen that opens the game's windows
// (ranking, upgrades, weapons, flags, boosters, shop ...). The bar is made under the interface
// layer the first time a button is added; every button added re-spaces the bar evenly (one
// row of up to six, else two rows, the first added below), so the builders of the windows
// each add their own, in the order the bar shows them.
inline constexpr const char* kHomeMenuName = "HomeMenu";
// The column of round buttons on the left of the home area that opens the challenge modes,
// top down in the order they are added.
inline constexpr const char* kHomeSideMenuName = "HomeSideMenu";

// Adds the button `name` with its icon sprite and a short caption under it; a tap calls onTap.
// Returns the button's node.
engine::Node& AddHomeMenuButton(engine::Node& canvas, std::string name, std::string icon,
                                std::string caption, std::function<void()> onTap);
// A round button with its icon and a short caption under it, under `parent`; a tap calls onTap.
engine::Node& AddRoundButton(engine::Node& parent, std::string name, std::string icon,
                             std::string caption, std::function<void()> onTap);
// A dark plate behind a round button's caption, for buttons that stand on the pale wall.
void AddCaptionPlate(engine::Node& button);
// The side column, made empty the first time.
engine::Node& HomeSideColumn(engine::Node& canvas);
// A button at the foot of the side column.
engine::Node& AddHomeSideButton(engine::Node& canvas, std::string name, std::string icon,
                                std::string caption, std::function<void()> onTap);

}  // namespace shell
