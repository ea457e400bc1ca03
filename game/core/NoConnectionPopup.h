#pragma once
#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Text;
}

namespace orvane {

// Tells the player that the device is offline or the server failed; the heading is decided once,
// when the popup starts. Only its close button closes it: it does not answer the back key.
class NoConnectionPopup : public Popup {
 public:
  static constexpr const char* kInternalServerErrorText = "Internal server error";
  static constexpr const char* kNoInternetText = "No internet connection";

  struct SceneReferences {
    engine::Ref<engine::Text> _headerText;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Start() override;
  // Its own per-frame step, without the back key.
  void Update() override {}
  void OnCloseButtonClicked() override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
