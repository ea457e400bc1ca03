#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/VexoLogController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/ProductTypes.h"
#include "game/teams/GuildEventTypes.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class SyncController;
class AudioController;
class PopupController;
class ConfigController;
class SceneLoadingController;
class NotificationController;
class AdvertisementController;
class SessionDataController;
class LifeController;
class TimeController;
class FreeGoldController;
class TournamentController;
class GuildController;
class GuildStarChestController;
class GuildTournamentController;
class NetworkController;
class PurchaseController;
class InAppOfferController;
class SpecialOfferController;
class IncrementalOfferController;
class PiggyBankController;
class ReferralController;
class IosSupportController;
class GameCenterController;
class GooglePlayGamesController;
class DailyRewardController;
class WheelOfFortuneController;
class SupportLogController;
class GoldBarUI;
class LifeBarUI;
class MenuUI;
class PlayButtonAnimator;
class PowerUpCollectItemCollector;
struct DailyReward;
struct WheelOfFortuneReward;

// The controller of "MenuScene", the screen between levels; it lives exactly as long as the scene.
// Each time the scene opens it runs, in this order: the support-log line of the menu, the choice of
// the current offers, the local notifications, the ad day rules, the visit's counters, the scene's
// arrangement (level badge, status and side bars, at most one automatic popup, the buttons, the play
// button's beat), its event subscriptions, the retention milestones, the request for the team's
// event, the gold-help popup (queued behind the automatic popup) and last the delivery of the
// channel's lost orders. No step waits for the network.
//
// It owns the scene's buttons (store, settings, remove ads, rate, leaderboard) and the back key:
// with no popup up, the back key sends the app to the background (the game does not quit); with a
// popup up the key is the popup's. Subscriptions end with the scene; routines started with
// InvokeActionAfterGivenTime stop with it.
class MenuSceneController : public engine::Component {
 public:
  using Action = std::function<void()>;

  struct SceneReferences {
    engine::Ref<engine::Text> _levelCountText;
    engine::Ref<engine::Image> _levelCountProgressImage;
    engine::Ref<engine::RectTransform> _levelProgressContainer;
    engine::Ref<engine::RectTransform> _playButton;
    engine::Ref<PlayButtonAnimator> _playButtonAnimator;
    engine::Ref<engine::GameObject> _reachLevelQuestUI;
    engine::Ref<engine::GameObject> _collectStarQuestUI;
    engine::Ref<engine::RectTransform> _reachLevelQuestRectTransform;
    engine::Ref<engine::RectTransform> _destroyBricksQuestRectTransform;
    engine::Ref<engine::RectTransform> _removeAdsRectTransform;
    engine::Ref<engine::Button> _shopButton;
    engine::Ref<engine::Button> _settingsButton;
    engine::Ref<engine::Button> _leaderboardButton;
    engine::Ref<engine::Button> _removeAdsButton;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<orvane::GoldBarUI> _goldBarUI;
    engine::Ref<orvane::LifeBarUI> _lifeBarUI;
    engine::Ref<orvane::MenuUI> _menuUI;
    engine::Ref<PowerUpCollectItemCollector> _mainMenuPlayButtonUI;
    engine::Ref<engine::GameObject> _inAppOfferBarUI;
    engine::Ref<engine::GameObject> _inAppOfferRemoveUI;
    engine::Ref<engine::GameObject> _specialOfferBarUI;
    engine::Ref<engine::GameObject> _incrementalOfferBarUI;
    engine::Ref<engine::GameObject> _guildStarChestBarUI;
    engine::Ref<engine::GameObject> _guildTournamentBarUI;
    engine::Ref<engine::GameObject> _piggyBankBarUI;
    engine::Ref<engine::GameObject> _tournamentBarUI;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr std::int32_t kMaxShownLevel = 10'000'000;
  static constexpr const char* kStorePageAddress = "market://details?id=com.vexo.orvane";

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The scene's controls (each plays the click sound first).
  void OnPlayButtonClicked();
  void OnStoreButtonClicked(ShowStoreLocations showStoreLocation);
  void OnSettingButtonClicked();
  void OnRemoveAdsButtonClicked();
  void OnRateusButtonClicked();
  void OnLeaderboardClicked();
  void SetButtonsInteractable(bool status);
  // Waits `waitTime` seconds of scaled time on this scene object, then runs the action.
  engine::Routine InvokeActionAfterGivenTime(float waitTime, Action actionToInvoke);

  // The gold-help popup's claim: the gold teammates sent goes into the profile and flies into the
  // frozen gold bar, and the backend hears of the claim. Until the backend answers it with OK the
  // amount stays in the preferences: the claim goes out again at each start of the menu, and a
  // waiting count that a merge brings back is lowered by it, so the same gold is never paid twice.
  void OnGoldHelpClaimed(std::int32_t count);
  // The preference that holds gold-help gold paid out while its claim waits for the backend's OK.
  static constexpr const char* kUnconfirmedGoldHelpClaimKey = "UnconfirmedGoldHelpClaim";

  // The level badge's fill for a level: (n mod 100) x 0.82 / 100 + 0.1, n capped at 10,000,000.
  static float LevelProgressFill(std::int32_t level);

  bool IsLeaderboardPopupShowing() const { return _isLeaderboardPopupShowing; }
  bool IsGuildActiveEventRequestedAfterFinish() const { return _isGuildActiveEventRequestedAfterFinish; }

 private:
  void TakeCollaborators();
  void InitializeVariables();
  void ArrangeMenuScene();
  void ArrangeLevelCountProgress();
  void ShowAppropriateBars();
  void ArrangeLeftSideBars();
  void ArrangeRightSideBars();
  void ShowAppropriatePopup();
  void ShowAppropriateButtons();
  void RegisterEvents();
  void UnregisterEvents();
  void SendRetentionEvents();
  void ShowGoldHelpPopupIfNecessary();
  void SendGoldHelpClaim();
  void PlayClickSound();
  void RequestActiveGuildEventAfterFinish();

  void OnTokenReceived();
  void OnSyncSuccess();
  void OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                             const std::string& receipt, const std::string& currency, double amount, float priceInUsd,
                             bool alreadyPurchased);
  void OnDailyRewardClaimStart();
  void OnDailyRewardClaimSuccess(const DailyReward* reward);
  void OnWheelOfFortuneRewardClaimStart(const WheelOfFortuneReward& reward);
  void OnWheelOfFortuneRewardClaimSuccess(const WheelOfFortuneReward& reward);
  void OnTournamentJoin();
  void OnGuildActiveEventReceived(GuildEventTypes type);
  void OnGuildStarChestFinish();
  void OnGuildTournamentFinish();

  SceneReferences _sceneReferences;
  VexoLogController _logController{VexoLogLevels::Log, "MenuSceneController"};

  engine::Ref<UserController> _userController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  engine::Ref<NotificationController> _notificationController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<FreeGoldController> _freeGoldController;
  engine::Ref<TournamentController> _tournamentController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<GuildStarChestController> _guildStarChestController;
  engine::Ref<GuildTournamentController> _guildTournamentController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<InAppOfferController> _inAppOfferController;
  engine::Ref<SpecialOfferController> _specialOfferController;
  engine::Ref<IncrementalOfferController> _incrementalOfferController;
  engine::Ref<PiggyBankController> _piggyBankController;
  engine::Ref<ReferralController> _referralController;
  engine::Ref<IosSupportController> _iosSupportController;
  engine::Ref<GameCenterController> _gameCenterController;
  engine::Ref<GooglePlayGamesController> _googlePlayGamesController;
  engine::Ref<DailyRewardController> _dailyRewardController;
  engine::Ref<WheelOfFortuneController> _wheelOfFortuneController;
  engine::Ref<SupportLogController> _supportLogController;

  bool _isLeaderboardPopupShowing = false;
  bool _isGuildActiveEventRequestedAfterFinish = false;
  bool _tokenSubscribed = false;
  bool _syncSubscribed = false;
};

}  // namespace orvane
