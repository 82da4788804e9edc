#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Expected.h"
#include "engine/Components.h"
#include "engine/Node.h"

namespace engine {

class Scene;

// The pooled copies of one scene. A template is a builder registered with the game (C++
// cannot clone behaviours, so a copy is built, not cloned); a returned copy waits, hidden,
// for the next Take, so once a pool is warm taking and returning build nothing.
class ObjectPool {
 public:
  explicit ObjectPool(Scene& scene) : scene_(scene) {}

  // A copy placed at the world position and rotation, under parent (the scene's top level
  // when null), active. Reuses a waiting copy when there is one.
  base::Expected<Node*> Take(std::string_view templateName, Vec3 position,
                             float rotationDegrees = 0.0f, Node* parent = nullptr);
  // Hides the copy and keeps it for reuse. Refused for nodes that are not pool copies of
  // this scene or are already back.
  base::Status Return(Node& node);
  // Returns the copy after the scaled delay, unless it was returned (and perhaps taken
  // again by someone else) or destroyed in the meantime.
  base::Status Return(Node& node, double delaySeconds);
  // Builds copies until count of them wait in the pool.
  base::Status Warm(std::string_view templateName, std::size_t count);

  std::size_t WaitingCount(std::string_view templateName) const;

 private:
  base::Expected<Node*> Build(std::string_view templateName);

  Scene& scene_;
  std::unordered_map<std::string, std::vector<NodeId>> waiting_;
};

}  // namespace engine
