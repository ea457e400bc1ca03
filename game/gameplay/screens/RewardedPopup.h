#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Popup.h"
#include "game/gameplay/screens/RewardedPopupProperties.h"
#include "game/profile/PowerUpDTO.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class AdvertisementController;
class PopupController;
class UserController;
class NetworkController;
class TimeController;
class SessionDataController;
class ConfigController;
class InformationTextController;

// The continue popup of a lost level: a second chance for a rewarded video or 200 gold (60 more
// seconds after a time-over, the row thrown back onto the pile after a full row), or giving up,
// after a warning when a UFO Rush tier is at stake. While it is open it shows the player's gold and
// flies coins into the counter whenever the gold grows.
//
// It calls exactly one of its two outcomes, once: OnGetMoreMoves (the second chance bought) or
// OnNotGetMoreMoves (given up, or a video closed early without its reward). Too little gold leads
// to the store instead, which queues a fresh continue popup from this one's properties when it
// closes; the properties are shared with the store's record, so they stay readable after this
// popup has gone. The video button stays usable after a video that could not be shown
// (OnRewardedAdFailed or OnRewardedAdFailedToDisplay).
class RewardedPopup : public Popup {
 public:
  static constexpr std::int32_t kGoldPrice = 200;
  static constexpr std::int32_t kExtraSecondsReward = 60;
  static constexpr const char* kRewardedVideoPlacement = "level_fail_mfzs";
  static constexpr const char* kTimeOverHeader = "时间到了!";
  static constexpr const char* kMaxTileHeader = "超过格子数!";

  struct SceneReferences {
    engine::Ref<engine::GameObject> _goldBarParent;
    engine::Ref<engine::GameObject> _midVideoParent;
    engine::Ref<engine::GameObject> _midGoldParent;
    engine::Ref<engine::GameObject> _timeOverVideoParent;
    engine::Ref<engine::GameObject> _cleanBoxVideoParent;
    engine::Ref<engine::GameObject> _timeOverGoldParent;
    engine::Ref<engine::GameObject> _cleanBoxGoldParent;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::GameObject> _headerImageTimeOver;
    engine::Ref<engine::GameObject> _headerImageCleanBox;
    engine::Ref<engine::Text> _midGoldAmountText;
    engine::Ref<engine::Text> _midGoldAddSecondsText;
    engine::Ref<engine::Text> _midVideoAddSecondsText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _currentGoldText;
    engine::Ref<engine::RectTransform> _currentGoldImage;
    engine::Ref<engine::RectTransform> _collectGoldParent;
    engine::Ref<engine::Text> _collectAmountText;
    // Pool template (prefab name) of a flying coin.
    std::string _collectItemPrefab;
    engine::Ref<engine::RectTransform> _oneMoreChancePanel;
    engine::Ref<engine::GameObject> _starParentTransform;
    engine::Ref<engine::GameObject> _crownRushParentTransform;
    engine::Ref<engine::Text> _oneMoreChanceDescText;
    // One picture per tier, the first for Tier1.
    std::vector<engine::Ref<engine::Image>> _crownRushTierImages;
    engine::Ref<engine::GameObject> _botPanel;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // The values this popup was opened with, shared with whoever reads them later.
  const std::shared_ptr<RewardedPopupProperties>& Properties() const { return _properties; }

  // Takes the collaborators (a button may answer before the popup's first frame).
  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  // Fills the popup for its kind and starts following the player's gold.
  void Start() override;
  void OnDestroy() override;
  void OnPopupScaleCompleted() override;
  void OnPopupHideStarted() override;

  // The video button.
  void OnRewardedButtonClicked();
  // The gold button.
  void OnRewardedGoldClicked();
  // Giving up: the close button and the framework's close request.
  void OnCloseButtonClicked() override;
  // A retry button where the template has one: gives up.
  void OnRetryButtonClicked();

  // The gold the counter shows, and whether the warning panel is up.
  std::int32_t GetShownGoldAmount() const { return _goldAmount; }
  bool IsOneMoreChancePanelShown() const;

 private:
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void OnRewardedAdFailedToDisplay();
  void UnsubscribeRewardedVideoEvents();
  void OnGoldUpdated(std::int32_t delta);
  engine::Routine CollectGoldRoutine(std::int32_t perCoinAmount);
  void AnimateCollectAmountText(std::int32_t amount);
  void GetMoreMoves();
  void NotGetMoreMoves();
  std::int32_t Now() const;

  SceneReferences _sceneReferences;
  std::shared_ptr<RewardedPopupProperties> _properties = std::make_shared<RewardedPopupProperties>();

  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<UserController> _userController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<InformationTextController> _informationTextController;

  std::int32_t _goldPrice = kGoldPrice;
  std::int32_t _extraSecondsReward = kExtraSecondsReward;
  std::optional<PowerUpDTO> _powerUpReward;
  std::int32_t _goldAmount = 0;
  bool _rewardedClicked = false;
  bool _rewardedWatched = false;
  bool _subscribedToGold = false;
  bool _subscribedToVideo = false;
  bool _outcomeGiven = false;
};

}  // namespace orvane
