#pragma once
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/monetisation/OfferBarUI.h"
#include "game/profile/InAppOfferTypes.h"

namespace engine {
class RectTransform;
}

namespace orvane {

class InAppOfferController;

// The menu's side-bar button of the starter offer or of the remove-ads offer (the scene holds one
// of each; the offer is fixed by the scene). While active it pulses its discount badge and listens
// to the offer controller: the start of either offer's purchase freezes the gold bar (and, for
// the starter offer, the life bar); its own offer's purchase flies 500 gold and 60 minutes of
// infinite lives (starter) or 200 gold (remove-ads) and hides it. It hides itself at once when it
// becomes active with its offer finished.
class InAppOfferBarUI : public OfferBarUI {
 public:
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseSeconds = 0.3f;

  struct SceneReferences {
    InAppOfferTypes _currentInAppOfferType = InAppOfferTypes::None;
    engine::Ref<engine::RectTransform> _disCount;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetInAppOfferBarStatus(bool status) { SetOfferBarStatus(status); }
  void OnInAppOfferButtonClicked() { OnOfferButtonClicked(); }
  bool IsPulsing() const { return _pulse.IsActive(); }

 protected:
  void ShowOfferPopup() override;

 private:
  void OnInAppOfferPurchaseStart();
  void OnInAppOfferPurchased(InAppOfferTypes type);

  SceneReferences _sceneReferences;
  engine::Ref<InAppOfferController> _inAppOfferController;
  engine::Tween _pulse;
};

}  // namespace orvane
