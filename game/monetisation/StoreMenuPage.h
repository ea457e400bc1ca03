#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/VexoLogController.h"
#include "game/menu/BaseMenuPage.h"
#include "game/monetisation/PurchaseFailureTypes.h"
#include "game/monetisation/ShowStoreLocations.h"
#include "game/monetisation/StoreRows.h"
#include "game/monetisation/StoreTypes.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/ProductTypes.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace orvane {

class ConfigController;
class PurchaseController;
class SubscriptionController;
class AdvertisementController;
class SurveyController;
class FreeGoldController;
class InAppOfferController;
class GoldBarUI;

// The store as a page of the menu pager: the full store list at the main menu, always in the
// `Advanced` layout, with the store popup's rows, prices, purchases, free gold and gold for a
// video. Instead of a counter of its own it drives the menu's gold bar: it freezes the bar before
// gold arrives and lets the bar's fly-in show the gain; a grant that does not come (a failed
// purchase or claim, a purchase without gold, a survey check without completion) thaws it.
//
// It lives with the menu scene. Only while it is the current page (ShowPage to HidePage) does it
// follow gold changes and run its countdowns. While its spinner is on the pager can neither be
// dragged nor switched by its tabs; a pager drag stops the list's scrolling until it ends.
class StoreMenuPage : public BaseMenuPage {
 public:
  static constexpr const char* kRewardedVideoPlacement = "coin_mfzs";
  static constexpr const char* kNoNetworkMessage = "无网络!";
  static constexpr const char* kNoVideoMessage = "广告未填充,请稍候重试";
  static constexpr std::int32_t kFreeGoldAdAmount = 100;
  static constexpr float kListBottomOffset = 56.0f;

  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
    StoreRows _rows;
    engine::Ref<engine::RectTransform> _shopWarning;
    engine::Ref<GoldBarUI> _goldBarUI;
    engine::Ref<engine::RectTransform> _collectGoldParent;
    engine::Ref<engine::Text> _collectAmountText;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) {
    SetPageReferences(std::move(references._page));
    _sceneReferences = std::move(references);
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void ShowPage() override;
  void HidePage() override;
  bool IsScrollRestricted() override;

  void OnScrollPageStart();
  void OnScrollPageEnd();
  bool IsFreeGoldItemAvailable() const { return true; }
  bool IsSubscriptionItemAvailable() const;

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

  // Not subscribed by anything: a sync that completes claims free gold as the button does.
  void OnSyncComplete();
  void OnSyncFail();

  StoreTypes CurrentStoreType() const { return _currentStoreType; }
  // Shows the rows of a layout; asking for the layout already shown does nothing. `Basic` is
  // reached by no path of this page.
  void ArrangeItemsAsStoreType(StoreTypes storeType);

 private:
  void Buy(ProductTypes productType);
  void SetPreloader(bool on);
  void SetGoldBarFrozen(bool frozen);
  void UpdatePriceTexts();
  void InitializeFreeGoldUI();
  void UpdateFreeGoldUI();
  void StartFreeGold();
  void OnFreeGoldClaimComplete(bool success);
  void HideShopWarning(bool success);
  void InitializeFreeGoldAdUI();
  void UpdateFreeGoldAdUI();
  void SubscribeRewardedVideoEvents();
  void UnsubscribeRewardedVideoEvents();
  void OnRewardedRewarded();
  void OnRewardedClosed();
  void OnRewardedFailed();
  void OnPurchaseInitialized();
  void OnPurchaseItemStarted(ProductTypes productType);
  void OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&, const std::string&,
                             const std::string&, double, float, bool);
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);
  void OnGoldUpdated(std::int32_t gain);
  void OnSurveyAssessmentResponseReceived(bool isCompleted, std::int32_t completedAt);
  void UpdateInAppOfferBarUI() {}
  engine::Routine InAppOfferTickRoutine();

  SceneReferences _sceneReferences;
  engine::Ref<ConfigController> _configController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<SubscriptionController> _subscriptionController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SurveyController> _surveyController;
  engine::Ref<FreeGoldController> _freeGoldController;
  engine::Ref<InAppOfferController> _inAppOfferController;

  StoreTypes _currentStoreType = static_cast<StoreTypes>(0);
  ShowStoreLocations _showStoreLocation = ShowStoreLocations::MainMenu;
  bool _rewardedClicked = false;
  bool _rewardedWatched = false;
  bool _isPurchaseItemClicked = false;
  bool _isScrollRestricted = false;
  bool _isSurveyClicked = false;
  bool _isSurveyResponseCheckInProgress = false;
  bool _videoSubscribed = false;
  bool _claimSubscribed = false;
  bool _goldSubscribed = false;
  // The gold when this page froze the bar for its own purchase; none while it did not.
  std::int32_t _goldAtPurchaseFreeze = -1;
  std::int32_t _goldAmount = 0;
  InAppOfferTypes _currentInAppOfferType = InAppOfferTypes::None;
  engine::Coroutine _freeGoldCountdown;
  engine::Coroutine _limitCountdown;
  engine::Coroutine _inAppOfferTick;
  VexoLogController _logController{VexoLogLevels::Log, "StoreMenuPage"};
};

}  // namespace orvane
