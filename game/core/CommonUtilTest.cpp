/*
 * Checks the shared helpers against a headless engine: expected outputs are worked out by hand,
 * random helpers are judged by state, permutation or frequency, and failures are counted through
 * the log. Fixture tests share one world for the length of a test, so settings made early in a
 * test, such as the screen size, still hold further down. The screen tests that need several sizes
 * build their own worlds instead, because the aspect ratio is remembered for as long as an engine
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/CommonUtil.h"
#include "testing/HeadlessWorld.h"

namespace {

using orvane::CommonUtil;

// GoogleTest constructs a new fixture object for each TEST_F, so log counts, the cached aspect
// ratio and the created objects start afresh and the tests can run in any order.
class CommonUtilTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;

  // Compares the state words one by one. Equal words mean that the generator would continue with
  // the same sequence, which is how a test can show that nothing was drawn.
  static bool SameState(const engine::Rng::State& a, const engine::Rng::State& b) {
    return std::equal(std::begin(a.s), std::end(a.s), std::begin(b.s));
  }
};

// A real shuffle takes its seed from the global generator and so advances it. An unchanged state
// therefore proves that the early return comes before the seed is drawn.
TEST_F(CommonUtilTest, ShuffleOfZeroOrOneElementDrawsNothing) {
  std::vector<int> empty;
  std::vector<int> one{7};
  const auto before = engine::Random::Global().GetState();
  CommonUtil::ShuffleList(empty);
  CommonUtil::ShuffleList(one);
  EXPECT_TRUE(SameState(before, engine::Random::Global().GetState()));
  EXPECT_EQ(one, std::vector<int>{7});
}

// Both lists start out identical, so only the seed can make the results differ. With 20 elements
// there are 20! orders, which makes an accidental match practically impossible.
TEST_F(CommonUtilTest, ShufflesInTheSameMomentDiffer) {
  std::vector<int> first(20);
  std::iota(first.begin(), first.end(), 0);
  std::vector<int> second = first;
  CommonUtil::ShuffleList(first);  // no frame and no clock tick in between
  CommonUtil::ShuffleList(second);
  EXPECT_NE(first, second);
  // Sorting a copy must give back 0 to 19, which shows that no element was lost or duplicated by
  // the swaps.
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);  // a permutation
}

// Three letters have 3! = 6 orders, so 6000 runs should give about 1000 of each. The standard
// deviation is about 29, which puts the limits of 800 and 1200 nearly seven deviations away:
// chance will not trip them, but a biased choice of swap position would.
TEST_F(CommonUtilTest, ShuffleGivesEveryOrderEvenly) {
  std::map<std::string, int> seen;
  const int runs = 6000;
  for (int i = 0; i < runs; ++i) {
    std::string letters = "abc";
    CommonUtil::ShuffleList(letters);
    ++seen[letters];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 800) << order;
    EXPECT_LT(count, 1200) << order;
  }
}

TEST_F(CommonUtilTest, RandomElementReachesEveryElementAndSurvivesAnEmptyList) {
  const std::vector<int> list{1, 2, 3};
  std::map<int, int> seen;
  // The chance that 300 draws miss one of three elements is about 3 × (2/3)^300, so all three keys
  // are expected in the map.
  for (int i = 0; i < 300; ++i) ++seen[CommonUtil::GetRandomElementFromList(list)];
  EXPECT_EQ(seen.size(), 3u);

  const std::vector<std::string> none;
  EXPECT_EQ(CommonUtil::GetRandomElementFromList(none), "");
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "empty list"), 1);
}

TEST_F(CommonUtilTest, RandomElementsCountEdges) {
  const std::vector<int> list{1, 2, 3, 4, 5};
  const std::vector<int> copy = list;
  EXPECT_TRUE(CommonUtil::GetRandomElementsFromList(list, 0).empty());
  EXPECT_TRUE(CommonUtil::GetRandomElementsFromList(list, -3).empty());
  // Asking for 9 of 5 is clamped to 5. The order is random, so the result is sorted before it is
  // compared with the source.
  auto all = CommonUtil::GetRandomElementsFromList(list, 9);
  ASSERT_EQ(all.size(), 5u);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, list);
  auto two = CommonUtil::GetRandomElementsFromList(list, 2);
  ASSERT_EQ(two.size(), 2u);
  // The source values are all different, so two equal results would mean that one position had
  // been picked twice.
  EXPECT_NE(two[0], two[1]);
  EXPECT_EQ(list, copy);
  EXPECT_TRUE(CommonUtil::GetRandomElementsFromList(std::vector<int>{}, 3).empty());

  // Different draws give different orders.
  std::map<std::vector<int>, int> orders;
  // Five elements have 120 orders. Fifty draws normally give far more than ten different ones,
  // while a fixed or barely changing sort key would not.
  for (int i = 0; i < 50; ++i) ++orders[CommonUtil::GetRandomElementsFromList(list, 5)];
  EXPECT_GT(orders.size(), 10u);
}

TEST_F(CommonUtilTest, Encodings) {
  const std::uint8_t bytes[] = {0xfb, 0xff, 0x00};
  // The 24 bits split into the values 62, 63, 60 and 0, which are '+', '/', '8' and 'A'. The first
  // two are the symbols in which standard Base64 differs from the URL variant.
  EXPECT_EQ(CommonUtil::ConvertByteArrayToBase64(bytes), "+/8A");
  EXPECT_EQ(CommonUtil::ConvertByteArrayToBase64({}), "");
  // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
  // follows, so the 'e' would otherwise become part of it. The five bytes also need one padding
  // sign.
  EXPECT_EQ(CommonUtil::ConvertStringToBase64("Ay\xc5\x9f"
                                              "e"),
            "QXnFn2U=");
  EXPECT_EQ(CommonUtil::ConvertStringToHex("A\xc3\xa9", engine::TextEncoding::Utf8), "41C3A9");
  // Each UTF-16 unit comes out low byte first: U+0041 as 4100 and U+00E9 as E900, with no byte
  // order mark in front.
  EXPECT_EQ(CommonUtil::ConvertStringToHex("A\xc3\xa9", engine::TextEncoding::Utf16LittleEndian), "4100E900");
  EXPECT_EQ(CommonUtil::ConvertHexToString("41c3A9", engine::TextEncoding::Utf8), "A\xc3\xa9");
  EXPECT_EQ(CommonUtil::ConvertHexToString("4100E900", engine::TextEncoding::Utf16LittleEndian), "A\xc3\xa9");
  EXPECT_EQ(CommonUtil::ConvertHexToString("", engine::TextEncoding::Utf8), "");
  EXPECT_EQ(CommonUtil::ComputeSha256Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  // Odd length and a bad digit each log one error. The total of two also shows that the
  // conversions above, the empty input among them, logged none.
  EXPECT_EQ(CommonUtil::ConvertHexToString("414", engine::TextEncoding::Utf8), "");
  EXPECT_EQ(CommonUtil::ConvertHexToString("4G", engine::TextEncoding::Utf8), "");
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "CommonUtil"), 2);
}

TEST_F(CommonUtilTest, StringHelpers) {
  EXPECT_TRUE(CommonUtil::AreStringsEqualCompletely("", ""));
  // The braces make a string view with a null data pointer, which stands for the absent text.
  EXPECT_TRUE(CommonUtil::AreStringsEqualCompletely({}, ""));
  EXPECT_FALSE(CommonUtil::AreStringsEqualCompletely("", "a"));
  EXPECT_FALSE(CommonUtil::AreStringsEqualCompletely("abc", "ABC"));
  EXPECT_TRUE(CommonUtil::AreStringsEqualCompletely("abc", "abc"));

  // The accented letter takes two bytes in UTF-8 (C3 A9 becomes C3 89), so casing has to work on
  // whole characters and not on the first byte.
  const std::pair<const char*, const char*> first[] = {
      {"", ""}, {"hello", "Hello"}, {"\xc3\xa9lan", "\xc3\x89lan"}, {"1abc", "1abc"}, {"Zed", "Zed"}};
  for (const auto& [in, out] : first) EXPECT_EQ(CommonUtil::UppercaseFirst(in), out) << in;

  const std::pair<const char*, const char*> every[] = {
      {"", ""},
      {"new york", "New York"},
      {"a\tb", "A\tb"},
      {"jean-luc picard", "Jean-luc Picard"},
      {"3rd place", "3rd Place"},
      {"  double  blank", "  Double  Blank"},
      {"\xc3\xa9t\xc3\xa9 ok", "\xc3\x89t\xc3\xa9 Ok"},
      {"mIxED case", "MIxED Case"},
  };
  for (const auto& [in, out] : every) EXPECT_EQ(CommonUtil::UppercaseEveryFirst(in), out) << in;

  // A blank is not a lower-case letter either, so a word's last letter gets one more after it.
  // clang-format off
  const std::pair<const char*, const char*> split[] = {
      {"PowerUpTypes", "Power Up Types"}, {"ABCDef", "ABC Def"},     {"Level10Reward", "Level 10 Reward"},
      {"iPhone", "i Phone"},             {"two words", "two  words"}, {"", ""},
      {"HTML", "HTML"},                  {"\xc3\xa9t\xc3\xa9Ok", "\xc3\xa9t\xc3\xa9 Ok"},
  };
  // clang-format on
  for (const auto& [in, out] : split) EXPECT_EQ(CommonUtil::SplitCamelCase(in), out) << in;
}

// The text "2" must give None: names are matched as text, and a number is not converted to the
// member with that value.
TEST_F(CommonUtilTest, TrackerTypeNamesAreCaseSensitive) {
  // clang-format off
  const std::pair<const char*, orvane::TrackerTypes> cases[] = {
      {"Organic", orvane::TrackerTypes::Organic}, {"Google", orvane::TrackerTypes::Google},
      {"Facebook", orvane::TrackerTypes::Facebook}, {"None", orvane::TrackerTypes::None},
      {"google", orvane::TrackerTypes::None},     {"", orvane::TrackerTypes::None},
      {"2", orvane::TrackerTypes::None},          {" Google", orvane::TrackerTypes::None},
  };
  // clang-format on
  for (const auto& [text, type] : cases) EXPECT_EQ(CommonUtil::GetTrackerTypeEnumValueFromString(text), type) << text;
}

TEST_F(CommonUtilTest, ComplementaryAngleAndBannerHeight) {
  // 200 divided by 90 leaves 20, so y becomes -20. For -200 the remainder is -20 and the result
  // +20. The x and z angles are dropped.
  EXPECT_EQ(CommonUtil::GetComplementaryAngle(90, {10, 200, 30}), engine::Vec3(0, -20, 0));
  EXPECT_EQ(CommonUtil::GetComplementaryAngle(90, {0, -200, 0}), engine::Vec3(0, 20, 0));
  EXPECT_EQ(CommonUtil::GetComplementaryAngle(0, {0, 200, 0}), engine::Vec3(0, 0, 0));
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "GetComplementaryAngle"), 1);

  // 420 gives 131.25 and so 131. The values 8 and 24 give exactly 2.5 and 7.5, which round to the
  // even neighbours 2 and 8; rounding halves up would turn the first into 3.
  const std::pair<float, float> banners[] = {{420, 131}, {160, 50}, {8, 2}, {24, 8}, {0, 0}};
  for (const auto& [dpi, height] : banners) {
    world.Engine().App().dpi = dpi;
    EXPECT_EQ(CommonUtil::GetBannerHeight(), height) << dpi;
  }
}

// 1080 / 1920 = 0.5625 lies just above the 0.56 limit. After the swap a fresh reading would be
// about 1.78, so the unchanged value proves the caching.
TEST_F(CommonUtilTest, AspectRatioIsReadOnce) {
  engine::Screen::SetSize(1080, 1920);
  EXPECT_FLOAT_EQ(CommonUtil::AspectRatio(), 0.5625f);
  EXPECT_FALSE(CommonUtil::IsUltraWide());
  engine::Screen::SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(CommonUtil::AspectRatio(), 0.5625f);
}

TEST(CommonUtilScreens, UltraWideInEitherOrientation) {
  const std::pair<int, int> sizes[] = {{1080, 2160}, {2160, 1080}, {1080, 1920}, {1920, 1080}, {1440, 3200}};
  const bool expected[] = {true, true, false, false, true};
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    // Every size needs a new world, since the ratio cached for the first size would otherwise
    // answer for all the others. The short-to-long ratios are 0.5, 0.5, 0.5625, 0.5625 and 0.45.
    testing_support::HeadlessWorld world;
    engine::Screen::SetSize(sizes[i].first, sizes[i].second);
    EXPECT_EQ(CommonUtil::IsUltraWide(), expected[i]) << sizes[i].first << "x" << sizes[i].second;
  }
}

// Had the 0 been cached, the last expectation would still read 0 after the height becomes known.
TEST(CommonUtilScreens, UnknownScreenSizeIsNotCached) {
  testing_support::HeadlessWorld world;
  world.Engine().App().screenHeight = 0;
  EXPECT_EQ(CommonUtil::AspectRatio(), 0.0f);
  EXPECT_FALSE(CommonUtil::IsUltraWide());
  world.Engine().App().screenHeight = 1920;
  EXPECT_FLOAT_EQ(CommonUtil::AspectRatio(), 0.5625f);
}

TEST_F(CommonUtilTest, CameraHelpers) {
  engine::Screen::SetSize(1080, 1920);
  engine::GameObject* go = engine::GameObject::Create("Camera");
  go->GetTransform()->SetPosition({1, 2, 3});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  // An orthographic size of 5 is half the visible height, so the height is 10 and the width 10 ×
  // 0.5625 = 5.625.
  const orvane::Bounds bounds = CommonUtil::OrthographicBounds(camera);
  EXPECT_EQ(bounds.center, engine::Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(bounds.size.x, 5.625f);
  EXPECT_FLOAT_EQ(bounds.size.y, 10.0f);
  EXPECT_FLOAT_EQ(bounds.size.z, 0.0f);
  camera->orthographic = false;
  EXPECT_EQ(CommonUtil::OrthographicBounds(camera), orvane::Bounds{});
  EXPECT_EQ(CommonUtil::OrthographicBounds(nullptr), orvane::Bounds{});

  camera->orthographic = true;
  engine::GameObject* ui = engine::GameObject::CreateUI("Panel");
  engine::RectTransform* rect = ui->GetRectTransform();
  rect->SetSizeDelta({1080, 1920});
  // The point shares the camera's x and y and lies 10 units in front of it, so it lands in the
  // middle of the view.
  const engine::Vec2 centre = CommonUtil::WorldPositionToRectTransformPosition(rect, {1, 2, 13}, camera);
  EXPECT_NEAR(centre.x, 0, 1e-3);
  EXPECT_NEAR(centre.y, 0, 1e-3);
  // Five units above the camera is the top edge of the view, which is half of the rectangle's 1920
  // units above its centre: 960.
  const engine::Vec2 top = CommonUtil::WorldPositionToRectTransformPosition(rect, {1, 7, 13}, camera);
  EXPECT_NEAR(top.x, 0, 1e-2);
  EXPECT_NEAR(top.y, 960, 1e-2);

  // Without a camera the main camera is used; without one either, the answer is zero.
  EXPECT_EQ(CommonUtil::WorldPositionToRectTransformPosition(rect, {1, 7, 13}, nullptr), engine::Vec2(0, 0));
  EXPECT_EQ(CommonUtil::WorldPositionToRectTransformPosition(nullptr, {1, 7, 13}, camera), engine::Vec2(0, 0));
  // One warning for the missing camera and one for the missing rectangle. The null camera given to
  // OrthographicBounds earlier adds none.
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "CommonUtil"), 2);
  // The tag is what makes this camera the main one, so the same call with a null camera now finds
  // it.
  go->SetTag("MainCamera");
  const engine::Vec2 viaMain = CommonUtil::WorldPositionToRectTransformPosition(rect, {1, 7, 13}, nullptr);
  EXPECT_NEAR(viaMain.y, 960, 1e-2);
}

TEST_F(CommonUtilTest, LayerReachesInactiveDescendants) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  engine::GameObject* child = engine::GameObject::Create("Child", root->GetTransform());
  engine::GameObject* grandchild = engine::GameObject::Create("Grandchild", child->GetTransform());
  // Deactivating the child also takes the grandchild out of the active hierarchy, so a walk over
  // active objects alone would miss both.
  child->SetActive(false);
  CommonUtil::SetLayerRecursively(root, 20);
  EXPECT_EQ(root->GetLayer(), 20);
  EXPECT_EQ(child->GetLayer(), 20);
  EXPECT_EQ(grandchild->GetLayer(), 20);
  // A null object is accepted and must simply do nothing.
  CommonUtil::SetLayerRecursively(nullptr, 20);
  EXPECT_EQ(CommonUtil::GetCurrentPlatform(), "android");
}

}  // namespace
