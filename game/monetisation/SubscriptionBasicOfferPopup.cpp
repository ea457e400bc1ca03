/*
 * Fills the weekly label and the policy text from a single price lookup, so both show the same
 * amount; the base popup calls it in Awake and again once purchasing is initialized.
 */
#include "game/monetisation/SubscriptionBasicOfferPopup.h"

#include "engine/text/Format.h"
#include "engine/ui/Text.h"

namespace orvane {

void SubscriptionBasicOfferPopup::UpdatePriceTexts() {
  const std::string weekly = PriceOr(kWeeklyProductId, kWeeklyFallback);
  if (engine::Text* text = GetBaseReferences()._subscribeWeeklyDescText.Get()) {
    text->SetText(engine::Format("3 days free trial, then {0} per week", weekly));
  }
  if (engine::Text* text = GetBaseReferences()._policyText.Get())
    text->SetText(engine::Format(kPolicyTemplate, weekly));
}

}  // namespace orvane
