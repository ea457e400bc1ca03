#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/monetisation/OfferPopup.h"
#include "game/profile/InAppOfferTypes.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

class UserController;

// The popup of the starter offer ("初学者礼包", the beginner bundle) or the remove-ads offer
// ("去除广告特别优惠"), in the life or the energy look of the player's lives group. Any other
// type shows the remove-ads title, no content, and sells the beginner bundle. While open it
// ticks once a second in real time, on the whole seconds of the unscaled clock; the tick shows
// nothing.
class InAppOfferPopup : public OfferPopup {
 public:
  static constexpr const char* kStarterTitle = "初学者礼包";
  static constexpr const char* kRemoveAdsTitle = "去除广告特别优惠";
  static constexpr const char* kStarterProductId = "orvane.beginnerbundle";
  static constexpr const char* kRemoveAdsProductId = "orvane.removeadsoffer";

  struct SceneReferences {
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::GameObject> _starterOfferParent;
    engine::Ref<engine::GameObject> _removeAdsOfferParent;
    engine::Ref<engine::GameObject> _lifeRewardParent;
    engine::Ref<engine::GameObject> _energyRewardParent;
    engine::Ref<engine::Image> _imageOffer;
    std::string _lifeSprite;
    std::string _energySprite;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;

  InAppOfferTypes GetInAppOfferType() const { return _inAppOfferType; }
  int TickCount() const { return _tickCount; }

 protected:
  ProductTypes OfferProductType() const override;
  std::string OfferPriceText() const override;
  void ArrangeOfferLooks() override;

 private:
  engine::Routine TickRoutine();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  InAppOfferTypes _inAppOfferType = InAppOfferTypes::None;
  engine::Coroutine _tickCoroutine;
  int _tickCount = 0;
};

}  // namespace orvane
