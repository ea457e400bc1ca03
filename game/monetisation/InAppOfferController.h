#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

class UserController;
class PopupController;
class PurchaseController;
class TimeController;

// The starter offer (the beginner bundle) and the remove-ads offer, a long-lived controller of the
// registry. It keeps the player's current offer (moved on at each menu start from the second
// session), answers whether an offer is finished (a device-local flag set by the purchase flow)
// or available, opens an offer's popup on request or automatically, and turns every delivered
// purchase of the two products into the offer's bookkeeping and its events, whichever screen
// bought it. It subscribes to the purchase service at its start, so its handler runs before any
// screen's.
class InAppOfferController : public engine::Component {
 public:
  static constexpr const char* kLastShowKeyPrefix = "LastShowInAppOfferPopupTime_";

  engine::Event<> OnInAppOfferPurchaseStart;
  engine::Event<> OnInAppOfferPurchaseSuccess;
  // Carried for the popup's open action, which the popup framework never runs.
  engine::Event<> OnInAppOfferPopupOpen;
  engine::Event<> OnInAppOfferPopupClose;
  // After a delivered beginner bundle while the starter offer is current: the ladder may show.
  engine::Event<> OnShowIncrementalOffer;
  engine::Event<InAppOfferTypes> OnInAppOfferPurchased;

  void Start() override;
  void OnDestroy() override;

  // At each menu start, before the bars: from the second session on, moves a current offer that
  // is None or finished to the next one; when there is none the current offer stays.
  void ArrangeInAppOfferType();
  void SetNextInAppOfferType(InAppOfferTypes current);
  // The next offer after `current`, adding to the purchased list the offers the bought beginner
  // bundle or removed ads make pointless. None when every offer is listed, and also when the walk
  // stands at the remove-ads offer with ads removed but the starter offer unlisted (it would
  // otherwise never end).
  InAppOfferTypes GetNextInAppOfferType(InAppOfferTypes current);
  // Player level above 4 and the offer not finished.
  bool IsInAppOfferAvailable(InAppOfferTypes inAppOfferType) const;
  // Player level above 4 and a type other than None; no daily limit (callers test the flag).
  bool ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType) const;
  // Stores device UTC now under "LastShowInAppOfferPopupTime_<type name>" and opens the offer.
  void ShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType);
  // Queues the offer popup with the relays back to this controller (one more popup each call).
  void ShowInAppOfferPopup(InAppOfferTypes inAppOfferType);
  // The preference "StarterOffer" or "RemoveAdsOffer" is 1; any other type is never finished.
  bool IsInAppOfferFinished(InAppOfferTypes inAppOfferType) const;
  // The seconds to the profile's offer end, never negative.
  std::int32_t GetRemainingTimestampToInAppOfferFinish() const;
  static ProductTypes GetProductTypeFromInAppOfferType(InAppOfferTypes inAppOfferType);
  static InAppOfferTypes GetInAppOfferTypeFromProductType(ProductTypes productType);

  void OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                             const std::string& receipt, const std::string& currency, double amount, float priceInUsd,
                             bool alreadyPurchased);

  void OnInAppOfferPurchaseStartCallback();
  void OnInAppOfferPurchaseSuccessCallback();
  void OnInAppOfferPopupOpenCallback();
  void OnInAppOfferPopupCloseCallback();

 private:
  int UserLevel() const;
  std::int32_t Now() const;

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<TimeController> _timeController;
  std::vector<InAppOfferTypes> _allInAppOfferTypes;
};

}  // namespace orvane
