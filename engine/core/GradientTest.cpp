/*
 * Checks blending, held ends and clamping through one table of times, and the keyless defaults on
 * an empty gradient.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Gradient.h"

using engine::Color;
using engine::Gradient;

namespace {

TEST(GradientTest, EvaluateBlendsBetweenKeysAndHoldsTheEnds) {
  // Keys out of order are sorted: red at 0, green at 0.5, blue at 1; alpha 1 to 0.
  const Gradient g({{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 0.5f}},
                   {{1.0f, 0.0f}, {0.0f, 1.0f}});
  struct Case {
    float time;
    Color expected;
  };
  // At 0.25 the time is halfway from red to green, so both are 0.5, while alpha, keyed only at 0
  // and 1, is 0.75. The last three rows go below 0, above 1 and to NaN.
  const Case cases[] = {
      {0.0f, Color(1, 0, 0, 1)},    {0.25f, Color(0.5f, 0.5f, 0, 0.75f)},
      {0.5f, Color(0, 1, 0, 0.5f)}, {0.75f, Color(0, 0.5f, 0.5f, 0.25f)},
      {1.0f, Color(0, 0, 1, 0)},    {-3.0f, Color(1, 0, 0, 1)},
      {7.0f, Color(0, 0, 1, 0)},    {std::nanf(""), Color(1, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    const Color got = g.Evaluate(c.time);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.time;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.time;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.time;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.time;
  }
  // No keys: opaque white.
  const Color white = Gradient().Evaluate(0.3f);
  // The defaults come back without blending, so an exact comparison holds.
  EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
}

}  // namespace
