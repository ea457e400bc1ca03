#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Popup.h"
#include "game/menu/LifePopupArgs.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class LifeController;
class TimeController;
class AdvertisementController;
class InformationTextController;
class RewardedVideoLimitUI;

// The popup that offers more lives: the lives and the time to the next life (refreshed once a
// second in real time), one life for a rewarded video, and, only while the lives are empty, all
// lives for gold (100 gold a life, 12.5 in the energy look, rounded half to even) or, short of
// gold, the way into the store and back. It closes itself once the lives are full, and when opened
// from a level or its end (InGame, EndGame) as soon as the lives are not empty, so the caller's
// close callback can carry on; that callback runs at most once. Made by the popup controller from
// its template; the back key is its close button.
class LifePopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _shadowTransform;
    engine::Ref<engine::RectTransform> _backgroundTransform;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Text> _lifeAmountText;
    engine::Ref<engine::Text> _energyAmountText;
    engine::Ref<engine::Text> _lifeDescText;
    engine::Ref<engine::Text> _lifeGetWithGoldAmountText;
    engine::Ref<engine::Text> _lifeGetWithGoldEarnAmountText;
    engine::Ref<engine::Text> _energyGetWithGoldEarnAmountText;
    engine::Ref<engine::GameObject> _lifeGetWithGold;
    engine::Ref<engine::GameObject> _lifeGetWithAd;
    engine::Ref<engine::GameObject> _lifeParent;
    engine::Ref<engine::GameObject> _energyParent;
    engine::Ref<engine::GameObject> _lifeGetWithAdParent;
    engine::Ref<engine::GameObject> _energyGetWithAdParent;
    engine::Ref<engine::GameObject> _lifeGetWithGoldParent;
    engine::Ref<engine::GameObject> _energyGetWithGoldParent;
    engine::Ref<engine::GameObject> _rewardedImage;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::Button> _lifeGetWithAdButton;
    engine::Ref<RewardedVideoLimitUI> _rewardedVideoLimitUI;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr const char* kRewardedPlacement = "add_energy_mfzs";
  static constexpr float kLifePrice = 100.0f;
  static constexpr float kEnergyPrice = 12.5f;

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  // The close button and the back key.
  void OnCloseButtonClicked() override;
  void OnGetWithAdButtonClicked();
  void OnGetWithGoldButtonClicked();
  // The closing step without the click sound.
  void Close();
  void UpdateLifeVariables();
  void HideGetWithGoldButton();
  void HideGetWithAdButton();
  void SetAdButtonInteractable(bool interactable);

  std::int32_t RequiredGoldAmount() const { return _requiredGoldAmount; }
  ShowLifePopupLocations Location() const { return _showLifePopupLocation; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ClosingStep();
  void ShrinkFrame();
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void OnRewardedAdFailed();
  void SubscribeAdEvents();
  void UnsubscribeAdEvents();
  engine::Routine TickRoutine();
  bool IsOpenedInMenu() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<InformationTextController> _informationTextController;

  Action _onClose;
  ShowLifePopupLocations _showLifePopupLocation = ShowLifePopupLocations::MainMenu;
  bool _isPopupClosed = false;
  bool _rewardedClicked = false;
  bool _rewardedWatched = false;
  std::int32_t _maxLife = 0;
  std::int32_t _requiredGoldAmount = 0;
};

}  // namespace orvane
