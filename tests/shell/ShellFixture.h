#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "engine/GameContext.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"

namespace shelltest {

// A headless game with an in-memory save, whose scene a test builds in place. The game is
// current for the whole test, so direct calls into behaviours log into the harness.
class ShellTest : public ::testing::Test {
 protected:
  using SceneBody = std::function<void(engine::Scene&)>;

  // Builds and loads the scene "Shell", then runs one frame so every Start has run.
  void Build(SceneBody body) {
    harness.AddScene("Shell", [body](engine::Scene& scene) -> base::Status {
      body(scene);
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("Shell")) << "scene did not load";
    harness.Step();
  }

  static engine::Node& Tagged(engine::Node& node, const std::string& tag) {
    node.SetTag(tag);
    return node;
  }

  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter reporter;
  core::PlayerPrefsManager prefs{store, reporter};
  engine::testing::GameHarness harness;
  engine::GameScope current{harness.game()};
};

}  // namespace shelltest
