#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/arcade/crowd/SkinConfig.h"
#include "game/core/VexoLogController.h"

namespace orvane {

class UserController;

// The skin service of the arcade games: the skin and rarity configurations, which skins the
// player owns and wears (kept in the profile through UserController), buying and equipping with
// their events, and the choice of reward skins. A long-lived controller of the registry.
//
// The configurations come from the shipped skin file when the controller wakes (SetConfigs
// replaces them); the sorted lists are built from them then. Lookups that find nothing answer
// null; the reward choices of an incomplete configuration answer None (logged) rather than fail.
class SkinController : public engine::Component {
 public:
  SkinController();
  void Awake() override;

  // Replaces the configuration lists (in the order given) and sorts them again.
  void SetConfigs(std::vector<SkinConfig> skins, std::vector<SkinRarityConfig> rarities);

  bool IsSkinBought(SkinTypes skinType) const;
  bool IsSkinEquipped(SkinTypes skinType) const;
  // Adds the skin to the inventory (saved) unless owned, then raises SkinBought either way.
  void BuySkin(SkinTypes skinType);
  // Wears the skin (saved) unless worn, then raises SkinEquipped(previous, current) either way.
  void EquipSkin(SkinTypes skinType);

  const SkinConfig* GetAppropriateSkinConfigFromSkinType(SkinTypes skinType) const;
  const SkinConfig* GetAppropriateSkinConfigFromSkinOrder(std::int32_t skinOrder) const;
  const SkinRarityConfig* GetAppropriateSkinRarityConfigFromSkinRarityType(SkinRarityTypes skinRarityType) const;

  // An unowned Common skin, else an unowned Rare one, else any Rare one; None when there is none.
  SkinTypes GetRandomSkinRewardType() const;
  // The next unowned skin after the current one in order, cycling; the highest skin when all are
  // owned.
  SkinTypes GetNextSkinRewardType(SkinTypes currentSkinType) const;
  static std::int32_t SortByOrder(const SkinConfig& skinConfig1, const SkinConfig& skinConfig2);

  const std::vector<SkinConfig>& SkinConfigList() const { return _skinConfigList; }
  const std::vector<SkinConfig>& OrderSkinConfigList() const { return _orderSkinConfigList; }
  const std::vector<SkinTypes>& OrderSkinTypesList() const { return _orderSkinTypesList; }

  engine::Event<SkinTypes, SkinTypes> SkinEquipped;
  engine::Event<SkinTypes> SkinBought;

 private:
  UserController* User() const;
  void SortLists();
  std::vector<const SkinConfig*> Unowned() const;

  std::vector<SkinConfig> _skinConfigList;
  std::vector<SkinRarityConfig> _skinRarityConfigList;
  std::vector<SkinConfig> _orderSkinConfigList;
  std::vector<SkinTypes> _orderSkinTypesList;
  bool _configsSet = false;
  VexoLogController _logger;
};

}  // namespace orvane
