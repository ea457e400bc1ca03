// The team events' hot paths without the network: handling one active-event answer of a team
// tournament with a 50-team ranking and 50 members (reading the signed body into its record, then
// the answer steps with their profile writes: deltas, server clock, end time, the joined
// tournament), and building one events report (the request record of the three deltas, signed).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Hash.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/HashStringHelper.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/TimeController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildTournamentController.h"
#include "testing/HeadlessWorld.h"

namespace {

using namespace orvane;
using testing_support::TestControllerManager;

// The scene installs this value as the hash setting, and TournamentAnswer puts it in front of the
// salt and body it hashes. Both must use the same value, or the answer is not accepted and the
// benchmark reports an error.
constexpr const char* kPepper = "BenchPep9";

// world is declared first, so it exists before the constructor body creates the first object and
// goes away after the destructor body has cleared the overrides. The three pointers are borrowed
// from it.
struct TeamScene {
  testing_support::HeadlessWorld world;
  NetworkController* network = nullptr;
  GuildController* guild = nullptr;
  UserController* user = nullptr;

  TeamScene() {
    // The overrides come before the first component, so whatever the controllers read while being
    // added or in Init() already has these values.
    engine::Settings::Override(std::string(GameConstants::TOKEN_HASH_SALT_PASSWORD), kPepper);
    engine::Settings::Override(std::string(NetworkController::kBackendUrlSetting), "https://api.orvane.invalid");
    engine::GameObject* go = engine::GameObject::Create("ControllerManager");
    auto* registry = go->AddComponent<TestControllerManager>();
    registry->ConfigController = go->AddComponent<ConfigController>();
    registry->TimeController = go->AddComponent<TimeController>();
    registry->UserController = user = go->AddComponent<UserController>();
    user->Token = "session-token-of-a-typical-length-0123456789abcdef";
    registry->NetworkController = network = go->AddComponent<NetworkController>();
    network->Init();
    registry->GuildController = guild = go->AddComponent<GuildController>();
    registry->GuildStarChestController = go->AddComponent<GuildStarChestController>();
    registry->GuildTournamentController = go->AddComponent<GuildTournamentController>();
    // One frame runs here so that the new components' first-frame work falls outside the timed
    // loops.
    world.Step(1);
  }
  // The overrides are static, not part of the scene, so without this they would carry over into
  // the next benchmark.
  ~TeamScene() { engine::Settings::ClearOverrides(); }
};

// A tournament answer as the backend sends it: 50 teams ranked, the player's team with 50 members.
engine::HttpResponse TournamentAnswer() {
  GetActiveGuildEventResponseDTO answer;
  answer.salt = "77";
  answer.serverReturnCode = 0;
  answer.serverTimestamp = 1'800'000'000;
  answer.activeGuildEventType = GuildEventTypes::GuildTournament;
  GetGuildTournamentResponseDTO& t = answer.guildTournamentResponse;
  t.guildId = "team-0001";
  t.guildTournamentData = GuildTournamentDataDTO("tournament-2026-12", "group-17", 1'800'600'000);
  t.guildTournament.guildName = "The Quick Brown Foxes";
  // Each pass adds one member and one ranked team, and the first ten passes add a reward too. The
  // last pass, i = 49, gives the member 89 and the team 50, 50 and 4510; the rewards run from 1000
  // down to 550.
  for (int i = 0; i < 50; ++i) {
    t.guildTournament.members.push_back(GuildTournamentMemberDTO{"member-" + std::to_string(i), "",
                                                                 "Player" + std::to_string(10000 + i), "tr", 40 + i});
    t.guildTournamentRanking.push_back(GuildTournamentTeamDTO{"team-" + std::to_string(i), "Team " + std::to_string(i),
                                                              "a team that plays every day", "tr", i + 1, 1 + i % 80,
                                                              5000 - i * 10});
    if (i < 10) t.guildTournamentRewards.push_back(GuildTournamentRewardDTO{1000 - i * 50});
  }
  engine::HttpResponse response;
  response.statusCode = 200;
  response.outcome = engine::HttpOutcome::Success;
  response.body = engine::Json(answer).dump();
  // The hash covers the pepper, the salt text and the exact bytes of the body, in that order. The
  // "77" must equal answer.salt, and the body must not change after this line.
  response.headers = {{"hash", engine::Sha256Hex(std::string(kPepper) + "77" + response.body)}};
  return response;
}

void BM_ActiveEventAnswerWithRankingAndMembers(benchmark::State& state) {
  TeamScene scene;
  const engine::HttpResponse response = TournamentAnswer();
  for (auto _ : state) {
    // Handling the answer lowers the deltas, so each iteration sets them again. The 3 and 4 match
    // the {3, 4} handed to the handler below: the tournament delta goes from 4 to 4 - 4 = 0, which
    // the last check expects.
    scene.user->SetGuildChestStarAmountDelta(3);
    scene.user->SetGuildTournamentStarAmountDelta(4);
    const auto answer = NetworkController::ReadSignedAnswer<GetActiveGuildEventResponseDTO>(response);
    if (answer.serverReturnCode != 0) state.SkipWithError("the answer did not verify");
    scene.guild->OnGetActiveGuildEventRequestFinished(answer, {3, 4}, {});
    if (scene.user->GetGuildTournamentStarAmountDelta() != 0) state.SkipWithError("the deltas were not lowered");
  }
  state.SetLabel("answer " + std::to_string(response.body.size()) + " B");
}

void BM_EventsReportBuild(benchmark::State& state) {
  TeamScene scene;
  for (auto _ : state) {
    UpdateEventsProgressRequestDTO data;
    data.starAmountDelta = scene.user->GetStarAmountDelta() + 17;
    data.guildChestStarAmountDelta = scene.user->GetGuildChestStarAmountDelta() + 17;
    data.guildTournamentStarAmountDelta = scene.user->GetGuildTournamentStarAmountDelta() + 17;
    data.salt = HashStringHelper::GetSalt();
    // The record must be complete, salt included, before this call. DoNotOptimize then keeps the
    // compiler from dropping the unused request.
    engine::HttpRequest request = scene.network->PrepareAppRequest("/app/updateEventsProgress", data);
    benchmark::DoNotOptimize(request);
  }
}

}  // namespace

BENCHMARK(BM_ActiveEventAnswerWithRankingAndMembers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EventsReportBuild)->Unit(benchmark::kMicrosecond);
