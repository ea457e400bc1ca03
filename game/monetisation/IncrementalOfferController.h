#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/profile/IncrementalOfferTypes.h"
#include "game/profile/ProductTypes.h"
#include "game/rewards/IncrementalOfferReward.h"

namespace orvane {

class UserController;
class PopupController;
class PurchaseController;
class TimeController;

// A picture of a ladder step, as the scene lists them.
struct IncrementalOfferSpriteHolder {
  IncrementalOfferTypes IncrementalOfferType = IncrementalOfferTypes::None;
  std::string IncrementalOfferSprite;
};

// The incremental offer, a ladder of ever larger bundles opened once the starter offer is
// finished: a long-lived controller of the registry. The current step follows from the profile's
// pair (last purchased step, bought list): 1, 2, 3, 4, 8, 9, 10, 11 for a player who buys in
// turn, then 11 for ever. It keeps each step's reward (shown and flown in; the grant itself is the
// purchase's), product, price and picture, opens the step's popup on request or automatically,
// and records every delivered product 231 to 248 as a purchase of the current step, whichever
// screen bought it. Inconsistent profile data gives a step without a catalogue entry, which the
// purchase refuses, or without a reward row, which shows as empty; nothing fails.
class IncrementalOfferController : public engine::Component {
 public:
  static constexpr const char* kLastShowKeyPrefix = "LastShowIncrementalOfferPopupTime_";
  static constexpr const char* kProductIdPrefix = "orvane.incrementaloffer";

  IncrementalOfferController();

  engine::Event<> OnIncrementalOfferPurchaseStart;
  engine::Event<> OnIncrementalOfferPurchaseSuccess;
  // Carried for the popup's open action, which the popup framework never runs.
  engine::Event<> OnIncrementalOfferPopupOpen;
  engine::Event<> OnIncrementalOfferPopupClose;
  engine::Event<IncrementalOfferTypes> OnIncrementalOfferPurchased;

  void Start() override;
  void OnDestroy() override;

  // The scene's pictures; the first is the fallback of a step without one.
  void SetIncrementalOfferSpriteHolders(std::vector<IncrementalOfferSpriteHolder> holders);

  // At each menu start: a bought list without a last purchased step takes the list's last element.
  void ArrangeIncrementalOfferType();
  // Never None.
  IncrementalOfferTypes GetCurrentIncrementalOfferType() const;
  // Not the first session and a step above 0.
  bool IsIncrementalOfferAvailable() const;
  // Not the first session, a step above 0, and no automatic showing of the step on this UTC day.
  bool ShouldShowIncrementalOfferPopupAutomatic() const;
  // From level 5: stamps the step's key with device UTC now and opens its popup, every time.
  void ShowIncrementalOfferPopupAutomatic();
  void ShowIncrementalOfferPopup(IncrementalOfferTypes type);
  // Product 230 + n for a step n; 238 for 5 to 7 and anything outside 1 to 18.
  static ProductTypes GetProductTypeFromIncrementalOfferType(IncrementalOfferTypes type);
  // The price of "orvane.incrementaloffer<n>", or "-" for a value that is no step.
  std::string GetIncrementalOfferTypePrice(IncrementalOfferTypes type) const;
  // The step's row, or an empty reward.
  IncrementalOfferReward GetAppropriateIncrementalOfferReward(IncrementalOfferTypes type) const;
  // The step's picture, or the first one; empty when the scene listed none.
  std::string GetAppropriateIncrementalOfferSprite(IncrementalOfferTypes type) const;
  static IncrementalOfferTypes GetLastIncrementalOfferType() { return IncrementalOfferTypes::IncrementalOffer11; }
  void SetLastPurchasedIncrementalOfferType(IncrementalOfferTypes type);

  void OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                             const std::string& receipt, const std::string& currency, double amount, float priceInUsd,
                             bool alreadyPurchased);

  void OnIncrementalOfferPurchaseCallback();
  void OnIncrementalOfferPurchaseSuccessCallback();
  void OnIncrementalOfferPopupOpenCallback();
  void OnIncrementalOfferPopupCloseCallback();

 private:
  std::int32_t SessionCount() const;

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<TimeController> _timeController;
  std::map<IncrementalOfferTypes, IncrementalOfferReward> _incrementalOfferRewards;
  std::vector<IncrementalOfferTypes> _allIncrementalOfferTypes;
  std::vector<IncrementalOfferSpriteHolder> _incrementalOfferSpriteHolders;
  std::map<IncrementalOfferTypes, std::string> _incrementalOfferSpriteHoldersDict;
  std::string _firstSprite;
};

}  // namespace orvane
