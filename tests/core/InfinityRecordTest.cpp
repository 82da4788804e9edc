/*
 * Checks the lookup of an infinity grade by its strength text and the reward factor worked out
 * from the artifact and the uniform records.
 */
#include "core/InfinityRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace core {
namespace {

TEST(InfinityRecord, GradesAreFoundByTheirStrengthOnly) {
  EXPECT_EQ(InfinityGradeSlot("100"), 0u);
  EXPECT_EQ(InfinityGradeSlot("100000000000"), 9u);
  EXPECT_EQ(kInfinityGradeTable[9].multiplier, 19200);
  // "1e3" and "100 " are refused too, so the text has to match as written and is not read as a
  // number.
  for (const char* text : {"", "0", "10", "1000000000000", "1e3", "100 ", "-100"}) {
    EXPECT_EQ(InfinityGradeSlot(text), std::nullopt) << text;
  }
}

TEST(InfinityRecord, RewardFactorCountsTheArtifactAndTheUniforms) {
  struct Case {
    const char* what;
    std::int32_t artifact;
    std::vector<UniformEntry> uniforms;
    double factor;
  };
  // Record 3 at level 10 gives 1.10 alone, as the short list shows; records 4 and 5 bring it to
  // 1.13, and the artifact's 100 doubles the result.
  std::vector<UniformEntry> full(7);
  full[3].Uniform_LV = 10;
  full[4].Uniform_LV = 20;
  full[5].Skill_LV = 4;
  full[5].Uniform_LV = 99;  // only the skill of record 5 counts
  std::vector<UniformEntry> short4(4);
  short4[3].Uniform_LV = 10;
  for (const Case& c : {
           Case{"nothing", 0, {}, 1.0},
           Case{"artifact 100, uniforms 10 and 20, skill 4", 100, full, 2.0 * 1.13},
           Case{"a list too short for records 4 and 5", 0, short4, 1.10},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(InfinityRewardFactor(c.artifact, c.uniforms), c.factor, 1e-12);
  }
}

}  // namespace
}  // namespace core
