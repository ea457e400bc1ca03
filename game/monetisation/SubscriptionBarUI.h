#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/rewards/SubscriptionReward.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace orvane {

class GoldBarUI;
class LifeBarUI;
class AudioController;
class UserController;
class SubscriptionController;

// The membership button of the menu's top bar. For a member it opens the daily reward popup (by
// itself once per life of the button, when the reward is due), freezes the bars the reward fills
// before the grant and flies the reward in when the popup closes claimed. For anyone else it opens
// the advanced membership offer, once until that offer closes; the close flies a membership icon
// into the button.
class SubscriptionBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Button> _subscriptionBarButton;
    engine::Ref<engine::RectTransform> _subscriptionBarButtonImage;
    engine::Ref<GoldBarUI> _goldBarUI;
    engine::Ref<LifeBarUI> _lifeBarUI;
    engine::Ref<engine::GameObject> _collectSubscriptionButtonItemParent;
    engine::Ref<engine::RectTransform> _collectSubscriptionButtonItemContainer;
    std::string _collectSubscriptionButtonItemPrefab;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

  void InitializeVariables();
  void ArrangeAppropriateUI();
  void SetSubscriptionBarButtonStatus(bool status);
  void OnSubscriptionRewardButtonClicked();
  bool IsFlyingIcon() const { return _iconRoutine.IsRunning(); }

 private:
  void ShowRewardPopup();
  void OnSubscriptionOfferPopupClosed();
  void OnClaim(SubscriptionReward reward);
  void OnClose(bool claimed);
  engine::Routine IconFlyInRoutine();

  SceneReferences _sceneReferences;
  engine::Ref<AudioController> _audioController;
  engine::Ref<UserController> _userController;
  engine::Ref<SubscriptionController> _subscriptionController;
  SubscriptionReward _claimedSubscriptionReward;
  bool _rewardPopupShowed = false;
  bool _offerPopupShowed = false;
  engine::Coroutine _iconRoutine;
};

}  // namespace orvane
