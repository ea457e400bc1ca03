/*
 * Writes the store's price strings, or fixed fallbacks, into the three plan labels and the policy
 * text, and extends control locking to the two extra plan buttons. The base popup decides when:
 * prices in Awake and again once purchasing is initialized, locking around a purchase.
 */
#include "game/monetisation/SubscriptionAdvancedOfferPopup.h"

#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace orvane {

void SubscriptionAdvancedOfferPopup::UpdatePriceTexts() {
  const std::string weekly = PriceOr(kWeeklyProductId, kWeeklyFallback);
  const std::string monthly = PriceOr(kMonthlyProductId, kMonthlyFallback);
  const std::string yearly = PriceOr(kYearlyProductId, kYearlyFallback);
  if (engine::Text* text = GetBaseReferences()._subscribeWeeklyDescText.Get()) {
    text->SetText(engine::Format("3 days free trial, then {0} per week", weekly));
  }
  if (engine::Text* text = _sceneReferences._subscribeMonthlyDescText.Get()) text->SetText(monthly);
  if (engine::Text* text = _sceneReferences._subscribeYearlyDescText.Get()) text->SetText(yearly);
  if (engine::Text* text = GetBaseReferences()._policyText.Get()) {
    text->SetText(engine::Format(kPolicyTemplate, weekly, monthly, yearly));
  }
}

void SubscriptionAdvancedOfferPopup::SetControlsInteractable(bool interactable) {
  // The base call covers the weekly and close buttons; without it they would stay clickable while
  // a purchase is pending.
  SubscriptionBaseOfferPopup::SetControlsInteractable(interactable);
  for (const auto* button : {&_sceneReferences._subscribeMonthlyButton, &_sceneReferences._subscribeYearlyButton}) {
    if (engine::Button* b = button->Get()) b->SetInteractable(interactable);
  }
}

}  // namespace orvane
