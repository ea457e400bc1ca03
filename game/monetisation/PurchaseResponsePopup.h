#pragma once
#include <memory>
#include <utility>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace orvane {

// Shows how a purchase ended: "SUCCESS" with the success picture and colour, or "FAIL" with the
// failure ones. Its close button and the back key close it, the dim overlay going off when nothing
// else is queued.
class PurchaseResponsePopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> PurchaseResponseText;
    engine::Ref<engine::Image> PurchaseResponseImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr const char* kSuccessSprite = "PurchaseSuccess";
  static constexpr const char* kFailSprite = "PurchaseFail";
  static constexpr engine::Color kSuccessColor{0.36f, 0.78f, 0.33f, 1.0f};
  static constexpr engine::Color kFailColor{0.86f, 0.27f, 0.25f, 1.0f};

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void InitializeVariables(bool isPurchaseSuccess);
  void OnCloseButtonClicked() override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
