#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace orvane {

class PopupController;

// The one way the game changes scenes after start-up: every change drops the popups, passes
// through "EmptyScene" so the old scene is gone before the new one loads, writes the profile's
// pending save and flushes the preference store, and resets the time scale to 1; with the fade,
// a dark overlay fades in before and out after.
class SceneLoadingController : public engine::Component {
 public:
  // Raised once per change when the new scene is active and, with the fade, the overlay has cleared.
  engine::Event<engine::Scene, engine::Scene> SceneChanged;
  // Raised once per change just before the preference store is flushed and the next scene starts
  // loading: what holds a pending save writes it here (the profile does).
  engine::Event<> SceneChangeStarting;

  // Set by the scene: the full-screen overlay above every scene and popup canvas, inactive
  // between changes.
  struct SceneReferences {
    engine::Ref<engine::Image> _darkImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Scene settings: the fade durations and the overlay's colour at the start of a fade.
  float _fadeInSpeed = 0.5f;
  float _fadeOutSpeed = 0.5f;
  engine::Color _darkColor = engine::Color::FromBytes(35, 35, 35, 0);

  // Changes to the named scene (single mode). A call while a change is in progress is refused
  // with a warning: one change runs at a time.
  void OpenScene(const std::string& sceneName, bool openWithFadeAnim);
  bool IsChangingScene() const { return _isChanging; }

  void Start() override;
  void OnDestroy() override;

 private:
  void UnloadCurrentScene(const std::string& sceneName);
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  void OnActiveSceneChanged(engine::Scene replaced, engine::Scene next);
  engine::Routine OpenNextScene(std::string sceneName);
  void Finish(engine::Scene replaced, engine::Scene next);

  SceneReferences _sceneReferences;
  engine::Ref<PopupController> _popupController;
  std::function<void()> _onEmptySceneLoaded;
  bool _openWithFadeAnim = false;
  bool _isChanging = false;
  engine::Tween _fadeTween;
};

}  // namespace orvane
