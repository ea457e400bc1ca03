#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"

namespace orvane {

class UserController;

// The configuration of the promotion shown at the end of a level.
struct CrossPromotionLevelEndDTO {
  std::string gameId;
  std::string googlePlayURL;
  std::string appStoreURL;
  int minLevelToShow = 0;
  bool shouldShowCrossPromotionVideo = false;
};
ORVANE_JSON(CrossPromotionLevelEndDTO, gameId, googlePlayURL, appStoreURL, minLevelToShow,
            shouldShowCrossPromotionVideo)

// The game's tunable values: feature switches, A/B statuses (0 the base behaviour, 1 the variant),
// difficulty-tier parameters, ad pacing, the backend time-outs and the cross-promotion settings.
// The values in force are the defaults set by Init; only AbTestValue, Timeout and
// ConnectionTimeout change at run time, through the platform's remote settings. It also gives the
// device a stable segment number and shows the update blocker when a received update version says
// this build is too old. A component of the persistent registry; readers take it from there and
// read the fields directly (only this controller writes them).
class ConfigController : public engine::Component {
 public:
  // For readers of a fetched remote configuration; no remote configuration is fetched, so it is
  // never raised.
  engine::Event<> OnRemoteConfigFetched;

  bool IsUpdateRequired = false;
  int DeviceUniqueSegment = 0;  // 0 to 999
  int AbTestValue = 1;
  int Timeout = 15;            // seconds, the whole backend exchange
  int ConnectionTimeout = 10;  // seconds, the connection phase of a backend exchange

  bool IsLevelSizeTierActive = false;
  bool IsIosATTFlowActive = true;
  bool IsSaveProgressFeatureActive = true;
  bool IsLevelTierActive = true;
  bool IsBannerActive = true;
  bool IsInterstitialActive = true;
  int InterstitialShowMinLevel = 3;
  int InterstitialDismissLoadAgainSeconds = 1;
  int InterstitialShowFrequency = 30;
  int InterstitialShowLevelFrequency = 120;
  float LevelTimeMultiplier = 1.0f;
  int LevelAnalyticsMultiplier = 1;
  int LevelTierMinLevelToActivateLatest = 1;
  int TierMaxValue = 12;
  float TierPowMultiplier = 0.85f;
  float LevelTierLostMultiplier = 0.75f;
  int LevelSizeTierMinLevelToActivate = 2;
  int LevelSizeTierMaxValue = 10;
  float LevelSizeTierPowMultiplier = 1.1f;
  float LevelSizeTierLostMultiplier = 0.9f;
  int MatchPointTileCountABStatus = 0;
  int RemoveLettersABStatus = 0;
  int DailyRewardABStatus = 0;
  int CollectPowerUpABStatus = 0;
  int ComboRankFeedbackABStatus = 0;
  int SlowStarGamificationABStatus = 0;
  int DescendingBundlePriceABStatus = 0;
  int PauseOneMoreChanceABStatus = 0;
  int UfoRushABStatus = 1;
  int UfoRushMinLevel = 5;
  int LuckySpinMinLevel = -1;
  int GameServiceAutomaticLoginMinLevel = 10;
  int AdaptiveBannerABStatus = 0;
  int AdaptiveBannerLatestABStatus = 0;
  int CrossPromotionRewardedShowDelaySeconds = 6;
  int CrossPromotionRewardedDailyForceToShowCount = 0;
  int CrossPromotionInterstitialDailyForceToShowCount = 0;
  std::string CrossPromotionConfig;
  CrossPromotionLevelEndDTO CrossPromotionLevelEndConfig;

  // The update-blocker screen, set by the scene; shown exactly while an update is required.
  struct SceneReferences {
    engine::Ref<engine::GameObject> _updateBlockerUI;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Called by the registry when it is created, before any reader starts: the defaults, the
  // device segment, then the remote-settings subscription.
  void Init();
  // Applies a received update version (0: none received, only the stored one counts).
  void CheckUpdateVersion(int version);
  // Takes "AbTestValue", "Timeout" and "ConnectionTimeout" from the remote settings, keeping a
  // value whose key is absent; time-outs of 0 or less are ignored. The A/B value is stored for the
  // next start.
  void OnRemoteSettingsUpdated();

  void Start() override;
  void OnDestroy() override;

 private:
  void SetDefaultValues();
  void SetDeviceUniqueSegment();
  void RegisterEvents();
  void UnregisterEvents();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  VexoLogController _logController{VexoLogLevels::Log, "ConfigController"};
  bool _registered = false;
};

}  // namespace orvane
