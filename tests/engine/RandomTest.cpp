/*
 * Checks engine::Random against fixed numbers and against ranges. The fixed numbers pin the
 * generator, its seeding and the mapping to int and float, so a change in how draws are made shows
 * up as a mismatch. The range tests draw 20000 values per case and look both at the bounds and at
 * how near the draws come to them. Seeds are constant, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/Random.h"

namespace {

using engine::Random;

TEST(Random, MatchesTheXoshiro128StarStarReferenceOutput) {
  Random random;
  // The first output is rotl(s1 * 5, 7) * 9: with s1 = 2 that goes 10, 1280, 11520. The step then
  // leaves s1 = 2 ^ (3 ^ 1) = 0, hence the second output of 0.
  ASSERT_TRUE(random.SetState({1, 2, 3, 4}));
  const std::vector<std::uint32_t> expected = {11520, 0, 5927040, 70819200, 2031721883, 1637235492};
  std::vector<std::uint32_t> drawn;
  for (std::size_t i = 0; i < expected.size(); ++i) drawn.push_back(random.NextUInt());
  EXPECT_EQ(drawn, expected);
}

TEST(Random, SeedingIsFixedAcrossMachines) {
  // Values from an independent implementation of SplitMix64 seeding, xoshiro128** and the
  // bounded draw.
  Random random(42);
  EXPECT_EQ(random.state(),
            (std::array<std::uint32_t, 4>{803958421u, 3184996902u, 2993090819u, 686809907u}));
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.Range(0, 100));
  EXPECT_EQ(draws, (std::vector<int>{41, 96, 0, 53, 65, 59, 68, 52}));

  random.InitState(7);
  std::vector<float> values;
  for (int i = 0; i < 4; ++i) values.push_back(random.Value());
  EXPECT_EQ(values, (std::vector<float>{0.4193505644798279f, 0.3618946969509125f,
                                        0.6968157887458801f, 0.8356247544288635f}));
}

TEST(Random, ReseedingRepeatsTheSequence) {
  Random a(2024);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(a.Range(-1000, 1000));
  a.InitState(2024);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Range(-1000, 1000), first[i]) << i;
  Random b(2025);
  int same = 0;
  // Two unrelated sequences over 2000 values would agree about 50 / 2000 = 0.025 times, so 5 is a
  // loose limit.
  for (int i = 0; i < 50; ++i) same += b.Range(-1000, 1000) == first[i];
  EXPECT_LT(same, 5);
}

TEST(Random, AnAllZeroStateIsRefused) {
  Random random(1);
  // This is a copy, so it would still show the old words if a refused SetState had written some.
  const auto before = random.state();
  EXPECT_FALSE(random.SetState({0, 0, 0, 0}));
  EXPECT_EQ(random.state(), before);
}

struct IntCase {
  int min;
  int maxExclusive;
};

class IntRange : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntRange, StaysInTheHalfOpenRange) {
  const auto [min, max] = GetParam();
  Random random(99);
  int lowest = INT_MAX;
  int highest = INT_MIN;
  for (int i = 0; i < 20000; ++i) {
    const int v = random.Range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LT(v, max);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // Widened first, since INT_MAX - INT_MIN overflows int. In a range of at most 100 values, 20000
  // draws miss a given end with a chance of about 0.99^20000, practically none.
  if (static_cast<long long>(max) - min <= 100) {
    EXPECT_EQ(lowest, min);
    EXPECT_EQ(highest, max - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntRange,
                         ::testing::Values(IntCase{0, 2}, IntCase{0, 100}, IntCase{1, 7},
                                           IntCase{-5, 5}, IntCase{-100, -90}, IntCase{0, 1},
                                           IntCase{INT_MIN, INT_MAX}, IntCase{0, INT_MAX}));

TEST(Random, AnEmptyIntRangeGivesItsMinimum) {
  Random random(3);
  EXPECT_EQ(random.Range(5, 5), 5);
  // Reversed ends are not swapped here, unlike in the float overload, which accepts 10 to -10.
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, IntDrawsAreEvenlySpread) {
  Random random(5);
  std::array<int, 6> counts{};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[random.Range(0, 6)];
  for (int count : counts) EXPECT_NEAR(count, draws / 6, 400);  // about 4 sigma
}

struct FloatCase {
  float min;
  float max;
};

class FloatRange : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatRange, StaysInTheClosedRange) {
  const auto [a, b] = GetParam();
  Random random(11);
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  float lowest = hi;
  float highest = lo;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.Range(a, b);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // With equal ends no draw can lie strictly below lo, so these checks would fail.
  if (lo != hi) {
    EXPECT_LT(lowest, lo + (hi - lo) * 0.01f);
    EXPECT_GT(highest, hi - (hi - lo) * 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatRange,
                         ::testing::Values(FloatCase{0.0f, 1.0f}, FloatCase{-0.3f, 0.3f},
                                           FloatCase{1.5f, 1.5f}, FloatCase{10.0f, -10.0f},
                                           FloatCase{0.1f, 100000.0f}));

TEST(Random, ValueIncludesZero) {
  // The reference sequence's second output is 0, which must map to exactly 0.
  Random random;
  ASSERT_TRUE(random.SetState({1, 2, 3, 4}));
  // The divisor is 2^24 - 1, the largest value left after the shift by 8, so the top draw maps to
  // exactly 1.
  EXPECT_EQ(random.Value(), 45.0f / 16777215.0f);  // 11520 >> 8
  EXPECT_EQ(random.Value(), 0.0f);
}

}  // namespace
