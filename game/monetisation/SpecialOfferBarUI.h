#pragma once
#include "engine/core/Ref.h"
#include "game/monetisation/OfferBarUI.h"
#include "game/monetisation/SpecialOfferPopup.h"

namespace orvane {

class SpecialOfferController;

// The menu's side-bar button of the holiday offer, in the look of the profile's holiday (read when
// it starts), shown exactly while the offer is available. The start of its purchase freezes the
// gold and life bars; the bought bundle flies 1000 gold and 2880 minutes and hides the button.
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
