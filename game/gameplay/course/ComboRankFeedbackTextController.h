#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/particles/Material.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

namespace orvane {

// The "Cool!", "Awesome!" and "Perfect!" texts of the combo ranks. Each show replaces the text
// still animating: the text pops up from nothing at its start position in 0.1 s, rises by the
// given offset in 1.25 s, fades out in 0.2 s and hides itself. Its look is a plain colour or a
// scrolling face texture, written into the text's own copy of its font material (made once
// before the first frame and given to the text, which is drawn with it), so the shared font
// material never changes.
class ComboRankFeedbackTextController : public engine::Component {
 public:
  // Material properties of the text's face.
  static constexpr const char* kFaceTexProperty = engine::Text::kFaceTexProperty;
  static constexpr const char* kFaceTexScaleXProperty = engine::Text::kFaceTexScaleXProperty;
  static constexpr const char* kFaceTexScaleYProperty = engine::Text::kFaceTexScaleYProperty;
  static constexpr const char* kFaceUVSpeedXProperty = engine::Text::kFaceUVSpeedXProperty;
  static constexpr const char* kFaceUVSpeedYProperty = engine::Text::kFaceUVSpeedYProperty;

  struct SceneReferences {
    engine::Ref<engine::Text> _comboRankFeedbackText;
    // The font material the text shares with every text of its font.
    std::shared_ptr<engine::Material> _sharedFontMaterial;
    // Texture names (engine::TextureLibrary).
    std::string _rainbowTexture;
    std::string _orangeGradientTexture;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  const std::string& RainbowTexture() const { return _sceneReferences._rainbowTexture; }
  const std::string& OrangeGradientTexture() const { return _sceneReferences._orangeGradientTexture; }

  void Start() override;
  void OnDestroy() override;

  // `startPosition` is the text's anchored position; the animation runs in unscaled time when
  // `isTimeIndependent`, else in scaled time.
  void ShowComboRankFeedbackTextWithColor(const std::string& comboRankFeedbackInfoText,
                                          const engine::Vec3& startPosition, const engine::Color& color,
                                          float moveOffsetY, bool isTimeIndependent);
  void ShowComboRankFeedbackTextWithAnimatedTexture(const std::string& comboRankFeedbackInfoText,
                                                    const engine::Vec3& startPosition, const std::string& texture,
                                                    const engine::Vec2& textureScale, const engine::Vec2& textureSpeed,
                                                    float moveOffsetY, bool isTimeIndependent);
  // Kills the running animation without completing it and hides the text.
  void HideComboRankFeedbackText();

  // The text's own material, the one it is drawn with.
  const engine::Material* GetTextMaterial() const { return _cloneTextMaterial.get(); }
  bool IsAnimating() const { return _comboRankFeedbackInformationTextSequence.IsActive(); }

 private:
  static constexpr float _scaleInDuration = 0.1f;
  static constexpr float _moveDuration = 1.25f;
  static constexpr float _fadeDuration = 0.2f;

  void Show(const std::string& text, const engine::Vec3& startPosition, const engine::Color& color,
            const std::string& texture, const engine::Vec2& textureScale, const engine::Vec2& textureSpeed,
            float moveOffsetY, bool isTimeIndependent);
  engine::Material& TextMaterial();

  SceneReferences _sceneReferences;
  engine::Sequence _comboRankFeedbackInformationTextSequence;
  std::shared_ptr<engine::Material> _cloneTextMaterial;
};

}  // namespace orvane
