#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/levels/LevelsDTO.h"
#include "game/profile/PairMatchCategories.h"
#include "game/profile/PairMatchItemTypes.h"
#include "game/profile/Progress.h"

namespace orvane {

class ConfigController;
class GamePlaySceneController;
class PairController;
class PairMatchController;
class UserController;

// Creates the items of a level. For a normal level it picks the item kinds (the player's newest
// pack, the level's two categories, then the rest of the player's packs), lays the items out on a
// jittered grid above the board and lets them all fall into a pile one tween update later. It also
// recreates a tutorial level's fixed items and the items of an interrupted level's snapshot.
//
// The list of created items is the pile the rules of play work on. Randomness (the kinds' order,
// the spawn order, the jitter and the turn of each item) comes from the engine's generator, so a
// seed gives the same board. An item kind without a configuration or a template is logged and
// left out; bad level values give a smaller board (or none), never a hang.
class LevelGeneratorController : public engine::Component {
 public:
  // The thirty kinds never used on a generated board.
  static const std::vector<PairMatchItemTypes>& ExcludedPairMatchItemTypes();

  // Set by the scene: the parent of every created item (none: the scene root), the board, which
  // receives the snapshot items that were held in the row, and the level course.
  struct SceneReferences {
    engine::Ref<engine::Transform> _container;
    engine::Ref<PairMatchController> _pairMatchController;
    engine::Ref<GamePlaySceneController> _gamePlaySceneController;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }
  // Component settings; the scene may change them before the first level.
  void SetPairItemCount(int pairItemCount) { _pairItemCount = pairItemCount; }
  void SetGridCenterPosition(float x, float y, float z);
  void SetPairMatchItemsResourcesRootFolder(std::string folder) {
    _pairMatchItemsResourcesRootFolder = std::move(folder);
    _pairMatchItemTemplates.clear();
  }

  // Takes the controllers from the registry and resets the state of a generation, so a level can
  // be prepared from any component's first frame on.
  void Awake() override;

  // A normal level: chooses the kinds, creates the items and schedules their release. The level
  // number is not used.
  void PrepareLevelGeneration(int levelId, int pairMatchCategoryPrimary, int pairMatchCategorySecondary, int rowCount,
                              int columnCount, int pairCount, const engine::Vec3& itemScale);
  // A tutorial level: its fixed items where the level data puts them (as far as the board has room,
  // see PlaceTutorialItems), then the release.
  void PrepareLevelGenerationFromTutorialData(int levelId, const std::vector<TutorialItemDTO>& tutorialItems);

  // The most layers of items the board stacks above its spawn grid for a level file's items.
  static constexpr int kMaxPlacementLayers = 6;
  // Where a level file's fixed items can go on a board whose spawn grid spans `span` (X, Z) around
  // `centre`. Each item keeps its asked place, brought inside the grid's span and no lower than the
  // board, unless an item placed before lies within one item's size of it (a level file may ask
  // many items into one spot, which the physics would push apart without bound): it then goes to
  // the first free spot of a lattice of item-sized cells over the span, layer by layer upwards
  // from the grid, at most kMaxPlacementLayers layers. An item without a spot is left out, and so
  // are as many more of its kind as keep every kind in whole sets of three. So the board stays
  // bounded and every kind on it can still be merged. The items are returned in their order.
  static std::vector<TutorialItemDTO> PlaceTutorialItems(const std::vector<TutorialItemDTO>& items,
                                                         const engine::Vec3& centre, const engine::Vec2& span);
  // A resumed level: the snapshot's items where they were, at the level's item scale; items that
  // were held in the row go back into their tile and are not released.
  void PrepareLevelGenerationFromProgressData(int levelId, const std::vector<ProgressItem>& progressItems,
                                              const engine::Vec3& itemScale);
  // The same at the item scale of a level without a record (1.25).
  void PrepareLevelGenerationFromProgressData(int levelId, const std::vector<ProgressItem>& progressItems) {
    PrepareLevelGenerationFromProgressData(levelId, progressItems, engine::Vec3(_progressItemScale));
  }
  // Cancels a pending release and destroys every created item.
  void DestroyLevelGeneration();
  // Cancels a pending release without releasing.
  void StopReleasePairMatchItemSequence();
  void StartLevelGeneration() { _isLevelGenerationInProcess = true; }
  void StopLevelGeneration() { _isLevelGenerationInProcess = false; }
  bool IsLevelGenerationInProcess() const { return _isLevelGenerationInProcess; }

  // The items created for the current level that still exist, in creation order.
  std::vector<PairMatchItem*> GetInstantiatedPairMatchItemList() const;

  // The values of the last normal level prepared.
  int GetRowCount() const { return _rowCount; }
  int GetColumnCount() const { return _columnCount; }
  int GetPairCount() const { return _pairCount; }
  // The size of one grid cell along X and Z (Y is 0), and the centre of the first cell.
  const engine::Vec3& GetUnitCellScale() const { return _unitCellScale; }
  const engine::Vec3& GetGridBottomLeftPosition() const { return _gridBottomLeftPos; }
  // One entry per set of three, as chosen for the last normal level.
  const std::vector<PairMatchItemTypes>& GetRandomPairMatchItemTypeList() const { return _randomPairMatchItemTypeList; }

 private:
  void PrepareVariables(int pairMatchCategoryPrimary, int pairMatchCategorySecondary, int rowCount, int columnCount,
                        int pairCount, const engine::Vec3& itemScale);
  void GenerateLevel();
  void StartReleasePairMatchItemSequence();
  void ReleasePairMatchItems();
  void DespawnPairMatchItems();

  // The four pools and the set list.
  void PrepareRandomPairMatchItemTypeList(PairMatchCategories primary, PairMatchCategories secondary);
  std::vector<PairMatchItemTypes> GetCategoryPairMatchItemTypes(PairMatchCategories category);
  void FilterPairMatchItemTypes(std::vector<PairMatchItemTypes>& list) const;
  static void RemoveABItemsFromList(std::vector<PairMatchItemTypes>& list);
  void RemoveLetterPairMatchItemsFromList(std::vector<PairMatchItemTypes>& list) const;
  // (span X, span Z) of the grid for the screen's shape.
  static engine::Vec2 GetAppropriateUnitCellSizeMultiplier();

  // Creates one item of `type` at a world pose, scaled and prepared; null (logged) when the kind
  // has no configuration or template.
  PairMatchItem* InstantiatePairMatchItem(PairMatchItemTypes type, const engine::Vec3& position,
                                          const engine::Quat& rotation, const engine::Vec3& localScale);
  // The template of the items of `config`, found by its name once per kind; empty (logged) when
  // there is none.
  engine::PrefabHandle PairMatchItemTemplate(PairMatchItemTypes type, const PairMatchItemConfig& config);
  void SpawnPairMatchItem(PairMatchItemTypes type, int row, int column);
  void SpawnPairMatchItemFromTutorialData(const TutorialItemDTO& tutorialItem);
  void SpawnPairMatchItemFromProgressData(PairMatchItemTypes type, bool isActivated, int matchTileId,
                                          const engine::Vec3& position, const engine::Vec3& rotation,
                                          const engine::Vec3& itemScale);
  // Puts a snapshot item into its tile of the row; false when the row has no such free tile.
  bool AssignToMatchTile(PairMatchItem* pairMatchItem, int matchTileId);

  static constexpr float _progressItemScale = 1.25f;

  VexoLogController _logController{VexoLogLevels::Log, "LevelGeneratorController"};

  // Settings.
  int _pairItemCount = GameplayBoardLayout::kPairItemCount;
  float _gridCenterPosX = GameplayBoardLayout::kGridCenterPos.x;
  float _gridCenterPosY = GameplayBoardLayout::kGridCenterPos.y;
  float _gridCenterPosZ = GameplayBoardLayout::kGridCenterPos.z;
  std::string _pairMatchItemsResourcesRootFolder = "PairMatchItems";
  SceneReferences _sceneReferences;
  // The templates found so far, by item kind, with the template name each was found for.
  struct PairMatchItemTemplateEntry {
    std::string prefabName;
    engine::PrefabHandle prefab;
  };
  std::vector<PairMatchItemTemplateEntry> _pairMatchItemTemplates;

  engine::Ref<UserController> _userController;
  engine::Ref<PairController> _pairController;
  engine::Ref<ConfigController> _configController;

  // State of one generation.
  int _rowCount = 0;
  int _columnCount = 0;
  int _pairCount = 0;
  engine::Vec3 _unitItemScale{0, 0, 0};
  engine::Vec3 _unitCellScale{0, 0, 0};
  engine::Vec3 _gridBottomLeftPos{0, 0, 0};
  std::vector<PairMatchItemTypes> _randomPairMatchItemTypeList;
  std::vector<engine::Ref<PairMatchItem>> _instantiatedPairMatchItemList;
  std::vector<engine::Ref<PairMatchItem>> _releasePairMatchItemList;
  engine::Sequence _releasePairMatchItemSequence;
  bool _isLevelGenerationInProcess = false;
};

}  // namespace orvane
