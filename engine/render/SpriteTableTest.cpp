/*
 * Checks sprite lookups against the shipped table and against small tables given as text, using
 * the log counts of a headless world to tell a silent success from a reported fallback.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteTable.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

TEST(SpriteTableTest, TheShippedTableDrawsTheSpritesTheGameNames) {
  testing_support::HeadlessWorld world;
  const SpriteTable table = SpriteTable::LoadFromAssets();
  EXPECT_GT(table.Size(), 10u);
  EXPECT_EQ(world.CountLog(LogType::Warning) + world.CountLog(LogType::Error), 0) << "the shipped table has faults";
  const SpriteLook& bar = table.Find("LoadingBarFill");
  EXPECT_EQ(bar.shape, SpriteLook::Shape::Pill);
  EXPECT_EQ(table.Find("Splash").shape, SpriteLook::Shape::Rect);
  EXPECT_EQ(table.Find("PlayButton").icon, U'\xf04b');
  // Find warns about a name it lacks, so a count still at zero shows that the three names above
  // are in the table.
  EXPECT_EQ(world.CountLog(LogType::Warning), 0);
}

// B, C and D each break a different member: shape, icon and colour. A sets only colour and icon,
// so its shape and radius must come from the default.
TEST(SpriteTableTest, EntriesOverTheDefaultAndFaultsFallBackWithOneLineEach) {
  testing_support::HeadlessWorld world;
  const SpriteTable table = SpriteTable::Parse(R"({
    "default": {"shape": "rounded", "color": "#102030", "radius": 10},
    "icons": {"star": "f005", "bad": "zz"},
    "sprites": {
      "A": {"color": "#FF000080", "icon": "star"},
      "B": {"shape": "hexagon"},
      "C": {"icon": "nothing"},
      "D": {"color": "red"}
    }})",
                                               "test");
  const SpriteLook& a = table.Find("A");
  EXPECT_EQ(a.shape, SpriteLook::Shape::Rounded);  // from the default
  EXPECT_FLOAT_EQ(a.radius, 10.0f);
  EXPECT_FLOAT_EQ(a.color.r, 1.0f);
  // The last pair, 80, is 128 of 255.
  EXPECT_NEAR(a.color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(a.icon, U'\xf005');
  for (const char* broken : {"B", "C", "D"}) {
    // 0x30 is the blue of the default's #102030; a look left at white would give 1.
    EXPECT_NEAR(table.Find(broken).color.b, 0x30 / 255.0f, 1e-6f) << broken << " takes the default";
  }
  EXPECT_EQ(world.CountLog(LogType::Warning, "\"B\""), 1);
  EXPECT_EQ(world.CountLog(LogType::Warning, "\"bad\""), 1);
  // A name the table lacks: the default, reported once however often it is drawn.
  table.Find("Nowhere");
  table.Find("Nowhere");
  EXPECT_EQ(world.CountLog(LogType::Warning, "Nowhere"), 1);
  // No sprite name: a plain white rectangle the image's colour tints.
  EXPECT_EQ(table.Find("").shape, SpriteLook::Shape::Rect);
  EXPECT_EQ(table.Find("").color, Color(1, 1, 1, 1));

  const SpriteTable broken = SpriteTable::Parse("not json", "test");
  EXPECT_EQ(broken.Size(), 0u);
  EXPECT_EQ(world.CountLog(LogType::Error, "not a JSON object"), 1);
}

}  // namespace
}  // namespace engine
