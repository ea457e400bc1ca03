/*
 * Answers questions about item kinds and packs by scanning one configuration list, either the one
 * set on the component or the shipped catalogue. Questions by pack, kind or inventory walk that
 * list each time, while categories are grouped once into a map on demand. Replacing the list drops
 * the map, so the next category question groups again. Pack costs come from a separate table
 * filled in the constructor.
 */
#include "game/gameplay/board/PairController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/profile/UserController.h"

namespace orvane {

namespace {

// Pack n has the enum value n + 1, because None and Default take 0 and 1: PackNumber(4) gives 5,
// which is Pack4.
PairMatchPacks PackNumber(int n) { return static_cast<PairMatchPacks>(n + 1); }

}  // namespace

PairController::PairController() {
  // None and Default get no entry on purpose of the lookup: GetPairMatchPackLevelOffset answers
  // them with the default offset.
  _pairMatchPacksLevelOffsetDict[PairMatchPacks::Pack1] = 2;
  _pairMatchPacksLevelOffsetDict[PairMatchPacks::Pack2] = 3;
  _pairMatchPacksLevelOffsetDict[PairMatchPacks::Pack3] = 5;
  for (int n = 4; n <= 22; ++n) _pairMatchPacksLevelOffsetDict[PackNumber(n)] = 10;
  for (int n = 23; n <= 37; ++n) _pairMatchPacksLevelOffsetDict[PackNumber(n)] = 20;
  for (int n = 38; n <= 82; ++n) _pairMatchPacksLevelOffsetDict[PackNumber(n)] = 25;
}

void PairController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

const std::vector<PairMatchItemConfig>& PairController::GetPairMatchItemConfigList() const {
  // The flag decides, not the list's size, so a list deliberately set to empty stays empty instead
  // of bringing the catalogue back.
  if (!_isPairMatchItemConfigListSet) return PairMatchItemCatalog::Current().Configs();
  return _pairMatchItemConfigList;
}

// Invalidates references and pointers handed out earlier by the category and kind lookups, since
// both the list and the map built from it are replaced.
void PairController::SetPairMatchItemConfigList(std::vector<PairMatchItemConfig> pairMatchItemConfigList) {
  _pairMatchItemConfigList = std::move(pairMatchItemConfigList);
  _isPairMatchItemConfigListSet = true;
  _isPairMatchItemConfigDictBuilt = false;
  _pairMatchItemConfigDict.clear();
}

void PairController::BuildPairMatchItemConfigDict() {
  if (_isPairMatchItemConfigDictBuilt) return;
  _pairMatchItemConfigDict.clear();
  // Indexing alone creates an empty list per category, so a category without items is still found
  // later and gives no warning.
  for (const auto& category : engine::EnumMembers<PairMatchCategories>()) _pairMatchItemConfigDict[category.value];
  for (const PairMatchItemConfig& config : GetPairMatchItemConfigList()) {
    _pairMatchItemConfigDict[config.PairMatchCategory].push_back(config);
  }
  _isPairMatchItemConfigDictBuilt = true;
  _logController.Log("Category lists built from " + std::to_string(GetPairMatchItemConfigList().size()) +
                     " configurations");
}

std::vector<PairMatchItemTypes> PairController::GetPairMatchItemTypesAsPackInventory() const {
  const UserController* userController = _userController.Get();
  if (userController == nullptr) {
    engine::Debug::LogWarning("PairController: no profile store to read the pack inventory from; no item kinds owned");
    return {};
  }
  return GetPairMatchItemTypesAsPackInventory(userController->GetPairMatchPackInventory());
}

std::vector<PairMatchItemTypes> PairController::GetPairMatchItemTypesAsPackInventory(
    const std::vector<PairMatchPacks>& pairMatchPackInventory) const {
  std::vector<PairMatchItemTypes> types;
  for (const PairMatchItemConfig& config : GetPairMatchItemConfigList()) {
    // The inventory is only searched, so a pack listed twice in it adds nothing, while a kind
    // configured in two owned packs is returned twice.
    if (std::find(pairMatchPackInventory.begin(), pairMatchPackInventory.end(), config.PairMatchPack) !=
        pairMatchPackInventory.end()) {
      types.push_back(config.PairMatchItemType);
    }
  }
  return types;
}

std::vector<PairMatchItemConfig> PairController::GetPairMatchItemConfigsAsPacks(PairMatchPacks pairMatchPack) const {
  std::vector<PairMatchItemConfig> configs;
  for (const PairMatchItemConfig& config : GetPairMatchItemConfigList()) {
    if (config.PairMatchPack == pairMatchPack) configs.push_back(config);
  }
  return configs;
}

std::vector<PairMatchItemTypes> PairController::GetPairMatchItemTypesAsPacks(PairMatchPacks pairMatchPack) const {
  std::vector<PairMatchItemTypes> types;
  for (const PairMatchItemConfig& config : GetPairMatchItemConfigList()) {
    if (config.PairMatchPack == pairMatchPack) types.push_back(config.PairMatchItemType);
  }
  return types;
}

const std::vector<PairMatchItemConfig>& PairController::GetPairMatchItemConfigsAsCategory(
    PairMatchCategories pairMatchCategory) {
  // Static, because the method returns a reference that must outlive the call.
  static const std::vector<PairMatchItemConfig> kNone;
  BuildPairMatchItemConfigDict();
  auto it = _pairMatchItemConfigDict.find(pairMatchCategory);
  if (it == _pairMatchItemConfigDict.end()) {
    engine::Debug::LogWarning("PairController: " + ToString(pairMatchCategory) + " is no item category");
    return kNone;
  }
  return it->second;
}

const PairMatchItemConfig* PairController::GetAppropriatePairMatchItemConfigFromPairMatchItemType(
    PairMatchItemTypes pairMatchItemType) const {
  for (const PairMatchItemConfig& config : GetPairMatchItemConfigList()) {
    // The pointer leads into the current list and dangles once SetPairMatchItemConfigList replaces
    // it.
    if (config.PairMatchItemType == pairMatchItemType) return &config;
  }
  return nullptr;
}

PairMatchPacks PairController::GetLastPairMatchPack() const { return kLastPairMatchPack; }

PairMatchPacks PairController::GetNextPairMatchPack(PairMatchPacks currentPairMatchPack) const {
  const PairMatchPacks last = GetLastPairMatchPack();
  // Pack81 has the value 82, below the last pack's 83, so it steps to Pack82; 83 and above stay at
  // the last pack.
  if (static_cast<int>(currentPairMatchPack) < static_cast<int>(last)) {
    return static_cast<PairMatchPacks>(static_cast<int>(currentPairMatchPack) + 1);
  }
  return last;
}

int PairController::GetPairMatchPackLevelOffset(PairMatchPacks pairMatchPack) const {
  // Uses find rather than indexing, which would insert a 0 for an unknown pack and is not possible
  // in a const method.
  auto it = _pairMatchPacksLevelOffsetDict.find(pairMatchPack);
  return it == _pairMatchPacksLevelOffsetDict.end() ? kDefaultPairMatchPackLevelOffset : it->second;
}

}  // namespace orvane
