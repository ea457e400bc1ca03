/*
 * Checks ConfigController in a headless engine: its defaults, the stored device segment, the
 * update blocker and the values taken from remote settings. Each test creates a HeadlessWorld and
 * then the controller through CreateConfig, so the controller finds preferences and a clock set up
 * for that test. Input arrives as preferences written before the start, as direct calls of
 * CheckUpdateVersion, or as remote values followed by TriggerUpdate. Results are read back from
 * the controller's public fields and from the preferences.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/VexoLogController.h"
#include "platform/device/SimulatedRemoteSettings.h"
#include "testing/HeadlessWorld.h"

using orvane::ConfigController;
using testing_support::HeadlessWorld;

namespace {

// Pins the two inputs the segment test depends on: the data directory, so that two worlds can
// share stored preferences, and the start time, so that the drawn segment is known in advance.
testing_support::WorldOptions At(const std::string& dataDir, std::int64_t utcMs) {
  testing_support::WorldOptions options;
  options.dataDir = dataDir;
  options.startUtcMs = utcMs;
  return options;
}

// Calls Init by hand because no ControllerManager exists here to do it from its Awake. A
// HeadlessWorld must already exist, and preferences meant to be seen by Init must be set before
// this call.
ConfigController* CreateConfig() {
  auto* config = engine::GameObject::Create("Registry")->AddComponent<ConfigController>();
  config->Init();
  return config;
}

// No frame is stepped and no remote update is triggered, so these are the values after Init alone,
// with nothing stored beforehand.
TEST(ConfigControllerTest, ValuesInForceAreTheDefaults) {
  HeadlessWorld world;
  ConfigController* c = CreateConfig();
  using Value = std::variant<bool, int, float>;
  // Comparing two variants compares the held type before the value, so an expected entry must have
  // the field's own type: 1.0f matches a float field, while a plain 1 would fail against it
  // although the numbers are equal.
  struct Row {
    const char* name;
    Value actual;
    Value expected;
  };
  const std::vector<Row> rows = {
      {"AbTestValue", c->AbTestValue, 1},
      {"Timeout", c->Timeout, 15},
      {"ConnectionTimeout", c->ConnectionTimeout, 10},
      {"IsUpdateRequired", c->IsUpdateRequired, false},
      {"IsLevelSizeTierActive", c->IsLevelSizeTierActive, false},
      {"IsIosATTFlowActive", c->IsIosATTFlowActive, true},
      {"IsSaveProgressFeatureActive", c->IsSaveProgressFeatureActive, true},
      {"IsLevelTierActive", c->IsLevelTierActive, true},
      {"IsBannerActive", c->IsBannerActive, true},
      {"IsInterstitialActive", c->IsInterstitialActive, true},
      {"InterstitialShowMinLevel", c->InterstitialShowMinLevel, 3},
      {"InterstitialDismissLoadAgainSeconds", c->InterstitialDismissLoadAgainSeconds, 1},
      {"InterstitialShowFrequency", c->InterstitialShowFrequency, 30},
      {"InterstitialShowLevelFrequency", c->InterstitialShowLevelFrequency, 120},
      {"LevelTimeMultiplier", c->LevelTimeMultiplier, 1.0f},
      {"LevelAnalyticsMultiplier", c->LevelAnalyticsMultiplier, 1},
      {"LevelTierMinLevelToActivateLatest", c->LevelTierMinLevelToActivateLatest, 1},
      {"TierMaxValue", c->TierMaxValue, 12},
      {"TierPowMultiplier", c->TierPowMultiplier, 0.85f},
      {"LevelTierLostMultiplier", c->LevelTierLostMultiplier, 0.75f},
      {"LevelSizeTierMinLevelToActivate", c->LevelSizeTierMinLevelToActivate, 2},
      {"LevelSizeTierMaxValue", c->LevelSizeTierMaxValue, 10},
      {"LevelSizeTierPowMultiplier", c->LevelSizeTierPowMultiplier, 1.1f},
      {"LevelSizeTierLostMultiplier", c->LevelSizeTierLostMultiplier, 0.9f},
      {"MatchPointTileCountABStatus", c->MatchPointTileCountABStatus, 0},
      {"RemoveLettersABStatus", c->RemoveLettersABStatus, 0},
      {"DailyRewardABStatus", c->DailyRewardABStatus, 0},
      {"CollectPowerUpABStatus", c->CollectPowerUpABStatus, 0},
      {"ComboRankFeedbackABStatus", c->ComboRankFeedbackABStatus, 0},
      {"SlowStarGamificationABStatus", c->SlowStarGamificationABStatus, 0},
      {"DescendingBundlePriceABStatus", c->DescendingBundlePriceABStatus, 0},
      {"PauseOneMoreChanceABStatus", c->PauseOneMoreChanceABStatus, 0},
      {"UfoRushABStatus", c->UfoRushABStatus, 1},
      {"UfoRushMinLevel", c->UfoRushMinLevel, 5},
      {"LuckySpinMinLevel", c->LuckySpinMinLevel, -1},
      {"GameServiceAutomaticLoginMinLevel", c->GameServiceAutomaticLoginMinLevel, 10},
      {"AdaptiveBannerABStatus", c->AdaptiveBannerABStatus, 0},
      {"AdaptiveBannerLatestABStatus", c->AdaptiveBannerLatestABStatus, 0},
      {"CrossPromotionRewardedShowDelaySeconds", c->CrossPromotionRewardedShowDelaySeconds, 6},
      {"CrossPromotionRewardedDailyForceToShowCount", c->CrossPromotionRewardedDailyForceToShowCount, 0},
      {"CrossPromotionInterstitialDailyForceToShowCount", c->CrossPromotionInterstitialDailyForceToShowCount, 0},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every changed default, each
  // under its field name.
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
  EXPECT_EQ(c->CrossPromotionConfig, "");
  // Comparing the JSON text covers the key names and their order as well as the empty values.
  EXPECT_EQ(engine::ToJson(c->CrossPromotionLevelEndConfig),
            "{\"gameId\":\"\",\"googlePlayURL\":\"\",\"appStoreURL\":\"\",\"minLevelToShow\":0,"
            "\"shouldShowCrossPromotionVideo\":false}");
}

TEST(ConfigControllerTest, TheDeviceSegmentIsDrawnOnceAndKept) {
  testing_support::TempDir data;
  {
    // 1767225600123 modulo 1000 is 123, the segment expected below.
    HeadlessWorld world(At(data.Path().string(), 1767225600123LL));
    // The flag is static and outlives this world, so it is on just long enough to let Init write
    // the segment's log line and is then put back for the tests that follow.
    orvane::VexoLogController::IsLoggingEnabled = true;
    ConfigController* config = CreateConfig();
    orvane::VexoLogController::IsLoggingEnabled = false;
    EXPECT_EQ(config->DeviceUniqueSegment, 123) << "the millisecond part of UTC now";
    EXPECT_EQ(engine::Preferences::GetInt("deviceUniqueSegment", -1), 123);
    EXPECT_TRUE(world.HasLog("[ConfigController] -> DeviceUniqueSegment -> 123"));
    EXPECT_FALSE(config->IsUpdateRequired);
    // Has to happen before the block ends, because the second world gets the segment only through
    // what was written to the shared directory.
    engine::Preferences::Save();
  }
  // This clock ends in 987, so a segment drawn afresh would be 987 and could not be mistaken for
  // the stored 123.
  HeadlessWorld later(At(data.Path().string(), 1767225999987LL));
  EXPECT_EQ(CreateConfig()->DeviceUniqueSegment, 123) << "a later start keeps the stored segment";
}

// TOKEN_CONFIG_UPDATE_VERSION is 1 and only a strictly higher stored version blocks: 1 passes, 2
// is the first that does not. The cases cover both sides of that boundary, as well as 0 and no
// stored value.
TEST(ConfigControllerTest, AStoredHigherUpdateVersionShowsTheBlockerAtStart) {
  struct Case {
    int stored;  // -1: none stored
    bool blocked;
  };
  for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, false}, Case{2, true}, Case{7, true}}) {
    HeadlessWorld world;
    if (c.stored >= 0) engine::Preferences::SetInt("LastReceivedUpdateVersion", c.stored);
    ConfigController* config = CreateConfig();
    engine::GameObject* blocker = engine::GameObject::Create("UpdateBlocker");
    // Starts hidden, so an active blocker after the step can only come from the check.
    blocker->SetActive(false);
    // Must precede the step, since the check that shows the blocker runs there.
    config->SetSceneReferences({blocker});
    world.Step();  // the check runs once before the first frame
    EXPECT_EQ(config->IsUpdateRequired, c.blocked) << c.stored;
    EXPECT_EQ(blocker->ActiveSelf(), c.blocked) << c.stored;
  }
}

TEST(ConfigControllerTest, AReceivedUpdateVersionIsStoredAndApplied) {
  HeadlessWorld world;
  ConfigController* config = CreateConfig();
  world.Step();  // no blocker object in the scene: nothing to show, nothing breaks
  config->CheckUpdateVersion(2);
  EXPECT_TRUE(config->IsUpdateRequired);
  EXPECT_EQ(engine::Preferences::GetInt("LastReceivedUpdateVersion"), 2);
  config->CheckUpdateVersion(0);  // 0 keeps what was stored
  EXPECT_TRUE(config->IsUpdateRequired);
  // Unlike 0, a 1 replaces the stored 2; as it is not above the build's own version, the
  // requirement is lifted again.
  config->CheckUpdateVersion(1);
  EXPECT_FALSE(config->IsUpdateRequired);
}

TEST(ConfigControllerTest, RemoteSettingsChangeTheThreeValues) {
  HeadlessWorld world;
  ConfigController* config = CreateConfig();
  auto* remote = platform::SimulatedRemoteSettings::Current();
  // An ASSERT rather than an EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(remote, nullptr);

  // Only this key is set at first, which shows that a missing key leaves its field alone instead
  // of turning it into 0.
  remote->SetInt("AbTestValue", 4);
  remote->TriggerUpdate();
  EXPECT_EQ(config->AbTestValue, 4);
  EXPECT_EQ(config->Timeout, 15) << "no \"Timeout\" key: the time-out stays";
  EXPECT_EQ(config->ConnectionTimeout, 10);
  EXPECT_EQ(engine::Preferences::GetInt("AbTestValue"), 4) << "kept for the next start";

  remote->SetInt("Timeout", 20);
  remote->SetInt("ConnectionTimeout", 7);
  remote->TriggerUpdate();
  EXPECT_EQ(config->Timeout, 20);
  EXPECT_EQ(config->ConnectionTimeout, 7);

  // Time-outs of zero or less are refused, and the last good values, 20 and 7, stay in force
  // rather than the defaults 15 and 10.
  for (int bad : {0, -5}) {
    remote->SetInt("Timeout", bad);
    remote->SetInt("ConnectionTimeout", bad);
    remote->TriggerUpdate();
    EXPECT_EQ(config->Timeout, 20) << bad;
    EXPECT_EQ(config->ConnectionTimeout, 7) << bad;
  }
}

TEST(ConfigControllerTest, TheStoredAbValueIsTakenAtStart) {
  HeadlessWorld world;
  // Written before CreateConfig because Init reads it; without it the field would hold its
  // default, 1.
  engine::Preferences::SetInt("AbTestValue", 4);
  EXPECT_EQ(CreateConfig()->AbTestValue, 4);
}

TEST(ConfigControllerTest, AnUpdateAfterTheControllerIsGoneIsIgnored) {
  HeadlessWorld world;
  ConfigController* config = CreateConfig();
  engine::Destroy(config->GetGameObject());
  // Lets a frame pass after Destroy, so that the controller is gone when the update is triggered.
  world.Step();
  auto* remote = platform::SimulatedRemoteSettings::Current();
  remote->SetInt("Timeout", 30);
  remote->TriggerUpdate();
  // The controller keeps its AB value under this key when it handles an update, so the key's
  // absence shows that the update never reached it.
  EXPECT_FALSE(engine::Preferences::HasKey("AbTestValue"));
}

}  // namespace
