/*
 * Signs the player in to Play Games, asks the backend which profile owns the returned id, and
 * turns the answer into one true or false for the caller. A connection runs from BeginConnect
 * through Login and OnLoggedIn to a backend handler, and ends in FinishConnect, directly or by way
 * of SignOutAndFail or the switch offer. The manual and automatic flows share _isConnecting but
 * have separate callback slots, so the automatic flag must be handed on unchanged from step to
 * step. Start has to run first, since it resolves the collaborators and initializes the platform
 * client.
 */
#include "game/profile/GooglePlayGamesController.h"

#include <memory>
#include <utility>

#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ProfileBackendRecords.h"
#include "game/profile/SwitchAccountPopupArgs.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "platform/signin/PlayGamesSignIn.h"

namespace orvane {

GooglePlayGamesController::GooglePlayGamesController()
    : _logController(VexoLogLevels::Log, "GooglePlayGamesController") {}

void GooglePlayGamesController::Start() {
  // Without a registry the references stay empty, so the methods below check what Get() returns
  // before they use a collaborator.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _syncController = registry->SyncController;
    _timeController = registry->TimeController;
    _configController = registry->ConfigController;
  }
  _onConnectToGooglePlayGames = nullptr;
  _onConnectToGooglePlayGamesAutomatic = nullptr;
  platform::PlayGamesClientConfiguration configuration;
  // Login reads this code back through GetServerAuthCode, and OnLoggedIn sends it to the backend
  // together with the player id.
  configuration.requestServerAuthCode = true;
  configuration.forceRefreshToken = false;
  configuration.requestIdToken = true;
  platform::PlayGamesSignIn::Current().Initialize(configuration);
}

bool GooglePlayGamesController::IsLoggedIn() const { return platform::PlayGamesSignIn::Current().IsAuthenticated(); }

// ---- Sign-in -------------------------------------------------------------------------------------

void GooglePlayGamesController::LoginToGooglePlayGames(LoginCallback onLoginToGooglePlayGames) {
  Login("Google Play Games Login Started!", std::move(onLoginToGooglePlayGames));
}

void GooglePlayGamesController::LoginToGooglePlayGamesAutomatic(LoginCallback onLoginToGooglePlayGamesAutomatic) {
  Login("Google Play Games Automatic Login Started!", std::move(onLoginToGooglePlayGamesAutomatic));
}

// Both public sign-ins end here and differ only in the line they log. Neither _isConnecting nor
// the connect callbacks are touched, so a sign-in can also run without a connection.
void GooglePlayGamesController::Login(const char* startedLine, LoginCallback callback) {
  _logController.Log(startedLine);
  // Each sign-in answers its own caller.
  auto shared = std::make_shared<LoginCallback>(std::move(callback));
  // The callback is shared because two places may need it: the lambda given to the platform and
  // the refusal branch below. Moved into the lambda alone, it would be out of reach when
  // Authenticate returns false.
  const bool accepted = platform::PlayGamesSignIn::Current().Authenticate(
      [self = engine::Ref<GooglePlayGamesController>(this), shared](bool success) {
        GooglePlayGamesController* controller = self.Get();
        if (controller == nullptr) return;
        // On failure the two public fields keep the values of an earlier sign-in; the caller gets
        // empty strings instead.
        if (success && controller->IsLoggedIn()) {
          platform::PlayGamesSignIn& signIn = platform::PlayGamesSignIn::Current();
          // Stored before the report, because SwitchAccount later takes the id from this field and
          // not from an argument.
          controller->GooglePlayGamesId = signIn.GetPlayerId();
          controller->GooglePlayGamesAuthToken = signIn.GetServerAuthCode();
          VexoActionExtension::SafeInvoke(*shared, true, controller->GooglePlayGamesId,
                                          controller->GooglePlayGamesAuthToken);
        } else {
          VexoActionExtension::SafeInvoke(*shared, false, std::string(), std::string());
        }
      });
  // This relies on the platform not calling the lambda for a request it refused; otherwise the
  // caller would hear twice.
  if (!accepted) {
    _logController.Log(VexoLogLevels::Warning, "Google Play Games sign-in was refused by the platform");
    VexoActionExtension::SafeInvoke(*shared, false, std::string(), std::string());
  }
}

// ---- Connections ---------------------------------------------------------------------------------

bool GooglePlayGamesController::BeginConnect(bool automatic, ConnectCallback callback) {
  // One flag covers both flows, so a running manual connection also refuses an automatic one, and
  // the other way round. The refused callback is answered from the parameter and never stored,
  // which leaves the running one's slot alone.
  if (_isConnecting) {
    _logController.Log(VexoLogLevels::Warning, "Google Play Games Connect refused: a connection is running");
    VexoActionExtension::SafeInvoke(callback, false);
    return false;
  }
  _isConnecting = true;
  (automatic ? _onConnectToGooglePlayGamesAutomatic : _onConnectToGooglePlayGames) = std::move(callback);
  return true;
}

// The slot is emptied and the flag cleared before the callback runs, so the callback may start a
// new connection itself. With the flag cleared afterwards that connect would be refused, and with
// the slot cleared afterwards its callback would be lost.
void GooglePlayGamesController::FinishConnect(bool automatic, bool connected) {
  // A moved-from std::function has an unspecified value, hence the explicit nullptr on the next
  // line.
  ConnectCallback callback = std::move(automatic ? _onConnectToGooglePlayGamesAutomatic : _onConnectToGooglePlayGames);
  (automatic ? _onConnectToGooglePlayGamesAutomatic : _onConnectToGooglePlayGames) = nullptr;
  _isConnecting = false;
  VexoActionExtension::SafeInvoke(callback, connected);
}

// The sign-out comes first, so a caller that hears false already finds the platform and the
// profile signed out.
void GooglePlayGamesController::SignOutAndFail(bool automatic) {
  LogoutFromGooglePlayGames(nullptr);
  FinishConnect(automatic, false);
}

void GooglePlayGamesController::ConnectToGooglePlayGames(ConnectCallback onConnectToGooglePlayGames) {
  // BeginConnect has already answered the callback when it refuses.
  if (!BeginConnect(false, std::move(onConnectToGooglePlayGames))) return;
  _logController.Log("Google Play Games Connect Started!");
  LoginToGooglePlayGames([self = engine::Ref<GooglePlayGamesController>(this)](bool success, const std::string& id,
                                                                               const std::string& code) {
    if (GooglePlayGamesController* controller = self.Get()) controller->OnLoggedIn(false, success, id, code);
  });
}

bool GooglePlayGamesController::ShouldConnectToGooglePlayGamesAutomatic() const {
  const TimeController* time = _timeController.Get();
  const ConfigController* config = _configController.Get();
  const UserController* user = _userController.Get();
  if (time == nullptr || config == nullptr || user == nullptr) return false;
  const int last = engine::Preferences::GetInt(std::string(kLastAutomaticConnectTimestampKey), 0);
  // With a minimum level of 10, a player at level 9 gets false and one at level 10 goes on to the
  // id check.
  return time->CheckCurrentDayFutureFromGivenUTCTimestamp(last) && config->GameServiceAutomaticLoginMinLevel > 0 &&
         user->GetUserLevel() >= config->GameServiceAutomaticLoginMinLevel && user->GetGooglePlayGamesId().empty();
}

// The day, the level and the stored id are not checked here, so the caller has to ask
// ShouldConnectToGooglePlayGamesAutomatic first.
void GooglePlayGamesController::ConnectToGooglePlayGamesAutomatic(ConnectCallback onConnectToGooglePlayGamesAutomatic) {
  // Returning before the timestamp is written means a refused attempt does not use up the day.
  if (!BeginConnect(true, std::move(onConnectToGooglePlayGamesAutomatic))) return;
  _logController.Log("Google Play Games Automatic Connect Started!");
  // Stored before any result, so a failed attempt uses up the day too.
  if (const TimeController* time = _timeController.Get()) {
    engine::Preferences::SetInt(std::string(kLastAutomaticConnectTimestampKey), time->GetClientUTCTimestamp());
    engine::Preferences::Save();
  }
  LoginToGooglePlayGamesAutomatic([self = engine::Ref<GooglePlayGamesController>(this)](
                                      bool success, const std::string& id, const std::string& code) {
    if (GooglePlayGamesController* controller = self.Get()) controller->OnLoggedIn(true, success, id, code);
  });
}

void GooglePlayGamesController::OnLoggedIn(bool automatic, bool success, const std::string& playGamesId,
                                           const std::string& authCode) {
  if (!success) {
    FinishConnect(automatic, false);
    return;
  }
  NetworkController* network = _networkController.Get();
  // The player is signed in to Play Games by now, so from here on a failure also has to undo the
  // sign-in.
  if (network == nullptr) {
    _logController.Log(VexoLogLevels::Warning, "Google Play Games Connect without a backend client");
    SignOutAndFail(automatic);
    return;
  }
  engine::Ref<GooglePlayGamesController> self(this);
  // Both flows send the same request; only the handler differs, because the automatic one must not
  // reach OfferSwitch.
  if (automatic) {
    network->GetUserDataWithGooglePlayGamesIdRequest(
        playGamesId, authCode, [self](const GetUserDataWithGooglePlayGamesIdResponseDTO& answer) {
          if (GooglePlayGamesController* controller = self.Get()) {
            controller->OnGetUserDataWithGooglePlayGamesIdAutomaticCompleted(answer);
          }
        });
  } else {
    network->GetUserDataWithGooglePlayGamesIdRequest(
        playGamesId, authCode, [self](const GetUserDataWithGooglePlayGamesIdResponseDTO& answer) {
          if (GooglePlayGamesController* controller = self.Get()) {
            controller->OnGetUserDataWithGooglePlayGamesIdCompleted(answer);
          }
        });
  }
}

void GooglePlayGamesController::OnGetUserDataWithGooglePlayGamesIdCompleted(
    const GetUserDataWithGooglePlayGamesIdResponseDTO& answer) {
  _logController.Log(VexoLogLevels::Warning,
                     "OnGetUserDataWithGooglePlayGamesIdCompleted Code -> " + std::to_string(answer.serverReturnCode));
  if (answer.serverReturnCode != static_cast<std::int32_t>(ReturnCodes::OK)) {
    SignOutAndFail(false);
    return;
  }
  if (!answer.isUserExist) {
    // An id without an owner is not a failure, so the player stays signed in to Play Games.
    FinishConnect(false, false);
    return;
  }
  if (answer.isSameUser) {
    // Only the flag changes; the profile's Play Games id is left as it was.
    if (UserController* user = _userController.Get()) user->SetIsLoggedInWithGooglePlayGames(true);
    FinishConnect(false, true);
    return;
  }
  PopupController* popups = _popupController.Get();
  if (!answer.userData || popups == nullptr) {
    _logController.Log(VexoLogLevels::Warning, "Google Play Games Connect cannot offer the other profile");
    SignOutAndFail(false);
    return;
  }
  // The user data is copied into the lambda, since the answer is only a reference and the popup
  // may finish closing after this handler has returned.
  popups->CloseActivePopup(false, [self = engine::Ref<GooglePlayGamesController>(this), userData = *answer.userData] {
    if (GooglePlayGamesController* controller = self.Get()) controller->OfferSwitch(userData);
  });
}

void GooglePlayGamesController::OnGetUserDataWithGooglePlayGamesIdAutomaticCompleted(
    const GetUserDataWithGooglePlayGamesIdResponseDTO& answer) {
  _logController.Log(VexoLogLevels::Warning, "OnGetUserDataWithGooglePlayGamesIdAutomaticCompleted Code -> " +
                                                 std::to_string(answer.serverReturnCode));
  const bool ok = answer.serverReturnCode == static_cast<std::int32_t>(ReturnCodes::OK);
  if (ok && !answer.isUserExist) {
    FinishConnect(true, false);
  } else if (ok && answer.isSameUser) {
    if (UserController* user = _userController.Get()) user->SetIsLoggedInWithGooglePlayGames(true);
    FinishConnect(true, true);
  } else {
    // Takes two cases: a code other than OK, and code OK with a profile that belongs to someone
    // else.
    SignOutAndFail(true);
  }
}

// ---- The switch offer ----------------------------------------------------------------------------

void GooglePlayGamesController::OfferSwitch(const UserDataServerResponseDTO& userData) {
  // Looked up again because this runs from a popup's close callback, when the controller may be
  // gone.
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) {
    SignOutAndFail(false);
    return;
  }
  // The offer ends the connection once: by the switch, by declining, or by closing without a
  // choice (which counts as declining).
  auto decided = std::make_shared<bool>(false);
  engine::Ref<GooglePlayGamesController> self(this);
  auto decline = [self, decided] {
    // The popup can still call this on closing after a switch was chosen; without the check the
    // new profile would be signed out again. The flag sits behind a shared_ptr because each lambda
    // copy would otherwise have its own bool.
    if (*decided) return;
    *decided = true;
    if (GooglePlayGamesController* controller = self.Get()) controller->SignOutAndFail(false);
  };
  auto args = std::make_shared<SwitchAccountPopupArgs>(
      userData.nickname, userData.currentLevel,
      [self, decided, userData] {
        if (*decided) return;
        *decided = true;
        if (GooglePlayGamesController* controller = self.Get()) controller->SwitchAccount(userData);
      },
      decline, nullptr, decline);
  popups->ShowSwitchAccountPopup(std::move(args));
}

void GooglePlayGamesController::SwitchAccount(const UserDataServerResponseDTO& userData) {
  if (UserController* user = _userController.Get()) {
    // The profile is replaced before the id and the flag are set, so that both land on the new
    // profile and the replacement cannot overwrite them.
    user->SwitchLocalUserDataWithServerResponse(userData);
    user->SetGooglePlayGamesId(GooglePlayGamesId);
    user->SetIsLoggedInWithGooglePlayGames(true);
    user->LogoutFirebase();
  }
  FinishConnect(false, true);
}

// ---- Sign-out ------------------------------------------------------------------------------------

void GooglePlayGamesController::LogoutFromGooglePlayGames(ConnectCallback onLogoutFromGooglePlayGames) {
  // Asks the platform, not the profile's own flag, whether there is anything to sign out of.
  if (!IsLoggedIn()) {
    VexoActionExtension::SafeInvoke(onLogoutFromGooglePlayGames, false);
    return;
  }
  _logController.Log("Google Play Games Logout Started!");
  platform::PlayGamesSignIn::Current().SignOut();
  if (UserController* user = _userController.Get()) user->SetIsLoggedInWithGooglePlayGames(false);
  VexoActionExtension::SafeInvoke(onLogoutFromGooglePlayGames, true);
}

}  // namespace orvane
