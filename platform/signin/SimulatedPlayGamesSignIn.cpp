/*
 * Plays the sign-in service from a script. Authenticate copies the script in force into a delayed
 * queue, and DeliverCompletions later turns each due entry into the signed-in state and calls
 * back. SignOut clears that state but leaves queued requests waiting.
 */
#include "platform/signin/SimulatedPlayGamesSignIn.h"

#include <utility>

#include "engine/core/Log.h"

namespace platform {

void SimulatedPlayGamesSignIn::Initialize(const PlayGamesClientConfiguration& configuration) {
  configuration_ = configuration;
  initialized_ = true;
}

void SimulatedPlayGamesSignIn::SetSignInSucceeds(std::string playerId, std::string serverAuthCode) {
  succeeds_ = true;
  scriptedPlayerId_ = std::move(playerId);
  scriptedServerAuthCode_ = std::move(serverAuthCode);
}

void SimulatedPlayGamesSignIn::SetSignInFails() {
  succeeds_ = false;
  scriptedPlayerId_.clear();
  scriptedServerAuthCode_.clear();
}

bool SimulatedPlayGamesSignIn::Authenticate(AuthenticateCallback callback) {
  ++authenticateCount_;
  if (refuse_) return false;
  pending_.Push({std::move(callback), succeeds_, scriptedPlayerId_, scriptedServerAuthCode_}, delayFrames_);
  return true;
}

void SimulatedPlayGamesSignIn::SignOut() {
  ++signOutCount_;
  authenticated_ = false;
  playerId_.clear();
  serverAuthCode_.clear();
}

void SimulatedPlayGamesSignIn::DeliverCompletions() {
  for (auto& answer : pending_.TakeDue()) {
    authenticated_ = answer.succeeds;
    playerId_ = answer.succeeds ? std::move(answer.playerId) : std::string();
    // The configuration is read at delivery, so an Initialize made while the request waits decides
    // whether the code is given.
    serverAuthCode_ =
        answer.succeeds && configuration_.requestServerAuthCode ? std::move(answer.serverAuthCode) : std::string();
    if (!answer.callback) continue;
    // The state is already set, so the callback can read it; if it throws, the exception is logged
    // and the remaining due answers still go out.
    try {
      answer.callback(answer.succeeds);
    } catch (...) {
      engine::Debug::LogCurrentException("Play Games sign-in callback");
    }
  }
}

}  // namespace platform
