/*
 * Decides which records of the level file can be played, and holds the arithmetic for level
 * numbers and board shapes. Parse refuses the whole text only when the JSON, its top object or its
 * levels array is unusable; otherwise each record is converted and passed through Validate by
 * itself, so a bad one costs only itself. The records kept stay in file order, duplicates
 * included.
 */
#include "game/gameplay/levels/LevelData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/profile/PairMatchCategories.h"
#include "game/profile/PairMatchItemTypes.h"
#include "game/profile/SaveProgressController.h"

namespace orvane {

// A snapshot of the board holds at most the items a level may have.
static_assert(SaveProgressController::kMaxProgressItems == LevelData::kMaxBoardItems);

namespace {
bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool PositiveScale(const engine::Vec3& v) { return Finite(v) && v.x > 0 && v.y > 0 && v.z > 0; }
// Has to follow PositiveScale: a NaN axis makes both comparisons false and would pass as in range.
bool ScaleInRange(const engine::Vec3& v) {
  for (float axis : {v.x, v.y, v.z}) {
    if (axis < LevelData::kMinItemScale || axis > LevelData::kMaxItemScale) return false;
  }
  return true;
}
// "itemScale (9.9, 9.9, 9.9) is outside 0.5 to 3", naming the field.
std::string ScaleOutOfRange(const std::string& field, const engine::Vec3& v) {
  return engine::Format("{0} ({1}, {2}, {3}) is outside {4} to {5}", field, v.x, v.y, v.z, LevelData::kMinItemScale,
                        LevelData::kMaxItemScale);
}
}  // namespace

// Gives the first reason a record cannot be played, or an empty string when it can. After the
// shared checks a tutorial level is judged by its items and steps, a normal one by its grid, pairs
// and time.
std::string LevelData::Validate(const LevelDTO& l) {
  if (l.levelId < 1 && l.levelId != kTestLevelId) return "level id below 1";
  if (!ToPairMatchCategories(l.pairMatchCategoryPrimary)) return "unknown primary category";
  if (!ToPairMatchCategories(l.pairMatchCategorySecondary)) return "unknown secondary category";
  if (!PositiveScale(l.itemScale)) return "item scale not a finite positive size";
  if (!ScaleInRange(l.itemScale)) return ScaleOutOfRange("itemScale", l.itemScale);
  if (l.tutorialItems.size() > static_cast<std::size_t>(kMaxBoardItems)) {
    return "more than " + std::to_string(kMaxBoardItems) + " tutorial items";
  }
  if (l.tutorialSteps.size() > static_cast<std::size_t>(kMaxBoardItems)) {
    return "more than " + std::to_string(kMaxBoardItems) + " tutorial steps";
  }
  if (l.isTutorialLevel) {
    if (l.tutorialItems.empty()) return "tutorial level without items";
    std::set<int> ids;
    for (const auto& item : l.tutorialItems) {
      if (!IsDefined(static_cast<PairMatchItemTypes>(item.pairMatchItemType))) return "unknown tutorial item type";
      if (!Finite(item.itemPosition) || !Finite(item.itemRotation) || !PositiveScale(item.itemScale)) {
        return "tutorial item with a non-finite pose";
      }
      if (!ScaleInRange(item.itemScale)) return ScaleOutOfRange("tutorial item itemScale", item.itemScale);
      ids.insert(item.pairMatchItemId);
    }
    for (const auto& step : l.tutorialSteps) {
      // A step that hides the hand may carry any id. The ids of all items are collected
      // beforehand, so their order does not matter.
      if (step.showHand && ids.count(step.pairMatchItemId) == 0) return "tutorial step names no item";
    }
    return {};
  }
  if (l.rowCount < 1 || l.rowCount > kMaxGridCells) return "row count out of range";
  if (l.columnCount < 1 || l.columnCount > kMaxGridCells) return "column count out of range";
  // Rows and columns can each be in range and still leave too few cells: 1 x 2 holds two, short of
  // a triple.
  if (l.rowCount * l.columnCount < GameplayBoardLayout::kPairItemCount) {
    return engine::Format("rowCount {0} x columnCount {1} is an empty board: no room for one triple", l.rowCount,
                          l.columnCount);
  }
  if (l.pairCount < 1 || l.pairCount > kMaxPairCount) return "pair count out of range";
  if (l.levelTime < 1 || l.levelTime > kMaxLevelTime) return "level time out of range";
  return {};
}

// error may be null and is written only on failure. A file whose records are all left out still
// parses and gives an empty list, which is not the same as no value.
std::optional<LevelsDTO> LevelData::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<LevelsDTO> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.empty()) return fail("the level file is empty");
  std::string why;
  auto json = engine::ParseJson(text, &why);
  if (!json) return fail("the level file is not JSON within bounds (" + why + ")");
  if (!json->is_object()) return fail("the level file is not a JSON object");
  const engine::JsonMembers members(*json);
  LevelsDTO out;
  try {
    engine::ReadJsonMember(members, "version", out.version);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("Level file: " + engine::JsonErrorText(e));
  }
  const engine::Json* levels = members.Find("levels");
  if (levels == nullptr || !levels->is_array()) return fail("the level file has no levels array");
  for (std::size_t i = 0; i < levels->size(); ++i) {
    LevelDTO level;
    try {
      engine::ReadJsonValue((*levels)[i], level);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Level file: record " + std::to_string(i) + " left out: " + engine::JsonErrorText(e));
      continue;
    }
    std::string why = Validate(level);
    if (!why.empty()) {
      engine::Debug::LogError("Level file: level " + std::to_string(level.levelId) + " left out: " + why);
      continue;
    }
    out.levels.push_back(std::move(level));
  }
  return out;
}

std::vector<LevelDTO> LevelData::SortLevelDataByLevelId(const std::vector<LevelDTO>& levels) {
  std::vector<LevelDTO> sorted = levels;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const LevelDTO& a, const LevelDTO& b) { return a.levelId < b.levelId; });
  return sorted;
}

// Numbers past the last run through the twenty that end at it: with 50 as the last, first is 31,
// level 51 gives 20 % 20 + 31 = 31 and level 70 gives 39 % 20 + 31 = 50. Subtracting a negative
// first may not fit an int, hence long long.
int LevelData::CycleLevelId(int levelId, int lastLevelId) {
  if (levelId <= lastLevelId) return levelId;
  const long long first = static_cast<long long>(lastLevelId) - 19;
  return static_cast<int>(((static_cast<long long>(levelId) - first) % 20) + first);
}

double LevelData::RoundHalfToEven(double value) { return std::nearbyint(value); }

// Scales the cell count, then picks two whole sides around its root, the smaller first; their
// product may differ from the count. At tier 0 a 4 x 8 board has 32 cells: s is 5.657, c is 6, and
// d is 5.314 rounded to 5, so 5 x 6. At tier 1 with multiplier 1.5, 48 cells give 7 x 7.
std::pair<int, int> LevelData::LevelSizeTierShape(int rowCount, int columnCount, int tier, float multiplier) {
  double cells = RoundHalfToEven(std::pow(static_cast<double>(multiplier), tier) * rowCount * columnCount);
  float s = static_cast<float>(std::sqrt(cells));
  double c = RoundHalfToEven(s);
  double d = RoundHalfToEven(static_cast<double>(s) + (static_cast<double>(s) - c));
  int a = static_cast<int>(c), b = static_cast<int>(d);
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace orvane
