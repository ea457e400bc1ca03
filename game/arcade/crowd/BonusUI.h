#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/arcade/crowd/SkinConfig.h"
#include "game/profile/SkinTypes.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class AdvertisementController;
class AudioController;
class BonusItemUI;
class InformationTextController;
class SkinController;
class TimeController;
class UserController;

// The bonus room: a row of closed chests, one holding a skin and the others gold, and three
// hammers. Each tap on a chest spends a hammer; with the hammers spent a rewarded video ("GetHammer")
// refills them to three, or the player leaves by "NO THANKS" (shown 2 s into a 5 s countdown); with
// every chest open the button reads "NEXT". Entering (enabling) resets the run's collected bonus
// count and places the rewards; leaving runs the callback given to ShowBonusUI.
//
// Rewards: the skin is SkinController's random reward skin; the gold amounts are a shuffled copy of
// _goldBonusAmounts, taken from the front, and a row longer than the list draws again from a fresh
// shuffle. When there is no reward skin (every candidate owned) the skin's chest holds gold too.
class BonusUI : public engine::Component {
 public:
  using Action = std::function<void()>;
  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _bonusCanvasGroup;
    engine::Ref<engine::GameObject> _skinBonusRewardCheckbox;
    engine::Ref<engine::Image> _skinBonusRewardPreview;
    engine::Ref<engine::Image> _skinBonusRewardPreviewBackground;
    std::vector<engine::Ref<engine::Image>> _hammerImageList;
    std::vector<engine::Ref<BonusItemUI>> _bonusItemUIList;
    engine::Ref<engine::Button> _hammerGetMoreWithAdButton;
    engine::Ref<engine::GameObject> _hammerGetMoreAdIcon;
    engine::Ref<engine::GameObject> _hammerGetMorePreloader;
    engine::Ref<engine::Button> _hammerNoThanksButton;
    engine::Ref<engine::Text> _hammerNoThanksText;
    engine::Ref<engine::RectTransform> _bottomPanelRectTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr const char* kGetHammerPlacement = "GetHammer";
  static constexpr int kHammersPerSet = 3;
  static constexpr float kShowFadeSeconds = 0.2f;
  static constexpr float kGetMoreStartScale = 0.05f;
  static constexpr float kGetMoreGrowSeconds = 0.3f;
  static constexpr float kChestDelayStep = 0.02f;
  // The countdown step at which "NO THANKS" fades in, and its fade.
  static constexpr int kNoThanksAtStep = 3;
  static constexpr float kNoThanksFadeSeconds = 1.0f;
  static constexpr int kAdCheckTries = 6;

  float _countdownTotalTime = 5.0f;
  std::vector<std::int32_t> _goldBonusAmounts{250, 250, 250, 500, 500, 500, 750, 1500};

  void Awake() override;
  // Entering the room: see the class comment.
  void OnEnable() override;
  // Leaving: stops listening, the countdown and the ad wait.
  void OnDisable() override;

  void ShowBonusUI(Action onBonusUIClosed);
  // Hides the room and runs the callback.
  void HideBonusUI();
  void ResetUI();

  void SkinBonusItemOpened(const SkinConfig& skinConfig);
  void DiamondBonusItemOpened(const SkinConfig& skinConfig, std::int32_t diamondAmount, engine::Vec3 diamondImagePos);
  void GoldBonusItemOpened(std::int32_t goldAmount, engine::Vec3 goldImagePos);

  void OnHammerGetMoreWithAdButtonClicked();
  void OnHammerNoThanksButtonClicked();

  SkinTypes GetSkinBonusRewardType() const;
  void UpdateHammerImagesUI();
  void UpdateBonusItemButtonsInteractableStatus(bool status);
  void SetAdButtonInteractable(bool interactable);
  void StartAdCheckCoroutine();
  void StopAdCheckCoroutine();
  void StartBonusCountdown();
  void StopBonusCountdown();

  std::int32_t CurrentSmashAmount() const { return _currentSmashAmount; }
  std::int32_t OpenedBonusItemAmount() const { return _openedBonusItemAmount; }
  bool IsCountdownRunning() const { return _bonusCountdownCoroutine.IsRunning(); }
  // What this visit paid so far: the gold of smashed gold chests and the skin won (None if none).
  std::int32_t VisitGold() const { return _visitGold; }
  SkinTypes VisitSkin() const { return _visitSkin; }

 private:
  void SetCurrentSmashAmount(std::int32_t amount);
  void PlaceRewards();
  void AfterChestOpened();
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void PlayButtonSound();
  engine::Routine BonusCountdown();
  engine::Routine AdCheck();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<SkinController> _skinController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<InformationTextController> _informationTextController;

  std::int32_t _currentSmashAmount = 0;
  std::int32_t _openedBonusItemAmount = 0;
  bool _watchRewardedSuccess = false;
  bool _listening = false;
  Action _bonusUIClosed;
  engine::Coroutine _bonusCountdownCoroutine;
  engine::Coroutine _adCheckCoroutine;
  std::int32_t _visitGold = 0;
  SkinTypes _visitSkin = SkinTypes::None;
};

}  // namespace orvane
