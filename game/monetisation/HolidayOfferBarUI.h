#pragma once
#include "engine/core/Ref.h"
#include "game/monetisation/OfferBarUI.h"
#include "game/monetisation/HolidayOfferPopup.h"

namespace orvane {

class SpecialOfferController;

// The menu's side button of the holiday offer, dressed for the holiday on sale when the menu opens
// and shown while the bundle can be bought. Starting a purchase freezes the gold and life bars; a
// bought bundle flies 1000 gold and 2880 minutes of lives into them and the button hides.
class SpecialOfferBarUI : public OfferBarUI {
 public:
  static constexpr std::int32_t kGold = 1000;
  static constexpr std::int32_t kInfiniteLifeMinutes = 2880;

  void SetSceneReferences(SpecialOfferPopup::HolidayLooks references) { _sceneReferences = std::move(references); }
  const SpecialOfferPopup::HolidayLooks& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

  void SetSpecialOfferBarStatus(bool status) { SetOfferBarStatus(status); }
  void OnSpecialOfferButtonClicked() { OnOfferButtonClicked(); }
  SpecialOfferTypes GetCurrentSpecialOfferType() const { return _currentSpecialOfferType; }

 protected:
  void ShowOfferPopup() override;

 private:
  void OnSpecialOfferPurchaseStart() { FreezeBars(true, true); }
  void OnSpecialOfferPurchased(SpecialOfferTypes) { FlyInAndHide(kGold, kInfiniteLifeMinutes); }

  SpecialOfferPopup::HolidayLooks _sceneReferences;
  engine::Ref<SpecialOfferController> _specialOfferController;
  SpecialOfferTypes _currentSpecialOfferType = SpecialOfferTypes::None;
};

}  // namespace orvane
