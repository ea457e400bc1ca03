// The leaderboards' hot paths without the network: handling one leaderboard answer of five boards
// of 500 rows (reading the signed body into its record, then the ranking controller's answer
// steps: the stable sorts and the board maps), and building the players tab of 100 rows in the
// shipped menu (the rows made from their template and filled, the list laid out), and filling the
// solo tournament popup's panel with a ranking of 50 rows and its reward list.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Hash.h"
#include "engine/ui/Canvas.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardMenuPageAB.h"
#include "game/rankings/LeaderboardPlayerPage.h"
#include "game/rankings/PanelTournament.h"
#include "game/rankings/RankingController.h"
#include "game/rankings/TournamentController.h"
#include "game/rankings/TournamentPopup.h"
#include "testing/HeadlessWorld.h"
#include "testing/ShippedGame.h"

namespace {

using namespace orvane;

constexpr const char* kPepper = "BenchPep9";

PlayerDTO Player(int i) {
  return PlayerDTO{"user-" + std::to_string(i),
                   "Player" + std::to_string(10000 + i),
                   i % 3 ? "fr" : "tr",
                   i % 4 ? "team-" + std::to_string(i % 40) : "",
                   i % 4 ? "Team " + std::to_string(i % 40) : "",
                   i + 1,
                   900 - (i * 7) % 600,
                   10000 - i};
}

engine::HttpResponse FiveBoards() {
  GetAllLeaderboardsResponseDTO answer;
  answer.salt = "77";
  answer.serverReturnCode = 0;
  answer.serverTimestamp = 1'800'000'000;
  for (const char* key : {"global", "local"}) {
    UserLeaderboardResponseDTO players{key, {}};
    TeamLeaderboardResponseDTO teams{key, {}};
    for (int i = 0; i < 500; ++i) {
      players.leaderboard.push_back(Player(i));
      teams.teamLeaderboard.push_back(TeamLeaderboardDTO{"team-" + std::to_string(i), "Team " + std::to_string(i),
                                                         "a team that plays every day", "tr", i + 1, 1 + i % 80,
                                                         90000 - (i * 13) % 5000});
    }
    answer.leaderboards.push_back(std::move(players));
    answer.teamLeaderboards.push_back(std::move(teams));
  }
  FriendLeaderboardResponseDTO friends;
  for (int i = 0; i < 500; ++i) {
    const PlayerDTO p = Player(i);
    friends.friendLeaderboard.push_back(
        FriendLeaderboardDTO{p.userId, p.nickname, p.countryCode, p.teamId, p.teamName, p.currentLevel, p.highScore});
  }
  answer.friendLeaderboards.push_back(std::move(friends));
  engine::HttpResponse response;
  response.statusCode = 200;
  response.outcome = engine::HttpOutcome::Success;
  response.body = engine::Json(answer).dump();
  response.headers = {{"hash", engine::Sha256Hex(std::string(kPepper) + "77" + response.body)}};
  return response;
}

void BM_LeaderboardAnswerOfFiveBoards(benchmark::State& state) {
  testing_support::HeadlessWorld world;
  engine::Settings::Override(std::string(GameConstants::TOKEN_HASH_SALT_PASSWORD), kPepper);
  RankingController controller;
  const engine::HttpResponse response = FiveBoards();
  std::size_t rows = 0;
  for (auto _ : state) {
    auto answer = NetworkController::ReadSignedAnswer<GetAllLeaderboardsResponseDTO>(response);
    if (answer.serverReturnCode != 0) state.SkipWithError("the answer did not verify");
    controller.OnGetAllLeaderboardsComplete(
        std::move(answer),
        [&](ReturnCodes, const RankingController::PlayerBoards* players, const RankingController::TeamBoards* teams,
            const RankingController::FriendBoard* friends) {
          rows = players->at("global").size() + players->at("local").size() + teams->at("global").size() +
                 teams->at("local").size() + friends->size();
        });
  }
  if (rows != 2500) state.SkipWithError("not every row was handed on");
  state.SetLabel("answer " + std::to_string(response.body.size()) + " B");
  engine::Settings::ClearOverrides();
}

// The answer steps alone, on the record already read: the five stable sorts and the board maps,
// which take the rows over from the answer (each run gets its own copy, made outside the timing).
void BM_LeaderboardAnswerStepsOfFiveBoards(benchmark::State& state) {
  testing_support::HeadlessWorld world;
  engine::Settings::Override(std::string(GameConstants::TOKEN_HASH_SALT_PASSWORD), kPepper);
  RankingController controller;
  const auto answer = NetworkController::ReadSignedAnswer<GetAllLeaderboardsResponseDTO>(FiveBoards());
  if (answer.serverReturnCode != 0) state.SkipWithError("the answer did not verify");
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GetAllLeaderboardsResponseDTO copy = answer;
    state.ResumeTiming();
    controller.OnGetAllLeaderboardsComplete(
        std::move(copy),
        [&](ReturnCodes, const RankingController::PlayerBoards* players, const RankingController::TeamBoards* teams,
            const RankingController::FriendBoard* friends) {
          rows = players->at("global").size() + teams->at("local").size() + friends->size();
        });
  }
  if (rows != 1500) state.SkipWithError("not every row was handed on");
  engine::Settings::ClearOverrides();
}

void BM_PlayersTabOfHundredRows(benchmark::State& state) {
  testing_support::ShippedGame game;
  if (!game.Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  auto* page = engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/LeaderboardMenuPage")
                   ->GetComponent<LeaderboardMenuPageAB>();
  LeaderboardPlayerPage* players = page->GetSceneReferences()._leaderboardPlayerPage.Get();
  // The tabs as a shown page has them.
  page->GetSceneReferences()._tabsParent->SetActive(true);
  RankingController::PlayerBoards boards;
  for (int i = 0; i < 100; ++i) boards["global"].push_back(Player(i));
  for (auto _ : state) {
    players->ShowPage(&boards);
    engine::Canvas::ForceUpdateCanvases();
    state.PauseTiming();
    if (players->RowCount() != 100) state.SkipWithError("the rows were not built");
    // The rows of this build are freed at the end of a frame.
    players->HidePage();
    game.World().Step();
    state.ResumeTiming();
  }
}

// The tournament panel's fill of an answer: the layout of the ended state with the final block,
// 50 rows made from their template and filled with their rank's prize, the sticky row and the
// list laid out.
void BM_TournamentPanelOfFiftyRows(benchmark::State& state) {
  testing_support::ShippedGame game;
  if (!game.Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  ControllerManager& registry = *ControllerManager::Instance();
  registry.UserController->SetTournamentData(TournamentDataDTO("solo-1", "group-1", 0, 1));
  registry.PopupController->ClearPopupQueue();
  registry.PopupController->CloseActivePopupImmediate(nullptr);
  registry.TournamentController->ShowTournamentPopup();
  TournamentPopup* popup = nullptr;
  game.World().StepUntil(
      [&] {
        popup = dynamic_cast<TournamentPopup*>(registry.PopupController->GetCurrentActivePopup());
        return popup != nullptr;
      },
      600);
  PanelTournament* panel =
      popup != nullptr ? popup->GetGameObject()->GetComponentInChildren<PanelTournament>() : nullptr;
  if (panel == nullptr) {
    state.SkipWithError("the popup did not open");
    return;
  }
  // Its own load (no backend here) answers first.
  game.World().StepSeconds(1.0);
  std::vector<TournamentPlayerDTO> ranking;
  for (int i = 0; i < 50; ++i) {
    ranking.push_back(TournamentPlayerDTO{i == 37 ? "" : "user-" + std::to_string(i), "Player" + std::to_string(i),
                                          i % 3 ? "fr" : "TR", i + 1, 2000 - 13 * i});
  }
  std::vector<TournamentRewardDTO> rewards{{1000, {}}, {500, {}}, {250, {}}};
  for (int rank = 4; rank <= 10; ++rank) rewards.push_back({0, PowerUpDTO{PowerUpTypes::Hint, 5}});
  for (auto _ : state) {
    panel->OnTournamentDataReceived(true, false, &ranking, &rewards);
    engine::Canvas::ForceUpdateCanvases();
    state.PauseTiming();
    if (panel->RowCount() != 50 || panel->UserTournamentRank() != 38) state.SkipWithError("the rows were not built");
    // The rows of the previous fill are freed at the end of a frame.
    game.World().Step();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_LeaderboardAnswerOfFiveBoards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardAnswerStepsOfFiveBoards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayersTabOfHundredRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TournamentPanelOfFiftyRows)->Unit(benchmark::kMillisecond);
