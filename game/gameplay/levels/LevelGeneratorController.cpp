/*
 * Builds a board's items from one of three sources, generation parameters, fixed tutorial items or
 * saved progress, and then releases them onto the board. A generated board first gets its cell
 * geometry and a list of item kinds, one entry per set, which is then expanded into items and
 * spread over the cells. All three paths meet in one instantiation step that looks up the
 * configuration and prefab, and leaves out an item that lacks either. Spawned items are tracked in
 * one list for despawning and, unless they sit on a match tile, in a second list that is walked
 * when the release sequence completes. Teardown stops that sequence before it destroys the items.
 */
#include "game/gameplay/levels/LevelGeneratorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "game/core/CommonUtil.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/board/ExcludedPairMatchItemTypes.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/profile/UserController.h"

namespace orvane {

namespace {

using Types = std::vector<PairMatchItemTypes>;

// The distinct entries of `list` that are not in `without`, in first-seen order.
Types Except(const Types& list, const Types& without) {
  // The set starts out holding `without`, so the one insert below rejects both excluded and
  // repeated entries. A list of 3, 5, 3, 7 without 5 gives 3, 7.
  std::unordered_set<std::int32_t> seen;
  seen.reserve(list.size() + without.size());
  for (PairMatchItemTypes type : without) seen.insert(static_cast<std::int32_t>(type));
  Types out;
  out.reserve(list.size());
  for (PairMatchItemTypes type : list) {
    if (seen.insert(static_cast<std::int32_t>(type)).second) out.push_back(type);
  }
  return out;
}

// A rotation drawn uniformly over all orientations (Shoemake's method) from the engine's generator.
engine::Quat RandomRotation() {
  // The three draws are separate statements because the order in which call arguments are
  // evaluated is not fixed, and a seeded generator would then give different rotations.
  const float u1 = engine::Random::Value();
  const float u2 = engine::Random::Value();
  const float u3 = engine::Random::Value();
  // The squares of a and b add up to 1, so the four components already form a unit quaternion; the
  // max calls keep the roots real and the normalize removes rounding error.
  const float a = std::sqrt(std::max(0.0f, 1.0f - u1));
  const float b = std::sqrt(std::max(0.0f, u1));
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  return glm::normalize(engine::Quat(b * std::cos(kTwoPi * u3), a * std::sin(kTwoPi * u2), a * std::cos(kTwoPi * u2),
                                     b * std::sin(kTwoPi * u3)));
}

// Turns a level's category number into a category. An unknown number is logged and becomes Random,
// so the level still gets its items from the pack inventory instead of failing.
PairMatchCategories CategoryOrRandom(int value, const char* which) {
  if (auto category = ToPairMatchCategories(value)) return *category;
  engine::Debug::LogWarning(std::string("LevelGeneratorController: ") + which + " category " + std::to_string(value) +
                            " is no item category; the player's packs stand in for it");
  return PairMatchCategories::Random;
}

}  // namespace

const std::vector<PairMatchItemTypes>& LevelGeneratorController::ExcludedPairMatchItemTypes() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and callers may hold on to it.
  static const std::vector<PairMatchItemTypes> kExcluded(kExcludedPairMatchItemTypes.begin(),
                                                         kExcludedPairMatchItemTypes.end());
  return kExcluded;
}

// The centre is read while a level is being prepared, so it has to be set before any of the
// Prepare calls; changing it later does not move items already spawned.
void LevelGeneratorController::SetGridCenterPosition(float x, float y, float z) {
  _gridCenterPosX = x;
  _gridCenterPosY = y;
  _gridCenterPosZ = z;
}

void LevelGeneratorController::Awake() {
  // Without a registry the three references stay unset. The code that uses them checks for null
  // each time, so a missing controller leads to a logged error or a default rather than a crash.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _pairController = registry->PairController;
    _configController = registry->ConfigController;
  }
  _rowCount = 0;
  _columnCount = 0;
  _pairCount = 0;
  _unitItemScale = engine::Vec3(0);
  _unitCellScale = engine::Vec3(0);
  _gridBottomLeftPos = engine::Vec3(0);
  _releasePairMatchItemSequence = {};
  _randomPairMatchItemTypeList.clear();
  _instantiatedPairMatchItemList.clear();
  _releasePairMatchItemList.clear();
}

void LevelGeneratorController::PrepareLevelGeneration(int /*levelId*/, int pairMatchCategoryPrimary,
                                                      int pairMatchCategorySecondary, int rowCount, int columnCount,
                                                      int pairCount, const engine::Vec3& itemScale) {
  // The order matters: this call fills the geometry and the list of kinds that GenerateLevel
  // reads. If it bails out early the list stays empty and GenerateLevel spawns nothing.
  PrepareVariables(pairMatchCategoryPrimary, pairMatchCategorySecondary, rowCount, columnCount, pairCount, itemScale);
  GenerateLevel();
  StartReleasePairMatchItemSequence();
}

void LevelGeneratorController::PrepareLevelGenerationFromTutorialData(
    int /*levelId*/, const std::vector<TutorialItemDTO>& tutorialItems) {
  // Clearing drops the references without destroying the items. Any earlier board has to go
  // through DestroyLevelGeneration first, or its items would stay in the scene with nothing left
  // to despawn them.
  _instantiatedPairMatchItemList.clear();
  const std::vector<TutorialItemDTO> placed =
      PlaceTutorialItems(tutorialItems, engine::Vec3(_gridCenterPosX, _gridCenterPosY, _gridCenterPosZ),
                         GetAppropriateUnitCellSizeMultiplier());
  if (placed.size() < tutorialItems.size()) {
    engine::Debug::LogWarning("LevelGeneratorController: the level asks for " + std::to_string(tutorialItems.size()) +
                              " items where the board has room for " + std::to_string(placed.size()) +
                              "; the rest are left out in whole sets");
  }
  for (const TutorialItemDTO& tutorialItem : placed) SpawnPairMatchItemFromTutorialData(tutorialItem);
  StartReleasePairMatchItemSequence();
}

// Fits fixed items onto the board in their given order. Each keeps its own position, clamped to
// the board, when that is free; otherwise it takes the next free spot of a layered lattice. Items
// that find no spot are dropped, and their kinds are then trimmed to whole sets so that the board
// can still be cleared.
std::vector<TutorialItemDTO> LevelGeneratorController::PlaceTutorialItems(const std::vector<TutorialItemDTO>& items,
                                                                          const engine::Vec3& centre,
                                                                          const engine::Vec2& span) {
  struct Placed {
    engine::Vec3 position;
    float size;
  };
  std::vector<Placed> placed;
  // Each item is treated as a ball whose diameter is its largest scale axis, which ignores
  // rotation.
  auto size = [](const TutorialItemDTO& item) {
    return std::max({item.itemScale.x, item.itemScale.y, item.itemScale.z});
  };
  auto free = [&](const engine::Vec3& at, float itemSize) {
    return std::none_of(placed.begin(), placed.end(), [&](const Placed& other) {
      // Two balls overlap when their centres are closer than the sum of their radii. Sizes 1 and
      // 1.2 need a distance of 1.1; exactly touching counts as free.
      return glm::length(other.position - at) < 0.5f * (other.size + itemSize);
    });
  };
  // The span is two-dimensional: its x runs along world x and its y along world z. These two
  // values are the low corner of the board.
  const float x0 = centre.x - 0.5f * span.x;
  const float z0 = centre.z - 0.5f * span.y;
  // The lattice is walked once: a spot passed over stays taken, since nothing leaves the board here.
  std::size_t nextSpot = 0;
  // Maps each input item to its index in `placed`, with -1 for an item that is left out. The
  // indirection lets the trimming below drop items without disturbing the other indices.
  std::vector<int> placeOf(items.size(), -1);
  std::set<int> kindsLeftOut;
  for (std::size_t i = 0; i < items.size(); ++i) {
    TutorialItemDTO item = items[i];
    const float itemSize = size(item);
    engine::Vec3 at = item.itemPosition;
    at.x = std::clamp(at.x, x0, x0 + span.x);
    at.z = std::clamp(at.z, z0, z0 + span.y);
    at.y = std::clamp(at.y, 0.0f, centre.y + static_cast<float>(kMaxPlacementLayers) * itemSize);
    if (!free(at, itemSize)) {
      // Rounding down keeps each cell at least as wide as the item, so equal items on neighbouring
      // spots do not overlap. A span of 6 and a size of 1.25 give 4 columns of 1.5 each. The floor
      // of 1 covers an item larger than the board and keeps the divisions below from dividing by
      // zero.
      const int columns = std::max(1, static_cast<int>(span.x / itemSize));
      const int rows = std::max(1, static_cast<int>(span.y / itemSize));
      const std::size_t spots = static_cast<std::size_t>(columns) * rows * kMaxPlacementLayers;
      bool found = false;
      // The increment also runs after a spot is found, so the next search starts just past the
      // spot that was taken.
      for (; nextSpot < spots && !found; ++nextSpot) {
        // Splits the running index into a layer and a cell within it. With 4 columns and 3 rows,
        // spot 17 is layer 1, cell 5, which is column 1 of row 1, all counted from zero.
        const int layer = static_cast<int>(nextSpot / (static_cast<std::size_t>(columns) * rows));
        const int cell = static_cast<int>(nextSpot % (static_cast<std::size_t>(columns) * rows));
        const engine::Vec3 spot(x0 + (static_cast<float>(cell % columns) + 0.5f) * span.x / static_cast<float>(columns),
                                centre.y + static_cast<float>(layer) * itemSize,
                                z0 + (static_cast<float>(cell / columns) + 0.5f) * span.y / static_cast<float>(rows));
        if (free(spot, itemSize)) {
          at = spot;
          found = true;
        }
      }
      if (!found) {
        // The kind is remembered because losing this item may have broken one of its sets. Later
        // items are still tried.
        kindsLeftOut.insert(item.pairMatchItemType);
        continue;
      }
    }
    placeOf[i] = static_cast<int>(placed.size());
    placed.push_back({at, itemSize});
  }
  // Whole sets of the kinds that lost items: their last items kept go until the count is a
  // multiple of three.
  std::map<int, int> perKind;
  // Counts the items kept of each kind; a kind that lost all of its items gets an entry of 0.
  for (std::size_t i = 0; i < items.size(); ++i) perKind[items[i].pairMatchItemType] += placeOf[i] >= 0 ? 1 : 0;
  // Walks backwards so that the latest items go first. If 7 of 9 items of a kind found room, one
  // more is dropped to leave 6. A kind that lost nothing is left as the level gave it, even if its
  // count is no multiple of the set size.
  for (std::size_t i = items.size(); i-- > 0;) {
    const int kind = items[i].pairMatchItemType;
    if (placeOf[i] >= 0 && kindsLeftOut.count(kind) != 0 && perKind[kind] % GameplayBoardLayout::kPairItemCount != 0) {
      placeOf[i] = -1;
      --perKind[kind];
    }
  }
  std::vector<TutorialItemDTO> result;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (placeOf[i] < 0) continue;
    // The output keeps the input order, and only the position is replaced; kind, rotation and
    // scale stay as given.
    result.push_back(items[i]);
    result.back().itemPosition = placed[static_cast<std::size_t>(placeOf[i])].position;
  }
  return result;
}

// Rebuilds a saved board. Positions and rotations come from each saved item, while one scale
// applies to them all.
void LevelGeneratorController::PrepareLevelGenerationFromProgressData(int /*levelId*/,
                                                                      const std::vector<ProgressItem>& progressItems,
                                                                      const engine::Vec3& itemScale) {
  _instantiatedPairMatchItemList.clear();
  for (const ProgressItem& item : progressItems) {
    SpawnPairMatchItemFromProgressData(item.PairMatchItemType, item.IsActivated, item.MatchTileId, item.ItemPosition,
                                       item.ItemRotation, itemScale);
  }
  StartReleasePairMatchItemSequence();
}

void LevelGeneratorController::DestroyLevelGeneration() {
  // Stopped first, so the pending completion callback cannot run a release over items that are
  // being destroyed.
  StopReleasePairMatchItemSequence();
  DespawnPairMatchItems();
}

void LevelGeneratorController::StopReleasePairMatchItemSequence() {
  _releasePairMatchItemSequence.Kill(false);
  _releasePairMatchItemSequence = {};
}

std::vector<PairMatchItem*> LevelGeneratorController::GetInstantiatedPairMatchItemList() const {
  std::vector<PairMatchItem*> items;
  items.reserve(_instantiatedPairMatchItemList.size());
  for (const auto& item : _instantiatedPairMatchItemList) {
    // An item destroyed elsewhere leaves an empty reference behind, so the result can be shorter
    // than the number of items spawned.
    if (PairMatchItem* live = item.Get()) items.push_back(live);
  }
  return items;
}

// Returns the full extent of the grid, x along the rows and y along the columns, not a factor:
// PrepareVariables divides it by the counts to get the size of a cell.
engine::Vec2 LevelGeneratorController::GetAppropriateUnitCellSizeMultiplier() {
  using L = GameplayBoardLayout;
  return CommonUtil::AspectRatio() < L::kTallScreenAspectRatio ? L::kTallScreenGridSpan : L::kGridSpan;
}

void LevelGeneratorController::PrepareVariables(int pairMatchCategoryPrimary, int pairMatchCategorySecondary,
                                                int rowCount, int columnCount, int pairCount,
                                                const engine::Vec3& itemScale) {
  _isLevelGenerationInProcess = false;
  _rowCount = rowCount;
  _columnCount = columnCount;
  _pairCount = pairCount;
  _unitItemScale = itemScale;
  _randomPairMatchItemTypeList.clear();
  _instantiatedPairMatchItemList.clear();

  // Must come before the divisions by the two counts. The list of kinds was cleared above, so
  // returning here leaves the board empty.
  if (rowCount < 1 || columnCount < 1) {
    engine::Debug::LogError("LevelGeneratorController: a board of " + std::to_string(rowCount) + " x " +
                            std::to_string(columnCount) + " cells holds no item; the level is left empty");
    _unitCellScale = engine::Vec3(0);
    _gridBottomLeftPos = engine::Vec3(_gridCenterPosX, _gridCenterPosY, _gridCenterPosZ);
    return;
  }
  const engine::Vec2 span = GetAppropriateUnitCellSizeMultiplier();
  // Rows advance along x and columns along z. A span of 6 over 5 rows gives a step of 1.2.
  _unitCellScale = engine::Vec3(span.x / static_cast<float>(rowCount), 0.0f, span.y / static_cast<float>(columnCount));
  // This is the centre of the first cell, not the outer corner of the grid. With 5 rows at a step
  // of 1.2 it lies 2.4 below the centre in x, and the fifth row lies 2.4 above it.
  _gridBottomLeftPos =
      engine::Vec3(_gridCenterPosX - static_cast<float>(rowCount - 1) * 0.5f * _unitCellScale.x, _gridCenterPosY,
                   _gridCenterPosZ - static_cast<float>(columnCount - 1) * 0.5f * _unitCellScale.z);

  PrepareRandomPairMatchItemTypeList(CategoryOrRandom(pairMatchCategoryPrimary, "primary"),
                                     CategoryOrRandom(pairMatchCategorySecondary, "secondary"));
}

void LevelGeneratorController::RemoveABItemsFromList(std::vector<PairMatchItemTypes>& list) {
  const auto& excluded = ExcludedPairMatchItemTypes();
  std::erase_if(list, [&](PairMatchItemTypes type) {
    return std::find(excluded.begin(), excluded.end(), type) != excluded.end();
  });
}

// Leaves the list as it is when there is no item registry. A kind without a configuration also
// stays in, and is left out later when it is instantiated.
void LevelGeneratorController::RemoveLetterPairMatchItemsFromList(std::vector<PairMatchItemTypes>& list) const {
  const PairController* pairController = _pairController.Get();
  if (pairController == nullptr) return;
  std::erase_if(list, [&](PairMatchItemTypes type) {
    const PairMatchItemConfig* config = pairController->GetAppropriatePairMatchItemConfigFromPairMatchItemType(type);
    return config != nullptr && config->PairMatchCategory == PairMatchCategories::Letters;
  });
}

void LevelGeneratorController::FilterPairMatchItemTypes(std::vector<PairMatchItemTypes>& list) const {
  RemoveABItemsFromList(list);
  const ConfigController* config = _configController.Get();
  // Letters are dropped for a status of exactly 1; any other value, or no config controller, keeps
  // them.
  if (config != nullptr && config->RemoveLettersABStatus == 1) RemoveLetterPairMatchItemsFromList(list);
}

// Gives an empty list when there is no item registry or the category has nothing left after
// filtering. An empty pool is harmless to the caller, which moves on to the next one.
std::vector<PairMatchItemTypes> LevelGeneratorController::GetCategoryPairMatchItemTypes(PairMatchCategories category) {
  Types types;
  if (PairController* pairController = _pairController.Get()) {
    for (const PairMatchItemConfig& config : pairController->GetPairMatchItemConfigsAsCategory(category)) {
      types.push_back(config.PairMatchItemType);
    }
  }
  FilterPairMatchItemTypes(types);
  return types;
}

// Fills the list with one kind per set, drawing on pools in order of priority: the newest pack,
// the primary category, the secondary category, then the rest. Each kind gives up to _pairCount
// sets per pass. On a 5 x 6 board with sets of three there are 10 sets; at a pair count of 1, a
// pack of 8 kinds takes 8 and leaves 2 to the primary category.
void LevelGeneratorController::PrepareRandomPairMatchItemTypeList(PairMatchCategories primary,
                                                                  PairMatchCategories secondary) {
  const PairController* pairController = _pairController.Get();
  if (pairController == nullptr) {
    engine::Debug::LogError("LevelGeneratorController: no item registry; the level is left empty");
    return;
  }
  const UserController* userController = _userController.Get();
  const PairMatchPacks lastEarnedPack =
      userController != nullptr ? userController->GetLastEarnedPairMatchPack() : PairMatchPacks::Default;

  Types packPool;
  // The Default pack counts as having earned none, so the pack pool stays empty and the primary
  // category comes first.
  if (static_cast<int>(lastEarnedPack) > static_cast<int>(PairMatchPacks::Default)) {
    packPool = pairController->GetPairMatchItemTypesAsPacks(lastEarnedPack);
    FilterPairMatchItemTypes(packPool);
    CommonUtil::ShuffleList(packPool);
  }

  Types randomPool = pairController->GetPairMatchItemTypesAsPackInventory();
  FilterPairMatchItemTypes(randomPool);
  // Kinds already in the newest pack are taken out, so that this pool does not offer them a second
  // time.
  randomPool = Except(randomPool, packPool);
  CommonUtil::ShuffleList(randomPool);

  // A Random primary takes the whole of randomPool, which leaves nothing over for a Random
  // secondary or for the rest pool.
  Types primaryPool = primary != PairMatchCategories::Random ? GetCategoryPairMatchItemTypes(primary) : randomPool;
  CommonUtil::ShuffleList(primaryPool);

  Types secondaryPool = secondary != PairMatchCategories::Random ? GetCategoryPairMatchItemTypes(secondary)
                                                                 : Except(randomPool, primaryPool);
  CommonUtil::ShuffleList(secondaryPool);

  const Types restPool = Except(Except(randomPool, primaryPool), secondaryPool);

  // Checked before the division below, which would otherwise divide by zero.
  if (_pairItemCount < 1) {
    engine::Debug::LogError("LevelGeneratorController: a set of " + std::to_string(_pairItemCount) +
                            " items is no set; the level is left empty");
    return;
  }
  // The division rounds down so that only whole sets are planned. A 4 x 5 board has 20 cells,
  // which makes 6 sets of three and leaves 2 cells empty.
  const std::size_t setCount = static_cast<std::size_t>(_rowCount) * static_cast<std::size_t>(_columnCount) /
                               static_cast<std::size_t>(_pairItemCount);
  auto& sets = _randomPairMatchItemTypeList;
  sets.reserve(setCount);
  // One pass over a pool; false once the list is full.
  auto take = [&](const Types& pool) {
    for (PairMatchItemTypes type : pool) {
      // The pass may stop partway through a kind: with room for 5 sets and a pair count of 2,
      // three kinds get 2, 2 and 1. No set is split by this, since each entry stands for a
      // complete set.
      for (int k = 0; k < _pairCount; ++k) {
        if (sets.size() >= setCount) return false;
        sets.push_back(type);
      }
    }
    return sets.size() < setCount;
  };
  // The chain stops at the first pool that fills the list, so lower-priority pools are used only
  // for sets still open.
  if (take(packPool) && take(primaryPool) && take(secondaryPool)) {
    // The rest pool is cycled until the list is full; a pass that adds nothing (an empty pool, or
    // fewer than one set per kind) ends it.
    while (sets.size() < setCount) {
      const std::size_t before = sets.size();
      take(restPool);
      if (sets.size() == before) break;
    }
  }
  if (sets.size() < setCount) {
    engine::Debug::LogWarning("LevelGeneratorController: only " + std::to_string(sets.size()) + " of " +
                              std::to_string(setCount) + " sets could be chosen (pair count " +
                              std::to_string(_pairCount) + ")");
  }
  CommonUtil::ShuffleList(sets);
}

// Repeats each chosen kind _pairItemCount times, so the number of items of a kind stays a multiple
// of the set size, then deals the items out over the cells in random order.
void LevelGeneratorController::GenerateLevel() {
  const std::size_t setCount = _randomPairMatchItemTypeList.size();
  if (setCount == 0 || _pairItemCount < 1) return;
  Types remaining;
  remaining.reserve(setCount * static_cast<std::size_t>(_pairItemCount));
  // Kinds A and B in sets of three become A, B, A, B, A, B.
  for (int copy = 0; copy < _pairItemCount; ++copy) {
    remaining.insert(remaining.end(), _randomPairMatchItemTypeList.begin(), _randomPairMatchItemTypeList.end());
  }
  Types spawnOrder;
  spawnOrder.reserve(remaining.size());
  while (!remaining.empty()) {
    // Draws without replacement. The upper bound has to be exclusive, because the result is used
    // directly as an index.
    const int index = engine::Random::Range(0, static_cast<int>(remaining.size()));
    spawnOrder.push_back(remaining[static_cast<std::size_t>(index)]);
    remaining.erase(remaining.begin() + index);
  }

  std::size_t next = 0;
  // Both loops also stop when the items run out, so spare cells are the last ones: 18 items on 4 x
  // 5 leave the last two columns of row 4 empty.
  for (int row = 1; row <= _rowCount && next < spawnOrder.size(); ++row) {
    for (int column = 1; column <= _columnCount && next < spawnOrder.size(); ++column) {
      SpawnPairMatchItem(spawnOrder[next++], row, column);
    }
  }
  _logController.Log("Generated " + std::to_string(_instantiatedPairMatchItemList.size()) + " items on " +
                     std::to_string(_rowCount) + " x " + std::to_string(_columnCount) + " cells");
}

// Makes one item under the container, or returns null after leaving it out. Callers add the result
// to their lists only when it is not null, so a failed item reduces the board without stopping the
// rest.
PairMatchItem* LevelGeneratorController::InstantiatePairMatchItem(PairMatchItemTypes type, const engine::Vec3& position,
                                                                  const engine::Quat& rotation,
                                                                  const engine::Vec3& localScale) {
  const PairController* pairController = _pairController.Get();
  const PairMatchItemConfig* config = pairController != nullptr
                                          ? pairController->GetAppropriatePairMatchItemConfigFromPairMatchItemType(type)
                                          : nullptr;
  if (config == nullptr) {
    engine::Debug::LogError("LevelGeneratorController: the item kind " + ToString(type) +
                            " has no configuration; the item is left out");
    return nullptr;
  }
  const engine::PrefabHandle prefab = PairMatchItemTemplate(type, *config);
  // A missing template has already been logged by the lookup.
  if (!prefab) return nullptr;
  engine::GameObject* go =
      engine::Resources::Instantiate(prefab, position, rotation, _sceneReferences._container.Get());
  if (go == nullptr) return nullptr;
  PairMatchItem* item = go->GetComponent<PairMatchItem>();
  if (item == nullptr) {
    engine::Debug::LogError("LevelGeneratorController: the template \"" + _pairMatchItemsResourcesRootFolder + "/" +
                            config->PairMatchItemPrefabName + "\" makes no item; the item is left out");
    // No list refers to this object yet, so it has to be destroyed here or it would stay in the
    // scene untracked.
    engine::Destroy(go);
    return nullptr;
  }
  go->GetTransform()->SetLocalScale(localScale);
  item->PreparePairMatchItem(*config);
  return item;
}

// Finds a kind's prefab through a cache indexed by the kind's number, which spares the name lookup
// for each further item of that kind.
engine::PrefabHandle LevelGeneratorController::PairMatchItemTemplate(PairMatchItemTypes type,
                                                                     const PairMatchItemConfig& config) {
  const auto slot = static_cast<std::size_t>(type);
  if (slot < _pairMatchItemTemplates.size()) {
    const PairMatchItemTemplateEntry& entry = _pairMatchItemTemplates[slot];
    // The stored name is compared as well, so a changed prefab name in the configuration leads to
    // a fresh lookup instead of the old prefab.
    if (entry.prefab && entry.prefabName == config.PairMatchItemPrefabName) return entry.prefab;
  }
  const std::string templateName = _pairMatchItemsResourcesRootFolder + "/" + config.PairMatchItemPrefabName;
  const engine::PrefabHandle prefab = engine::Resources::FindPrefab(templateName);
  if (!prefab) {
    // Failures are not cached; each further item of this kind is looked up and logged again.
    engine::Debug::LogError("LevelGeneratorController: no item template \"" + templateName +
                            "\"; the item is left out");
    return prefab;
  }
  // Kinds are small numbers; one far out of range is looked up by name every time.
  if (slot < 4096) {
    // Growing to slot + 1 leaves empty entries for the kinds in between. Their prefab is unset, so
    // the check above treats them as not cached.
    if (slot >= _pairMatchItemTemplates.size()) _pairMatchItemTemplates.resize(slot + 1);
    _pairMatchItemTemplates[slot] = {config.PairMatchItemPrefabName, prefab};
  }
  return prefab;
}

void LevelGeneratorController::SpawnPairMatchItem(PairMatchItemTypes type, int row, int column) {
  // Rows and columns count from 1, so row 1, column 1 sits on the grid's start position before the
  // random offsets.
  engine::Vec3 position = _gridBottomLeftPos;
  position.x += static_cast<float>(row - 1) * _unitCellScale.x;
  position.z += static_cast<float>(column - 1) * _unitCellScale.z;
  // The offsets are in world units and do not shrink with the cells, so items on a dense board can
  // reach into neighbouring cells. They and the rotation are drawn before the item is made, so an
  // item that is left out still uses up its draws.
  position.x += engine::Random::Range(-0.5f, 0.5f);
  position.y += engine::Random::Range(-1.0f, 1.0f);
  position.z += engine::Random::Range(0.0f, 0.6f);
  const engine::Quat rotation = RandomRotation();
  PairMatchItem* item = InstantiatePairMatchItem(type, position, rotation, _unitItemScale);
  if (item == nullptr) return;
  // The first list is for the coming release, the second for lookup and despawning; a loose item
  // has to be in both.
  _releasePairMatchItemList.emplace_back(item);
  _instantiatedPairMatchItemList.emplace_back(item);
}

void LevelGeneratorController::SpawnPairMatchItemFromTutorialData(const TutorialItemDTO& tutorialItem) {
  PairMatchItem* item = InstantiatePairMatchItem(
      static_cast<PairMatchItemTypes>(tutorialItem.pairMatchItemType), tutorialItem.itemPosition,
      engine::EulerToQuat(tutorialItem.itemRotation), tutorialItem.itemScale);
  if (item == nullptr) return;
  _releasePairMatchItemList.emplace_back(item);
  _instantiatedPairMatchItemList.emplace_back(item);
}

// Restores an item either onto its match tile or onto the pile. A tile id below 1 means the item
// was not on a tile.
void LevelGeneratorController::SpawnPairMatchItemFromProgressData(PairMatchItemTypes type, bool isActivated,
                                                                  int matchTileId, const engine::Vec3& position,
                                                                  const engine::Vec3& rotation,
                                                                  const engine::Vec3& itemScale) {
  PairMatchItem* item = InstantiatePairMatchItem(type, position, engine::EulerToQuat(rotation), itemScale);
  if (item == nullptr) return;
  if (isActivated) item->ActivatePairMatchItem();
  if (matchTileId >= 1 && AssignToMatchTile(item, matchTileId)) {
    // An item on a tile is kept out of the release list, so the release does not touch it.
    _instantiatedPairMatchItemList.emplace_back(item);
    return;
  }
  if (matchTileId >= 1) {
    // Its tile is gone or taken: the item goes back onto the pile rather than hang in the air.
    engine::Debug::LogWarning("LevelGeneratorController: the saved item " + ToString(type) + " of match tile " +
                              std::to_string(matchTileId) + " has no free tile; it goes back onto the pile");
    item->DeactivatePairMatchItem();
  }
  _releasePairMatchItemList.emplace_back(item);
  _instantiatedPairMatchItemList.emplace_back(item);
}

// Returns true only if the item really ends up on the tile. An unknown id, an occupied tile or a
// missing match controller gives false, and the caller puts the item on the pile.
bool LevelGeneratorController::AssignToMatchTile(PairMatchItem* pairMatchItem, int matchTileId) {
  PairMatchController* pairMatchController = _sceneReferences._pairMatchController.Get();
  if (pairMatchController == nullptr) return false;
  for (MatchTile* tile : pairMatchController->GetAllMatchTiles()) {
    if (tile->MatchTileId != matchTileId) continue;
    if (!tile->IsEmpty()) return false;
    pairMatchController->AssignPairMatchItemToMatchTileFromGivenId(pairMatchItem, matchTileId);
    // Reads the tile back rather than assuming the assignment was accepted.
    return tile->GetHoldingPairMatchItem() == pairMatchItem;
  }
  return false;
}

void LevelGeneratorController::StartReleasePairMatchItemSequence() {
  // Any sequence still pending is dropped first, so two quick preparations do not lead to two
  // releases.
  _releasePairMatchItemSequence.Kill(false);
  engine::Sequence sequence = engine::Tween::Sequence();
  // The completion callback captures this object, so the sequence is linked to it.
  sequence.SetLink(this);
  sequence.OnComplete([this] { ReleasePairMatchItems(); });
  _releasePairMatchItemSequence = sequence;
}

void LevelGeneratorController::ReleasePairMatchItems() {
  _releasePairMatchItemSequence = {};
  // Items destroyed since they were spawned are dropped before the walk.
  std::erase_if(_releasePairMatchItemList,
                [](const engine::Ref<PairMatchItem>& item) { return item.Get() == nullptr; });
  // Releases in reverse, the item spawned last going first.
  for (auto it = _releasePairMatchItemList.rbegin(); it != _releasePairMatchItemList.rend(); ++it) {
    if (PairMatchItem* item = it->Get()) item->ReleasePairMatchItem();
  }
}

void LevelGeneratorController::DespawnPairMatchItems() {
  for (const auto& item : _instantiatedPairMatchItemList) {
    // Items already gone are skipped, so calling this again, or on an empty board, does nothing.
    if (PairMatchItem* live = item.Get()) live->DestroyPairMatchItem();
  }
  _instantiatedPairMatchItemList.clear();
}

}  // namespace orvane
