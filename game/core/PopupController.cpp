/*
 * Shows queued argument records as popups, one after another, and keeps the overlay in step. A
 * request enters the queue and is shown at once when no popup is active; otherwise the end of the
 * active popup's hide, or an immediate close, pulls the next record. The active reference stays
 * set through the hide, which is what holds the queue back, while the hiding fields collect close
 * requests that arrive meanwhile. State is cleared before the next popup is shown and before
 * callbacks run, so either may call back into the controller.
 */
#include "game/core/PopupController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

void PopupController::Awake() { ResetVariables(); }

void PopupController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  // Without a registry the references stay empty; LogShow then writes nothing and Now returns 0.
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _configController = registry->ConfigController;
  _crownRushController = registry->CrownRushController;
  _supportLogController = registry->SupportLogController;
  _inAppOfferController = registry->InAppOfferController;
  _incrementalOfferController = registry->IncrementalOfferController;
  _timeController = registry->TimeController;
  _advertisementController = registry->AdvertisementController;
  _lifeController = registry->LifeController;
}

void PopupController::ResetVariables() {
  _popupQueue.clear();
  _activePopup.Reset();
  _hidingPopup.Reset();
  _hidingCloseDark = false;
  _afterHideCallbacks.clear();
}

void PopupController::AddPopupToQueue(std::shared_ptr<PopupArgs> popupArgs) {
  if (!popupArgs) {
    engine::Debug::LogError("PopupController: a popup was requested without its record; it is not shown");
    return;
  }
  _popupQueue.push_back(std::move(popupArgs));
  ShowPopupFromQueue();
}

void PopupController::ShowPopupFromQueue() {
  if (!IsPopupQueueAppropriateToShow()) return;
  // The record leaves the queue before it is shown: ShowPopup comes back here when a template is
  // unusable, and a record still at the front would be tried again without end.
  std::shared_ptr<PopupArgs> next = std::move(_popupQueue.front());
  _popupQueue.pop_front();
  ShowPopup(std::move(next));
}

bool PopupController::IsPopupQueueAppropriateToShow() const { return !IsPopupActive() && !_popupQueue.empty(); }

void PopupController::ShowPopup(std::shared_ptr<PopupArgs> popupArgs) {
  if (!popupArgs) return;
  SetOverlayActive(true);
  engine::Transform* parent = _sceneReferences._safeArea.Get();
  if (parent == nullptr) {
    engine::Debug::LogWarning("PopupController: no safe-area rectangle; the popup is created at the root");
  }
  engine::GameObject* instance = engine::Resources::Instantiate(popupArgs->PopupPrefab, parent);
  Popup* popup = instance != nullptr ? instance->GetComponent<Popup>() : nullptr;
  if (popup == nullptr) {
    engine::Debug::LogError("PopupController: the popup template \"" + popupArgs->PopupPrefab +
                            "\" is missing or has no Popup at its root; the request is skipped");
    if (instance != nullptr) engine::Destroy(instance);
    // The overlay is already on at this point. Either the next record takes it over, or it is
    // turned off, unless a popup is still up because ShowPopup was called directly.
    if (!_popupQueue.empty()) {
      ShowPopupFromQueue();
    } else if (!IsPopupActive()) {
      SetOverlayActive(false);
    }
    return;
  }
  _lastShownPopupArgs = popupArgs;
  popup->ArrangePopup(popupArgs);
  if (popupArgs->ShowWithoutScale) {
    popup->Show(false);
  } else {
    // Show grows from the current scale, so the zero start has to be set here. Without scale the
    // template's own size stays.
    popup->GetTransform()->SetLocalScale(engine::Vec3(0.0f));
    popup->Show(true);
  }
  _activePopup = popup;
}

void PopupController::ClearPopupQueue() { _popupQueue.clear(); }

void PopupController::CloseActivePopup(bool closeDark, Action onComplete) {
  Popup* popup = _activePopup.Get();
  if (popup == nullptr) {
    VexoActionExtension::SafeInvoke(onComplete);
    return;
  }
  if (_hidingPopup == popup) {
    // Already on its way out: a second hide would end by closing whatever is shown next.
    _hidingCloseDark = _hidingCloseDark || closeDark;
    if (onComplete) _afterHideCallbacks.push_back(std::move(onComplete));
    return;
  }
  _hidingPopup = popup;
  _hidingCloseDark = closeDark;
  _afterHideCallbacks.clear();
  // The hide finishes later, so the callback holds references to the controller and the popup
  // instead of raw pointers and checks both when it runs.
  engine::Ref<PopupController> self(this);
  engine::Ref<Popup> hidden(popup);
  popup->Hide([self, hidden, onComplete = std::move(onComplete)] {
    if (PopupController* controller = self.Get()) controller->OnActivePopupHidden(hidden, onComplete);
  });
}

void PopupController::OnActivePopupHidden(const engine::Ref<Popup>& hidden, const Action& onComplete) {
  // An immediate close took this popup away already; its hide has nothing left to do.
  if (_activePopup != hidden || _hidingPopup != hidden) return;
  // The hide's state is copied out and reset first, because the next popup or a callback may start
  // another close, which writes the same fields.
  const bool closeDark = _hidingCloseDark;
  std::vector<Action> later = std::move(_afterHideCallbacks);
  _afterHideCallbacks.clear();
  _hidingPopup.Reset();
  _hidingCloseDark = false;
  _activePopup.Reset();
  // The next popup is created before the callbacks run, so a popup requested by a callback queues
  // behind it. With A closing and B queued, A's callback already finds B active.
  if (!_popupQueue.empty()) {
    ShowPopupFromQueue();
  } else if (closeDark) {
    SetOverlayActive(false);
  }
  VexoActionExtension::SafeInvoke(onComplete);
  for (const Action& action : later) VexoActionExtension::SafeInvoke(action);
}

void PopupController::CloseActivePopupImmediate(Action onComplete) {
  if (Popup* popup = _activePopup.Get()) {
    // Destroying the object also ends its linked tweens, so the completion of a hide in progress
    // does not run.
    engine::Destroy(popup->GetGameObject());
    _activePopup.Reset();
    _hidingPopup.Reset();
    _hidingCloseDark = false;
    _afterHideCallbacks.clear();
    if (!_popupQueue.empty()) {
      ShowPopupFromQueue();
    } else {
      SetOverlayActive(false);
    }
  }
  VexoActionExtension::SafeInvoke(onComplete);
}

bool PopupController::IsPopupActive() const { return _activePopup.Get() != nullptr; }

Popup* PopupController::GetCurrentActivePopup() const { return _activePopup.Get(); }

void PopupController::TriggerOpenStore() {
  if (OnOpenStoreTriggered.HasSubscribers()) VexoActionExtension::SafeInvoke(OnOpenStoreTriggered);
}

void PopupController::LogShow(std::string_view text) {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(text, typeid(PopupController), SupportLogType::INFO);
  }
}

void PopupController::QueueWithTemplate(std::shared_ptr<PopupArgs> args, const std::string& templateName,
                                        std::string_view popupClass, bool withoutScale) {
  if (!args) {
    // Passing null on leaves the error message to the one place that reports a missing record.
    AddPopupToQueue(nullptr);
    return;
  }
  // Checked before queueing, so an unavailable kind is answered now instead of waiting for its
  // turn behind other popups.
  if (templateName.empty() || !engine::Resources::HasPrefab(templateName)) {
    RunNotAvailable(std::move(args), popupClass);
    return;
  }
  args->PopupPrefab = templateName;
  // Only ever switched on, so a caller's own request to skip the scaling is kept.
  if (withoutScale) args->ShowWithoutScale = true;
  AddPopupToQueue(std::move(args));
}

engine::Routine PopupController::InvokeNextFrame(Action action) {
  co_await engine::NextFrame{};
  VexoActionExtension::SafeInvoke(action);
}

std::int32_t PopupController::Now() const {
  const TimeController* time = _timeController.Get();
  return time != nullptr ? time->GetClientUTCTimestamp() : 0;
}

void PopupController::SetOverlayActive(bool active) {
  if (engine::Image* overlay = _sceneReferences._darkImage.Get()) overlay->GetGameObject()->SetActive(active);
}

}  // namespace orvane
