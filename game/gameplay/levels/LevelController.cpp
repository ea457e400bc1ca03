#include "game/gameplay/levels/LevelController.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/levels/LevelGeneratorController.h"
#include "game/profile/UserController.h"

namespace orvane {

void LevelController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _configController = registry->ConfigController;
  }
}

void LevelController::PrepareLevel(int levelId) {
  CurrentLevel.reset();
  CurrentLevel = LoadLevelData(levelId);
  if (!CurrentLevel) {
    engine::Debug::LogError("LevelController: no level data for level " + std::to_string(levelId) +
                            "; no board is generated");
    return;
  }
  orvane::LevelGeneratorController* generator = _sceneReferences._levelGeneratorController.Get();
  if (generator == nullptr) {
    engine::Debug::LogError("LevelController: no level generator in the scene; no board is generated");
    return;
  }
  const LevelDTO& level = *CurrentLevel;
  if (level.isTutorialLevel) {
    generator->PrepareLevelGenerationFromTutorialData(levelId, level.tutorialItems);
    return;
  }
  const auto [rows, columns] = GetLevelSize(levelId, level);
  _logController.Log("Preparing level " + std::to_string(levelId) + " (record " + std::to_string(level.levelId) +
                     ") on " + std::to_string(rows) + " x " + std::to_string(columns) + " cells");
  generator->PrepareLevelGeneration(levelId, level.pairMatchCategoryPrimary, level.pairMatchCategorySecondary, rows,
                                    columns, level.pairCount, level.itemScale);
}

std::pair<int, int> LevelController::GetLevelSize(int levelId, const LevelDTO& level) const {
  const ConfigController* config = _configController.Get();
  if (config == nullptr || !config->IsLevelSizeTierActive || levelId < config->LevelSizeTierMinLevelToActivate) {
    return {level.rowCount, level.columnCount};
  }
  const UserController* user = _userController.Get();
  const int tier = user != nullptr ? user->GetLevelSizeDifficultyTier() : 0;
  return LevelData::LevelSizeTierShape(level.rowCount, level.columnCount, tier, config->LevelSizeTierPowMultiplier);
}

void LevelController::PrepareLevelFromProgressData(int levelId, const std::vector<ProgressItem>& progressItems) {
  CurrentLevel.reset();
  CurrentLevel = LoadLevelData(levelId);
  if (!CurrentLevel) {
    engine::Debug::LogError("LevelController: no level data for the saved level " + std::to_string(levelId));
  }
  if (orvane::LevelGeneratorController* generator = _sceneReferences._levelGeneratorController.Get()) {
    // The items come back at the size the level gives its items; without a record, at the
    // generator's own snapshot size.
    if (CurrentLevel) {
      generator->PrepareLevelGenerationFromProgressData(levelId, progressItems, CurrentLevel->itemScale);
    } else {
      generator->PrepareLevelGenerationFromProgressData(levelId, progressItems);
    }
  } else {
    engine::Debug::LogError("LevelController: no level generator in the scene; the saved board is not rebuilt");
  }
}

void LevelController::LoadLevel(int levelId) { CurrentLevel = LoadLevelData(levelId); }

void LevelController::UnloadLevel() { CurrentLevel.reset(); }

void LevelController::StartLevel() {
  if (orvane::LevelGeneratorController* generator = _sceneReferences._levelGeneratorController.Get()) {
    generator->StartLevelGeneration();
  }
}

void LevelController::StopLevel() {
  if (orvane::LevelGeneratorController* generator = _sceneReferences._levelGeneratorController.Get()) {
    generator->StopLevelGeneration();
  }
}

void LevelController::DestroyLevel() {
  if (orvane::LevelGeneratorController* generator = _sceneReferences._levelGeneratorController.Get()) {
    generator->DestroyLevelGeneration();
  }
  CurrentLevel.reset();
}

std::string LevelController::GetLevelsJSON() const {
  if (engine::Preferences::HasKey(_levelsJSONKey)) return engine::Preferences::GetString(_levelsJSONKey);
  const std::string resourceName = _levelsResourcesRootFolderRead + "/" + _levelsJSONKey;
  return engine::Resources::LoadText(resourceName).value_or(std::string());
}

std::optional<LevelDTO> LevelController::LoadLevelData(int levelId) {
  std::string error;
  std::optional<LevelsDTO> levels = LevelData::Parse(GetLevelsJSON(), &error);
  if (!levels) {
    engine::Debug::LogError("Load level data from resources error -> " + error);
    return std::nullopt;
  }
  const std::vector<LevelDTO> sorted = SortLevelDataByLevelId(levels->levels);
  if (sorted.empty()) return std::nullopt;
  const int wanted = LevelData::CycleLevelId(levelId, sorted.back().levelId);
  for (const LevelDTO& level : levels->levels) {
    if (level.levelId == wanted) return level;
  }
  return std::nullopt;
}

std::optional<int> LevelController::FindNearestLevelId(int levelId) {
  std::optional<LevelsDTO> levels = LevelData::Parse(GetLevelsJSON());
  if (!levels || levels->levels.empty()) return std::nullopt;
  const std::vector<LevelDTO> sorted = SortLevelDataByLevelId(levels->levels);
  const int wanted = LevelData::CycleLevelId(levelId, sorted.back().levelId);
  std::optional<int> nearest;
  long long bestDistance = 0;
  for (const LevelDTO& level : sorted) {
    const long long distance = std::llabs(static_cast<long long>(level.levelId) - wanted);
    // Ascending order: the first of equal distances is the lower number.
    if (!nearest || distance < bestDistance) {
      nearest = level.levelId;
      bestDistance = distance;
    }
  }
  return nearest;
}

std::vector<LevelDTO> LevelController::SortLevelDataByLevelId(const std::vector<LevelDTO>& levels) {
  return LevelData::SortLevelDataByLevelId(levels);
}

Bounds LevelController::GetOrthographicCameraBounds() const {
  return CommonUtil::OrthographicBounds(_sceneReferences._gameCamera.Get());
}

}  // namespace orvane
