/*
 * Runs the invite flow from button tap to share sheet. Start fetches the controllers and writes
 * the gift amount, and ArrangePopup keeps the callbacks of the popup's record. A tap switches the
 * popup to its waiting state and requests a link; the answer then either closes the popup through
 * the stored close callback or makes the button usable again.
 */
#include "game/rankings/InviteFriendsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/monetisation/AppsFlyerController.h"
#include "game/rankings/InviteFriendsPopupArgs.h"
#include "game/rankings/ReferralController.h"
#include "platform/device/ShareExtension.h"

namespace orvane {

void InviteFriendsPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _timeController = registry->TimeController;
    _appsFlyerController = registry->AppsFlyerController;
    _supportLogController = registry->SupportLogController;
  }
  if (engine::Text* gold = _sceneReferences._inviteFriendsGoldCountText.Get()) {
    gold->SetText(std::to_string(ReferralController::kReferralGiftGold));
  }
}

void InviteFriendsPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // A record of another type, or none, leaves `_onInviteFriends` as it was; the close callback is
  // in the base record, so it is taken from any type.
  if (auto* args = dynamic_cast<InviteFriendsPopupArgs*>(popupArgs.get())) _onInviteFriends = args->OnInviteFriends;
  if (popupArgs) _onClose = popupArgs->OnPopupClose;
}

void InviteFriendsPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void InviteFriendsPopup::SetWaiting(bool waiting) {
  if (engine::GameObject* preloader = _sceneReferences._inviteButtonPreloader.Get()) preloader->SetActive(waiting);
  if (engine::Button* button = _sceneReferences._inviteFriendsButton.Get()) button->SetInteractable(!waiting);
}

void InviteFriendsPopup::OnInviteFriendsButtonClicked() {
  PlayClickButtonAudio();
  // Waiting starts before the request, so the button can't be tapped again while a link is
  // pending. The exits that keep the popup open must undo it.
  SetWaiting(true);
  AppsFlyerController* attribution = _appsFlyerController.Get();
  if (attribution == nullptr) {
    SetWaiting(false);
    return;
  }
  // The answers hold a Ref instead of a bare `this`, since the popup may be destroyed before the
  // link arrives.
  engine::Ref<InviteFriendsPopup> self(this);
  attribution->GenerateUserInviteLink(
      [self](const std::string& link) {
        if (InviteFriendsPopup* popup = self.Get()) popup->OnGenerateInviteLinkSuccess(link);
      },
      [self](const std::string& error) {
        if (InviteFriendsPopup* popup = self.Get()) popup->OnGenerateInviteLinkFail(error);
      });
}

void InviteFriendsPopup::OnGenerateInviteLinkFail(const std::string&) {
  if (IsPopupAlreadyClosed()) return;
  SetWaiting(false);
}

void InviteFriendsPopup::OnGenerateInviteLinkSuccess(const std::string& link) {
  // The popup object can outlive its closing, so a live Ref alone does not prove it is still open.
  if (IsPopupAlreadyClosed()) return;
  if (engine::GameObject* preloader = _sceneReferences._inviteButtonPreloader.Get()) preloader->SetActive(false);
  platform::ShareExtension::Current().ShareText(platform::ShareExtension::ApplicationContext(), "Orvane", link,
                                                "Invite Friend");
  ClosePopup(true, _onClose);
}

}  // namespace orvane
