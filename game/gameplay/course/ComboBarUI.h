#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {

class GamePlaySceneController;

// The HUD's combo bar: "x" and the combo amount, and a fill that shows how much of the combo
// time is left. It follows the level course every frame and changes nothing. The fill's full
// length is the combo time the last merge set: 10 × 0.9^(amount − 2) seconds, since the amount
// has grown by one since that merge; the fill eases towards its target at 20 × the frame time
// (jumping there at 20 frames a second or fewer).
class ComboBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<GamePlaySceneController> _gamePlaySceneController;
    // The bar's background (an image on our canvas).
    engine::Ref<engine::Image> _comboBarBackgroundImage;
    engine::Ref<engine::Image> _comboFillImage;
    engine::Ref<engine::Text> _comboText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Update() override;

  // The bar is built hidden; the row shows it for the levels that have a combo (from level 3).
  void ShowComboBar();

  // The fill's target for a combo amount and the time left.
  static float FillTarget(int comboAmount, float comboLeftTime);

 private:
  static constexpr float _fillFollowSpeed = 20.0f;

  SceneReferences _sceneReferences;
};

}  // namespace orvane
