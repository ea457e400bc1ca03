/*
 * Turns a level number into a board: the level text is fetched and parsed through an engine-wide
 * cache, the number is cycled into the recorded range, a copy of the matching record goes into
 * CurrentLevel, and the level generator is handed its items or its shape. Starting, stopping and
 * destroying pass through to that generator and skip it when the scene has none. A lookup that
 * finds no record leaves CurrentLevel empty, and FindNearestLevelId can then name a substitute
 * number.
 */
#include "game/gameplay/levels/LevelController.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/levels/LevelGeneratorController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

// The level file as last read and parsed, one per engine. A level is looked up each time one is
// prepared, in the loading frame of its scene; parsing the whole file there every time costs more
// than the rest of that frame's own work. The shipped resource does not change while the game
// runs and is read once; the preference is compared with the text parsed last.
struct LevelFileCache {
  // Separates not yet read from read and absent: a missing resource leaves resourceText empty and
  // is not looked for again.
  bool resourceRead = false;
  std::optional<std::string> resourceText;
  // Tells a first lookup from a repeat; without it an empty text would equal the initial
  // parsedText and never be parsed, leaving no reason in error.
  bool parsed = false;
  std::string parsedText;
  std::optional<LevelsDTO> levels;
  std::string error;
  std::vector<LevelDTO> sorted;  // levels in ascending levelId
};

LevelFileCache& Cache() { return engine::Engine::Instance().Service<LevelFileCache>(); }

}  // namespace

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
  // Refers into CurrentLevel, so CurrentLevel must not be reset or assigned again before the last
  // use below.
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

// The number asked for, not the record's own, is compared with the tier's minimum level: level 70
// played from record 50 counts as 70. Without a configuration the record's own rows and columns
// stand.
std::pair<int, int> LevelController::GetLevelSize(int levelId, const LevelDTO& level) const {
  const ConfigController* config = _configController.Get();
  if (config == nullptr || !config->IsLevelSizeTierActive || levelId < config->LevelSizeTierMinLevelToActivate) {
    return {level.rowCount, level.columnCount};
  }
  const UserController* user = _userController.Get();
  // Tier 0 is not the same as no tier: the multiplier to the power 0 is 1, yet the cells are still
  // laid out anew, so a 4 x 8 record comes out as 5 x 6.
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

// Replaces the record only; items already on the board stay until DestroyLevel.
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
  // Looked up at each call, so a text set while the game runs takes effect at the next lookup. A
  // preference that is set but empty still wins over the resource, and then fails to parse.
  if (engine::Preferences::HasKey(_levelsJSONKey)) return engine::Preferences::GetString(_levelsJSONKey);
  const std::string resourceName = _levelsResourcesRootFolderRead + "/" + _levelsJSONKey;
  LevelFileCache& cache = Cache();
  if (!cache.resourceRead) {
    cache.resourceText = engine::Resources::LoadText(resourceName);
    cache.resourceRead = true;
  }
  return cache.resourceText.value_or(std::string());
}

LevelController::ParsedLevels LevelController::ReadLevels() const {
  std::string text = GetLevelsJSON();
  LevelFileCache& cache = Cache();
  if (!cache.parsed || cache.parsedText != text) {
    cache.error.clear();
    cache.levels = LevelData::Parse(text, &cache.error);
    cache.sorted = cache.levels ? SortLevelDataByLevelId(cache.levels->levels) : std::vector<LevelDTO>{};
    // Remembered after a failed parse too, so a broken text is not parsed again at each lookup;
    // moved only here, because Parse reads it above.
    cache.parsedText = std::move(text);
    cache.parsed = true;
  }
  return ParsedLevels{cache.levels ? &*cache.levels : nullptr, &cache.sorted, &cache.error};
}

std::optional<LevelDTO> LevelController::LoadLevelData(int levelId) {
  const ParsedLevels file = ReadLevels();
  if (file.levels == nullptr) {
    engine::Debug::LogError("Load level data from resources error -> " + *file.error);
    return std::nullopt;
  }
  const std::vector<LevelDTO>& sorted = *file.sorted;
  if (sorted.empty()) return std::nullopt;
  // The highest recorded number ends the range. With 50 as the last, level 51 looks for record 31
  // and level 70 for record 50.
  const int wanted = LevelData::CycleLevelId(levelId, sorted.back().levelId);
  for (const LevelDTO& level : file.levels->levels) {
    // Returns a copy, so the level in play outlives a later parse that replaces the cached
    // records.
    if (level.levelId == wanted) return level;
  }
  return std::nullopt;
}

// Cycles the number first, then takes the smallest distance: with records 1 to 50 but no 31, level
// 51 cycles to 31, finds 30 and 32 both one away, and gives 30.
std::optional<int> LevelController::FindNearestLevelId(int levelId) {
  const ParsedLevels file = ReadLevels();
  if (file.levels == nullptr || file.levels->levels.empty()) return std::nullopt;
  const std::vector<LevelDTO>& sorted = *file.sorted;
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
