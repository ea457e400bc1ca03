#pragma once
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace orvane {

class BonusBarUI;
class BonusUI;
class GameProgressBarUI;
class LeaderIndicatorBarUI;
class LevelProgressBarUI;
class NicknameDisplayer;

// The crowd runner's screens, built into its scene: the run's HUD canvas (the leader's indicator
// with the player's nickname, the course bar, the level bar and the hammer bar) and the bonus room
// above it (hidden until a finished run opens it).
struct CrowdRunnerUi {
  static constexpr const char* kBonusCollectItemPrefab = "Arcade/Crowd/BonusCollectItem";
  static constexpr const char* kRotateCountTextPrefab = "Arcade/Crowd/RotateCountText";
  static constexpr int kChestCount = 9;

  engine::Ref<BonusBarUI> bonusBar;
  engine::Ref<BonusUI> bonusRoom;
  engine::Ref<LeaderIndicatorBarUI> leaderIndicator;
  engine::Ref<NicknameDisplayer> nickname;
  engine::Ref<GameProgressBarUI> gameProgress;
  engine::Ref<LevelProgressBarUI> levelProgress;

  // `camera` is the one the leader's indicator projects through.
  static CrowdRunnerUi Build(engine::Camera* camera);
  // The prefabs the screens spawn (the flying hammer, the "+N" texts).
  static void RegisterPrefabs();
};

}  // namespace orvane
