#pragma once
#include <cstdint>
#include <string>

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

// The holiday offer, a long-lived controller of the registry. The player's profile names the
// holiday on sale. Its bundle can be bought once per holiday and local calendar year, from the
// second session on; its popup opens by itself at most once per UTC day; and a delivered bundle,
// bought from any screen, stores the holiday and the year. A holiday the menu has no picture for
// still sells its bundle.
class SpecialOfferController : public engine::Component {
 public:
  static constexpr const char* kLastShowKeyPrefix = "LastShowSpecialOfferPopupTime_";

  engine::Event<> OnSpecialOfferPurchaseStart;
  engine::Event<> OnSpecialOfferPurchaseSuccess;
  // Raised through the holiday popup's open action.
  engine::Event<> OnSpecialOfferPopupOpen;
  engine::Event<> OnSpecialOfferPopupClose;
  engine::Event<SpecialOfferTypes> OnSpecialOfferPurchased;

  void Start() override;
  void OnDestroy() override;

  bool IsSpecialOfferAvailable() const;
  // From the second session on, while a holiday is on sale and its popup has not opened by itself
  // today (UTC), bought or not.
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
};

}  // namespace orvane
