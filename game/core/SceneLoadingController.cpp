/*
 * Carries a scene change through a chain of callbacks. OpenScene leads, directly or when the fade
 * ends, to UnloadCurrentScene; the loaded empty scene calls OnSceneLoaded, which starts the
 * OpenNextScene coroutine; the new active scene calls OnActiveSceneChanged, which ends in Finish.
 * The _isChanging flag is held until Finish or a refused load, and each engine event is subscribed
 * just before the load it waits for.
 */
#include "game/core/SceneLoadingController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {
namespace {
constexpr int kLoadingUploadSliceMs = 4;
constexpr int kIdleUploadSliceMs = 2;
}  // namespace

void SceneLoadingController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _popupController = registry->PopupController;
  }
}

// The subscriptions and the tween's callbacks hold a plain pointer to this component, so they must
// not outlive it.
void SceneLoadingController::OnDestroy() {
  if (engine::Engine* e = engine::Engine::Current()) {
    e->SceneLoaded().Unsubscribe(this, &SceneLoadingController::OnSceneLoaded);
    e->ActiveSceneChanged().Unsubscribe(this, &SceneLoadingController::OnActiveSceneChanged);
  }
  _fadeTween.Kill();
}

void SceneLoadingController::OpenScene(const std::string& sceneName, bool openWithFadeAnim) {
  if (_isChanging) {
    engine::Debug::LogWarning("SceneLoadingController: a scene change is in progress; \"" + sceneName +
                              "\" is not opened");
    return;
  }
  _isChanging = true;
  _openWithFadeAnim = openWithFadeAnim;
  engine::Application::SetAsyncUploadTimeSlice(kLoadingUploadSliceMs);
  engine::Time::SetTimeScale(1.0f);
  engine::Image* dark = _sceneReferences._darkImage.Get();
  if (!openWithFadeAnim || dark == nullptr) {
    UnloadCurrentScene(sceneName);
    return;
  }
  // The default colour has alpha 0, so the overlay is switched on unseen and the tween then raises
  // it to 1.
  dark->SetColor(_darkColor);
  dark->GetGameObject()->SetActive(true);
  _fadeTween.Kill();
  // The lambda copies sceneName, because the caller's string may be gone when the fade ends.
  _fadeTween =
      engine::Tween::To(
          dark, [dark] { return dark->GetAlpha(); }, [dark](float a) { dark->SetAlpha(a); }, 1.0f, _fadeInSpeed)
          .OnComplete([this, sceneName] { UnloadCurrentScene(sceneName); });
}

void SceneLoadingController::UnloadCurrentScene(const std::string& sceneName) {
  engine::Time::SetTimeScale(1.0f);
  if (PopupController* popups = _popupController.Get()) {
    popups->ClearPopupQueue();
    popups->CloseActivePopupImmediate(nullptr);
  }
  // The callback and the subscription are in place before the load starts, so its event cannot be
  // missed. If the load is refused, the subscription is dropped and the flag cleared, and
  // OpenScene works again.
  _onEmptySceneLoaded = [this, sceneName] { StartCoroutine(OpenNextScene(sceneName)); };
  engine::Engine::Instance().SceneLoaded().Subscribe(this, &SceneLoadingController::OnSceneLoaded);
  if (!engine::SceneManager::LoadSceneAsync(std::string(GameConstants::TOKEN_SCENE_NAME_EMPTY))) {
    engine::Engine::Instance().SceneLoaded().Unsubscribe(this, &SceneLoadingController::OnSceneLoaded);
    _isChanging = false;
  }
}

void SceneLoadingController::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
  // Other scenes may finish loading meanwhile; the subscription stays until the empty one does.
  if (scene.name != GameConstants::TOKEN_SCENE_NAME_EMPTY) return;
  engine::Engine::Instance().SceneLoaded().Unsubscribe(this, &SceneLoadingController::OnSceneLoaded);
  VexoActionExtension::SafeInvoke(_onEmptySceneLoaded);
}

// Taken by value, since the coroutine resumes a frame later, when a reference could dangle.
engine::Routine SceneLoadingController::OpenNextScene(std::string sceneName) {
  co_await engine::NextFrame{};
  // Pending saves first (the profile's), then whatever else waits in the preference store.
  VexoActionExtension::SafeInvoke(SceneChangeStarting);
  engine::Preferences::Save();
  engine::Engine::Instance().ActiveSceneChanged().Subscribe(this, &SceneLoadingController::OnActiveSceneChanged);
  if (!engine::SceneManager::LoadSceneAsync(sceneName)) {
    // The overlay stays dark, as with any scene the build does not hold.
    engine::Engine::Instance().ActiveSceneChanged().Unsubscribe(this, &SceneLoadingController::OnActiveSceneChanged);
    _isChanging = false;
  }
}

void SceneLoadingController::OnActiveSceneChanged(engine::Scene replaced, engine::Scene next) {
  engine::Engine::Instance().ActiveSceneChanged().Unsubscribe(this, &SceneLoadingController::OnActiveSceneChanged);
  engine::Application::SetAsyncUploadTimeSlice(kIdleUploadSliceMs);
  engine::Time::SetTimeScale(1.0f);
  engine::Image* dark = _sceneReferences._darkImage.Get();
  if (!_openWithFadeAnim || dark == nullptr) {
    Finish(replaced, next);
    return;
  }
  _fadeTween.Kill();
  _fadeTween =
      engine::Tween::To(
          dark, [dark] { return dark->GetAlpha(); }, [dark](float a) { dark->SetAlpha(a); }, 0.0f, _fadeOutSpeed)
          .OnComplete([this, dark, replaced, next] {
            // The overlay is switched off before Finish, so listeners of SceneChanged find it
            // gone.
            dark->GetGameObject()->SetActive(false);
            Finish(replaced, next);
          });
}

void SceneLoadingController::Finish(engine::Scene replaced, engine::Scene next) {
  // Cleared before the event, so a listener may call OpenScene at once without being refused.
  _isChanging = false;
  VexoActionExtension::SafeInvoke(SceneChanged, replaced, next);
}

}  // namespace orvane
