#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "testing/FakeRankingWorld.h"
#include "testing/FakeSoloTournaments.h"
#include "testing/FakeTeamWorld.h"
#include "testing/LocalHttpServer.h"

namespace testing_support {

// What the fake backend can be told to do with an answer instead of answering well.
enum class BackendFault {
  None,
  Http500,    // status 500 with a signed body
  EmptyBody,  // status 200, no body
  NotJson,    // status 200, a body that is not JSON
  WrongHash,  // a "hash" header that does not match the body
  NoHash,     // no "hash" header
  Timeout,    // the answer is held back (delaySeconds) so the client gives up first
};

// One scripted answer for a path: a fault, a result code in place of the normal handling, members
// laid over the normal answer, a delay.
struct BackendScript {
  BackendFault fault = BackendFault::None;
  std::optional<int> code;  // answer only the envelope with this serverReturnCode; nothing applied
  engine::Json members;     // laid over the answer's top-level members (an object, or null)
  double delaySeconds = 0;  // for Timeout: how long the answer is held back (Stop cuts it short)
  // The answer (already applied to the account) waits until ReleaseHeldAnswers.
  bool held = false;
};

// One request as the fake backend saw it, with its verdict.
struct BackendExchange {
  RecordedRequest request;
  bool signatureValid = false;  // the "hash" header matched pepper + salt + the raw body bytes
  bool signed_ = false;         // the path is one the backend expects signed
};

// The game backend's stand-in for tests and headless runs: a real HTTP (or HTTPS) server on
// 127.0.0.1, built on LocalHttpServer, that speaks the backend's protocol. It checks each signed
// request's "hash" header over the raw body bytes (SHA-256 of pepper + the body's salt + body), keeps
// one profile per account (the account is the "__session" cookie), applies the change and migration
// uploads to it, and answers every endpoint with a signed answer (fresh salt, "hash" header). A
// request whose signature fails is recorded and answered with code -9 (Unauthorized), nothing
// applied. The admin paths check the admin key and answer unsigned, as do the geolocation ("/json")
// and assessment status paths. Scripts make the next answers of a path fail or carry other codes
// and members. The server runs on its own threads; every method is safe to call while it runs.
class FakeBackend {
 public:
  static constexpr std::string_view kSurveyStatusPath = "/v1/assessment/user/status";

  FakeBackend(std::string pepper, std::string adminKey = {},
              LocalHttpServer::Scheme scheme = LocalHttpServer::Scheme::Http);
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  bool Start();
  void Stop();
  std::string BaseUrl() const;

  // The next answer of `path` follows `script` (scripts queue up, one per request).
  void ScriptNext(const std::string& path, BackendScript script);
  // Every answer of `path` follows `script` once the queue is empty; a default script clears it.
  void ScriptAlways(const std::string& path, BackendScript script);
  // Lets the answers held so far go (BackendScript::held); how many are held now.
  void ReleaseHeldAnswers() { server_.ReleaseHeldAnswers(); }
  int HeldAnswerCount() const { return server_.HeldAnswerCount(); }
  // Answers in upper-case hexadecimal from now on (true) or lower case (false).
  void SetUpperCaseHash(bool upper);

  // The profile the backend keeps for the account of `token` (created on first use).
  engine::Json Profile(const std::string& token) const;
  void SetProfile(const std::string& token, engine::Json userData);
  bool HasAccount(const std::string& token) const;
  // The team world (teams, memberships, applications, help, the team events) under the backend's
  // lock: tests seed and read it here. Team paths are answered from it; scripts still lay over
  // every answer.
  void Teams(const std::function<void(FakeTeamWorld&)>& use);
  // The leaderboards and referrals, under the backend's lock, the same way.
  void Rankings(const std::function<void(FakeRankingWorld&)>& use);
  // The solo tournaments under the backend's lock: tests open one and read the accounts' stars.
  void SoloTournaments(const std::function<void(FakeSoloTournaments&)>& use);
  // The body the geolocation path answers from now on (scripts are laid over it).
  void SetGeolocationAnswer(engine::Json answer);

  std::vector<BackendExchange> Exchanges() const;
  std::vector<BackendExchange> Exchanges(std::string_view path) const;
  std::size_t RequestCount(std::string_view path = {}) const;
  // Requests to signed paths whose signature failed.
  std::size_t InvalidSignatureCount() const;
  // The JSON body of the last request to `path` (null when none came or it was not JSON).
  engine::Json LastBody(std::string_view path) const;

  // Every path the backend answers.
  static const std::vector<std::string>& Paths();

 private:
  ScriptedResponse Handle(const RecordedRequest& request);
  ScriptedResponse Signed(engine::Json answer, const BackendScript& script) const;
  engine::Json& Account(const std::string& token);
  engine::Json ApplyUpdate(const std::string& token, const engine::Json& upload);
  engine::Json ApplyMigration(const std::string& token, const engine::Json& upload);
  engine::Json LookUpPlatformId(const std::string& token, const char* idMember, const engine::Json& request) const;
  BackendScript TakeScript(const std::string& path);

  std::string pepper_;
  std::string adminKey_;
  LocalHttpServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<BackendScript>> queued_;
  std::map<std::string, BackendScript> always_;
  std::map<std::string, engine::Json> accounts_;
  std::vector<BackendExchange> exchanges_;
  bool upperCaseHash_ = false;
  engine::Json geolocationAnswer_;
  FakeTeamWorld teams_;
  FakeRankingWorld rankings_;
  FakeSoloTournaments soloTournaments_;
};

}  // namespace testing_support
