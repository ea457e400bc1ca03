#pragma once
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "game/gameplay/board/InputController.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelGeneratorController.h"
#include "game/profile/PairMatchPacks.h"
#include "game/profile/PowerUpTypes.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

// The game as it ships, headless, for tests and content checks: the real start-up up to the menu,
// the profile of a player who reached a level, and "GameplayScene" opened through the scene
// loader, where the level course (GamePlaySceneController) prepares that level and starts play
// as it does for a player: its countdown, its result flow and all. The engine's generator is the
// caller's to seed before the scene opens (the course generates the board as the scene starts).
//
// A level that cannot be prepared (no record, no board, the course never starting play) is
// reported as false, never a crash.
class ShippedGame {
 public:
  explicit ShippedGame(WorldOptions options = {});

  HeadlessWorld& World() { return world_; }

  // Starts the game and steps until the menu is shown and no scene change is under way.
  bool Start();
  // Opens "GameplayScene" anew and finds its level course, board, level controller, level
  // generator and touch reader; false when it did not load or lacks one of them. The course then
  // prepares the player's level.
  bool OpenGameplayScene();
  // Makes the profile that of a player who won every level before `levelId`: the player's level,
  // and every pack those wins earned (a pack after its level offset of wins), the last one newest.
  void SetProgressTo(int levelId);
  // Steps until the course on the open scene plays level `levelId`; false when the player is at
  // another level, or the course did not start play (no record, an unprepared level).
  bool StartLevel(int levelId);
  // SetProgressTo, OpenGameplayScene and StartLevel in one.
  bool OpenLevel(int levelId);

  // The player's stock of a power-up, as the level's buttons offer it: a type never held counts as
  // three, as the power-up controller creates it.
  int PowerUpStock(orvane::PowerUpTypes type) const;

  // The packs a player owns after `wonLevels` wins, Default first and the newest last, by the
  // registry's pack offsets (empty before the start-up).
  std::vector<orvane::PairMatchPacks> PacksAfterWins(int wonLevels) const;

  orvane::GamePlaySceneController* Course() const { return course_.Get(); }
  orvane::PairMatchController* Board() const { return board_.Get(); }
  orvane::LevelController* Levels() const { return levels_.Get(); }
  orvane::LevelGeneratorController* LevelGenerator() const { return generator_.Get(); }
  orvane::InputController* Input() const { return input_.Get(); }
  engine::Camera* GameCamera() const;

 private:
  HeadlessWorld world_;
  engine::Ref<orvane::GamePlaySceneController> course_;
  engine::Ref<orvane::PairMatchController> board_;
  engine::Ref<orvane::LevelController> levels_;
  engine::Ref<orvane::LevelGeneratorController> generator_;
  engine::Ref<orvane::InputController> input_;
};

}  // namespace testing_support
