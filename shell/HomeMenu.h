#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace shell {

// The row of round buttons along the foot of the home screen that opens the game's windows
// (ranking, upgrades, weapons, flags, boosters, shop ...). The bar is made under the interface
// layer the first time a button is added; every button added re-spaces the row evenly, so the
// builders of the windows each add their own, in the order the row shows them.
inline constexpr const char* kHomeMenuName = "HomeMenu";

// Adds the button `name` with its icon sprite and a short caption under it; a tap calls onTap.
// Returns the button's node.
engine::Node& AddHomeMenuButton(engine::Node& canvas, std::string name, std::string icon,
                                std::string caption, std::function<void()> onTap);

}  // namespace shell
