#pragma once
#include <functional>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedPlayGamesSignIn;

// What the game asks of the Play Games client before it signs anyone in.
struct PlayGamesClientConfiguration {
  // A server authorisation code comes with each sign-in (the backend redeems it).
  bool requestServerAuthCode = false;
  // Whether the code must also grant a new refresh token.
  bool forceRefreshToken = false;
  bool requestIdToken = false;
};

// Play Games sign-in of the local player: configure the client, sign the player in, read the
// player id and the server authorisation code of that sign-in, sign out.
//
// A sign-in is either refused at once (Authenticate answers false and never calls back) or
// answered once, on the main thread, in the frame loop's asynchronous-completions phase of a later
// frame. After a successful answer IsAuthenticated is true and the id and code are those of that
// sign-in; after a failed one, or SignOut, the player is signed out and both read empty. The
// authorisation code is a credential: callers hand it to the backend and never log it.
//
// Current() is the engine's instance (ServiceSlot): a simulated, scriptable one unless a test or
// the host puts another in place.
class PlayGamesSignIn : public ServiceSlot<PlayGamesSignIn, SimulatedPlayGamesSignIn> {
 public:
  using AuthenticateCallback = std::function<void(bool success)>;

  virtual ~PlayGamesSignIn() = default;

  // Configures the client and makes it the active social platform; called once before the first
  // sign-in.
  virtual void Initialize(const PlayGamesClientConfiguration& configuration) = 0;
  // Signs the local player in. False when the request is refused: the callback is then never
  // called.
  virtual bool Authenticate(AuthenticateCallback callback) = 0;
  virtual bool IsAuthenticated() const = 0;
  // The signed-in player's id; empty while signed out.
  virtual std::string GetPlayerId() const = 0;
  // The server authorisation code of the current sign-in; empty while signed out or when the
  // configuration did not ask for one.
  virtual std::string GetServerAuthCode() const = 0;
  virtual void SignOut() = 0;
  // Delivers the answers that are due. The engine calls it once a frame in its
  // asynchronous-completions phase.
  virtual void DeliverCompletions() = 0;
};

extern template class ServiceSlot<PlayGamesSignIn, SimulatedPlayGamesSignIn>;

}  // namespace platform
