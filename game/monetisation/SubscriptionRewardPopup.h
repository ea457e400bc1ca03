#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/rewards/SubscriptionReward.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class PopupController;
class NetworkController;
class SubscriptionController;
class SyncController;
class UserController;
class TimeController;

// The member's daily reward: no ads, the infinite-life time and the gold. While the reward is due
// its claim button reads "claim" and the close button is hidden; once claimed it reads "claimed"
// and cannot be pressed. A claim syncs the profile first when it is not fully synced, then has the
// backend verify the day, grants through the record's claim action, has the backend record the
// claim, and closes. Without network it closes (leaving the overlay for the message) and says
// "无网络!"; a failed sync or verification closes it with nothing granted.
class SubscriptionRewardPopup : public Popup {
 public:
  static constexpr const char* kNoNetworkText = "无网络!";

  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _rewardsCanvasGroup;
    engine::Ref<engine::RectTransform> _noAdsRewardRectTransform;
    engine::Ref<engine::RectTransform> _infiniteLifeRewardRectTransform;
    engine::Ref<engine::RectTransform> _goldRewardRectTransform;
    engine::Ref<engine::Text> _noAdsRewardText;
    engine::Ref<engine::Text> _infiniteLifeRewardText;
    engine::Ref<engine::Text> _goldRewardText;
    engine::Ref<engine::Text> _claimRewardText;
    engine::Ref<engine::Button> _claimRewardButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;

  void OnClaimRewardButtonClicked();
  // The close button and the back key.
  void OnCloseButtonClicked() override;
  void Close();

 private:
  void ShowPreloader(bool show);
  void Verify();
  void OnSyncSuccess();
  void OnSyncFail();
  void UnsubscribeSync();
  void OnSubscriptionRewardsVerifiedOnServer(bool isVerifiedOnServer);
  void OnSubscriptionRewardsClaimedOnServer(bool isClaimedOnServer);

  SceneReferences _sceneReferences;
  SubscriptionReward _subscriptionReward;
  Action _onClaim;
  Action _onClose;
  bool _syncSubscribed = false;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SubscriptionController> _subscriptionController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SyncController> _syncController;
};

}  // namespace orvane
