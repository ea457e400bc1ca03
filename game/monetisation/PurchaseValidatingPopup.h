#pragma once
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/monetisation/PurchaseFailureTypes.h"
#include "game/profile/ProductTypes.h"

namespace engine {
class Text;
}

namespace orvane {

class PopupController;
class PurchaseController;

// Waits for the outcome of the purchase in progress. The first outcome (success or failure) closes
// it 0.5 s of game time later, keeping the dim overlay, and queues the result popup; without an
// outcome within 6 s of game time it hands over to a failed result. Both timers act only while
// this popup still exists and only once; a late outcome after it closed changes nothing. The back
// key does nothing here.
class PurchaseValidatingPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> ProcessingText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr float kTimeoutSeconds = 6.0f;
  static constexpr float kCloseDelaySeconds = 0.5f;

  // Writes "Processing" into the text; nothing calls it, so the text is the layout's.
  void InitializeVariables();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // No back key.
  void Update() override {}

 private:
  void OnOutcome(bool success);
  void HandOver(bool success);

  SceneReferences _sceneReferences;
  engine::Ref<PopupController> _popupController;
  engine::Ref<PurchaseController> _purchaseController;
  bool _isPurchaseResponseReceived = false;
  bool _handedOver = false;
};

}  // namespace orvane
