#pragma once

#include <string>

#include "base/Expected.h"
#include "engine/Components.h"

namespace core {
class DoubleToStringNum;
}
namespace engine {
class Node;
}
namespace shell {
class CameraShaker;
}
namespace training {
class HomeField;
}

namespace modes {

// The pieces the modes' areas and screens are built of.

// A bar: its frame, the fill on top (returned, empty or full as asked) and, when textName is
// given, the fill's label, as the hits and the modes write them.
engine::Node& AddBar(engine::Node& parent, const std::string& name, std::string fillSprite,
                     std::string textName, engine::Vec3 at, float fill = 1.0f);

// The character's body in a mode's area: the standing hero with his knock-out clip "Groggy",
// and as child 0 the volume the thrown items hit, tagged `volumeTag`, with the hit flash over
// the body.
engine::Node& AddHitBody(engine::Node& area, const std::string& name, const std::string& volumeTag,
                         engine::Vec3 at);

// The area's own shaker: a hit shakes the camera while the interface stays still.
shell::CameraShaker& AddAreaShaker(engine::Node& area, engine::Node& camera);

// A text over a dark plate, for the countdown and the clocks.
engine::Node& AddPlatedText(engine::Node& parent, std::string name, std::string text, float size,
                            engine::Vec3 at, engine::Vec2 plate);

// The character back at full HP, as a mode starts or continues: the current HP set to the
// maximum, the bar full and its text "maximum/maximum" in unit letters.
base::Status RestoreFullHp(training::HomeField& field, core::DoubleToStringNum& dts,
                           engine::Node* bar, engine::Node* text);

}  // namespace modes
