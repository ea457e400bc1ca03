/*
 * Keeps the skin and rarity configurations with a copy sorted by order, and answers from them
 * which skin comes next as a reward. Ownership and the worn skin are not stored here: they are
 * read from and written to UserController, reached through the registry on demand, so a missing
 * registry reads as nothing owned and nothing worn. Buying and equipping change the profile first
 * and raise their event afterwards, which lets listeners query the controller for the new state.
 */
#include "game/arcade/crowd/SkinController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"

namespace orvane {

SkinController::SkinController() : _logger(VexoLogLevels::Log, "SkinController") {}

void SkinController::Awake() {
  // Configurations given through SetConfigs before waking must win, so the shipped file is loaded
  // only when none were set.
  if (!_configsSet) {
    SkinConfigs shipped = SkinConfigs::LoadShipped();
    _skinConfigList = std::move(shipped.skins);
    _skinRarityConfigList = std::move(shipped.rarities);
  }
  SortLists();
}

void SkinController::SetConfigs(std::vector<SkinConfig> skins, std::vector<SkinRarityConfig> rarities) {
  _configsSet = true;
  _skinConfigList = std::move(skins);
  _skinRarityConfigList = std::move(rarities);
  SortLists();
}

void SkinController::SortLists() {
  _orderSkinConfigList = _skinConfigList;
  // SortLists must follow any change of _skinConfigList, since the reward choices read the sorted
  // copy. The stable sort keeps skins of equal order in the sequence they were given.
  std::stable_sort(_orderSkinConfigList.begin(), _orderSkinConfigList.end(),
                   [](const SkinConfig& a, const SkinConfig& b) { return SortByOrder(a, b) < 0; });
  _orderSkinTypesList.clear();
  for (const SkinConfig& config : _orderSkinConfigList) _orderSkinTypesList.push_back(config.SkinType);
}

UserController* SkinController::User() const {
  ControllerManager* registry = ControllerManager::Instance();
  return registry != nullptr ? registry->UserController.Get() : nullptr;
}

bool SkinController::IsSkinBought(SkinTypes skinType) const {
  if (skinType == SkinTypes::None) return false;
  const UserController* user = User();
  if (user == nullptr) return false;
  const auto& inventory = user->GetSkinInventory();
  return std::find(inventory.begin(), inventory.end(), skinType) != inventory.end();
}

bool SkinController::IsSkinEquipped(SkinTypes skinType) const {
  const UserController* user = User();
  return user != nullptr && user->GetEquippedSkinType() == skinType;
}

void SkinController::BuySkin(SkinTypes skinType) {
  // Without a user nothing can be added, yet the event below is still raised.
  if (!IsSkinBought(skinType)) {
    if (UserController* user = User()) user->AddSkinToSkinInventory(skinType);
  } else {
    _logger.Log(VexoLogLevels::Warning, "Skin Already Equipped -> " + ToString(skinType));
  }
  VexoActionExtension::SafeInvoke(SkinBought, skinType);
}

void SkinController::EquipSkin(SkinTypes skinType) {
  UserController* user = User();
  // The old skin is read before the profile changes, because the event has to carry both. Going
  // from Skin1 to Skin3 raises (Skin1, Skin3).
  const SkinTypes previous = user != nullptr ? user->GetEquippedSkinType() : SkinTypes::None;
  if (previous != skinType) {
    if (user != nullptr) user->SetEquippedSkinType(skinType);
    VexoActionExtension::SafeInvoke(SkinEquipped, previous, skinType);
  } else {
    _logger.Log(VexoLogLevels::Warning, "Skin Already Equipped -> " + ToString(skinType));
    VexoActionExtension::SafeInvoke(SkinEquipped, skinType, skinType);
  }
}

// The result points into _skinConfigList, so it must not be kept across a SetConfigs call, which
// replaces that list. With duplicates the first entry in the given sequence is found.
const SkinConfig* SkinController::GetAppropriateSkinConfigFromSkinType(SkinTypes skinType) const {
  for (const SkinConfig& config : _skinConfigList) {
    if (config.SkinType == skinType) return &config;
  }
  return nullptr;
}

const SkinConfig* SkinController::GetAppropriateSkinConfigFromSkinOrder(std::int32_t skinOrder) const {
  for (const SkinConfig& config : _skinConfigList) {
    if (config.SkinOrder == skinOrder) return &config;
  }
  return nullptr;
}

const SkinRarityConfig* SkinController::GetAppropriateSkinRarityConfigFromSkinRarityType(
    SkinRarityTypes skinRarityType) const {
  for (const SkinRarityConfig& config : _skinRarityConfigList) {
    if (config.SkinRarityType == skinRarityType) return &config;
  }
  return nullptr;
}

std::vector<const SkinConfig*> SkinController::Unowned() const {
  std::vector<const SkinConfig*> unowned;
  // Walking the sorted list makes the result ascend by order, and GetNextSkinRewardType relies on
  // that when it takes back() as the highest unowned skin. The pointers refer to
  // _orderSkinConfigList and last until the next sort.
  for (const SkinConfig& config : _orderSkinConfigList) {
    if (!IsSkinBought(config.SkinType)) unowned.push_back(&config);
  }
  return unowned;
}

SkinTypes SkinController::GetRandomSkinRewardType() const {
  const std::vector<const SkinConfig*> unowned = Unowned();
  std::vector<SkinTypes> candidates;
  for (const SkinConfig* config : unowned) {
    if (config->SkinRarityType == SkinRarityTypes::Common) candidates.push_back(config->SkinType);
  }
  if (candidates.empty()) {
    for (const SkinConfig* config : unowned) {
      if (config->SkinRarityType == SkinRarityTypes::Rare) candidates.push_back(config->SkinType);
    }
  }
  // This last step ignores ownership, so a player who owns all Common and Rare skins can be given
  // a Rare one again. Legendary skins are not candidates in any step.
  if (candidates.empty()) {
    for (const SkinConfig& config : _orderSkinConfigList) {
      if (config.SkinRarityType == SkinRarityTypes::Rare) candidates.push_back(config.SkinType);
    }
  }
  if (candidates.empty()) {
    engine::Debug::LogWarning(
        "SkinController: no skin can be a random reward (no Rare skin is configured); None is given");
    return SkinTypes::None;
  }
  return CommonUtil::GetRandomElementFromList(candidates);
}

SkinTypes SkinController::GetNextSkinRewardType(SkinTypes currentSkinType) const {
  if (_orderSkinConfigList.empty()) {
    engine::Debug::LogWarning("SkinController: no skin is configured; the next reward is None");
    return SkinTypes::None;
  }
  const std::vector<const SkinConfig*> unowned = Unowned();
  const SkinTypes last = _orderSkinConfigList.back().SkinType;
  if (unowned.empty()) return last;
  const SkinConfig* current = GetAppropriateSkinConfigFromSkinType(currentSkinType);
  if (current == nullptr) {
    engine::Debug::LogWarning("SkinController: " + ToString(currentSkinType) +
                              " has no configuration; the next reward counts from the first skin");
  }
  const std::int32_t first = _orderSkinConfigList.front().SkinOrder;
  // The current order is the bound only while some unowned skin lies above it; otherwise the
  // search restarts from the first order. With orders 1 to 5 and skins 1 and 2 owned, current 2
  // gives bound 2 and answer 3, while current 5 fails 5 < 5, gives bound 1 and again answers 3.
  const std::int32_t bound =
      current != nullptr && current->SkinOrder < unowned.back()->SkinOrder ? current->SkinOrder : first;
  for (const SkinConfig* config : unowned) {
    if (config->SkinOrder > bound) return config->SkinType;
  }
  return last;
}

std::int32_t SkinController::SortByOrder(const SkinConfig& skinConfig1, const SkinConfig& skinConfig2) {
  // Comparing instead of subtracting cannot overflow for orders far apart. Orders 1 and 5 give -1,
  // equal orders give 0.
  return skinConfig1.SkinOrder < skinConfig2.SkinOrder ? -1 : (skinConfig1.SkinOrder > skinConfig2.SkinOrder ? 1 : 0);
}

}  // namespace orvane
