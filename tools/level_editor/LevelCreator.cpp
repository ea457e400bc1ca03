/*
 * Edits one level record at a time inside a JSON level file, with the object's public fields as
 * the buffer between disk and user. Reading runs in layers: ReadText gets the bytes, ReadLevels
 * turns them into typed records plus the raw JSON, and LoadLevelData picks one record for
 * LoadLevel to copy into the fields. Saving goes the other way through ToLevelData and
 * SaveLevelData, which reads the file afresh, merges the record into the raw JSON and checks the
 * result before replacing the file. No file content is cached between calls; only the fields, the
 * path and _lastReadFailed persist.
 */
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

// Walks arrays and objects recursively and rewrites float numbers in place. A value is changed
// only if it survives the trip through single precision: 1.2999999523162354 equals 1.3f exactly,
// so it becomes the double nearest to the text 1.3. A double 0.1 differs from 0.1f and is left
// alone, as are integers.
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

// Takes its argument by value, so the shortening works on a copy and the caller's JSON keeps its
// numbers.
std::string LevelCreator::CompactJson(engine::Json json) {
  ShortenFloats(json);
  return json.dump();
}

std::vector<LevelDTO> LevelCreator::SortLevelDataByLevelId(const std::vector<LevelDTO>& levels) {
  return LevelData::SortLevelDataByLevelId(levels);
}

// Must stay in step with FromLevelData. A record member that is not copied in both would be saved
// with the default of LevelDTO instead of the value loaded, because SaveLevelData overwrites each
// member that the record serialises.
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

// The category numbers are cast to the enum with no range check here.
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

// These are not the values of a freshly built editor, which starts at 8 rows, 5 columns, 2 pairs
// and 360 for the time. After a reset both LoadLevel and SaveLevel return LevelIdEmpty until the
// fields are filled in.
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
  std::string error;
  return ReadText(error).value_or(std::string());
}

std::optional<std::string> LevelCreator::ReadText(std::string& error) const {
  const std::string name = "the level file " + _workingFile.string();
  std::error_code ec;
  // What the path names, through a symbolic link: only a regular file is read, since a device or a
  // pipe would be read for ever.
  const std::filesystem::file_status status = std::filesystem::status(_workingFile, ec);
  // A failed status query is reported as a missing file too. This case sets only the error text;
  // LoadLevelData and SaveLevelData log it, GetLevelsJSON drops it.
  if (ec || !std::filesystem::exists(status)) {
    error = name + " is missing or empty";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = name + " is not a regular file (a folder, a device or a pipe); it is not read";
    engine::Debug::LogError(engine::Format("Get Levels JSON error -> {0}", error));
    return std::nullopt;
  }
  // The level loader parses no more than this; a larger file is not read at all.
  std::optional<std::string> text = engine::ReadWholeFile(_workingFile, kMaxFileBytes);
  if (!text) {
    error = engine::Format("{0} cannot be read, or holds more than {1} bytes", name, kMaxFileBytes);
    engine::Debug::LogError(engine::Format("Get Levels JSON error -> {0}", error));
    return std::nullopt;
  }
  if (text->empty()) {
    error = name + " is missing or empty";
    return std::nullopt;
  }
  return text;
}

std::optional<LevelCreator::LevelFile> LevelCreator::ReadLevels(std::string& error) const {
  const std::optional<std::string> text = ReadText(error);
  if (!text) return std::nullopt;
  const std::string name = "the level file " + _workingFile.string();
  std::string why;
  std::optional<engine::Json> json = engine::ParseJson(*text, &why);
  if (!json) {
    error = name + " is not JSON (" + why + ")";
    return std::nullopt;
  }
  // The order of the tests matters: contains and the lookup run only once the root is known to be
  // an object.
  if (!json->is_object() || !json->contains("levels") || !(*json)["levels"].is_array()) {
    error = name + " has no levels array";
    return std::nullopt;
  }
  LevelFile file;
  try {
    from_json(*json, file.levels);
  } catch (const std::exception& e) {
    error = name + " does not hold level records: " + e.what();
    return std::nullopt;
  }
  // The game plays the first record of a level and never the others: a file with two is refused
  // until one goes, so an edit never lands on the record the game ignores.
  std::vector<int> ids;
  for (const LevelDTO& level : file.levels.levels) ids.push_back(level.levelId);
  // Sorting brings equal ids side by side, which adjacent_find needs: 7, 3, 7 becomes 3, 7, 7 and
  // the first 7 is reported. Only this list of ids is sorted, not the records.
  std::sort(ids.begin(), ids.end());
  if (auto twice = std::adjacent_find(ids.begin(), ids.end()); twice != ids.end()) {
    error = engine::Format("{0} holds level {1} twice; the game would play only the first record", name, *twice);
    return std::nullopt;
  }
  // The JSON is moved only after the typed records have been read from it. SaveLevelData edits
  // this JSON rather than the records.
  file.json = std::move(*json);
  return file;
}

std::optional<LevelDTO> LevelCreator::LoadLevelData(int levelId) {
  std::string error;
  std::optional<LevelFile> file = ReadLevels(error);
  // An empty return has two meanings, an unusable file or no such level; this flag, set on every
  // call, lets LoadLevel tell them apart.
  _lastReadFailed = !file;
  if (!file) {
    engine::Debug::LogError(engine::Format("Load level data from resources error -> {0}", error));
    return std::nullopt;
  }
  for (const LevelDTO& level : file->levels.levels) {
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
  // Reached only with a record in hand, so a failed load leaves the fields as they were.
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
  // Read again on each save, so changes made to other records since the last load are kept.
  std::optional<LevelFile> file = ReadLevels(error);
  if (!file) return fail(Result::FileUnusable, error);

  // The records as JSON, so that members this editor does not know (in the file's root and in
  // each record) stay as they are; the saved record keeps those of the record it replaces.
  engine::Json& records = file->json["levels"];
  // Stays an empty object when the level is new; the record is then made of the editor's own
  // members alone.
  engine::Json record = engine::Json::object();
  for (auto it = records.begin(); it != records.end(); ++it) {
    if ((*it)["levelId"].get<int>() == levelData.levelId) {
      record = *it;
      records.erase(it);
      // The erase invalidates the iterator, so the loop must end here. One match is enough, since
      // ReadLevels refuses repeated ids.
      break;
    }
  }
  const engine::Json fields = levelData;
  for (const auto& [member, value] : fields.items()) record[member] = value;
  records.push_back(std::move(record));
  // The saved record was appended, so it has to be moved into place: saving level 2 into 1, 2, 4
  // gives 1, 4, 2 and then 1, 2, 4.
  std::stable_sort(records.begin(), records.end(), [](const engine::Json& a, const engine::Json& b) {
    return a["levelId"].get<int>() < b["levelId"].get<int>();
  });

  // The game leaves out records it cannot play: such a file is never written.
  std::vector<LevelDTO> list;
  // Checks all records, not just the saved one, so an unplayable record elsewhere in the file also
  // blocks the save.
  for (const engine::Json& entry : records) {
    LevelDTO level;
    from_json(entry, level);
    const std::string why = LevelData::Validate(level);
    if (!why.empty()) {
      return fail(Result::Refused, "level " + std::to_string(level.levelId) + " would be left out by the game: " + why);
    }
    list.push_back(std::move(level));
  }
  const std::string text = CompactJson(file->json);
  std::string parseError;
  std::optional<LevelsDTO> check = LevelData::Parse(text, &parseError);
  // Parses the very text to be written; a lower count means the loader dropped a record that
  // passed the check above.
  if (!check || check->levels.size() != list.size()) {
    return fail(Result::Refused, "the game would not read the result: " + parseError);
  }
  // Without this limit a save could produce a file that ReadText then refuses to open. Exactly
  // kMaxFileBytes is still allowed.
  if (text.size() > kMaxFileBytes) {
    return fail(Result::Refused, engine::Format("the result would hold more than {0} bytes", kMaxFileBytes));
  }
  // A symbolic link keeps pointing at the file it names: that file is replaced, never the link.
  std::error_code ec;
  std::filesystem::path target = _workingFile;
  if (std::filesystem::is_symlink(_workingFile, ec)) {
    target = std::filesystem::canonical(_workingFile, ec);
    if (ec) return fail(Result::WriteFailed, "cannot resolve the link " + _workingFile.string());
  }
  if (!engine::WriteFileAtomically(target, text)) {
    return fail(Result::WriteFailed, "cannot write " + target.string());
  }
  return Result::Done;
}

}  // namespace orvane
