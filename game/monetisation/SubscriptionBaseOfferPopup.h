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
class Text;
}  // namespace engine

namespace orvane {

class PurchaseController;
class InformationTextController;

// What both membership offers do: the reward lines (no ads, an hour of infinite lives and 200
// gold every day), the price texts with their fallbacks, the subscribe buttons with their waiting
// indicator, the purchase outcome (a success counts only after this popup's own subscribe button;
// a failure shows its reason), the close button and back key, and the three links to the maker's
// pages, whose addresses are settings.
class SubscriptionBaseOfferPopup : public Popup {
 public:
  static constexpr const char* kWeeklyProductId = "orvane.subscriptionweekly1";
  static constexpr const char* kMonthlyProductId = "orvane.subscriptionmonthly1";
  static constexpr const char* kYearlyProductId = "orvane.subscriptionyearly1";
  static constexpr const char* kWeeklyFallback = "$3.99";
  static constexpr const char* kMonthlyFallback = "$9.99";
  static constexpr const char* kYearlyFallback = "$49.99";
  static constexpr const char* kTermsUrlSetting = "subscription.termsUrl";
  static constexpr const char* kTermsOfServiceUrlSetting = "subscription.termsOfServiceUrl";
  static constexpr const char* kPrivacyPolicyUrlSetting = "subscription.privacyPolicyUrl";

  struct BaseReferences {
    engine::Ref<engine::Text> _noAdsRewardDescText;
    engine::Ref<engine::Text> _infiniteLifeRewardDescText;
    engine::Ref<engine::Text> _goldRewardDescText;
    engine::Ref<engine::Text> _subscriptionTermsText;
    engine::Ref<engine::Text> _subscribeWeeklyDescText;
    engine::Ref<engine::Text> _policyText;
    engine::Ref<engine::Button> _subscribeWeeklyButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetBaseReferences(BaseReferences references) { _base = std::move(references); }
  const BaseReferences& GetBaseReferences() const { return _base; }

  void Awake() override;
  void OnDestroy() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;

  void OnSubscribeWeeklyButtonClicked();
  // The close button and the back key.
  void OnCloseButtonClicked() override;
  void OnSubscriptionTermsButtonClicked();
  void OnTermsOfServiceButtonClicked();
  void OnPrivacyPolicyButtonClicked();
  // Hides the indicator and closes with the overlay off.
  void Close();

  bool IsSubscribeButtonClicked() const { return _subscribeButtonClicked; }

 protected:
  virtual void InitializeVariables();
  virtual void UpdateRewardTexts();
  virtual void UpdatePriceTexts() = 0;
  virtual void RegisterEvents();
  virtual void UnregisterEvents();
  // Controls the indicator blocks, besides the base's buttons.
  virtual void SetControlsInteractable(bool interactable);

  // The price label of `productId`, or `fallback` when it has none.
  std::string PriceOr(const char* productId, const char* fallback) const;
  void Subscribe(ProductTypes pack);

 private:
  void ShowPreLoader();
  void HidePreLoader();
  void OnPurchaseItemSucceed(ProductTypes productType);
  void OnPurchaseItemFailed(PurchaseFailureTypes reason);
  static void OpenUrlSetting(const char* key);

  BaseReferences _base;
  Action _onSubscribe;
  Action _onClose;
  bool _subscribeButtonClicked = false;
  bool _registered = false;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<InformationTextController> _informationTextController;
};

}  // namespace orvane
