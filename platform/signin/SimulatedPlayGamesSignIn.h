#pragma once
#include <string>

#include "platform/DelayedAnswers.h"
#include "platform/signin/PlayGamesSignIn.h"

namespace platform {

// The Play Games sign-in of headless runs, tests and the desktop, where no Play Games account
// exists: by default every sign-in is answered one frame later as failed. Tests script the answer
// (success with a player id and an authorisation code, or failure), its delay and refusals, and
// read what the game asked for.
class SimulatedPlayGamesSignIn final : public PlayGamesSignIn {
 public:
  void Initialize(const PlayGamesClientConfiguration& configuration) override;
  bool Authenticate(AuthenticateCallback callback) override;
  bool IsAuthenticated() const override { return authenticated_; }
  std::string GetPlayerId() const override { return authenticated_ ? playerId_ : std::string(); }
  std::string GetServerAuthCode() const override { return authenticated_ ? serverAuthCode_ : std::string(); }
  void SignOut() override;
  void DeliverCompletions() override;

  // Sign-ins asked for from now on succeed as this player, with this authorisation code (given
  // only when the configuration asks for one).
  void SetSignInSucceeds(std::string playerId, std::string serverAuthCode);
  // Sign-ins asked for from now on fail.
  void SetSignInFails();
  // Refuse every sign-in from now on (or accept them again).
  void SetRefuseRequests(bool refuse) { refuse_ = refuse; }
  // How many frames after the request the answer comes (at least 1).
  void SetAnswerDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }

  // Every sign-in asked for, refused ones included.
  int AuthenticateCount() const { return authenticateCount_; }
  int SignOutCount() const { return signOutCount_; }
  // Accepted sign-ins not yet answered.
  int PendingCount() const { return pending_.PendingCount(); }
  bool IsInitialized() const { return initialized_; }
  const PlayGamesClientConfiguration& Configuration() const { return configuration_; }

  // Without an engine nothing could ever deliver an answer, so that fallback refuses every request.
  static void PrepareFallback(SimulatedPlayGamesSignIn& fallback) { fallback.SetRefuseRequests(true); }
  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedPlayGamesSignIn* Current() { return CurrentSimulated(); }

 private:
  struct Pending {
    AuthenticateCallback callback;
    bool succeeds = false;
    std::string playerId;
    std::string serverAuthCode;
  };

  PlayGamesClientConfiguration configuration_;
  bool initialized_ = false;
  bool refuse_ = false;
  bool succeeds_ = false;
  std::string scriptedPlayerId_;
  std::string scriptedServerAuthCode_;
  int delayFrames_ = 1;
  bool authenticated_ = false;
  std::string playerId_;
  std::string serverAuthCode_;
  int authenticateCount_ = 0;
  int signOutCount_ = 0;
  DelayedAnswers<Pending> pending_;
};

}  // namespace platform
