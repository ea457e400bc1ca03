/*
 * Looks up the player's profile once at start and answers each invite-link request through the
 * failure callback: with the id error when no profile or id is held, otherwise after a warning in
 * the log.
 */
#include "game/monetisation/AppsFlyerController.h"

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"

namespace orvane {

void AppsFlyerController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void AppsFlyerController::GenerateUserInviteLink(LinkCallback onGenerateInviteLinkSuccess,
                                                 LinkCallback onGenerateInviteLinkFail) {
  (void)onGenerateInviteLinkSuccess;
  const UserController* user = _userController.Get();
  // A profile reference left unset by Start, because there was no registry, ends the same way as
  // an empty id.
  if (user == nullptr || user->GetUserId().empty()) {
    VexoActionExtension::SafeInvoke(onGenerateInviteLinkFail, std::string(kUserIdEmptyError));
    return;
  }
  engine::Debug::LogWarning("AppsFlyerController: the attribution service is not in this build; no invite link");
  VexoActionExtension::SafeInvoke(onGenerateInviteLinkFail, std::string("Attribution service not available"));
}

}  // namespace orvane
