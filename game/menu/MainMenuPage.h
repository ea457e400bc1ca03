#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/menu/BaseMenuPage.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace orvane {

class GoldBarUI;
class LifeController;
class SaveProgressController;
class SceneLoadingController;
class AdvertisementController;

// The centre page of the menu pager and the main road into a level. Its play button refuses when
// every level is played, asks for lives when there are none, resumes an interrupted level at once
// when a fresh snapshot of the current level exists (at most one hour old), and otherwise opens the
// pre-level popup whose play button opens "GameplayScene". It also pays 100 gold for a rewarded
// video ("coin_mfzs") while the day's allowance lasts (a video counts when rewarded or open for at
// least 20 s), slides to the store page, opens the settings, and while shown turns every gold gain
// into the gold bar's coin fly-in.
//
// While the allowance is used up the free-gold button is hidden and a timer checks once a second
// (real time, on the second's tick) until a new day renews it; one timer at most runs.
class MainMenuPage : public BaseMenuPage {
 public:
  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
    engine::Ref<orvane::GoldBarUI> _goldBarUI;
    engine::Ref<engine::Button> _freeGoldAdButton;
    engine::Ref<engine::GameObject> _freeGoldAdRewardedImage;
    engine::Ref<engine::GameObject> _freeGoldAdPreloader;
  };
  void SetSceneReferences(SceneReferences references) {
    SetPageReferences(references._page);
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr const char* kFreeGoldPlacement = "coin_mfzs";
  static constexpr std::int32_t kFreeGoldReward = 100;
  static constexpr int kProgressMaxAgeSeconds = 3600;

  void ShowPage() override;
  void HidePage() override;
  bool IsScrollRestricted() override { return false; }

  void OnPlayButtonClicked();
  void OnFreeGoldAdButtonClicked();
  void OnStoreButtonClicked();
  void OnSettingButtonClicked();
  // A fresh snapshot of the current level is on the phone: it loads, is of the player's level, at
  // most an hour old (a stamp of 0 skips the age test, a future one counts as fresh) and holds items.
  bool IsCurrentProgressDataAvailable();

  bool IsAvailabilityTimerRunning() const { return _availabilityCoroutine.IsRunning(); }

  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeFreeGoldAdUI();
  void SetFreeGoldAdButtonInteractable(bool interactable);
  void UpdateFreeGoldAdUI();
  void StartAvailabilityTimer();
  void StopAvailabilityTimer();
  engine::Routine AvailabilityTimer();
  void OnGoldUpdated(std::int32_t deltaGold);
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void OnRewardedAdFailed();
  void UnsubscribeAdEvents();
  void OpenGameplayScene();

  SceneReferences _sceneReferences;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<SaveProgressController> _saveProgressController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  engine::Ref<AdvertisementController> _advertisementController;

  bool _rewardedClicked = false;
  bool _rewardedWatched = false;
  bool _goldSubscribed = false;
  engine::Coroutine _availabilityCoroutine;
};

}  // namespace orvane
