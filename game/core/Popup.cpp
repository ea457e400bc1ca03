/*
 * Runs one popup's show and hide animations and lets it be closed once. A close request marks the
 * popup closed, stops its input and goes to the popup controller, which calls back into Hide on
 * the active popup. Hide replaces the show tweens with its own and, when its fade ends, runs the
 * completion and destroys the object. The back key enters through Update and reaches the virtual
 * close-button hook, so each popup class decides what closing means.
 */
#include "game/core/Popup.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {
namespace {
constexpr float kShowSeconds = 0.25f;
constexpr float kHideSeconds = 0.2f;

// The lambdas hold the raw group pointer, so both callers link the tween to the popup, which ends
// it when the popup goes.
engine::Tween FadeCanvasGroup(engine::CanvasGroup* group, float end, float duration) {
  return engine::Tween::To(
      group, [group] { return group->GetAlpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, end, duration);
}
}  // namespace

void Popup::ClosePopup(bool closeDark, Action onClose) {
  if (_isPopupAlreadyClosed) return;
  // Set before the controller is asked, so a repeated call returns above. Hide sets it again for
  // closes that start at the controller.
  _isPopupAlreadyClosed = true;
  StopTakingInput();
  ControllerManager* registry = ControllerManager::Instance();
  PopupController* controller = registry != nullptr ? registry->PopupController.Get() : nullptr;
  if (controller == nullptr) {
    engine::Debug::LogWarning("Popup: no popup controller; \"" + GetGameObject()->GetName() + "\" closes by itself");
    Hide(std::move(onClose));
    return;
  }
  controller->CloseActivePopup(closeDark, std::move(onClose));
}

void Popup::ArrangePopup(std::shared_ptr<PopupArgs> /*popupArgs*/) {}

void Popup::OnPopupScaleCompleted() {}

void Popup::OnPopupHideStarted() {}

void Popup::OnCloseButtonClicked() {}

void Popup::Show(bool scale) {
  _scale = scale;
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) {
    engine::Debug::LogWarning("Popup: \"" + GetGameObject()->GetName() + "\" has no canvas group; one is added");
    group = GetGameObject()->AddComponent<engine::CanvasGroup>();
  }
  _canvasGroup = group;
  group->SetAlpha(0.0f);
  _showFadeTween = FadeCanvasGroup(group, 1.0f, kShowSeconds)
                       .SetEase(engine::Ease::OutQuad)
                       .SetUpdate(engine::UpdateType::Unscaled)
                       .SetLink(this);
  if (scale) {
    _showScaleTween = engine::Tween::Scale(GetTransform(), engine::Vec3(1.0f), kShowSeconds)
                          .SetEase(engine::Ease::OutQuad)
                          .SetUpdate(engine::UpdateType::Unscaled)
                          .SetLink(this)
                          .OnComplete([this] { OnPopupScaleCompleted(); });
  }
}

void Popup::Hide(Action onComplete) {
  _isPopupAlreadyClosed = true;
  StopTakingInput();
  // A close within the first 0.25 s finds the show tweens still running; left alive, they would
  // write alpha and scale against the hide.
  _showFadeTween.Kill();
  _showScaleTween.Kill();
  OnPopupHideStarted();
  if (_scale) {
    engine::Tween::Scale(GetTransform(), engine::Vec3(0.0f), kHideSeconds)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetLink(this);
  }
  // Show normally stores the group. The fallbacks cover a popup hidden without having been shown,
  // since the fade below carries the completion and the destruction.
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (group == nullptr) group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = GetGameObject()->AddComponent<engine::CanvasGroup>();
  _canvasGroup = group;
  // The completion hangs on the fade rather than the shrink because the fade runs for popups shown
  // without scale too.
  FadeCanvasGroup(group, 0.0f, kHideSeconds)
      .SetEase(engine::Ease::InQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(this)
      .OnComplete([this, onComplete = std::move(onComplete)] {
        // The popup goes away even when the completion throws.
        try {
          VexoActionExtension::SafeInvoke(onComplete);
        } catch (...) {
          engine::Debug::LogCurrentException("closing popup " + GetGameObject()->GetName());
        }
        engine::Destroy(GetGameObject());
      });
}

void Popup::StopTakingInput() {
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (group == nullptr) group = GetComponent<engine::CanvasGroup>();
  if (group != nullptr) group->SetInteractable(false);
}

void Popup::PlayClickButtonAudio() {
  ControllerManager* registry = ControllerManager::Instance();
  AudioController* audio = registry != nullptr ? registry->AudioController.Get() : nullptr;
  if (audio != nullptr) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

// The action is taken by value so that the suspended routine owns it for the whole wait.
engine::Routine Popup::InvokeActionAfterGivenTime(float waitTime, Action actionToInvoke) {
  co_await engine::WaitForSeconds(waitTime);
  VexoActionExtension::SafeInvoke(actionToInvoke);
}

void Popup::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  engine::CanvasGroup* group = _canvasGroup.Get();
  // The group is first stored in Show, so the back key does nothing before that. Disabling the
  // group is a way to keep the key from a popup.
  if (group == nullptr || !group->IsEnabled() || _isPopupAlreadyClosed) return;
  OnCloseButtonClicked();
}

}  // namespace orvane
