#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/monetisation/PurchaseFailureTypes.h"
#include "game/profile/ProductTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

class InformationTextController;
class NetworkController;
class PiggyBankController;
class PopupController;
class PurchaseController;
class UserController;

// The piggy bank's purchase screen: the stored gold against the 1000 and 2000 marks, a text by
// fill state, the product's price, and the buy button. From 1000 stored (as read when the popup
// started) the button buys the product; below it a floating text says how much is needed and
// nothing is ordered. While a purchase runs the preloader is on and the button dead; a failure
// says so and leaves the popup usable; a success closes it. The close button and the back key
// close it.
class PiggyBankPopup : public Popup {
 public:
  static constexpr const char* kBelowMinText = "让猪猪小金库至少存储 {0} 金币{1},就能用非常优惠的价格购买啦！";
  static constexpr const char* kUnlockedText = "打碎猪猪小金库来获取储存的金币吧{0}或者储存更多金币来获取更多优惠~";
  static constexpr const char* kFullText = "猪猪小金库满啦{0}打碎它来获取更优惠的价格吧！";
  static constexpr const char* kNeedGoldText = "至少需要{0}个金币!";
  static constexpr const char* kRetryText = "请稍候重试!";
  static constexpr const char* kNoNetworkText = "网络未连接!";
  static constexpr const char* kServerFailText = "连接服务器失败!\n请稍候重试";

  struct SceneReferences {
    engine::Ref<engine::Text> _totalCollectedGoldCountText;
    engine::Ref<engine::Text> _unlockMinGoldGoldCountText;
    engine::Ref<engine::Text> _unlockMaxGoldGoldCountText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Image> _goldProgressFillImage;
    engine::Ref<engine::Text> _piggyBankPriceText;
    // The price label's outline and shadow, drawn behind it in their colours.
    engine::Ref<engine::Text> _piggyBankPriceOutline;
    engine::Ref<engine::Text> _piggyBankPriceShadow;
    engine::Ref<engine::Button> _purchasePiggyBankButton;
    engine::Ref<engine::Image> _purchasePiggyBankButtonBackgroundImage;
    std::string _purchasePiggyBankActiveBackgroundSprite;
    std::string _purchasePiggyBankInactiveBackgroundSprite;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnDestroy() override;
  void OnCloseButtonClicked() override;
  void OnPurchasePiggyBankButtonClicked();

  // The popup object is gone or inactive (or already closing).
  bool IsPopupClosed() const;
  // Whether this popup's purchase ended in OnPurchasePiggyBankSuccess.
  bool IsPurchased() const { return _purchased; }

 private:
  void ArrangeUI();
  void UpdatePrice();
  void SetPreloader(bool waiting);
  void OnPurchaseInitialized();
  void OnPurchaseItemStarted(ProductTypes productType);
  void OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                             const std::string& receipt, const std::string& currency, double amount, float priceInUsd,
                             bool alreadyPurchased);
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<PiggyBankController> _piggyBankController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<InformationTextController> _informationTextController;
  std::function<void()> _onPurchaseStart;
  std::function<void()> _onPurchaseSuccess;
  Action _onClose;
  std::int32_t _piggyBankUnlockMinGold = 1000;
  std::int32_t _piggyBankUnlockMaxGold = 2000;
  std::int32_t _piggyBankCollectedGoldCount = 0;
  float _piggyBankCollectProgress = 0.0f;
  bool _purchased = false;
  bool _subscribed = false;
};

}  // namespace orvane
