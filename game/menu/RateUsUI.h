#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
}  // namespace engine

namespace orvane {

class UserController;
class SupportLogController;

// The in-place five-star rating panel of the level scene, hidden until ShowRateUsUI. Rate stays
// off until a star is chosen; rating marks the game rated and opens the store page only above
// three stars. Rate, later and HideRateUsUI hide the panel and run the close callback; the rate
// and later callbacks are kept with the panel for its caller.
class RateUsUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _rateUsCanvasGroup;
    engine::Ref<engine::Button> _rateButton;
    engine::Ref<engine::Button> _laterButton;
    std::array<engine::Ref<engine::Image>, 5> _fillStars;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr engine::Color _selectedColor = engine::Color::FromBytes(230, 173, 28, 255);
  static constexpr engine::Color _unSelectedColor = engine::Color::FromBytes(219, 219, 219, 255);
  static constexpr const char* kStorePage = "market://details?id=com.vexo.orvane";

  void ShowRateUsUI(std::function<void()> onRateButtonClicked, std::function<void()> onLaterButtonClicked,
                    std::function<void()> onClose);
  // 1 to 5; anything else is ignored with a log line.
  void OnStarButtonClicked(int starAmount);
  void OnRateButtonClicked();
  void OnLaterButtonClicked();
  void HideRateUsUI();
  // Opens a mail link to support with the player's and the device's data in its body.
  void SendMail();
  std::int32_t CurrentStarAmount() const { return _currentStarAmount; }

  void Awake() override;

 private:
  void ResetRateUsUI();
  void Hide();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  std::int32_t _currentStarAmount = 0;
  std::function<void()> _onRateButtonClicked;
  std::function<void()> _onLaterButtonClicked;
  std::function<void()> _onClose;
  engine::Tween _fade;
};

}  // namespace orvane
