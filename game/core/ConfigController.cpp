/*
 * Fills the game's tunable values with defaults, lays the stored A/B value and the platform's
 * remote settings over them, and decides whether the update blocker is shown. Init has to run
 * before Start: it sets the values and subscribes to the remote settings, while Start looks up the
 * user controller and evaluates the stored update version. Preferences carry the A/B value, the
 * device segment and the update version from one run to the next; the time-outs begin at their
 * defaults each time.
 */
#include "game/core/ConfigController.h"

#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "platform/device/RemoteSettings.h"

namespace orvane {
namespace {
// This key names both the stored preference and the remote setting, so renaming it affects both
// lookups.
constexpr const char* kAbTestValueKey = "AbTestValue";
constexpr const char* kTimeoutKey = "Timeout";
constexpr const char* kConnectionTimeoutKey = "ConnectionTimeout";
constexpr const char* kDeviceUniqueSegmentKey = "deviceUniqueSegment";
constexpr const char* kLastReceivedUpdateVersionKey = "LastReceivedUpdateVersion";
}  // namespace

// The defaults come first because a remote update falls back on the current values. Subscribing
// last keeps the defaults from overwriting values that an update has delivered.
void ConfigController::Init() {
  SetDefaultValues();
  SetDeviceUniqueSegment();
  RegisterEvents();
}

void ConfigController::SetDefaultValues() {
  // The last remote value stored by OnRemoteSettingsUpdated, or 1 when none has been stored.
  AbTestValue = engine::Preferences::GetInt(kAbTestValueKey, 1);
  Timeout = 15;
  ConnectionTimeout = 10;

  // These numbers repeat the member initialisers in the header, so a changed default belongs in
  // both places.
  IsLevelSizeTierActive = false;
  IsIosATTFlowActive = true;
  IsSaveProgressFeatureActive = true;
  IsLevelTierActive = true;
  IsBannerActive = true;
  IsInterstitialActive = true;
  InterstitialShowMinLevel = 3;
  InterstitialDismissLoadAgainSeconds = 1;
  InterstitialShowFrequency = 30;
  InterstitialShowLevelFrequency = 120;
  LevelTimeMultiplier = 1.0f;
  LevelAnalyticsMultiplier = 1;
  LevelTierMinLevelToActivateLatest = 1;
  TierMaxValue = 12;
  TierPowMultiplier = 0.85f;
  LevelTierLostMultiplier = 0.75f;
  LevelSizeTierMinLevelToActivate = 2;
  LevelSizeTierMaxValue = 10;
  LevelSizeTierPowMultiplier = 1.1f;
  LevelSizeTierLostMultiplier = 0.9f;
  MatchPointTileCountABStatus = 0;
  RemoveLettersABStatus = 0;
  DailyRewardABStatus = 0;
  CollectPowerUpABStatus = 0;
  ComboRankFeedbackABStatus = 0;
  SlowStarGamificationABStatus = 0;
  DescendingBundlePriceABStatus = 0;
  PauseOneMoreChanceABStatus = 0;
  UfoRushABStatus = 1;
  UfoRushMinLevel = 5;
  LuckySpinMinLevel = -1;
  GameServiceAutomaticLoginMinLevel = 10;
  AdaptiveBannerABStatus = 0;
  AdaptiveBannerLatestABStatus = 0;
  CrossPromotionRewardedShowDelaySeconds = 6;
  CrossPromotionRewardedDailyForceToShowCount = 0;
  CrossPromotionInterstitialDailyForceToShowCount = 0;
  CrossPromotionConfig.clear();
  CrossPromotionLevelEndConfig = CrossPromotionLevelEndDTO{};
}

void ConfigController::SetDeviceUniqueSegment() {
  if (engine::Preferences::HasKey(kDeviceUniqueSegmentKey)) {
    DeviceUniqueSegment = engine::Preferences::GetInt(kDeviceUniqueSegmentKey);
  } else {
    const std::int64_t ms = engine::Engine::Instance().GetClock().UtcNowMilliseconds();
    // The last three digits of the clock pick the segment: a time ending in 456 gives 456. The
    // remainder of a negative number is negative in C++, so adding 1000 keeps the result within 0
    // to 999, as with -1, which gives 999.
    DeviceUniqueSegment = static_cast<int>(((ms % 1000) + 1000) % 1000);
    // Stored at once, so later runs take the first branch and the device keeps its segment.
    engine::Preferences::SetInt(kDeviceUniqueSegmentKey, DeviceUniqueSegment);
  }
  _logController.Log("DeviceUniqueSegment -> " + std::to_string(DeviceUniqueSegment));
}

void ConfigController::RegisterEvents() {
  // A repeated Init must not subscribe twice, or each update would be handled twice.
  if (_registered) return;
  platform::RemoteSettings::Current().Updated().Subscribe(this, &ConfigController::OnRemoteSettingsUpdated);
  _registered = true;
}

void ConfigController::UnregisterEvents() {
  if (!_registered) return;
  _registered = false;
  // During shutdown the engine may already be gone, and then the remote settings are not touched.
  if (engine::Engine::Current() == nullptr) return;
  platform::RemoteSettings::Current().Updated().Unsubscribe(this, &ConfigController::OnRemoteSettingsUpdated);
}

void ConfigController::OnRemoteSettingsUpdated() {
  platform::RemoteSettings& remote = platform::RemoteSettings::Current();
  AbTestValue = remote.GetInt(kAbTestValueKey, AbTestValue);
  // A time-out of 0 or less would mean no limit (or an instant failure) for every backend
  // request, so such a value is not taken.
  if (int timeout = remote.GetInt(kTimeoutKey, Timeout); timeout > 0) Timeout = timeout;
  // A received 0 leaves the current value, initially 10, in force.
  if (int connect = remote.GetInt(kConnectionTimeoutKey, ConnectionTimeout); connect > 0) ConnectionTimeout = connect;
  engine::Preferences::SetInt(kAbTestValueKey, AbTestValue);
}

void ConfigController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  // Passing 0 stores nothing but evaluates the version kept from an earlier run, so a required
  // update still blocks after a restart.
  CheckUpdateVersion(0);
}

void ConfigController::CheckUpdateVersion(int version) {
  if (version != 0) engine::Preferences::SetInt(kLastReceivedUpdateVersionKey, version);
  // The comparison is strict: a version equal to the constant needs no update, one higher does.
  // The flag is set even when the scene has no blocker.
  IsUpdateRequired =
      engine::Preferences::GetInt(kLastReceivedUpdateVersionKey, 0) > GameConstants::TOKEN_CONFIG_UPDATE_VERSION;
  if (engine::GameObject* blocker = _sceneReferences._updateBlockerUI.Get()) blocker->SetActive(IsUpdateRequired);
}

void ConfigController::OnDestroy() { UnregisterEvents(); }

}  // namespace orvane
