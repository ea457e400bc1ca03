/*
 * Handles the three answers of a rating prompt. ArrangePopup copies the closing flag and the
 * callbacks out of its record, and each button handler plays the click, does its own side effect
 * and passes its callback to Deliver. Deliver alone decides whether the popup closes before the
 * callback runs.
 */
#include "game/menu/RateUsPopup.h"

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/menu/RateUsPopupArgs.h"
#include "game/profile/UserController.h"
#include "platform/device/SystemActions.h"

namespace orvane {

void RateUsPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void RateUsPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<RateUsPopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("RateUsPopup: arranged without its own record; its buttons only answer");
    // With a foreign record the flag and button callbacks keep the values they had, false and
    // empty on a fresh popup, so Deliver then takes the path that does not close.
    if (popupArgs) _onClose = popupArgs->OnPopupClose;
    return;
  }
  _closePopupBeforeFireEvent = args->ClosePopupBeforeFireEvent;
  _onRateLikeButtonClicked = args->OnRateLikeButtonClicked;
  _onRateDislikeButtonClicked = args->OnRateDislikeButtonClicked;
  _onRateLaterButtonClicked = args->OnRateLaterButtonClicked;
  _onClose = args->OnPopupClose;
}

void RateUsPopup::Deliver(const std::function<void()>& callback) {
  if (!_closePopupBeforeFireEvent) {
    VexoActionExtension::SafeInvoke(callback);
    return;
  }
  // Both callbacks are captured by value, so the close step does not read this popup's fields when
  // it runs them.
  ClosePopup(true, [onClose = _onClose, callback] {
    VexoActionExtension::SafeInvoke(onClose);
    VexoActionExtension::SafeInvoke(callback);
  });
}

void RateUsPopup::OnLikeButtonClicked() {
  PlayClickButtonAudio();
  if (UserController* user = _userController.Get()) user->SetIsGameRated(true);
  platform::SystemActions::Current().OpenUrl(kStorePage);
  Deliver(_onRateLikeButtonClicked);
}

void RateUsPopup::OnDislikeButtonClicked() {
  PlayClickButtonAudio();
  if (UserController* user = _userController.Get()) user->SetIsGameRated(true);
  Deliver(_onRateDislikeButtonClicked);
}

void RateUsPopup::OnLaterButtonClicked() {
  PlayClickButtonAudio();
  Deliver(_onRateLaterButtonClicked);
}

}  // namespace orvane
