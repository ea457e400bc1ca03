/*
 * Keeps the snapshot of an interrupted level in one file and hands it back only if it still
 * describes a playable board. Saving turns the snapshot into text and queues the write; loading
 * reads, parses and validates in that order, and the first step to fail supplies the logged reason
 * and gets the file deleted. Parsing and validation work on their arguments alone, while Start
 * fetches the controllers from the registry.
 */
#include "game/profile/SaveProgressController.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/storage/PersistentFiles.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"

namespace orvane {
namespace {

bool IsFinite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SaveProgressController::SaveProgressController() : _logController(VexoLogLevels::Log, "SaveProgressController") {}

// Without a registry both references stay unset, and ClientTimestamp then falls back to the
// engine's clock.
void SaveProgressController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _timeController = registry->TimeController;
    _pairController = registry->PairController;
  }
}

int SaveProgressController::ClientTimestamp() const {
  if (TimeController* time = _timeController.Get()) return time->GetClientTimestamp();
  // Milliseconds are cut to whole seconds, so 1767225600999 gives 1767225600. With neither a time
  // controller nor an engine the result is 0.
  if (engine::Engine* e = engine::Engine::Current())
    return static_cast<int>(e->GetClock().LocalNowMilliseconds() / 1000);
  return 0;
}

void SaveProgressController::SaveProgressDataToLocal(const Progress& progress) {
  std::string text;
  try {
    // The replace handler swaps invalid UTF-8 for a replacement character instead of throwing. If
    // the conversion throws anyway, the method returns before the write, so an earlier snapshot
    // stays in place.
    text = engine::Json(progress).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    _logController.Log(VexoLogLevels::Warning, std::string("Save progress data local error -> ") + e.what());
    return;
  }
  // Written on the disk writer's thread: the snapshot is taken in play, at a merge, and no frame
  // waits for the disk. A failure there is logged by the writer; the next snapshot writes again.
  engine::PersistentFiles::SaveInBackground(std::string(kProgressFileName), std::move(text));
}

std::optional<Progress> SaveProgressController::LoadProgressDataFromLocal(int matchTileCount) {
  if (!IsProgressDataExistInLocal()) {
    _logController.Log(VexoLogLevels::Warning, "There is no progress data in local!");
    return std::nullopt;
  }
  // This text survives only if the read fails; a failed parse or validation overwrites it, and a
  // passed validation empties it.
  std::string why = "the file cannot be read";
  if (auto text = engine::PersistentFiles::ReadAllText(std::string(kProgressFileName), engine::JsonLimits{}.maxBytes)) {
    if (auto progress = ParseProgress(*text, &why)) {
      why = ValidateProgress(*progress, matchTileCount,
                             [this](PairMatchItemTypes type) { return HasConfiguration(type); });
      if (why.empty()) return progress;
    }
  }
  // A rejected file would fail again at the next load, so it is removed; later loads then stop at
  // the existence check.
  DeleteProgressDataFromLocal();
  _logController.Log(VexoLogLevels::Warning, "Load progress data from local error -> " + why);
  return std::nullopt;
}

void SaveProgressController::DeleteProgressDataFromLocal() {
  std::string error;
  // A false result without an error text is passed over in silence.
  if (!engine::PersistentFiles::Delete(std::string(kProgressFileName), &error) && !error.empty()) {
    _logController.Log(VexoLogLevels::Warning, "Delete progress data from local error -> " + error);
  }
}

bool SaveProgressController::IsProgressDataExistInLocal() const {
  return engine::PersistentFiles::Exists(std::string(kProgressFileName));
}

std::string SaveProgressController::GetProgressDataPath() const {
  return engine::PersistentFiles::Path(std::string(kProgressFileName)).string();
}

// The error pointer may be null, and on success its target is left as it was.
std::optional<Progress> SaveProgressController::ParseProgress(std::string_view text, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<Progress> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string why;
  auto json = engine::ParseJson(text, &why);
  if (!json) return fail("the text is not JSON within bounds (" + why + ")");
  // The count is checked before the items are converted, so a huge list costs no more than its text.
  if (json->is_object()) {
    const engine::JsonMembers members(*json);
    const engine::Json* items = members.Find("ProgressItems");
    if (items != nullptr && items->is_array() && items->size() > static_cast<std::size_t>(kMaxProgressItems)) {
      return fail("the snapshot holds " + std::to_string(items->size()) + " items, more than a board's " +
                  std::to_string(kMaxProgressItems));
    }
  }
  // Members of the wrong type make the conversion throw; the half-filled snapshot is dropped with
  // the scope.
  try {
    Progress progress;
    engine::ReadJsonValue(*json, progress);
    return progress;
  } catch (const std::exception& e) {
    return fail(engine::JsonErrorText(e));
  }
}

// Returns the first broken rule as text, or an empty string for a good snapshot. One without items
// passes.
std::string SaveProgressController::ValidateProgress(const Progress& progress, int matchTileCount,
                                                     const std::function<bool(PairMatchItemTypes)>& hasConfiguration) {
  std::map<PairMatchItemTypes, int> countByType;
  std::set<int> usedTiles;
  for (std::size_t i = 0; i < progress.ProgressItems.size(); ++i) {
    const ProgressItem& item = progress.ProgressItems[i];
    const std::string where = "item " + std::to_string(i) + ": ";
    // An empty function counts as "no configuration", so any item is then refused.
    if (!hasConfiguration || !hasConfiguration(item.PairMatchItemType)) {
      return where + "the item kind " + std::to_string(static_cast<int>(item.PairMatchItemType)) +
             " has no configuration";
    }
    // With 7 tiles, 1 to 7 are places in the row and 0 means none; -1 and 8 are refused.
    if (item.MatchTileId < 0 || item.MatchTileId > matchTileCount) {
      return where + "the tile " + std::to_string(item.MatchTileId) + " is not in the row of " +
             std::to_string(matchTileCount);
    }
    // Zero is left out because many items may be outside the row at once.
    if (item.MatchTileId != 0 && !usedTiles.insert(item.MatchTileId).second) {
      return where + "the tile " + std::to_string(item.MatchTileId) + " holds a second item";
    }
    // Only an item taken into the row stands in a tile (one thrown back may still be marked).
    if (item.MatchTileId != 0 && !item.IsActivated) {
      return where + "it stands in the tile " + std::to_string(item.MatchTileId) +
             " but is not marked as taken into the row";
    }
    // A NaN or an infinity in one component is enough to refuse the item.
    if (!IsFinite(item.ItemPosition) || !IsFinite(item.ItemRotation) || !IsFinite(item.ItemScale)) {
      return where + "a position, rotation or scale is not a finite number";
    }
    ++countByType[item.PairMatchItemType];
  }
  for (const auto& [type, count] : countByType) {
    // Items leave in threes, so 6 of a kind pass, while 4 would leave one that can never be
    // matched.
    if (count % 3 != 0) {
      return "the item kind " + std::to_string(static_cast<int>(type)) + " appears " + std::to_string(count) +
             " times, not in threes";
    }
  }
  return {};
}

}  // namespace orvane
