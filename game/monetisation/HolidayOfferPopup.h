#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/monetisation/OfferPopup.h"
#include "game/profile/HolidayOfferTypes.h"

namespace engine {
class GameObject;
}

namespace orvane {

// The holiday bundle's popup, in the content of its holiday; any other holiday value shows no
// content and still sells the holiday bundle.
class SpecialOfferPopup : public OfferPopup {
 public:
  static constexpr const char* kProductId = "orvane.specialdayoffer";

  // One content per holiday; also the button's four looks.
  struct HolidayLooks {
    engine::Ref<engine::GameObject> _christmasSpecialOfferParent;
    engine::Ref<engine::GameObject> _valentinesDaySpecialOfferParent;
    engine::Ref<engine::GameObject> _halloweenSpecialOfferParent;
    engine::Ref<engine::GameObject> _easterSpecialOfferParent;

    // Hides all four, then shows the one of `type`; none for a value outside the four.
    void Show(SpecialOfferTypes type) const;
  };
  void SetSceneReferences(HolidayLooks references) { _sceneReferences = std::move(references); }
  const HolidayLooks& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  SpecialOfferTypes GetSpecialOfferType() const { return _specialOfferType; }

 protected:
  ProductTypes OfferProductType() const override { return ProductTypes::SpecialDayOffer; }
  std::string OfferPriceText() const override;
  void ArrangeOfferLooks() override;

 private:
  HolidayLooks _sceneReferences;
  SpecialOfferTypes _specialOfferType = SpecialOfferTypes::None;
};

}  // namespace orvane
