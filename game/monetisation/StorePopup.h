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
#include "game/profile/ProductTypes.h"

namespace engine {
class Button;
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
class NetworkController;
class TimeController;
class SessionDataController;
class FreeGoldController;
class InformationTextController;
struct RewardedPopupProperties;

// The smaller gold store: six gold rows, a free gold row, a subscription row and 25 gold for a
// rewarded video. No show operation opens it; it takes the store page's record and closes as the
// store page does (back to the continue popup that opened it). Its size follows the rows it
// shows: 2780 high with both optional rows, 315 less for each one hidden.
//
// The video button follows the readiness of a video once a second of game time (so it stands
// still while a level below is paused); every rewarded video that closes while the popup exists
// pays 25 gold when it was rewarded or open 20 seconds.
class StorePopup : public Popup {
 public:
  static constexpr std::int32_t kVideoGold = 25;
  static constexpr float kRowStep = 315.0f;
  static constexpr float kWidth = 1890.0f;
  static constexpr float kFullHeight = 2780.0f;
  static constexpr std::array<const char*, 4> kPriceProductIds = {"orvane.gold150", "orvane.gold500", "orvane.gold1000",
                                                                  "orvane.gold2000"};

  struct SceneReferences {
    // The free gold row, the subscription row and the four price labels.
    StoreRows _rows;
    engine::Ref<engine::RectTransform> _subscriptionParent;
    engine::Ref<engine::RectTransform> _freeGoldParent;
    engine::Ref<engine::RectTransform> _videoGoldParent;
    engine::Ref<engine::RectTransform> _popupBackgroundTransform;
    engine::Ref<engine::RectTransform> _shodowTransform;
    engine::Ref<engine::Button> _rewardedButton;
    engine::Ref<engine::Image> _rewardedImage;
    engine::Ref<engine::GameObject> _rewardedIcon;
    engine::Ref<engine::GameObject> _rewardedPreloader;
    engine::Ref<engine::GameObject> _rewardedVideoLimitUI;
    engine::Ref<engine::Text> _currentGoldText;
    engine::Ref<engine::RectTransform> _currentGoldImage;
    engine::Ref<engine::RectTransform> _collectGoldParent;
    engine::Ref<engine::Text> _collectAmountText;
    std::string _collectGoldItemPrefab;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;

  bool IsFreeGoldItemAvailable() const { return StoreRowRules::IsFreeGoldLocation(_showStoreLocation); }
  bool IsSubscriptionItemAvailable() const;

  void OnBuyGold150Clicked();
  void OnBuyGold500Clicked();
  void OnBuyGold1000Clicked();
  void OnBuyGold2000Clicked();
  void OnBuyGold4000Clicked();
  void OnBuyGold8000Clicked();
  void OnFreeGoldButtonClicked();
  void OnSubscriptionButtonClicked();
  void OnWatchRewardedClicked();
  void OnSyncComplete();
  void OnSyncFail();

 private:
  void ArrangeSize();
  void Buy(ProductTypes productType);
  void SetPreloader(bool on);
  void SetRewardedButtonReady(bool ready);
  void InitializeFreeGoldUI();
  void UpdateFreeGoldUI();
  void StartFreeGold();
  void OnFreeGoldClaimComplete(bool success);
  void OnRewaredRewarded();
  void OnRewaredClosed();
  void OnPurchaseInitialized();
  void OnPurchaseItemSucceed(ProductTypes, const std::string&, const std::string&, const std::string&,
                             const std::string&, double, float, bool);
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);
  void OnGoldUpdated(std::int32_t gain);
  void LandCoin(const engine::Ref<engine::GameObject>& coin, std::int32_t amount);
  engine::Routine ReadinessWatchRoutine();
  engine::Routine CollectCoinsRoutine(std::int32_t perCoin, std::int32_t gain);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<SubscriptionController> _subscriptionController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<FreeGoldController> _freeGoldController;
  engine::Ref<InformationTextController> _informationTextController;

  ShowStoreLocations _showStoreLocation = ShowStoreLocations::MainMenu;
  std::shared_ptr<RewardedPopupProperties> _rewardedPopup;
  Action _onClose;
  bool _rewardedWatched = false;
  bool _claimSubscribed = false;
  std::int32_t _goldAmount = 0;
  engine::Coroutine _freeGoldCountdown;
  engine::Tween _collectAmountFade;
  VexoLogController _logController{VexoLogLevels::Log, "StorePopup"};
};

}  // namespace orvane
