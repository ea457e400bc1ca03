#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"

namespace orvane {

class UserController;
class PopupController;
class NetworkController;
class SyncController;
class TimeController;
class ConfigController;
struct GetUserDataWithGooglePlayGamesIdResponseDTO;
struct UserDataServerResponseDTO;

// Links the player's profile to a Play Games account. A connection signs the local player in to
// Play Games (platform::PlayGamesSignIn) and asks the backend which profile owns that Play Games id
// ("/app/getUserDataWithGooglePlayGamesId", with the server authorisation code, which is never
// logged). The backend's answer decides:
//   - no profile owns the id: nothing changes; the connection reports false;
//   - this player's own profile: the profile counts as signed in (IsLoggedInWithGooglePlayGames);
//     the connection reports true;
//   - another profile: the manual connection closes the popup on screen and offers the switch to
//     that profile (its nickname and level). Switching replaces the local profile with it
//     (UserController::SwitchLocalUserDataWithServerResponse, which reopens "MenuScene"), stores
//     the Play Games id and reports true. Declining, or the offer closing without a choice, signs
//     out of Play Games and reports false. The automatic connection never offers the switch: it
//     signs out and reports false.
// A failed sign-in reports false and sends nothing; a backend failure (no answer, a hash mismatch,
// any code but 0) signs out of Play Games again and reports false.
//
// Every connection reports exactly once. One connection runs at a time: a connect asked for while
// one is running is refused at once with false, and the running one keeps its callback.
//
// The automatic connection is for the menu scene, after the first accepted profile upload it sees:
// it runs only when ShouldConnectToGooglePlayGamesAutomatic() holds, at most once per UTC day
// across runs (the preference "LastAutomaticConnectToGameServicesTimestamp" is stored when it
// starts, so a failed attempt uses up the day too), from the configured level on, and only while
// the profile has no Play Games id.
//
// Life cycle: a persistent controller of the registry; at Start it takes its collaborators and
// configures the Play Games client (with a server authorisation code and an id token).
// GooglePlayGamesId and GooglePlayGamesAuthToken keep the values of the last successful sign-in of
// the run.
class GooglePlayGamesController : public engine::Component {
 public:
  using LoginCallback = std::function<void(bool success, const std::string& playGamesId, const std::string& authCode)>;
  using ConnectCallback = std::function<void(bool)>;

  static constexpr std::string_view kLastAutomaticConnectTimestampKey = "LastAutomaticConnectToGameServicesTimestamp";

  GooglePlayGamesController();

  void Start() override;

  // The Play Games player id and server authorisation code of the last successful sign-in.
  std::string GooglePlayGamesId;
  std::string GooglePlayGamesAuthToken;

  // The Play Games platform reports its local player as signed in.
  bool IsLoggedIn() const;
  // A connection is running (from its connect call to its report).
  bool IsConnecting() const { return _isConnecting; }

  // The manual connection (the settings popup's Play Games button).
  void ConnectToGooglePlayGames(ConnectCallback onConnectToGooglePlayGames);
  // A new UTC day since the last automatic attempt (or none stored), the automatic connection
  // switched on (GameServiceAutomaticLoginMinLevel above 0), the player at or above that level,
  // and no Play Games id in the profile.
  bool ShouldConnectToGooglePlayGamesAutomatic() const;
  void ConnectToGooglePlayGamesAutomatic(ConnectCallback onConnectToGooglePlayGamesAutomatic);
  // Signs out of Play Games and marks the profile signed out, then reports true; while not
  // signed in it reports false and changes nothing.
  void LogoutFromGooglePlayGames(ConnectCallback onLogoutFromGooglePlayGames);

  // The platform sign-in: reports (true, id, code) once the platform says the player is signed
  // in, otherwise (false, "", ""). A refused sign-in reports at once.
  void LoginToGooglePlayGames(LoginCallback onLoginToGooglePlayGames);
  void LoginToGooglePlayGamesAutomatic(LoginCallback onLoginToGooglePlayGamesAutomatic);

 private:
  void Login(const char* startedLine, LoginCallback callback);
  // Starts a connection unless one runs; false (and the callback told so) when refused.
  bool BeginConnect(bool automatic, ConnectCallback callback);
  // Signed in: asks the backend who owns the id; otherwise ends the connection.
  void OnLoggedIn(bool automatic, bool success, const std::string& playGamesId, const std::string& authCode);
  void OnGetUserDataWithGooglePlayGamesIdCompleted(const GetUserDataWithGooglePlayGamesIdResponseDTO& answer);
  void OnGetUserDataWithGooglePlayGamesIdAutomaticCompleted(const GetUserDataWithGooglePlayGamesIdResponseDTO& answer);
  void OfferSwitch(const UserDataServerResponseDTO& userData);
  void SwitchAccount(const UserDataServerResponseDTO& userData);
  // Signs out (without a report of its own) and ends the connection with false.
  void SignOutAndFail(bool automatic);
  // Ends the running connection with `connected`.
  void FinishConnect(bool automatic, bool connected);

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<ConfigController> _configController;
  ConnectCallback _onConnectToGooglePlayGames;
  ConnectCallback _onConnectToGooglePlayGamesAutomatic;
  bool _isConnecting = false;
  VexoLogController _logController;
};

}  // namespace orvane
