#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/profile/HolidayOfferTypes.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

class UserController;
class PopupController;
class PurchaseController;
class TimeController;

// The holiday offer, a long-lived controller of the registry. Which holiday is on comes with the
// profile data; no rule here sets it. The offer is available once per holiday and local calendar
// year (not in the first session), its popup comes automatically at most once per UTC day, and
// every delivered holiday bundle records the holiday and the year, whichever screen bought it.
// A holiday value outside the four is treated as a holiday without a look.
class SpecialOfferController : public engine::Component {
 public:
  static constexpr const char* kLastShowKeyPrefix = "LastShowSpecialOfferPopupTime_";

  engine::Event<> OnSpecialOfferPurchaseStart;
  engine::Event<> OnSpecialOfferPurchaseSuccess;
  // Carried for the popup's open action, which the popup framework never runs.
  engine::Event<> OnSpecialOfferPopupOpen;
  engine::Event<> OnSpecialOfferPopupClose;
  engine::Event<SpecialOfferTypes> OnSpecialOfferPurchased;

  void Start() override;
  void OnDestroy() override;

  bool IsSpecialOfferAvailable() const;
  // Not the first session, a holiday on, and no automatic showing of it on this UTC day; it does
  // not ask whether the holiday was bought.
  bool ShouldShowSpecialOfferPopupAutomatic() const;
  void ShowSpecialOfferPopupAutomatic();
  void ShowSpecialOfferPopup(SpecialOfferTypes type);
  // The calendar year of the device's local clock.
  std::int32_t CurrentLocalYear() const;

  void OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                             const std::string& receipt, const std::string& currency, double amount, float priceInUsd,
                             bool alreadyPurchased);

  void OnSpecialOfferPurchaseStartCallback();
  void OnSpecialOfferPurchaseSuccessCallback();
  void OnSpecialOfferPopupOpenCallback();
  void OnSpecialOfferPopupCloseCallback();

 private:
  std::int32_t SessionCount() const;
  SpecialOfferTypes CurrentType() const;

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<TimeController> _timeController;
  std::vector<SpecialOfferTypes> _allSpecialOfferTypes;
};

}  // namespace orvane
