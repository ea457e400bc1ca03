#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/arcade/crowd/SkinConfig.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace orvane {

class AudioController;
class BonusUI;

// One chest of the bonus room. A chest is prepared as a skin, gold or diamond chest, appears with a
// short pop (fade and grow after its delay), then wobbles; a tap smashes it open: the bonus sound,
// the particles, its reward shown, and the room told what it held. An open chest never takes a tap
// again until it is prepared anew.
class BonusItemUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Image> _chestBonusImage;
    engine::Ref<engine::Animator> _chestBonusAnimator;
    engine::Ref<engine::ParticleSystem> _chestSmashParticleSystem;
    engine::Ref<engine::Button> _bonusItemButton;
    engine::Ref<engine::GameObject> _skinBonusRewardParent;
    engine::Ref<engine::GameObject> _diamondBonusRewardParent;
    engine::Ref<engine::GameObject> _goldBonusRewardParent;
    engine::Ref<engine::Image> _skinBonusRewardPreview;
    engine::Ref<engine::Image> _diamondBonusImage;
    engine::Ref<engine::Text> _diamondBonusRewardPercentText;
    engine::Ref<engine::Image> _goldBonusImage;
    engine::Ref<engine::Text> _goldBonusRewardAmountText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr const char* _bonusChestAnimationKey = "BonusChestAnimation";
  static constexpr engine::Color kInitialChestColor{1, 1, 1, 0};
  static constexpr float kInitialChestAngleZ = 1.5f;
  // The appearance: fade and grow together, then settle; the wobble starts this long after.
  static constexpr float kFadeSeconds = 0.08f;
  static constexpr float kGrowScale = 1.1f;
  static constexpr float kGrowSeconds = 0.16f;
  static constexpr float kSettleSeconds = 0.04f;
  static constexpr float kWobbleDelay = 0.1f;

  // Takes the room among its parents and the audio controller.
  void Awake() override;

  void InitializeSkinBonusItem(const SkinConfig& bonusSkinConfig, float delay);
  void InitializeGoldBonusItem(std::int32_t bonusGoldAmount, float delay);
  // The amount is floor(percent / 100 × the skin's RequiredDiamondAmount).
  void InitializeDiamondBonusItem(const SkinConfig& bonusSkinConfig, std::int32_t bonusDiamondPercent, float delay);
  // Every reward group, the chest image and the particles hidden; the chest transparent, at scale
  // 0 and tilted; the animator off; the button disabled.
  void ResetUI();
  void SetBonusItemButtonInteractableStatus(bool interactable);
  // The smash.
  void OnBonusItemButtonClicked();

  bool IsOpened() const { return _isOpened; }
  bool IsSkinBonus() const { return _isSkinBonus; }
  bool IsDiamondBonus() const { return _isDiamondBonus; }
  std::int32_t GoldAmount() const { return _goldAmount; }
  std::int32_t DiamondAmount() const { return _diamondAmount; }
  const SkinConfig& GetSkinConfig() const { return _skinConfig; }

 private:
  void Prepare(float delay);
  void SetButtonEnabled(bool enabled);

  SceneReferences _sceneReferences;
  engine::Ref<BonusUI> _bonusUI;
  engine::Ref<AudioController> _audioController;
  bool _isOpened = false;
  bool _isSkinBonus = false;
  bool _isDiamondBonus = false;
  SkinConfig _skinConfig;
  std::int32_t _diamondAmount = 0;
  std::int32_t _goldAmount = 0;
};

}  // namespace orvane
