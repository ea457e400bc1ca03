#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/arcade/crowd/SkinConfig.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace orvane {

class AudioController;
class SkinController;
class SkinGroupUI;
class SkinUI;
class UserController;

// One cell of a skin shop page: the skin of `SkinOrder`. An owned cell shows the skin's picture on
// the unlock colour, its border when worn, and equips the skin when tapped; a locked cell shows the
// lock on the lock colour and takes no tap. A cell whose order names no configured skin stays
// locked and empty (logged), so no tap or unlock can reach a skin that does not exist.
//
// Initialised by its page each time the shop opens; from then until it is disabled it follows the
// skin service: bought, it re-arranges and pulses its picture (1.2 in 0.4 s and back, linear,
// unscaled time); worn or taken off, it re-arranges, and the newly worn cell has the shop show it
// in the preview.
class SkinItemUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Image> _skinImage;
    engine::Ref<engine::Image> _lockImage;
    engine::Ref<engine::Image> _skinBackgroundImage;
    engine::Ref<engine::Image> _skinSelectBorderImage;
    engine::Ref<engine::Button> _skinButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Which skin the cell shows (scene value).
  std::int32_t SkinOrder = 0;
  float _skinImageSizeMultiplier = 0.519f;
  // The size the preview pictures are drawn at before the multiplier.
  engine::Vec2 _skinImageNativeSize{256.0f, 256.0f};
  engine::Color _lockColor = engine::Color::FromBytes(84, 0, 112, 255);
  engine::Color _unlockColor = engine::Color::FromBytes(84, 0, 112, 255);
  static constexpr float kScaleUp = 1.2f;
  static constexpr float kScaleHalfSeconds = 0.4f;

  void InitializeSkinItemUI();
  // The cell's skin; None when its order names no configured skin.
  SkinTypes GetSkinType() const;
  const SkinConfig* GetSkinConfig() const { return _hasSkinConfig ? &_skinConfig : nullptr; }
  bool IsSkinBought() const { return _isSkinBought; }
  bool IsSkinEquipped() const { return _isSkinEquipped; }
  void SelectSkinBorderImage();
  void UnselectSkinBorderImage();
  bool IsBorderShown() const;
  // The bought pulse of the picture; `onScaleSkinImage` once it is back to its size.
  void ScaleSkinImage(std::function<void()> onScaleSkinImage);
  void OnSkinItemButtonClicked();

  void OnDisable() override;

 private:
  void ReadState();
  void ResetItem();
  void ArrangeItem();
  void Listen(bool on);
  void OnSkinBought(SkinTypes skinType);
  void OnSkinEquipped(SkinTypes previous, SkinTypes current);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<SkinController> _skinController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<SkinUI> _skinUI;
  engine::Ref<SkinGroupUI> _skinGroupUI;
  SkinConfig _skinConfig;
  bool _hasSkinConfig = false;
  bool _isSkinBought = false;
  bool _isSkinEquipped = false;
  bool _listening = false;
  engine::Sequence _scaleSequence;
};

}  // namespace orvane
