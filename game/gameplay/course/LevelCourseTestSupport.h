#pragma once
// Test support for the level course: the game after its real start-up, "GameplayScene" opened the
// way the game opens it (through the scene loader, with the fade), and the scripted player set to
// play a level through quickly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/InputController.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"
#include "testing/BackendTestSupport.h"
#include "testing/MonetisationTestSupport.h"
#include "testing/ScriptedPlayer.h"
#include "testing/TouchInjector.h"

namespace testing_support {

using namespace orvane;

// The player's stock of a power-up (-1 without an entry) and how often it was used.
inline int PowerUpStock(const UserController& user, PowerUpTypes type) {
  for (const PowerUpDTO& entry : user.GetPowerUpList()) {
    if (entry.powerUpType == type) return entry.powerUpAmount;
  }
  return -1;
}
inline int PowerUpUsage(const UserController& user, PowerUpTypes type) {
  for (const PowerUpUsageDTO& entry : user.GetPowerUpUsageList()) {
    if (entry.powerUpType == type) return entry.powerUpUsageAmount;
  }
  return 0;
}

// A fake backend on loopback that hears the events reports of the levels played; the client is
// pointed at it from the moment it is made until it goes.
class EventsReportBackend {
 public:
  EventsReportBackend() : backend(kPepper, kAdminKey) {
    EXPECT_TRUE(backend.Start());
    UseBackend(backend);
  }
  ~EventsReportBackend() { engine::Settings::ClearOverrides(); }

  // Steps `world` until `count` reports came, and some frames more so that a surplus one shows;
  // the solo tournament's stars each report carried.
  std::vector<int> StarsReported(HeadlessWorld& world, std::size_t count) {
    StepUntilAnswered(
        world, [&] { return backend.RequestCount("/app/updateEventsProgress") >= count; }, 600);
    for (int i = 0; i < 10; ++i) {
      if (engine::HttpClient* client = engine::Engine::Instance().FindService<engine::HttpClient>()) {
        client->WaitForActivity(5);
      }
      world.Step(1);
    }
    std::vector<int> stars;
    for (const BackendExchange& report : backend.Exchanges("/app/updateEventsProgress")) {
      stars.push_back(
          engine::ParseJson(report.request.body).value_or(engine::Json::object()).value("starAmountDelta", -1));
    }
    return stars;
  }

  FakeBackend backend;
};

// The game started headless through its real start-up, ready to open levels.
class CourseGame : public testing_support::StartedGame {
 public:
  explicit CourseGame(testing_support::WorldOptions options = BoardWorldOptions(),
                      const std::function<void(StartedGame&)>& atRegistry = {})
      : StartedGame(options, atRegistry) {}

  LifeController& Lives() { return *Registry().LifeController; }

  // Sets the player's level (a level of 0 or less keeps it) and opens "GameplayScene" anew as the
  // pre-level popup's play button does, then steps until the new scene's level is being played
  // (or `maxFrames` ran out). False when it never started.
  bool OpenLevel(int level, int maxFrames = 600) {
    WaitForSceneChange();
    if (level > 0) User().SetUserLevel(level);
    const engine::Ref<GamePlaySceneController> previous(Course());
    Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
    return world.StepUntil(
        [this, previous] {
          GamePlaySceneController* course = Course();
          return course != nullptr && course != previous.Get() && course->CurrentState == GameStates::InGame;
        },
        maxFrames);
  }

  // Steps until a scene change still under way (its fade) has ended: a new one is refused before.
  void WaitForSceneChange() {
    world.StepUntil([this] { return !Registry().SceneLoadingController->IsChangingScene(); }, 600);
  }

  // Sets the player's level and opens "GameplayScene" anew, stepping only until the new course has
  // prepared its board (before the interstitial wait, the UFO and the boosts); false when it never
  // did.
  bool OpenLevelPrepared(int level, int maxFrames = 600) {
    WaitForSceneChange();
    User().SetUserLevel(level);
    const engine::Ref<GamePlaySceneController> previous(Course());
    Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
    return world.StepUntil(
        [this, previous] {
          GamePlaySceneController* course = Course();
          return course != nullptr && course != previous.Get() && Board() != nullptr &&
                 Board()->GetRemainingPairCountOnMatchComplete() > 0;
        },
        maxFrames);
  }

  GamePlaySceneController* Course() const {
    return engine::Engine::Instance().FindObjectOfType<GamePlaySceneController>();
  }
  PairMatchController* Board() const {
    GamePlaySceneController* course = Course();
    return course != nullptr ? course->GetSceneReferences()._pairMatchController.Get() : nullptr;
  }
  engine::Camera* Camera() const {
    GamePlaySceneController* course = Course();
    return course != nullptr ? course->GetSceneReferences()._gameCamera.Get() : nullptr;
  }

  // Loses the level being played by running its countdown out; false when it did not end.
  bool LoseByTimeOver() {
    GamePlaySceneController* course = Course();
    if (course == nullptr) return false;
    course->DecreaseCountdownSeconds(course->CountdownSeconds, false);
    return world.StepUntil([course] { return course->CurrentState == GameStates::AfterGame; }, 300);
  }

  // Steps until the scaled clock moved by `seconds`.
  void StepScaled(double seconds) { world.StepScaledSeconds(seconds); }
  double Now() const { return engine::Time::TimeSinceStart(); }

  // Support-log lines of the popup show operations, in order.
  std::vector<std::string> PopupLines(const std::vector<std::string>& operations) const {
    std::vector<std::string> found;
    for (const std::string& line : supportLines) {
      if (line.find("[PopupController]") == std::string::npos) continue;
      for (const std::string& op : operations) {
        if (line.size() >= op.size() && line.compare(line.size() - op.size(), op.size(), op) == 0) found.push_back(op);
      }
    }
    return found;
  }
  int LogCount(const std::string& fragment) const { return world.CountLog(engine::LogType::Log, fragment); }
};

// Puts the shipped level file, with level `levelId` reshaped to a board of `rows` x `columns`
// cells, into the preference store, where the level loader reads it first: for boards smaller
// than any shipped level holds (every shipped board outlasts the lifts before the first tap).
inline void PlantLevelShape(int levelId, int rows, int columns) {
  auto levels = orvane::LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
  ASSERT_TRUE(levels);
  for (orvane::LevelDTO& level : levels->levels) {
    if (level.levelId != levelId) continue;
    level.rowCount = rows;
    level.columnCount = columns;
  }
  engine::Preferences::SetString("Levels", engine::ToJson(*levels));
}

// The scripted player on the level being played, at the pace of a quick player (a tap every
// three frames, from the first frame on). The level course's own hint press is given by
// PlayToTheEnd; the shuffle is left alone.
inline testing_support::ScriptedPlayer::Options QuickPlay() {
  testing_support::ScriptedPlayer::Options options;
  options.secondsPerTap = 3.0 / 60.0;
  options.secondsBeforeFirstTap = 0.0;
  options.hintStock = 1000;
  options.shuffleStock = 0;
  return options;
}

// Plays the level being played until the course leaves play (won, or lost by its countdown) or
// `maxSeconds` of scaled time pass; false when play did not end. When nothing it needs can be
// reached it presses the hint as the hint button does (the course applies it from the stock).
// `endedAt`, when given, receives the scaled time of the frame in which play ended.
inline bool PlayToTheEnd(CourseGame& game, testing_support::ScriptedPlayer& player, double maxSeconds = 300.0,
                         double* endedAt = nullptr) {
  auto inGame = [&game] {
    const GamePlaySceneController* course = game.Course();
    return course != nullptr && course->CurrentState == GameStates::InGame;
  };
  player.SetHintPress([&game] {
    UserController& user = game.User();
    const int used = PowerUpUsage(user, PowerUpTypes::Hint);
    game.Registry().PowerUpController->PreparePowerUp(PowerUpTypes::Hint);
    return PowerUpUsage(user, PowerUpTypes::Hint) > used;
  });
  const double until = game.Now() + maxSeconds;
  while (inGame() && game.Now() < until) {
    const testing_support::ScriptedPlayer::Result result = player.Play();
    if (!inGame()) {
      if (endedAt != nullptr) *endedAt = result.endedAt;
      return true;
    }
    // Cleared or stopped while the course still plays: the frames until it leaves play.
    for (int frame = 0; frame < 600 && inGame(); ++frame) game.world.Step(1);
    if (!inGame()) {
      if (endedAt != nullptr) *endedAt = game.Now();
      return true;
    }
  }
  return !inGame();
}

}  // namespace testing_support
