/*
 * Takes a chest popup through two states kept in one flag. ArrangePopup clears the flag and stores
 * the reward with its callbacks, Start draws the closed chest, and a single button handler serves
 * both taps: the first opens and grants, the second closes. The scene references used here are
 * tested first, so a missing text or picture is skipped and does not stop the grant.
 */
#include "game/rewards/QuestRewardPopup.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/profile/UserController.h"
#include "game/rewards/ChestRewardRows.h"
#include "game/rewards/QuestRewardPopupArgs.h"
#include "platform/channel/ChannelStatisticsService.h"

namespace orvane {
namespace {

// Switches the whole game object on or off, not just the component, and skips an empty reference.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->GetGameObject()->SetActive(shown);
}

}  // namespace

void QuestRewardPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _powerUpController = registry->PowerUpController;
    _supportLogController = registry->SupportLogController;
    _userController = registry->UserController;
  }
}

void QuestRewardPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // Flag, chest position and rows are reset before the null test, so even a call without arguments
  // leaves no trace of an earlier opening.
  _isChestOpened = false;
  if (engine::Image* chest = _sceneReferences._chestImage.Get()) chest->GetTransform()->SetLocalPosition({0, 0, 0});
  HideRows();
  if (!popupArgs) return;
  _onClose = popupArgs->OnPopupClose;
  // The close action belongs to the base arguments and is stored for any kind of them; the reward
  // and the open action exist only in the quest's own type.
  if (auto* args = dynamic_cast<QuestRewardPopupArgs*>(popupArgs.get())) {
    _questReward = args->QuestReward;
    _onQuestChestOpen = args->OnQuestChestOpen;
  }
}

// The flag test keeps a chest that is already open from being redrawn as closed. The closed sprite
// depends on the quest type, so the arguments must have been arranged by now.
void QuestRewardPopup::Start() {
  if (!_isChestOpened) ArrangeClosedState();
}

void QuestRewardPopup::HideRows() { HideChestRewardRows(_sceneReferences); }

// Any type other than ReachLevel gets the second sprite, so the star quest uses the one named
// after bricks.
const std::string& QuestRewardPopup::GetAppropriateCloseChestSprite(QuestTypes questType) const {
  return questType == QuestTypes::ReachLevel ? _sceneReferences._reachLevelChestClose
                                             : _sceneReferences._destroyBricksChestClose;
}

const std::string& QuestRewardPopup::GetAppropriateOpenChestSprite(QuestTypes questType) const {
  return questType == QuestTypes::ReachLevel ? _sceneReferences._reachLevelChestOpen
                                             : _sceneReferences._destroyBricksChestOpen;
}

void QuestRewardPopup::ArrangeClosedState() {
  if (engine::Text* text = _sceneReferences._claimRewardText.Get()) text->SetText(kOpenText);
  if (engine::Image* chest = _sceneReferences._chestImage.Get()) {
    chest->SetSprite(GetAppropriateCloseChestSprite(_questReward.QuestType));
  }
  SetShown(_sceneReferences._rewardsCanvasGroup, false);
}

void QuestRewardPopup::ArrangeOpenedState() {
  if (engine::Text* text = _sceneReferences._claimRewardText.Get()) text->SetText(kClaimText);
  engine::Button* button = _sceneReferences._claimRewardButton.Get();
  // Locked until the rows have faded in; otherwise a quick second tap would close the popup before
  // its contents could be read.
  if (button != nullptr) button->SetInteractable(false);
  if (engine::Image* chest = _sceneReferences._chestImage.Get()) {
    chest->SetSprite(GetAppropriateOpenChestSprite(_questReward.QuestType));
  }
  const QuestReward& reward = _questReward;
  ShowChestRewardRows(_sceneReferences, reward.LifeRewardAmount, reward.InfiniteLifeRewardMinutes,
                      reward.GoldRewardAmount, reward.PowerUpRewardList, _powerUpController.Get());
  if (engine::Image* chest = _sceneReferences._chestImage.Get()) {
    engine::RectTransform* rect = chest->GetGameObject()->GetRectTransform();
    engine::Tween::AnchorPosY(rect, kChestMoveTargetY, 0.6f).SetEase(engine::Ease::OutSine).SetLink(this);
  }
  engine::CanvasGroup* group = _sceneReferences._rewardsCanvasGroup.Get();
  // With no group there is no fade whose end would unlock the button, so it is unlocked here;
  // otherwise the second tap could not happen.
  if (group == nullptr) {
    if (button != nullptr) button->SetInteractable(true);
    return;
  }
  // Alpha drops to 0 before the object is activated, or the rows would show at full strength
  // during the delay and then vanish.
  group->SetAlpha(0.0f);
  group->GetGameObject()->SetActive(true);
  engine::Ref<engine::Button> buttonRef(button);
  // The fade waits 0.25 s and lasts 0.2 s, so the button returns after about 0.45 s, before the
  // 0.6 s slide ends at normal speed. Unscaled time also lets it return while game time stands
  // still.
  engine::Tween::To(
      group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, 0.2f)
      .SetDelay(0.25f)
      .SetEase(engine::Ease::InQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(this)
      .OnComplete([buttonRef] {
        if (engine::Button* b = buttonRef.Get()) b->SetInteractable(true);
      });
}

void QuestRewardPopup::SendChestEvent(const char* reachLevelValue, const char* collectStarValue) const {
  platform::ChannelStatisticsService::Current().CustomEvent(
      kChestEvent,
      {{kChestEvent, _questReward.QuestType == QuestTypes::ReachLevel ? reachLevelValue : collectStarValue}});
}

void QuestRewardPopup::OnClaimRewardButtonClicked() {
  // Drops taps that arrive once closing has begun, so the claim event is not sent twice.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (!_isChestOpened) {
    // Set before the callback runs, so a further click finds the chest open and cannot grant it
    // again.
    _isChestOpened = true;
    ArrangeOpenedState();
    // With the quest controller's callback the grant is finished when this returns, so the total
    // gold logged below already includes the reward.
    VexoActionExtension::SafeInvoke(_onQuestChestOpen, _questReward);
    const UserController* user = _userController.Get();
    if (SupportLogController* log = _supportLogController.Get()) {
      log->Log("Chest Opened. Type: " + ToString(_questReward.QuestType) +
                   " - Gold: " + std::to_string(_questReward.GoldRewardAmount) +
                   " - Total Gold: " + std::to_string(user != nullptr ? user->GetGold() : 0),
               typeid(QuestRewardPopup), SupportLogType::INFO);
    }
    SendChestEvent("level_Open", "start_Open");
    return;
  }
  SendChestEvent("level_claim", "start_claim");
  // Nothing is granted on this tap. The close action is handed to ClosePopup and not called here.
  ClosePopup(true, _onClose);
}

}  // namespace orvane
