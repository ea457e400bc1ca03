#include "game/profile/GooglePlayGamesController.h"

#include "engine/core/Log.h"

namespace orvane {

bool GooglePlayGamesController::ShouldConnectToGooglePlayGamesAutomatic() const {
  engine::Debug::Log("GooglePlayGamesController: Play Games sign-in is not in this build; no automatic sign-in");
  return false;
}

void GooglePlayGamesController::ConnectToGooglePlayGamesAutomatic(
    std::function<void(bool)> onConnectToGooglePlayGamesAutomatic) {
  engine::Debug::Log("GooglePlayGamesController: Play Games sign-in is not in this build; the sign-in fails");
  if (onConnectToGooglePlayGamesAutomatic) onConnectToGooglePlayGamesAutomatic(false);
}

}  // namespace orvane
