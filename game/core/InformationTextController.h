#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Text;
}

namespace orvane {

// The floating information message above the screen ("the advert is not ready", "the purchase
// failed"): it pops in, drifts upwards, fades out and goes, 2.9 s in all. One message at a time; a
// new one cuts the current one off. Lives on the registry object and owns one text element of the
// persistent canvas.
class InformationTextController : public engine::Component {
 public:
  // The text element, set by the scene; inactive while no message shows.
  struct SceneReferences {
    engine::Ref<engine::Text> _informationText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Shows `infoText` at the anchored height `startPosY`, drifting by `moveOffsetY` (UI units).
  // With `isTimeIndependent` it runs in unscaled time, so it plays while the game is paused;
  // otherwise it stands still while the time scale is 0.
  void ShowInfoText(const std::string& infoText, float startPosY, float moveOffsetY, bool isTimeIndependent);
  // Stops the message where it is and hides it.
  void HideInfoText();

 private:
  SceneReferences _sceneReferences;
  engine::Sequence _informationTextSequence;
};

}  // namespace orvane
