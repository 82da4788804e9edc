/*
 * Builds a picture node stretched to the size asked for.
 */
#include "shell/TextPlate.h"

namespace shell {

engine::Node& AddTextPlate(engine::Node& parent, std::string name, engine::Vec2 size,
                           engine::Vec3 at) {
  engine::Node& plate = parent.AddChild(std::move(name));
  plate.AddComponent<engine::Image>().sprite = std::string(kTextPlateSprite);
  plate.transform.localPosition = at;
  // A 240x96 plate gets scale 0.5 by 1, measured against the 480x96 art.
  plate.transform.localScale = {size.x / kTextPlateArtSize.x, size.y / kTextPlateArtSize.y};
  return plate;
}

}  // namespace shell
