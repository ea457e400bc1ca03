#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/MathUtil.h"
#include "game/gameplay/levels/LevelsDTO.h"
#include "game/profile/PairMatchCategories.h"

namespace orvane {

// The designer's editor of single level records in a working level file (the game's level file
// format). It holds the fields of one record; LoadLevel copies a record of the file into them,
// SaveLevel writes them back as a record, ResetFields clears them. Unlike the game it never looks
// at the preference store and never wraps level numbers.
//
// A save reads the whole file, replaces the record of the same level (or adds it), sorts the
// records by level and writes the file as compact JSON through the game's atomic replace, so a
// failed or interrupted save leaves the old file; members it does not know, in the file and in
// the record, are kept. A symbolic link given as the file is followed: the file it names is
// replaced. Only a regular file of at most the level loader's size is read, and a file that holds
// one level twice is refused (the game would play one record and ignore the other). It writes nothing when the file is
// missing, empty or not a level file (it cannot start a new file), and nothing that the game's level loader would leave
// out: every record of the result must pass the game's own check. Messages go to the engine log,
// warnings as warnings and failures as errors.
class LevelCreator {
 public:
  static constexpr std::string_view _levelsJSONKey = "Levels-Creator";
  static constexpr std::string_view _levelsResourcesRootFolderRead = "Levels";
  // The most the game's level loader parses of a level file; a larger file is neither read nor
  // written.
  static constexpr std::size_t kMaxFileBytes = engine::JsonLimits::kDefaultMaxBytes;

  // How an action ended.
  enum class Result {
    Done,
    LevelIdEmpty,   // the fields do not name a level to load, or hold a number not above 0 for a save
    LevelNotExist,  // the file has no record of that level
    FileUnusable,   // the file is missing, empty, unreadable or not a level file
    Refused,        // the game would leave a record of the result out
    WriteFailed,
  };

  // The fields of one level record, with a new level's values.
  int LevelId = 0;
  PairMatchCategories PairMatchCategoryPrimary = PairMatchCategories::Random;
  PairMatchCategories PairMatchCategorySecondary = PairMatchCategories::Random;
  int RowCount = 8;
  int ColumnCount = 5;
  int PairCount = 2;
  int LevelTime = 360;
  engine::Vec3 ItemScale{1.25f, 1.25f, 1.25f};
  bool IsTutorialLevel = false;
  std::vector<TutorialItemDTO> TutorialItems;
  std::vector<TutorialStepDTO> TutorialSteps;

  // Works on `workingFile`.
  explicit LevelCreator(std::filesystem::path workingFile) : _workingFile(std::move(workingFile)) {}
  // The working file when none is given: Levels/Levels-Creator.json in the game's content folder.
  static std::filesystem::path DefaultWorkingFile();
  const std::filesystem::path& WorkingFile() const { return _workingFile; }

  bool ShouldLoadLevel() const { return LevelId > 0; }
  bool ShouldSaveLevel() const {
    return LevelId > 0 && RowCount > 0 && ColumnCount > 0 && PairCount > 0 && LevelTime > 0;
  }

  // Copies the first record of LevelId into the fields.
  Result LoadLevel();
  // Writes the fields into the file as the record of LevelId.
  Result SaveLevel();
  // Every number and category 0, the item scale (0, 0, 0), no tutorial and no tutorial lists.
  void ResetFields();

  // The fields as a record, and a record into the fields.
  LevelDTO ToLevelData() const;
  void FromLevelData(const LevelDTO& level);

  // The first record of `levelId` in file order; empty (logged) when the file cannot be read.
  std::optional<LevelDTO> LoadLevelData(int levelId);
  Result SaveLevelData(const LevelDTO& levelData);
  // The working file's text; empty when it is missing, not a regular file, larger than
  // kMaxFileBytes or cannot be read (all but the first logged).
  std::string GetLevelsJSON() const;
  // A new list in ascending levelId; equal ids keep their order.
  static std::vector<LevelDTO> SortLevelDataByLevelId(const std::vector<LevelDTO>& levels);
  // Compact JSON text in which numbers from single-precision fields have their shortest decimal
  // form (1.3, not 1.2999999523162354); they read back as the same values.
  static std::string CompactJson(engine::Json json);

 private:
  // The working file as records and as the JSON it holds; empty with `error` set when it is not a
  // level file, or holds one level twice.
  struct LevelFile {
    LevelsDTO levels;
    engine::Json json;
  };
  std::optional<LevelFile> ReadLevels(std::string& error) const;
  std::optional<std::string> ReadText(std::string& error) const;

  std::filesystem::path _workingFile;
  bool _lastReadFailed = false;
};

}  // namespace orvane
