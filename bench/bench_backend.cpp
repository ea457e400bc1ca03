// The backend client's own cost, without the network: building one signed request (the record's
// JSON, its salt, the SHA-256 signature, headers and cookie) and checking one answer (parsing the
// body into its record and verifying its signature), for the profile upload with its answer and
// for a small endpoint.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Hash.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/RegistryTestSupport.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "testing/HeadlessWorld.h"

namespace {

using namespace orvane;
using testing_support::TestControllerManager;

// Used in two places that must agree: the settings override in the scene and the hash written by
// hand into the prepared answers. If they differed, the answers would no longer verify.
constexpr const char* kPepper = "BenchPep9";

// The smallest registry that lets the network controller build requests. The world is the first
// member, so it exists before the constructor creates the game object and outlives the
// destructor's body. The network pointer is only a shortcut to the component.
struct ClientScene {
  testing_support::HeadlessWorld world;
  NetworkController* network = nullptr;

  ClientScene() {
    // Both overrides go in before any controller exists, so they are in place whenever a
    // controller reads them. The host uses the reserved invalid domain, which never resolves.
    engine::Settings::Override(std::string(GameConstants::TOKEN_HASH_SALT_PASSWORD), kPepper);
    engine::Settings::Override(std::string(NetworkController::kBackendUrlSetting), "https://api.orvane.invalid");
    engine::GameObject* go = engine::GameObject::Create("ControllerManager");
    auto* registry = go->AddComponent<TestControllerManager>();
    registry->ConfigController = go->AddComponent<ConfigController>();
    registry->UserController = go->AddComponent<UserController>();
    registry->UserController->Token = "session-token-of-a-typical-length-0123456789abcdef";
    registry->NetworkController = network = go->AddComponent<NetworkController>();
    // Init runs last, once the registry holds the config and user controllers and the session
    // token is set.
    network->Init();
  }
  // The overrides are static state that would outlast the scene, so they are cleared here to keep
  // them from reaching the next benchmark.
  ~ClientScene() { engine::Settings::ClearOverrides(); }
};

// An upload of a player some way into the game: forty levels reached, packs and power-ups changed.
UpdateUserDataRequestDTO TypicalUpload() {
  UpdateUserDataRequestDTO u;
  u.deviceUniqueId = "3f2b8c1e-9a4d-4e1b-8f3a-2c6d7e8f9a0b";
  u.adId = "00000000-0000-0000-0000-000000000000";
  u.nickname = "Player48213";
  u.countryCode = "unknown";
  u.country = "unknown";
  u.trackerType = "None";
  u.platform = "android";
  u.osVersion = "Linux 6.1.0-18-amd64 x86_64";
  u.applicationVersion = "1.0.0";
  u.firstOpenVersion = "1.0.0";
  u.sessionCountDelta = 3;
  u.goldDelta = 640;
  u.highScoreDelta = 1200;
  u.registerDay = 20454;
  u.registerTimestamp = 1767225600;
  u.fullLifeTimestampDelta = 1800;
  u.difficultyTierDelta = 4;
  u.reachLevelQuest.requiredLevel = 45;
  u.collectStarQuest = {1000, 420};
  // Both ends count: 2 to 41 gives 40 entries, and 41 is also the current level in the answer's
  // profile.
  for (int level = 2; level <= 41; ++level) u.levelsDelta.push_back(level);
  // Deltas carry a sign: a negative one such as -1 is a net loss, and an unchanged power-up stays
  // in the list with 0.
  u.powerUpsDelta = {
      {PowerUpTypes::Hint, 2}, {PowerUpTypes::Shuffle, -1}, {PowerUpTypes::Magnet, 3}, {PowerUpTypes::ExtraTime, 0}};
  u.powerUpUsagesDelta = {{PowerUpTypes::Hint, 5}, {PowerUpTypes::Shuffle, 2}};
  for (int pack = 1; pack <= 12; ++pack) u.pairMatchPackInventoryDelta.push_back(static_cast<PairMatchPacks>(pack));
  return u;
}

// The backend's answer to that upload, signed as the backend signs it.
engine::HttpResponse TypicalAnswer() {
  UpdateUserDataResponseDTO answer;
  answer.salt = "1804289383";
  answer.serverReturnCode = 0;
  answer.serverTimestamp = 1767230000;
  answer.goldDelta = 640;
  // Takes the upload's own list, so the confirmed deltas match what was sent, as the gold delta of
  // 640 does.
  answer.powerUpsDelta = TypicalUpload().powerUpsDelta;
  UserDataServerResponseDTO profile;
  profile.deviceUniqueId = "3f2b8c1e-9a4d-4e1b-8f3a-2c6d7e8f9a0b";
  profile.nickname = "Player48213";
  profile.currentLevel = 41;
  profile.gold = 2140;
  profile.tournamentData = TournamentDataDTO("t-2026-01", "group-17", 0, 1767830400);
  profile.guildData = GuildDataDTO{};
  profile.powerUps = {
      {PowerUpTypes::Hint, 5}, {PowerUpTypes::Shuffle, 2}, {PowerUpTypes::Magnet, 6}, {PowerUpTypes::ExtraTime, 3}};
  for (int pack = 1; pack <= 12; ++pack) profile.pairMatchPackInventory.push_back(static_cast<PairMatchPacks>(pack));
  answer.userData = profile;

  engine::HttpResponse response;
  response.outcome = engine::HttpOutcome::Success;
  response.statusCode = 200;
  // Serialised only after every field is set, because the hash below covers exactly these bytes. A
  // field changed later would need a new dump and a new hash.
  response.body = engine::Json(answer).dump();
  // The signature is the hex SHA-256 of pepper, salt and body joined in that order, here
  // "BenchPep9", then "1804289383", then the JSON. The salt is also inside the body, and both
  // places must hold the same value.
  response.headers = {{"Content-Type", "application/json"},
                      {"hash", engine::Sha256Hex(std::string(kPepper) + answer.salt + response.body)}};
  return response;
}

// Measures both halves in one iteration. The answer is signed once, before the loop, so the cost
// of preparing it stays out of the timing.
void BM_SignedUploadAndAnswerCheck(benchmark::State& state) {
  ClientScene scene;
  const UpdateUserDataRequestDTO upload = TypicalUpload();
  const engine::HttpResponse answer = TypicalAnswer();
  for (auto _ : state) {
    // A fresh copy each time, since the salt is written into it. The copy and the salt's
    // generation are therefore part of the measured time.
    UpdateUserDataRequestDTO data = upload;
    // The salt must be in the record before the request is built, because the request serialises
    // and signs the record as it stands.
    data.salt = HashStringHelper::GetSalt();
    engine::HttpRequest request = scene.network->PrepareAppRequest("/app/updateUserData", data);
    benchmark::DoNotOptimize(request);
    const auto checked = NetworkController::ReadSignedAnswer<UpdateUserDataResponseDTO>(answer);
    // The prepared answer carries code 0, so any other value means it did not pass the check. The
    // run is then reported as an error rather than as a plausible time.
    if (checked.serverReturnCode != 0) state.SkipWithError("the answer did not verify");
    benchmark::DoNotOptimize(checked);
  }
  // The sizes are worked out after the loop, outside the timing. The upload measured here is the
  // template, which never received a per-iteration salt.
  state.SetLabel("upload " + std::to_string(engine::Json(upload).dump().size()) + " B, answer " +
                 std::to_string(answer.body.size()) + " B");
}

// The two halves of the upload on their own.
void BM_SignedUploadBuild(benchmark::State& state) {
  ClientScene scene;
  const UpdateUserDataRequestDTO upload = TypicalUpload();
  for (auto _ : state) {
    UpdateUserDataRequestDTO data = upload;
    data.salt = HashStringHelper::GetSalt();
    engine::HttpRequest request = scene.network->PrepareAppRequest("/app/updateUserData", data);
    benchmark::DoNotOptimize(request);
  }
}

void BM_UploadAnswerCheck(benchmark::State& state) {
  // Not used by name below, but it must live through the loop: it holds the pepper override that
  // the static check depends on.
  ClientScene scene;
  const engine::HttpResponse answer = TypicalAnswer();
  for (auto _ : state) {
    const auto checked = NetworkController::ReadSignedAnswer<UpdateUserDataResponseDTO>(answer);
    if (checked.serverReturnCode != 0) state.SkipWithError("the answer did not verify");
    benchmark::DoNotOptimize(checked);
  }
}

// The same work as the combined upload benchmark with a nearly empty record each way, which shows
// the cost that does not come from the size of the body.
void BM_SignedSmallRequestAndAnswerCheck(benchmark::State& state) {
  ClientScene scene;
  GetTournamentResponseDTO fresh;
  fresh.salt = "77";
  fresh.serverReturnCode = 0;
  engine::HttpResponse answer;
  answer.statusCode = 200;
  answer.body = engine::Json(fresh).dump();
  // The literal "77" repeats the salt set in the record above, so the two must be changed
  // together.
  answer.headers = {{"hash", engine::Sha256Hex(std::string(kPepper) + "77" + answer.body)}};
  for (auto _ : state) {
    // Built anew inside the loop rather than copied from a template, so its construction is timed
    // too.
    GetTournamentRequestDTO data;
    data.starAmountDelta = 5;
    data.salt = HashStringHelper::GetSalt();
    engine::HttpRequest request = scene.network->PrepareAppRequest("/app/getTournamentData", data);
    benchmark::DoNotOptimize(request);
    const auto checked = NetworkController::ReadSignedAnswer<GetTournamentResponseDTO>(answer);
    if (checked.serverReturnCode != 0) state.SkipWithError("the answer did not verify");
    benchmark::DoNotOptimize(checked);
  }
}

}  // namespace

// The unit only affects how times are printed. All four use microseconds, so their rows compare
// directly.
BENCHMARK(BM_SignedUploadAndAnswerCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignedUploadBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadAnswerCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignedSmallRequestAndAnswerCheck)->Unit(benchmark::kMicrosecond);
