#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/board/PairMatchItemConfig.h"

namespace orvane {

class UserController;

// The registry of item kinds, held by ControllerManager for the whole run: the configuration of
// every kind, which kinds belong to a pack, to a category or to the packs the player owns, the
// order of the packs and how many won levels each pack costs. Every answer keeps the order of the
// configuration list.
//
// The list is scene content: a scene sets it with SetPairMatchItemConfigList before the
// component's first frame; without one, the shipped catalogue (PairMatchItemCatalog) is used.
// The category lists are built once, before the first frame (or on the first category question,
// if that comes earlier).
class PairController : public engine::Component {
 public:
  // Won levels that fill the reward bar towards a pack without an entry in the offset table.
  static constexpr int kDefaultPairMatchPackLevelOffset = 10;

  // A pack chosen in the testers' debug options panel; read and written only there.
  static inline PairMatchPacks TargetPackSROptions = PairMatchPacks::None;

  PairController();

  void Awake() override;

  void SetPairMatchItemConfigList(std::vector<PairMatchItemConfig> pairMatchItemConfigList);
  // Every configuration, in the registry's order.
  const std::vector<PairMatchItemConfig>& GetPairMatchItemConfigList() const;

  // The kinds of every configuration whose pack the player owns. Empty, with a warning, when no
  // profile store is reachable.
  std::vector<PairMatchItemTypes> GetPairMatchItemTypesAsPackInventory() const;
  // The same for a given pack inventory.
  std::vector<PairMatchItemTypes> GetPairMatchItemTypesAsPackInventory(
      const std::vector<PairMatchPacks>& pairMatchPackInventory) const;
  std::vector<PairMatchItemConfig> GetPairMatchItemConfigsAsPacks(PairMatchPacks pairMatchPack) const;
  std::vector<PairMatchItemTypes> GetPairMatchItemTypesAsPacks(PairMatchPacks pairMatchPack) const;
  // The category's own list (empty for a category no configuration uses, or a value that is no
  // category). It stays valid until the configuration list is replaced.
  const std::vector<PairMatchItemConfig>& GetPairMatchItemConfigsAsCategory(PairMatchCategories pairMatchCategory);
  // The first configuration of that kind; null when there is none.
  const PairMatchItemConfig* GetAppropriatePairMatchItemConfigFromPairMatchItemType(
      PairMatchItemTypes pairMatchItemType) const;

  // The last pack of the game (`Pack82`).
  PairMatchPacks GetLastPairMatchPack() const;
  // The pack after `currentPairMatchPack`; the last pack for the last pack and anything beyond.
  PairMatchPacks GetNextPairMatchPack(PairMatchPacks currentPairMatchPack) const;
  // Won levels that fill the reward bar towards `pairMatchPack` after the previous pack.
  int GetPairMatchPackLevelOffset(PairMatchPacks pairMatchPack) const;

 private:
  // Built when a category's list is first asked for (no screen before a level's needs them).
  void BuildPairMatchItemConfigDict();

  VexoLogController _logController{VexoLogLevels::Log, "PairController"};
  engine::Ref<UserController> _userController;
  // The shipped catalogue's list unless the scene set one.
  std::vector<PairMatchItemConfig> _pairMatchItemConfigList;
  bool _isPairMatchItemConfigListSet = false;
  std::map<PairMatchCategories, std::vector<PairMatchItemConfig>> _pairMatchItemConfigDict;
  bool _isPairMatchItemConfigDictBuilt = false;
  std::map<PairMatchPacks, int> _pairMatchPacksLevelOffsetDict;
};

}  // namespace orvane
