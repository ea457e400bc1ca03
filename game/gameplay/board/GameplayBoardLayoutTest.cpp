/*
 * Checks the board layout's arithmetic on fixed numbers, without a camera or a scene: the divisor
 * for each banner state, the limits around one view box, and the layer masks. The first two tests
 * run a table of cases through a loop and name the case in the failure message.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/board/GameplayBoardLayout.h"

namespace orvane {
namespace {

using L = GameplayBoardLayout;

TEST(GameplayBoardLayoutTest, TheBottomDivisorFollowsTheBannerBelowTheBoard) {
  struct Case {
    bool adsRemoved;
    int adaptiveBanner;
    float divisor;
  };
  // The value 2 shows that only exactly 1 selects the adaptive divisor; the last two cases show
  // that removed ads win over the banner value.
  for (const Case c : {Case{false, 0, 4.5f}, Case{false, 1, 4.17f}, Case{false, 2, 4.5f}, Case{true, 0, 14.25f},
                       Case{true, 1, 14.25f}}) {
    EXPECT_FLOAT_EQ(L::BottomBorderDivisor(c.adsRemoved, c.adaptiveBanner), c.divisor)
        << "ads removed " << c.adsRemoved << ", adaptive banner " << c.adaptiveBanner;
  }
}

TEST(GameplayBoardLayoutTest, TheLimitsStandAroundTheCameraViewBox) {
  // The shipped camera's view box on a 9:16 screen: X -3.6..3.6, its Y extent (the board's depth
  // along Z) 10.6..23.4.
  const Bounds view{{0, 17, 8}, {7.2f, 12.8f, 0}};
  struct Case {
    std::string name;
    float divisor;
    float safeArea;
    float bottom;
  };
  // The expected bottoms are the near edge plus the width's share plus the safe area: 12.2, about
  // 11.105, and 13.275.
  const Case cases[] = {{"banner", 4.5f, 0.0f, 10.6f + 7.2f / 4.5f},
                        {"no ads", 14.25f, 0.0f, 10.6f + 7.2f / 14.25f},
                        {"safe area", 4.5f, 0.05f * 21.5f, 10.6f + 7.2f / 4.5f + 0.05f * 21.5f}};
  for (const Case& c : cases) {
    const BoardBounds b = L::ArrangeBounds(view, c.divisor, c.safeArea);
    EXPECT_NEAR(b.gameAreaWidth, 7.2f, 1e-4f) << c.name;
    EXPECT_NEAR(b.gameAreaHeight, 12.8f, 1e-4f) << c.name;
    EXPECT_NEAR(b.leftBorder, -3.6f - 0.85f, 1e-4f) << c.name;
    EXPECT_NEAR(b.rightBorder, 3.6f + 0.85f, 1e-4f) << c.name;
    EXPECT_NEAR(b.topBorder, 23.4f, 1e-4f) << c.name;
    EXPECT_NEAR(b.bottomBorder, c.bottom, 1e-4f) << c.name;
    // The side offsets are equal and opposite, so the centre stays at X 0 in each case, while its
    // Z follows the bottom limit.
    EXPECT_NEAR(b.centerBorderPos.x, 0.0f, 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(b.centerBorderPos.y, 2.0f) << c.name;
    EXPECT_NEAR(b.centerBorderPos.z, (23.4f + c.bottom) / 2, 1e-4f) << c.name;
  }
}

TEST(GameplayBoardLayoutTest, LayerMasksAreBuiltFromTheLayers) {
  // Bits 20 and 21 together: 0x100000 + 0x200000.
  EXPECT_EQ(L::kPairMatchItemLayerMask, 0x300000);
  EXPECT_EQ(L::kBlockLayerMask, 0x800000);
  // 32 is bit 5, so this fails if the user interface's layer number changes.
  EXPECT_EQ(L::kUiLayerMask, 32);
}

}  // namespace
}  // namespace orvane
