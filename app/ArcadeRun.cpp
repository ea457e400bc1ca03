/*
 * Starts the whole game up to its menu, opens the chosen arcade scene and drives it from the run
 * options. With no autoplay attempts the scene simply runs for the given seconds; otherwise a
 * scripted player plays and prints one line per round. A lost round is still a normal result with
 * exit code 0. The stuck code is for a menu, scene, level or result popup that never came up.
 */
#include <cstdio>
#include <iostream>

#include "app/GameRun.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/arcade/BrickBreakerLevelController.h"
#include "game/arcade/InfinityLevelEndPopup.h"
#include "game/arcade/SideScrollerLevelController.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "testing/BrickBreakerPlayer.h"
#include "testing/CrowdRunPlayer.h"
#include "testing/ShippedGame.h"
#include "testing/SideScrollerPlayer.h"

namespace orvane_app {

// A function-local static, built on the first call, so the returned reference stays valid for the
// rest of the program.
const std::vector<std::string>& ArcadeGames() {
  static const std::vector<std::string> names = {"bricks", "sidescroller", "crowd", "crowd-endless"};
  return names;
}

// Both crowd games share one scene and differ only by a session flag. An unknown name gives an
// empty string. RunArcade spells the same scene names out itself, so a renamed scene has to change
// in both places.
std::string ArcadeSceneName(const std::string& game) {
  if (game == "bricks") return "BrickBreakerScene";
  if (game == "sidescroller") return "SideScrollerScene";
  if (game == "crowd" || game == "crowd-endless") return "CrowdRunnerScene";
  return {};
}

namespace {

// Loads the scene and steps the world until a T exists, for at most 600 steps. The outcome of the
// wait is not looked at here: if the controller never appeared, the final lookup returns null and
// the caller reports it. The two extra steps let the new scene run a little before anyone uses it.
template <class T>
T* OpenArcadeScene(testing_support::ShippedGame& game, const std::string& scene) {
  engine::SceneManager::LoadScene(scene);
  game.World().StepUntil([] { return engine::Engine::Instance().FindObjectOfType<T>() != nullptr; }, 600);
  game.World().Step(2);
  return engine::Engine::Instance().FindObjectOfType<T>();
}

}  // namespace

int RunArcade(const RunOptions& options) {
  testing_support::WorldOptions world;
  world.dataDir = options.dataDir.empty() ? engine::DefaultDataDir().string() : options.dataDir;
  world.startUtcMs = SimulatedStartUtcMs(options);
  // Without a seed the start time supplies one, reduced so that it fits an int: 1700000000000
  // becomes 999988107. The start time must therefore be set first.
  world.seed = options.seed >= 0 ? static_cast<int>(options.seed) : static_cast<int>(world.startUtcMs % 1000000007);
  testing_support::ShippedGame game(world);
  if (!game.Start()) {
    std::fprintf(stderr, "orvane: the game did not reach the menu\n");
    return kExitAutoplayStuck;
  }
  // Each named game returns from its own branch, so a name that matches none of them ends up in
  // the side-scroller at the bottom.
  if (options.arcade == "bricks") {
    auto* level = OpenArcadeScene<orvane::BrickBreakerLevelController>(game, "BrickBreakerScene");
    // The check for an empty list also keeps levels[index] and the modulo by levels.size() below
    // valid.
    if (level == nullptr || level->Levels().levels.empty()) {
      std::fprintf(stderr, "orvane: the brick scene did not open with a level\n");
      return kExitAutoplayStuck;
    }
    if (options.autoplayAttempts == 0) {
      game.World().StepSeconds(options.seconds);
      return 0;
    }
    const auto& levels = level->Levels().levels;
    std::size_t index = 0;
    testing_support::BrickBreakerPlayer player(game.World(), *level);
    for (long round = 0; round < options.autoplayAttempts; ++round) {
      const int id = levels[index].id;
      if (!level->StartLevel(id)) return kExitAutoplayStuck;
      game.World().Step(2);
      const auto result = player.PlayLevel();
      std::cout << testing_support::BrickBreakerPlayer::Line(id, result) << std::endl;
      // A win moves on and wraps round, a loss repeats the same level. With three levels, a win at
      // index 2 gives (2 + 1) % 3 = 0.
      if (result.won) index = (index + 1) % levels.size();
    }
    return 0;
  }
  if (options.arcade == "crowd-endless") {
    // The endless course plays in the crowd runner's scene when the session asks for it.
    if (orvane::ControllerManager* registry = orvane::ControllerManager::Instance()) {
      // The flag has to be set before the scene is loaded, and IsEndless below confirms that it
      // took effect.
      if (registry->SessionDataController) registry->SessionDataController->CrowdRunnerEndless = true;
    }
    auto* level = OpenArcadeScene<orvane::CrowdRunLevelController>(game, "CrowdRunnerScene");
    if (level == nullptr || !level->IsEndless()) {
      std::fprintf(stderr, "orvane: the crowd runner scene did not open with its endless course\n");
      return kExitAutoplayStuck;
    }
    if (options.autoplayAttempts == 0) {
      game.World().StepSeconds(options.seconds);
      return 0;
    }
    testing_support::CrowdRunPlayer player(game.World(), *level);
    // One endless run is played however many attempts were asked for; the count only matters for
    // being zero or not.
    const auto result = player.PlayEndlessRun();
    if (result.running) {
      // The crowd outlived the scripted player's ten minutes: the course goes on without end.
      std::cout << testing_support::CrowdRunPlayer::EndlessLine(result, -1) << std::endl;
      return 0;
    }
    // The result popup comes up over the run.
    orvane::PopupController* popups = orvane::ControllerManager::Instance()->PopupController.Get();
    // The wait ends when the active popup is the result popup or after 600 steps. The popup is
    // then looked up again, and if it is missing the line is printed with score -1 and the run
    // counts as stuck.
    game.World().StepUntil(
        [popups] {
          return popups != nullptr && dynamic_cast<orvane::InfinityLevelEndPopup*>(popups->GetCurrentActivePopup());
        },
        600);
    auto* popup =
        popups != nullptr ? dynamic_cast<orvane::InfinityLevelEndPopup*>(popups->GetCurrentActivePopup()) : nullptr;
    std::cout << testing_support::CrowdRunPlayer::EndlessLine(result, popup != nullptr ? popup->Score() : -1)
              << std::endl;
    return popup != nullptr ? 0 : kExitAutoplayStuck;
  }
  if (options.arcade == "crowd") {
    auto* level = OpenArcadeScene<orvane::CrowdRunLevelController>(game, "CrowdRunnerScene");
    if (level == nullptr || level->Courses().courses.empty()) {
      std::fprintf(stderr, "orvane: the crowd runner scene did not open with a course\n");
      return kExitAutoplayStuck;
    }
    if (options.autoplayAttempts == 0) {
      game.World().StepSeconds(options.seconds);
      return 0;
    }
    const auto& courses = level->Courses().courses;
    std::size_t index = 0;
    testing_support::CrowdRunPlayer player(game.World(), *level);
    for (long run = 1; run <= options.autoplayAttempts; ++run) {
      // A finished run's bonus room lays out the next course when the player leaves it.
      const bool laidOut = level->GetState() == orvane::CrowdRunLevelController::State::Waiting;
      // The first run takes the course the scene opened with. Later runs start one explicitly,
      // unless the level is already Waiting with a course laid out; starting it again is then
      // skipped.
      if (run > 1 && !laidOut && !level->StartCourse(courses[index].id)) return kExitAutoplayStuck;
      game.World().Step(2);
      const auto result = player.PlayRun();
      std::cout << testing_support::CrowdRunPlayer::Line(static_cast<int>(run), result) << std::endl;
      if (result.finished) index = (index + 1) % courses.size();
    }
    return 0;
  }
  auto* level = OpenArcadeScene<orvane::SideScrollerLevelController>(game, "SideScrollerScene");
  if (level == nullptr) {
    std::fprintf(stderr, "orvane: the side-scroller scene did not open\n");
    return kExitAutoplayStuck;
  }
  if (options.autoplayAttempts == 0) {
    game.World().StepSeconds(options.seconds);
    return 0;
  }
  testing_support::SideScrollerPlayer player(game.World(), *level);
  for (long run = 1; run <= options.autoplayAttempts; ++run) {
    // The scene opens with its first run ready, so only the second and later ones are started
    // here.
    if (run > 1) level->StartRun();
    const auto result = player.PlayRun();
    std::cout << testing_support::SideScrollerPlayer::Line(static_cast<int>(run), result) << std::endl;
  }
  return 0;
}

}  // namespace orvane_app
