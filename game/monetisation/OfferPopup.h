#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/monetisation/PurchaseFailureTypes.h"
#include "game/profile/ProductTypes.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

class PopupController;
class PurchaseController;
class NetworkController;
class InformationTextController;

// What every offer popup does the same way (the starter and remove-ads, ladder and holiday
// offers): it carries the start and success actions of its record back to its controller, shows
// its price when it starts and again when the purchase service reports itself initialised, and
// handles the purchase service's events for any product while it is open: a started purchase
// runs the start action, a delivered one hides the waiting indicator, runs the success action and
// closes the popup, a failed one hides the indicator and shows "请稍候再试!" with the popup left
// usable. The buy button orders nothing without network: the popup closes and a message popup
// says why. The close button and the back key close it with its record's close action.
//
// A subclass states its product, its price label and its looks; its builder hands over the three
// views every offer has.
class OfferPopup : public Popup {
 public:
  static constexpr const char* kPurchaseFailedText = "请稍候再试!";
  static constexpr const char* kNoNetworkText = "网络未连接!";
  static constexpr const char* kServerUnreachableText = "连接服务器失败!\n请稍候重试";
  static constexpr float kInfoTextStartY = -80.0f;
  static constexpr float kInfoTextRise = 30.0f;

  struct OfferViews {
    engine::Ref<engine::Text> _offerPriceTextList;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetOfferViews(OfferViews views) { _offerViews = std::move(views); }
  const OfferViews& GetOfferViews() const { return _offerViews; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnPurchaseOfferButtonClicked();
  // The close button and the back key.
  void OnCloseButtonClicked() override;
  // True once the popup is gone or inactive.
  bool IsPopupClosed() const;

 protected:
  // The record's actions, from the subclass's ArrangePopup.
  void SetOfferActions(Action onPurchaseOfferStart, Action onPurchaseOfferSuccess, Action onClose);
  virtual ProductTypes OfferProductType() const = 0;
  virtual std::string OfferPriceText() const = 0;
  // When the popup starts, before its price.
  virtual void ArrangeOfferLooks() {}

  PurchaseController* Purchases() const;
  void SetPreloaderVisible(bool visible);

 private:
  void UpdatePriceText();
  void OnPurchaseInitialized();
  void OnPurchaseItemStarted(ProductTypes productType);
  void OnPurchaseItemSucceed(ProductTypes productType);
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);
  void SubscribePurchaseEvents();
  void UnsubscribePurchaseEvents();

  OfferViews _offerViews;
  Action _onPurchaseOfferStart;
  Action _onPurchaseOfferSuccess;
  Action _onClose;
  engine::Ref<PopupController> _popupController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<InformationTextController> _informationTextController;
  bool _subscribed = false;
};

}  // namespace orvane
