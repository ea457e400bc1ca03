#pragma once
// Test support for the level course: the game after its real start-up, "GameplayScene" opened the
// way the game opens it (through the scene loader, with the fade), and a small player that taps
// the items of one type three at a time through the real touch path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/BoardPhysicsSettings.h"
#include "game/gameplay/GamePlaySceneController.h"
#include "game/gameplay/GameplayBoardLayout.h"
#include "game/gameplay/InputController.h"
#include "game/gameplay/MatchTile.h"
#include "game/gameplay/PairMatchController.h"
#include "game/gameplay/PairMatchItem.h"
#include "game/gameplay/PowerUpController.h"
#include "game/monetisation/MonetisationTestSupport.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"
#include "testing/TouchInjector.h"

namespace orvane::testing_course {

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

inline testing_support::WorldOptions CourseWorldOptions() {
  testing_support::WorldOptions options;
  options.fixedDeltaTime = BoardPhysicsSettings::kFixedDeltaTime;
  return options;
}

// The game started headless through its real start-up, ready to open levels.
class CourseGame : public testing_monetisation::StartedGame {
 public:
  explicit CourseGame(testing_support::WorldOptions options = CourseWorldOptions(),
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
    return course != nullptr ? course->GetSceneReferences().PairMatchController.Get() : nullptr;
  }
  engine::Camera* Camera() const {
    GamePlaySceneController* course = Course();
    return course != nullptr ? course->GetSceneReferences().GameCamera.Get() : nullptr;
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

// A player for tests: taps items on the pile through the touch path, aiming at items the camera
// can see (the first thing a ray through the item's centre meets is the item itself). It picks
// the type whose items are already in the row, else the type with the most visible items, so the
// row never fills while triples can still be made.
class TriplePlayer {
 public:
  explicit TriplePlayer(CourseGame& game) : _game(game) {}

  // Taps one visible item; the frames until it has been taken into the row or refused run.
  bool Tap(PairMatchItem* item) {
    if (item == nullptr) return false;
    const engine::Ref<PairMatchItem> tapped(item);
    testing_support::TouchInjector touch(_game.Camera());
    touch.Tap(item->GetTransform()->GetPosition());
    Step(3);
    return tapped && tapped->IsActivated();
  }

  // Runs frames one at a time, noting the scaled time of the frame in which play ended.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      const bool wasInGame = InGame();
      _game.world.Step(1);
      if (wasInGame && !InGame()) endTime = _game.Now();
    }
  }

  // Items on the pile (not in the row), visible or not.
  std::vector<PairMatchItem*> PileItems() const {
    std::vector<PairMatchItem*> pile;
    if (PairMatchController* board = _game.Board()) {
      for (PairMatchItem* item : board->GetInstantiatedPairMatchItemList()) {
        if (!item->IsActivated()) pile.push_back(item);
      }
    }
    return pile;
  }

  // The first pile item the camera sees; null when there is none.
  PairMatchItem* FirstVisibleItem() const {
    for (PairMatchItem* item : PileItems()) {
      if (IsVisible(item)) return item;
    }
    return nullptr;
  }

  bool IsVisible(PairMatchItem* item) const {
    engine::Camera* camera = _game.Camera();
    if (camera == nullptr || item == nullptr) return false;
    const engine::Vec3 screen = camera->WorldToScreenPoint(item->GetTransform()->GetPosition());
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    if (engine::Physics::Raycast(ray.origin, ray.direction, 40.0f, GameplayBoardLayout::kBlockLayerMask)) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(ray.origin, 0.02f, ray.direction, hit, 40.0f,
                                     GameplayBoardLayout::kPairMatchItemLayerMask)) {
      return false;
    }
    engine::GameObject* go = hit.GetGameObject();
    return go != nullptr && go->GetComponentInParent<PairMatchItem>() == item;
  }

  // The type to tap next: one already in the row when it can be reached, else the type with the
  // most visible items.
  std::optional<PairMatchItemTypes> NextType() const {
    std::map<PairMatchItemTypes, int> visible;
    for (PairMatchItem* item : PileItems()) {
      if (IsVisible(item)) ++visible[item->PairMatchItemType];
    }
    if (PairMatchController* board = _game.Board()) {
      for (MatchTile* tile : board->GetHoldingMatchTiles()) {
        const PairMatchItem* held = tile->GetHoldingPairMatchItem();
        if (held != nullptr && visible.count(held->PairMatchItemType) != 0) return held->PairMatchItemType;
      }
    }
    std::optional<PairMatchItemTypes> best;
    int most = 0;
    for (const auto& [type, count] : visible) {
      if (count > most) {
        best = type;
        most = count;
      }
    }
    return best;
  }

  // Taps items of one type until three of it have gone into the row (or none of it is visible).
  // The number of items taken into the row.
  int TapTriple() {
    const std::optional<PairMatchItemTypes> type = NextType();
    if (!type) return 0;
    int taken = 0;
    for (int attempt = 0; attempt < 6 && taken < 3 && InGame(); ++attempt) {
      PairMatchItem* target = nullptr;
      for (PairMatchItem* item : PileItems()) {
        if (item->PairMatchItemType == *type && IsVisible(item)) {
          target = item;
          break;
        }
      }
      if (target == nullptr) break;
      if (Tap(target)) ++taken;
      if (RowHolds(*type) == 0) break;  // the triple merged
    }
    return taken;
  }

  // Plays until the level ends or `maxSeconds` of scaled time pass; false when it did not end.
  // When nothing it needs can be reached for a while (items hidden under the power-up buttons'
  // corners) it presses the hint, as a player would.
  bool PlayToTheEnd(double maxSeconds = 300.0) {
    const double until = _game.Now() + maxSeconds;
    int stuck = 0;
    while (InGame() && _game.Now() < until) {
      if (TapTriple() == 0) {
        // Nothing reachable: let the pile settle and the merges run.
        Step(10);
        if (++stuck >= 3) {
          UseHint();
          stuck = 0;
        }
      } else {
        stuck = 0;
      }
      Step(2);
    }
    return !InGame();
  }

  // The hint button's press with stock: the level course applies the hint.
  void UseHint() {
    ++hintsUsed;
    _game.Registry().PowerUpController->PreparePowerUp(PowerUpTypes::Hint);
    Step(30);
  }

  int hintsUsed = 0;

  int RowHolds(PairMatchItemTypes type) const {
    int n = 0;
    if (PairMatchController* board = _game.Board()) {
      for (MatchTile* tile : board->GetHoldingMatchTiles()) {
        const PairMatchItem* held = tile->GetHoldingPairMatchItem();
        n += held != nullptr && held->PairMatchItemType == type;
      }
    }
    return n;
  }

  bool InGame() const {
    const GamePlaySceneController* course = _game.Course();
    return course != nullptr && course->CurrentState == GameStates::InGame;
  }

  // The scaled time at which play ended while this player stepped.
  double endTime = -1.0;

 private:
  CourseGame& _game;
};

}  // namespace orvane::testing_course
