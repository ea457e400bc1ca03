/*
 * Checks that a headless world without a version resource yields the default field values, and
 * that a second call returns the very same object, compared by address.
 */
#include <gtest/gtest.h>

#include "game/core/VersionProvider.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

TEST(VersionProviderTest, WithoutAVersionResourceTheDefaultsDescribeTheBuild) {
  HeadlessWorld world;
  const VersionProvider& version = VersionProvider::Instance();
  EXPECT_EQ(version.Commit, "none-auto");
  EXPECT_EQ(version.BuildNumber, 1);
  EXPECT_EQ(version.VersionNumber, 1);
  EXPECT_EQ(&VersionProvider::Instance(), &version);  // created once and kept
}

}  // namespace
