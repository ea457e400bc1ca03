#pragma once
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "game/gameplay/InputController.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelGeneratorController.h"
#include "game/gameplay/PairMatchController.h"
#include "game/gameplay/PairMatchPacks.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

// The game as it ships, headless, for tests and content checks: the real start-up up to the menu,
// "GameplayScene" opened through the scene loader and its parts found in it, the profile of a
// player who reached a level, and that level prepared and started on the scene's board.
//
// StartLevel stands in for the level course until it prepares levels itself: it fits the board,
// has the level controller generate the level, hands the items to the board, switches touches on
// and starts the match, as the course's preparation and start do. A level that cannot be prepared
// (no record, no board) is reported as false, never a crash.
class ShippedGame {
 public:
  explicit ShippedGame(WorldOptions options = {});

  HeadlessWorld& World() { return world_; }

  // Starts the game and steps until the menu is shown and no scene change is under way.
  bool Start();
  // Opens "GameplayScene" anew and finds its board, level controller, level generator and touch
  // reader; false when it did not load or lacks one of them.
  bool OpenGameplayScene();
  // Makes the profile that of a player who won every level before `levelId`: the player's level,
  // and every pack those wins earned (a pack after its level offset of wins), the last one newest.
  void SetProgressTo(int levelId);
  // Prepares level `levelId` on the open scene and starts play; false without a record or a scene.
  bool StartLevel(int levelId);

  // The packs a player owns after `wonLevels` wins, Default first and the newest last, by the
  // registry's pack offsets (empty before the start-up).
  std::vector<orvane::PairMatchPacks> PacksAfterWins(int wonLevels) const;

  orvane::PairMatchController* Board() const { return board_.Get(); }
  orvane::LevelController* Levels() const { return levels_.Get(); }
  orvane::LevelGeneratorController* LevelGenerator() const { return generator_.Get(); }
  orvane::InputController* Input() const { return input_.Get(); }
  engine::Camera* GameCamera() const;

 private:
  HeadlessWorld world_;
  engine::Ref<orvane::PairMatchController> board_;
  engine::Ref<orvane::LevelController> levels_;
  engine::Ref<orvane::LevelGeneratorController> generator_;
  engine::Ref<orvane::InputController> input_;
};

}  // namespace testing_support
