#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/profile/PairMatchCategories.h"

namespace orvane {

class LevelController;
class PairMatchItem;

// The settings of a level kept on a scene object by an earlier way of building levels. It only
// holds them: it finds the LevelController among its parents when it wakes, and preparing does
// nothing. Levels come from the level file (LevelController).
class Level : public engine::Component {
 public:
  // Set by the scene.
  struct SceneReferences {
    engine::Ref<engine::Transform> _tutorialItemsParentTransform;
    std::vector<engine::Ref<PairMatchItem>> _tutorialPairMatchItems;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  PairMatchCategories PairMatchCategory = PairMatchCategories::Random;
  PairMatchCategories SecondaryPairMatchCategory = PairMatchCategories::Random;
  bool RandomPlacement = false;
  int RowCount = 4;
  int ColumnCount = 8;
  int ItemCount = 2;
  int LevelTime = 130;
  engine::Vec3 UnitCellScale{1.0f, 1.0f, 1.0f};
  engine::Vec3 BonusSpawnPos{0.0f, 2.0f, 0.0f};
  bool IsTutorialLevel = false;

  void Awake() override;
  void InitializeVariables() {}
  void PrepareLevel() {}

  // The level controller found among the parents; null when there is none.
  LevelController* GetLevelController() const { return _levelController.Get(); }

 private:
  SceneReferences _sceneReferences;
  engine::Ref<LevelController> _levelController;
};

}  // namespace orvane
