#pragma once
#include <string_view>

namespace orvane {

// The effect templates of the gameplay scene: one pooled particle effect each, by prefab name.
struct GameplayEffectPrefabs {
  static constexpr std::string_view kGreenExplodeParticle = "Particles/GreenExplodeParticle";
  static constexpr std::string_view kPurpleExplodeParticle = "Particles/PurpleExplodeParticle";
  static constexpr std::string_view kRedExplodeParticle = "Particles/RedExplodeParticle";
  static constexpr std::string_view kBloodParticle = "Particles/BloodParticle";
  static constexpr std::string_view kMergeParticle = "Particles/MergeParticle";
  static constexpr std::string_view kConfettiParticleFinish = "Particles/ConfettiParticleFinish";
  static constexpr std::string_view kConfettiParticleDiamond = "Particles/ConfettiParticleDiamond";
  static constexpr std::string_view kLaserEffectParticle = "Particles/LaserEffectParticle";
  static constexpr std::string_view kHammerHitParticle = "Particles/HammerHitParticle";
  static constexpr std::string_view kCollectGoldItemMenu = "Particles/CollectGoldItemMenu";
  static constexpr std::string_view kCollectGoldItemStore = "Particles/CollectGoldItemStore";
  static constexpr std::string_view kCollectGoldItemPiggyBank = "Particles/CollectGoldItemPiggyBank";
  static constexpr std::string_view kExtraTimePowerUpParticle = "Particles/ExtraTimePowerUpParticle";

  // Registers every template (a burst with a trail of sparks; the glowing ones fade their shared
  // material); calling it again registers them anew.
  static void Register();
};

}  // namespace orvane
