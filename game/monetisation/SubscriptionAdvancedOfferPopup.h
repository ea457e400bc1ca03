/*
 * Adds the monthly and yearly plans to the shared offer popup. The base keeps the purchase flow,
 * the waiting state and the weekly plan, while this class supplies the extra labels and buttons,
 * the longer policy text and the two overrides that reach them.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/monetisation/SubscriptionBaseOfferPopup.h"

namespace orvane {

// The membership offer with the weekly, monthly and yearly plans; opened from the store, the
// level-end popup and the menu's membership button.
class SubscriptionAdvancedOfferPopup : public SubscriptionBaseOfferPopup {
 public:
  // Slots are positional: {0} weekly, {1} monthly, {2} yearly. UpdatePriceTexts passes the prices
  // in that order, so a change here must be matched there.
  static constexpr const char* kPolicyTemplate =
      "Weekly Diamond Membership offers weekly subscription for {0} after 3-day free trial. Monthly Diamond "
      "Membership offers monthly subscription for {1}. Yearly Diamond Membership offers yearly subscription for {2}. "
      "Automatic renewal within 24 hours before the end. This price is established for United States customers. "
      "Pricing in other countries may vary and actual charges may be converted to your local currency depending on "
      "the country of residence.";

  struct SceneReferences {
    engine::Ref<engine::Text> _subscribeMonthlyDescText;
    engine::Ref<engine::Text> _subscribeYearlyDescText;
    engine::Ref<engine::Button> _subscribeMonthlyButton;
    engine::Ref<engine::Button> _subscribeYearlyButton;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Both handlers go through the base's Subscribe, which locks the controls before the purchase
  // starts.
  void OnSubscribeMonthlyButtonClicked() { Subscribe(ProductTypes::SubscriptionPackMonthly1); }
  void OnSubscribeYearlyButtonClicked() { Subscribe(ProductTypes::SubscriptionPackYearly1); }

 protected:
  void UpdatePriceTexts() override;
  void SetControlsInteractable(bool interactable) override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
