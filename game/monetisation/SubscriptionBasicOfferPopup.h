/*
 * Narrows the shared offer popup to the weekly plan, leaving buttons, purchase handling and
 * closing to the base.
 */
#pragma once
#include "game/monetisation/SubscriptionBaseOfferPopup.h"

namespace orvane {

// The daily membership offer with the weekly plan only.
class SubscriptionBasicOfferPopup : public SubscriptionBaseOfferPopup {
 public:
  // Has the single slot {0} for the weekly price; another slot would need another argument in
  // UpdatePriceTexts.
  static constexpr const char* kPolicyTemplate =
      "Weekly Diamond Membership offers weekly subscription for {0} after 3-day free trial. Automatic renewal within "
      "24 hours before the end. This price is established for United States customers. Pricing in other countries "
      "may vary and actual charges may be converted to your local currency depending on the country of residence.";

 protected:
  void UpdatePriceTexts() override;
};

}  // namespace orvane
