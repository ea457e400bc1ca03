#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Popup.h"
#include "game/core/VexoLogController.h"
#include "game/monetisation/PurchaseFailureTypes.h"
#include "game/monetisation/ShowStoreLocations.h"
#include "game/monetisation/StoreRows.h"
#include "game/monetisation/StoreTypes.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/ProductTypes.h"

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
class PopupController;
class ConfigController;
class PurchaseController;
class SubscriptionController;
class AdvertisementController;
class SurveyController;
class NetworkController;
class TimeController;
class SessionDataController;
class FreeGoldController;
class InAppOfferController;
class InformationTextController;
struct RewardedPopupProperties;

// The store as a popup over the menu or a level: bundles, gold and ad removal bought through the
// purchase service, 100 free gold every six hours, 100 gold for a rewarded video, and the starter
// and remove-ads offers while they are not bought. It opens in the short `Basic` list and may
// switch once to the full `Advanced` list through the more-offers row.
//
// Where it was opened from decides whether the free gold row may show (menu and menu lives
// popup), whether the banner comes back when it is destroyed (lives and power-up popups of a
// level), and whether closing goes back to the continue popup that opened it. One page per
// opening; it is destroyed when it closes. Its routines, waits and animations count real time,
// so they run while a paused level (time scale 0) lies below it.
//
// It reacts to every purchase outcome while it exists, whichever screen started the purchase.
// Bad input (a record of another type, an id without a price) leaves the page usable: the
// defaults of the record or an empty price label.
class StorePage : public Popup {
 public:
  static constexpr const char* kRewardedVideoPlacement = "coin_mfzs";
  static constexpr const char* kNoNetworkMessage = "无网络!";
  static constexpr std::int32_t kFreeGoldAdAmount = 100;
  static constexpr int kCoinCount = 5;
  static constexpr int kReadinessPollWaits = 6;

  struct SceneReferences {
    StoreRows _rows;
    engine::Ref<engine::Text> _currentGoldText;
    engine::Ref<engine::RectTransform> _currentGoldImage;
    engine::Ref<engine::RectTransform> _collectGoldParent;
    engine::Ref<engine::Text> _collectAmountText;
    // Pool template (prefab name) of a flying coin.
    std::string _collectGoldItemPrefab;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;

  // Shows the rows of a layout; asking for the layout already shown does nothing.
  void ArrangeItemsAsStoreType(StoreTypes storeType);
  bool IsFreeGoldItemAvailable() const;
  bool IsSubscriptionItemAvailable() const;
  StoreTypes CurrentStoreType() const { return _currentStoreType; }
  ShowStoreLocations Location() const { return _showStoreLocation; }
  // The gold the page's own counter shows.
  std::int32_t ShownGoldAmount() const { return _goldAmount; }

  void OnBuyStarterOfferClicked();
  void OnBuyRemoveAdsOfferClicked();
  void OnBuyBeginnerBundleClicked();
  void OnBuyMasterBundleClicked();
  void OnBuySuperBundleClicked();
  void OnBuyMegaBundleClicked();
  void OnBuyGiantBundleClicked();
  void OnBuyLegendaryBundleClicked();
  void OnBuyRemoveAdsClicked();
  void OnBuyGold150Clicked();
  void OnBuyGold500Clicked();
  void OnBuyGold1000Clicked();
  void OnBuyGold2000Clicked();
  void OnBuyGold4000Clicked();
  void OnBuyGold8000Clicked();
  void OnMoreOfferButtonClicked();
  void OnFreeGoldButtonClicked();
  void OnFreeGoldAdButtonClicked();
  void OnSurveyButtonClicked();
  void OnSubscriptionButtonClicked();

  // Not subscribed by anything: a sync that completes claims free gold as the button does.
  void OnSyncComplete();
  void OnSyncFail();

 private:
  void Buy(ProductTypes productType);
  void SetPreloader(bool on);
  void UpdatePriceTexts();
  void InitializeFreeGoldUI();
  void UpdateFreeGoldUI();
  void StartFreeGold();
  void OnFreeGoldClaimComplete(bool success);
  void InitializeFreeGoldAdUI();
  void UpdateFreeGoldAdUI();
  void SetFreeGoldAdButtonEnabled(bool enabled);
  void SubscribeRewardedVideoEvents();
  void UnsubscribeRewardedVideoEvents();
  void OnRewardedRewarded();
  void OnRewardedClosed();
  void OnRewardedFailed();
  void OnPurchaseInitialized();
  void OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&, const std::string&,
                             const std::string&, double, float, bool);
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);
  void OnGoldUpdated(std::int32_t gain);
  void CollectCoin(std::int32_t gain);
  void LandCoin(const engine::Ref<engine::GameObject>& coin, std::int32_t amount);
  void OnSurveyAssessmentResponseReceived(bool isCompleted, std::int32_t completedAt);
  void UpdateInAppOfferBarUI() {}
  // Waits the fractional part of the real time since the start, then runs `tick` every real
  // second.
  engine::Routine CountdownRoutine(void (StorePage::*tick)());
  engine::Routine ReadinessPollRoutine();
  engine::Routine CollectCoinsRoutine(std::int32_t perCoin, std::int32_t gain);
  engine::Routine InAppOfferTickRoutine();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<SubscriptionController> _subscriptionController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SurveyController> _surveyController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<FreeGoldController> _freeGoldController;
  engine::Ref<InAppOfferController> _inAppOfferController;
  engine::Ref<InformationTextController> _informationTextController;

  StoreTypes _currentStoreType = static_cast<StoreTypes>(0);
  ShowStoreLocations _showStoreLocation = ShowStoreLocations::MainMenu;
  std::shared_ptr<RewardedPopupProperties> _rewardedPopup;
  Action _onClose;
  bool _rewardedClicked = false;
  bool _rewardedWatched = false;
  bool _isSurveyClicked = false;
  bool _isSurveyResponseCheckInProgress = false;
  bool _videoSubscribed = false;
  bool _claimSubscribed = false;
  std::int32_t _goldAmount = 0;
  InAppOfferTypes _currentInAppOfferType = InAppOfferTypes::None;
  engine::Coroutine _freeGoldCountdown;
  engine::Coroutine _readinessPoll;
  engine::Coroutine _limitCountdown;
  engine::Coroutine _inAppOfferTick;
  engine::Coroutine _collectCoins;
  engine::Tween _collectAmountFade;
  VexoLogController _logController{VexoLogLevels::Log, "StorePopup"};
};

}  // namespace orvane
