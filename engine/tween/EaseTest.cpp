#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct EaseSample {
  Ease ease;
  float at25;
  float at50;
  float at75;
};

// Values of the usual easing formulas (Penner's, as tabulated on easings.net).
constexpr EaseSample kSamples[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.8535534f},
    {Ease::InQuad, 0.0625000f, 0.2500000f, 0.5625000f},
    {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9375000f},
    {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.8750000f},
    {Ease::InCubic, 0.0156250f, 0.1250000f, 0.4218750f},
    {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9843750f},
    {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9375000f},
    {Ease::InQuart, 0.0039062f, 0.0625000f, 0.3164062f},
    {Ease::OutQuart, 0.6835938f, 0.9375000f, 0.9960938f},
    {Ease::InOutQuart, 0.0312500f, 0.5000000f, 0.9687500f},
    {Ease::InQuint, 0.0009766f, 0.0312500f, 0.2373047f},
    {Ease::OutQuint, 0.7626953f, 0.9687500f, 0.9990234f},
    {Ease::InOutQuint, 0.0156250f, 0.5000000f, 0.9843750f},
    {Ease::InExpo, 0.0055243f, 0.0312500f, 0.1767767f},
    {Ease::OutExpo, 0.8232233f, 0.9687500f, 0.9944757f},
    {Ease::InOutExpo, 0.0156250f, 0.5000000f, 0.9843750f},
    {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::InOutCirc, 0.0669873f, 0.5000000f, 0.9330127f},
    {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0996818f},
    {Ease::InElastic, -0.0055243f, -0.0156250f, 0.0883883f},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0055243f},
    {Ease::InOutElastic, 0.0119694f, 0.5000000f, 0.9880306f},
    {Ease::InBounce, 0.0273438f, 0.2343750f, 0.5273438f},
    {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8828125f},
};

TEST(EaseTest, MatchesTheStandardFormulasAtSamplePoints) {
  for (const EaseSample& s : kSamples) {
    SCOPED_TRACE(static_cast<int>(s.ease));
    EXPECT_NEAR(EvaluateEase(s.ease, 0.25f), s.at25, 2e-6f);
    EXPECT_NEAR(EvaluateEase(s.ease, 0.5f), s.at50, 2e-6f);
    EXPECT_NEAR(EvaluateEase(s.ease, 0.75f), s.at75, 2e-6f);
  }
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneEvenOutsideTheRange) {
  for (const EaseSample& s : kSamples) {
    SCOPED_TRACE(static_cast<int>(s.ease));
    EXPECT_EQ(EvaluateEase(s.ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(s.ease, 1.0f), 1.0f);
    EXPECT_EQ(EvaluateEase(s.ease, -3.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(s.ease, 7.0f), 1.0f);
    EXPECT_EQ(EvaluateEase(s.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  }
}

TEST(AnimationCurveTest, HermiteSegmentsWithTangents) {
  // Flat tangents: the smoothstep shape 3s^2 - 2s^3.
  AnimationCurve smooth({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}});
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.15625f, 1e-6f);
  EXPECT_NEAR(smooth.Evaluate(1.0f), 0.5f, 1e-6f);
  // Tangents equal to the slope: a straight line.
  AnimationCurve line({{0.0f, 1.0f, 0.0f, 2.0f}, {1.0f, 3.0f, 2.0f, 0.0f}});
  EXPECT_NEAR(line.Evaluate(0.3f), 1.6f, 1e-5f);
  // Rising out of the first key and into the second between equal values: up, through, down.
  AnimationCurve wave({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 0.0f}});
  EXPECT_NEAR(wave.Evaluate(0.25f), 0.09375f, 1e-6f);
  EXPECT_NEAR(wave.Evaluate(0.5f), 0.0f, 1e-6f);
  EXPECT_NEAR(wave.Evaluate(0.75f), -0.09375f, 1e-6f);
}

TEST(AnimationCurveTest, FlatOutsideItsKeysStepsOnInfiniteTangentsAndSortsKeys) {
  AnimationCurve curve({{1.0f, 5.0f}, {0.0f, 2.0f}});  // given out of order
  EXPECT_EQ(curve.Evaluate(-1.0f), 2.0f);
  EXPECT_EQ(curve.Evaluate(4.0f), 5.0f);
  EXPECT_EQ(curve.EndTime(), 1.0f);

  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 4.0f, inf, 0.0f}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 4.0f);

  AnimationCurve empty;
  EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
  empty.AddKey({0.5f, 7.0f});
  EXPECT_EQ(empty.Evaluate(0.0f), 7.0f);
}

}  // namespace
}  // namespace engine
