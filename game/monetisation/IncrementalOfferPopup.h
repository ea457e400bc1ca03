#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/monetisation/OfferPopup.h"
#include "game/profile/IncrementalOfferTypes.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace orvane {

class IncrementalOfferController;

// The popup of one ladder step: its discount badge (一折 for the first step, 五折 for the second,
// 六折 after), its gold, infinite-life hours and power-ups, its picture and its price. A step
// without a reward row shows zeros; a step without a picture the first picture.
class IncrementalOfferPopup : public OfferPopup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _disCountText;
    engine::Ref<engine::Text> _goldCountText;
    engine::Ref<engine::Text> _infiniteLifeHourText;
    engine::Ref<engine::Text> _powerUpRewardCountText;
    engine::Ref<engine::Image> _imageOffer;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // The badge's rich text for a step.
  static std::string DiscountText(IncrementalOfferTypes type);

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  IncrementalOfferTypes GetIncrementalOfferType() const { return _incrementalOfferType; }

 protected:
  ProductTypes OfferProductType() const override;
  std::string OfferPriceText() const override;
  void ArrangeOfferLooks() override;

 private:
  SceneReferences _sceneReferences;
  engine::Ref<IncrementalOfferController> _incrementalOfferController;
  IncrementalOfferTypes _incrementalOfferType = IncrementalOfferTypes::None;
};

}  // namespace orvane
