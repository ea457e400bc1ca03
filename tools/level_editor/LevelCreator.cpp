#include "tools/level_editor/LevelCreator.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "game/gameplay/levels/LevelData.h"

namespace orvane {
namespace {

void ShortenFloats(engine::Json& j) {
  if (j.is_structured()) {
    for (auto& child : j) ShortenFloats(child);
    return;
  }
  if (!j.is_number_float()) return;
  const double value = j.get<double>();
  const auto single = static_cast<float>(value);
  if (static_cast<double>(single) != value) return;
  if (auto shortest = engine::ParseDouble(engine::RoundTripText(single))) j = *shortest;
}

}  // namespace

std::filesystem::path LevelCreator::DefaultWorkingFile() {
  return engine::DefaultAssetsDir() / _levelsResourcesRootFolderRead / (std::string(_levelsJSONKey) + ".json");
}

std::string LevelCreator::CompactJson(engine::Json json) {
  ShortenFloats(json);
  return json.dump();
}

std::vector<LevelDTO> LevelCreator::SortLevelDataByLevelId(const std::vector<LevelDTO>& levels) {
  return LevelData::SortLevelDataByLevelId(levels);
}

LevelDTO LevelCreator::ToLevelData() const {
  LevelDTO level;
  level.levelId = LevelId;
  level.pairMatchCategoryPrimary = static_cast<int>(PairMatchCategoryPrimary);
  level.pairMatchCategorySecondary = static_cast<int>(PairMatchCategorySecondary);
  level.rowCount = RowCount;
  level.columnCount = ColumnCount;
  level.pairCount = PairCount;
  level.levelTime = LevelTime;
  level.itemScale = ItemScale;
  level.isTutorialLevel = IsTutorialLevel;
  level.tutorialItems = TutorialItems;
  level.tutorialSteps = TutorialSteps;
  return level;
}

void LevelCreator::FromLevelData(const LevelDTO& level) {
  LevelId = level.levelId;
  PairMatchCategoryPrimary = static_cast<PairMatchCategories>(level.pairMatchCategoryPrimary);
  PairMatchCategorySecondary = static_cast<PairMatchCategories>(level.pairMatchCategorySecondary);
  RowCount = level.rowCount;
  ColumnCount = level.columnCount;
  PairCount = level.pairCount;
  LevelTime = level.levelTime;
  ItemScale = level.itemScale;
  IsTutorialLevel = level.isTutorialLevel;
  TutorialItems = level.tutorialItems;
  TutorialSteps = level.tutorialSteps;
}

void LevelCreator::ResetFields() {
  LevelId = 0;
  PairMatchCategoryPrimary = PairMatchCategories::Random;
  PairMatchCategorySecondary = PairMatchCategories::Random;
  RowCount = 0;
  ColumnCount = 0;
  PairCount = 0;
  LevelTime = 0;
  ItemScale = {0.0f, 0.0f, 0.0f};
  IsTutorialLevel = false;
  TutorialItems.clear();
  TutorialSteps.clear();
}

std::string LevelCreator::GetLevelsJSON() const {
  std::error_code ec;
  if (!std::filesystem::exists(_workingFile, ec)) return {};
  std::optional<std::string> text = engine::ReadWholeFile(_workingFile);
  if (!text) {
    engine::Debug::LogError(engine::Format("Get Levels JSON error -> {0}", "cannot read " + _workingFile.string()));
    return {};
  }
  return *text;
}

std::optional<LevelsDTO> LevelCreator::ReadLevels(std::string& error) const {
  const std::string text = GetLevelsJSON();
  if (text.empty()) {
    error = "the level file " + _workingFile.string() + " is missing or empty";
    return std::nullopt;
  }
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json) {
    error = "the level file " + _workingFile.string() + " is not JSON";
    return std::nullopt;
  }
  if (!json->is_object() || !json->contains("levels") || !(*json)["levels"].is_array()) {
    error = "the level file " + _workingFile.string() + " has no levels array";
    return std::nullopt;
  }
  try {
    LevelsDTO levels;
    from_json(*json, levels);
    return levels;
  } catch (const std::exception& e) {
    error = "the level file " + _workingFile.string() + " does not hold level records: " + e.what();
    return std::nullopt;
  }
}

std::optional<LevelDTO> LevelCreator::LoadLevelData(int levelId) {
  std::string error;
  std::optional<LevelsDTO> levels = ReadLevels(error);
  _lastReadFailed = !levels;
  if (!levels) {
    engine::Debug::LogError(engine::Format("Load level data from resources error -> {0}", error));
    return std::nullopt;
  }
  for (const LevelDTO& level : levels->levels) {
    if (level.levelId == levelId) return level;
  }
  return std::nullopt;
}

LevelCreator::Result LevelCreator::LoadLevel() {
  if (!ShouldLoadLevel()) {
    engine::Debug::LogWarning(engine::Format("Level Id empty! Level Id: {0}", LevelId));
    return Result::LevelIdEmpty;
  }
  std::optional<LevelDTO> level = LoadLevelData(LevelId);
  if (!level) {
    engine::Debug::LogWarning("Level Not Exist!");
    return _lastReadFailed ? Result::FileUnusable : Result::LevelNotExist;
  }
  FromLevelData(*level);
  return Result::Done;
}

LevelCreator::Result LevelCreator::SaveLevel() {
  if (!ShouldSaveLevel()) {
    engine::Debug::LogWarning(engine::Format("Level Id empty! Level Id: {0}", LevelId));
    return Result::LevelIdEmpty;
  }
  return SaveLevelData(ToLevelData());
}

LevelCreator::Result LevelCreator::SaveLevelData(const LevelDTO& levelData) {
  auto fail = [](Result result, const std::string& why) {
    engine::Debug::LogError(engine::Format("Save level data to resources error -> {0}", why));
    return result;
  };
  std::string error;
  std::optional<LevelsDTO> levels = ReadLevels(error);
  if (!levels) return fail(Result::FileUnusable, error);

  std::vector<LevelDTO>& list = levels->levels;
  auto same = std::find_if(list.begin(), list.end(), [&](const LevelDTO& l) { return l.levelId == levelData.levelId; });
  if (same != list.end()) list.erase(same);
  list.push_back(levelData);
  list = SortLevelDataByLevelId(list);

  // The game leaves out records it cannot play: such a file is never written.
  for (const LevelDTO& level : list) {
    const std::string why = LevelData::Validate(level);
    if (!why.empty()) {
      return fail(Result::Refused, "level " + std::to_string(level.levelId) + " would be left out by the game: " + why);
    }
  }
  const std::string text = CompactJson(*levels);
  std::string parseError;
  std::optional<LevelsDTO> check = LevelData::Parse(text, &parseError);
  if (!check || check->levels.size() != list.size()) {
    return fail(Result::Refused, "the game would not read the result: " + parseError);
  }
  if (!engine::WriteFileAtomically(_workingFile, text)) {
    return fail(Result::WriteFailed, "cannot write " + _workingFile.string());
  }
  return Result::Done;
}

}  // namespace orvane
