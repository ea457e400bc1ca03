#pragma once
#include "engine/core/Ref.h"

namespace orvane {

class BonusBarUI;
class BonusUI;

// The crowd runner's screens, built into its scene: the run's HUD canvas (the hammer bar) and the
// bonus room above it (hidden until a finished run opens it).
struct CrowdRunnerUi {
  static constexpr const char* kBonusCollectItemPrefab = "Arcade/Crowd/BonusCollectItem";
  static constexpr int kChestCount = 9;

  engine::Ref<BonusBarUI> bonusBar;
  engine::Ref<BonusUI> bonusRoom;

  static CrowdRunnerUi Build();
  // The prefabs the screens spawn (the flying hammer).
  static void RegisterPrefabs();
};

}  // namespace orvane
