#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

// A player's nickname with a country flag, shown above a character only once the name has been
// laid out: transparent from the start until InitUser's name has a width, then the name and flag
// pair is centred on the label (Parent shifted by (width - 63.03) × -0.5) and shown.
class NicknameDisplayer : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> Parent;
    engine::Ref<engine::Image> FlagImage;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  // The label's width the shift centres on.
  static constexpr float kLabelWidth = 63.03f;

  // Transparent, unless a name was revealed already.
  void Start() override;
  // The flag comes from CountryFlagController (its fallback for an empty or unknown code).
  void InitUser(const std::string& nickname, const std::string& countryCode);

 private:
  engine::Routine Reveal();
  float NameWidth() const;

  SceneReferences _sceneReferences;
  engine::Coroutine _reveal;
  bool _revealed = false;
};

}  // namespace orvane
