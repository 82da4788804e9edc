/*
 * Starts the home loop scene, steps one frame and prints pivot, size, angle and bounds of the
 * laid-out quads named Body or starting with Chara; beyond the start it checks nothing.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/training/HomeLoopTestScene.h"
namespace {
TEST(DebugTmp, Quads) {
  training::testing::HomeLoopRun run;
  ASSERT_TRUE(run.Start());
  run.harness.Step();
  for (const auto& item : run.harness.layout().items) {
    if (!item.node) continue;
    std::string n = item.node->name();
    if (n.rfind("Chara", 0) == 0 || n == "Body") {
      auto b = item.quad.Bounds();
      std::printf("%s pivot %.0f,%.0f w %.0f h %.0f angle %.1f bounds %.0f..%.0f %.0f..%.0f\n", n.c_str(), item.quad.pivot.x, item.quad.pivot.y, item.quad.width(), item.quad.height(), item.quad.angle, b.x0,b.x1,b.y0,b.y1);
    }
  }
}
}
