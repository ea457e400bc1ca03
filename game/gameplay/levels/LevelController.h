#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/CommonUtil.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/levels/LevelsDTO.h"
#include "game/profile/Progress.h"

namespace orvane {

class ConfigController;
class GamePlaySceneController;
class LevelGeneratorController;
class UserController;

// The level records of the gameplay scene: finds the record of a level number (levels past the
// last one cycle through the last twenty), applies the player's level-size tier to the board and
// has the board generated. The level course calls, per level: PrepareLevel or
// PrepareLevelFromProgressData, StartLevel when play begins, StopLevel when the level ends, and
// DestroyLevel before the next level is prepared in the same scene.
//
// The level file is the preference "Levels" when it is set, else the resource "Levels/Levels";
// it is parsed again only when its text has changed since the last lookup (the resource is read
// once per engine). Records that cannot be played are left out (and logged) as the file is
// parsed; a level number without a record gets the nearest record there is (logged), so the
// level course always has a level while the file holds any.
class LevelController : public engine::Component {
 public:
  // The record of the level being played; empty between levels.
  std::optional<LevelDTO> CurrentLevel;

  // Collaborators in the scene, set by the scene; GameCamera is the level scene's orthographic
  // game camera, GamePlaySceneController its level course.
  struct SceneReferences {
    engine::Ref<orvane::LevelGeneratorController> _levelGeneratorController;
    engine::Ref<engine::Camera> _gameCamera;
    engine::Ref<orvane::GamePlaySceneController> _gamePlaySceneController;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Takes the profile and configuration controllers from the registry.
  void Awake() override;

  // Loads the level and has its board generated: a tutorial's fixed items, or a generated board
  // of the record's shape (under the level-size tier when it is on and the level reaches it).
  // Without a record CurrentLevel stays empty and nothing is generated.
  void PrepareLevel(int levelId);
  // Loads the level and has the board rebuilt from a snapshot's items, at the level's item scale;
  // no size tier, no pools.
  void PrepareLevelFromProgressData(int levelId, const std::vector<ProgressItem>& progressItems);
  void LoadLevel(int levelId);
  void UnloadLevel();
  // Set and clear the generator's in-process flag.
  void StartLevel();
  void StopLevel();
  // Cancels the pending release, destroys the level's items and clears CurrentLevel.
  void DestroyLevel();

  // The record for a level number: the number itself up to the last level, then cycling through
  // the last twenty; the first record of that number in file order. A number without a record
  // gives none, without a log line; so does a file without levels (one that does not parse is
  // logged as an error).
  std::optional<LevelDTO> LoadLevelData(int levelId);
  // The recorded level number nearest to a level number (cycled as LoadLevelData cycles it), the
  // lower one on a tie: the level course plays it when a level has no record. Empty when the file
  // holds no playable level.
  std::optional<int> FindNearestLevelId(int levelId);
  // The level file's text; empty when there is none.
  std::string GetLevelsJSON() const;
  // A new list in ascending levelId; equal ids keep their order.
  static std::vector<LevelDTO> SortLevelDataByLevelId(const std::vector<LevelDTO>& levels);
  // The view bounds of the game camera; all zero without an orthographic one.
  Bounds GetOrthographicCameraBounds() const;

 private:
  // The level file as parsed: the records (null when the file does not parse, with the reason),
  // and the same in ascending levelId. Good until the next lookup.
  struct ParsedLevels {
    const LevelsDTO* levels = nullptr;
    const std::vector<LevelDTO>* sorted = nullptr;
    const std::string* error = nullptr;
  };
  ParsedLevels ReadLevels() const;
  // The rows and columns a normal level is generated with under the level-size tier.
  std::pair<int, int> GetLevelSize(int levelId, const LevelDTO& level) const;

  SceneReferences _sceneReferences;
  VexoLogController _logController{VexoLogLevels::Log, "LevelController"};
  std::string _levelsJSONKey = "Levels";
  std::string _levelsResourcesRootFolderRead = "Levels";
  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
};

}  // namespace orvane
