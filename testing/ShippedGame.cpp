/*
 * Drives the real game from start-up to a running level inside a headless world, by stepping
 * frames until the game's own scene and state changes show up. Start comes first and reaches the
 * menu; OpenLevel then writes the player's progress, opens the gameplay scene and waits for play.
 * Opening the scene fills the shared references to its controllers, which StartLevel and the
 * camera lookup depend on. Waits are bounded by frame counts, so a stalled game gives false
 * instead of hanging.
 */
#include "testing/ShippedGame.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/levels/GameStates.h"
#include "game/profile/UserController.h"

namespace testing_support {

namespace {

using orvane::ControllerManager;
using orvane::GameConstants;

// Frames the start-up and a scene change may take at most.
constexpr int kStartUpFrames = 1200;
// Bounds each wait separately: OpenGameplayScene waits twice, so its scene change can take up to
// 1200 frames.
constexpr int kSceneChangeFrames = 600;
// Frames the course may take from the scene's start to play (an interstitial, the UFO, boosts).
constexpr int kLevelStartFrames = 900;
// The stock of a power-up the player never held.
constexpr int kNeverHeldPowerUpStock = 3;

// A registry or loading controller that does not exist yet counts as not done, so a wait on this
// keeps stepping.
bool SceneChangeDone() {
  ControllerManager* registry = ControllerManager::Instance();
  return registry != nullptr && registry->SceneLoadingController &&
         !registry->SceneLoadingController->IsChangingScene();
}

}  // namespace

ShippedGame::ShippedGame(WorldOptions options) : world_(std::move(options)) {}

bool ShippedGame::Start() {
  orvane::RegisterGameScenes();
  engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
  const std::string menu(GameConstants::TOKEN_SCENE_NAME_MENU);
  if (!world_.StepUntil([&] { return engine::SceneManager::GetActiveScene().name == menu; }, kStartUpFrames)) {
    return false;
  }
  return world_.StepUntil(SceneChangeDone, kSceneChangeFrames);
}

// The controller references are replaced only after the scene has opened; an earlier failure
// leaves them as they were.
bool ShippedGame::OpenGameplayScene() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr || !registry->SceneLoadingController) return false;
  const std::string gameplay(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY);
  // Counts activations instead of checking the active scene's name, which would already match when
  // gameplay is reopened from gameplay.
  int loads = 0;
  const engine::Subscription loaded = world_.Engine().ActiveSceneChanged().Subscribe(
      [&](engine::Scene, engine::Scene to) { loads += to.name == gameplay; });
  registry->SceneLoadingController->OpenScene(gameplay, false);
  const bool opened = world_.StepUntil([&] { return loads > 0; }, kSceneChangeFrames) &&
                      world_.StepUntil(SceneChangeDone, kSceneChangeFrames);
  // Runs on success and failure alike, because the handler captures the local count by reference.
  world_.Engine().ActiveSceneChanged().Unsubscribe(loaded);
  if (!opened) return false;
  world_.Step(1);  // the scene's components start
  engine::Engine& engine = world_.Engine();
  course_ = engine.FindObjectOfType<orvane::GamePlaySceneController>();
  board_ = engine.FindObjectOfType<orvane::PairMatchController>();
  levels_ = engine.FindObjectOfType<orvane::LevelController>();
  generator_ = engine.FindObjectOfType<orvane::LevelGeneratorController>();
  input_ = engine.FindObjectOfType<orvane::InputController>();
  return course_ && board_ && levels_ && generator_ && input_;
}

// Walks the packs in order, paying each one's level offset out of the wins. With offsets 5 and 10,
// 12 wins leave 7 and then -3, so the result is Default and one more pack; exactly 5 wins also
// earn that pack. The walk ends when the next pack is the one just added.
std::vector<orvane::PairMatchPacks> ShippedGame::PacksAfterWins(int wonLevels) const {
  std::vector<orvane::PairMatchPacks> packs;
  ControllerManager* registry = ControllerManager::Instance();
  const orvane::PairController* pairs = registry != nullptr ? registry->PairController.Get() : nullptr;
  if (pairs == nullptr) return packs;
  packs.push_back(orvane::PairMatchPacks::Default);
  int wins = wonLevels;
  for (orvane::PairMatchPacks pack = pairs->GetNextPairMatchPack(orvane::PairMatchPacks::Default); pack != packs.back();
       pack = pairs->GetNextPairMatchPack(pack)) {
    wins -= pairs->GetPairMatchPackLevelOffset(pack);
    if (wins < 0) break;
    packs.push_back(pack);
  }
  return packs;
}

// Being at level N means N - 1 wins, so level 1 is given no wins to spend on packs.
void ShippedGame::SetProgressTo(int levelId) {
  ControllerManager* registry = ControllerManager::Instance();
  orvane::UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  if (user == nullptr) return;
  const std::vector<orvane::PairMatchPacks> packs = PacksAfterWins(levelId - 1);
  user->SetUserLevel(levelId);
  user->SetPairMatchPackInventory(packs);
  user->SetLastEarnedPairMatchPack(packs.empty() ? orvane::PairMatchPacks::Default : packs.back());
}

// Presses nothing: it waits for the course to leave BeforeGame by itself. Any state but InGame, or
// a course destroyed meanwhile, gives false.
bool ShippedGame::StartLevel(int levelId) {
  ControllerManager* registry = ControllerManager::Instance();
  const orvane::UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  if (user == nullptr || user->GetUserLevel() != levelId || !course_) return false;
  const engine::Ref<orvane::GamePlaySceneController> course = course_;
  return world_.StepUntil([&] { return !course || course->CurrentState != orvane::GameStates::BeforeGame; },
                          kLevelStartFrames) &&
         course && course->CurrentState == orvane::GameStates::InGame && levels_ && levels_->CurrentLevel;
}

// Progress goes first, since StartLevel refuses a level that differs from the user's.
bool ShippedGame::OpenLevel(int levelId) {
  SetProgressTo(levelId);
  return OpenGameplayScene() && StartLevel(levelId);
}

// A listed power-up returns its amount, even zero; only an unlisted one gets the default of 3.
// Without a user the stock is 0.
int ShippedGame::PowerUpStock(orvane::PowerUpTypes type) const {
  ControllerManager* registry = ControllerManager::Instance();
  const orvane::UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  if (user == nullptr) return 0;
  for (const orvane::PowerUpDTO& powerUp : user->GetPowerUpList()) {
    if (powerUp.powerUpType == type) return powerUp.powerUpAmount;
  }
  return kNeverHeldPowerUpStock;
}

engine::Camera* ShippedGame::GameCamera() const {
  orvane::PairMatchController* board = Board();
  return board != nullptr ? board->GetSceneReferences()._gameCamera.Get() : nullptr;
}

}  // namespace testing_support
