/*
 * Shows a level quest as either in progress or ready to claim, and plays its reward into the bars
 * after the popup closes. Start caches the controllers and the button's scale, subscribes to three
 * quest events and arranges the widget; OnDestroy drops the same subscriptions.
 * ArrangeAppropriateUI lets the quest controller decide which state applies and redraws the widget
 * from that answer. During a claim, OnChestOpen stores the reward and freezes the bars, and
 * OnPopupClose redraws the widget before it flies the stored reward in.
 */
#include "game/menu/ReachLevelQuestUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/QuestWidgetParts.h"
#include "game/profile/UserController.h"
#include "game/rewards/QuestController.h"

namespace orvane {

void ReachLevelQuestUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _questController = registry->QuestController;
    _userController = registry->UserController;
    _audioController = registry->AudioController;
  }
  if (const engine::Button* button = _sceneReferences._claimRewardButton.Get()) {
    // Read before ArrangeAppropriateUI runs for the first time, because its waiting branch passes
    // this scale to StopClaimAnimation, and before this widget has started any claim animation
    // that could alter it.
    _initialButtonScale = button->GetTransform()->GetLocalScale();
  }
  if (QuestController* quests = _questController.Get()) {
    quests->OnReachLevelQuestChestOpen.Subscribe(this, &ReachLevelQuestUI::OnChestOpen);
    quests->OnReachLevelQuestPopupOpen.Subscribe(this, &ReachLevelQuestUI::OnPopupOpen);
    quests->OnReachLevelQuestPopupClose.Subscribe(this, &ReachLevelQuestUI::OnPopupClose);
  }
  ArrangeAppropriateUI();
}

void ReachLevelQuestUI::OnDestroy() {
  // These must mirror the subscriptions in Start; a handler left behind could be called on a
  // destroyed widget.
  if (QuestController* quests = _questController.Get()) {
    quests->OnReachLevelQuestChestOpen.Unsubscribe(this, &ReachLevelQuestUI::OnChestOpen);
    quests->OnReachLevelQuestPopupOpen.Unsubscribe(this, &ReachLevelQuestUI::OnPopupOpen);
    quests->OnReachLevelQuestPopupClose.Unsubscribe(this, &ReachLevelQuestUI::OnPopupClose);
  }
}

void ReachLevelQuestUI::ArrangeAppropriateUI() {
  SceneReferences& r = _sceneReferences;
  // Both state panels, the level text and the animator are switched off first, so the branches
  // below only have to turn on what their own state needs.
  if (engine::RectTransform* wait = r._waitStateRectTransform.Get()) wait->GetGameObject()->SetActive(false);
  if (engine::RectTransform* open = r._openStateRectTransform.Get()) open->GetGameObject()->SetActive(false);
  if (engine::Text* text = r._levelProgressText.Get()) text->GetGameObject()->SetActive(false);
  if (engine::Animator* animator = r._claimRewardButtonAnimator.Get()) animator->SetEnabled(false);
  const QuestController* quests = _questController.Get();
  const UserController* user = _userController.Get();
  engine::Button* button = r._claimRewardButton.Get();
  if (quests != nullptr && quests->CheckReachLevelQuestRequirements()) {
    if (engine::Image* background = r._backgroundImage.Get()) background->SetSprite(r._openStateSprite);
    if (button != nullptr) button->SetInteractable(true);
    if (engine::RectTransform* open = r._openStateRectTransform.Get()) open->GetGameObject()->SetActive(true);
    QuestWidgetParts::PlayClaimAnimation(r._claimRewardButtonAnimator.Get(), r._referenceAnimator.Get());
    return;
  }
  const int level = user != nullptr ? user->GetUserLevel() : 0;
  // Without a user the text reads "0/0"; a user without a quest record gets a target of 0.
  const int required = user != nullptr && user->GetReachLevelQuest() ? user->GetReachLevelQuest()->requiredLevel : 0;
  if (engine::Text* text = r._levelProgressText.Get()) {
    text->SetText(std::to_string(level) + "/" + std::to_string(required));
    text->GetGameObject()->SetActive(true);
  }
  if (engine::Image* fill = r._levelProgressImage.Get()) {
    // Progress counts from one step below the target. With a step of 5 and a target of 20, level
    // 17 gives (17 + 5 - 20) / 5 = 0.4. The casts keep the division from truncating to a whole
    // number.
    fill->SetFillAmount(static_cast<float>(level + QuestController::kReachLevelStep - required) /
                        static_cast<float>(QuestController::kReachLevelStep));
  }
  if (engine::Image* background = r._backgroundImage.Get()) background->SetSprite(r._waitStateSprite);
  // The click handler does not check the requirements itself, so this is what keeps taps from
  // asking for the popup too early.
  if (button != nullptr) button->SetInteractable(false);
  if (engine::RectTransform* wait = r._waitStateRectTransform.Get()) wait->GetGameObject()->SetActive(true);
  QuestWidgetParts::StopClaimAnimation(r._claimRewardButtonAnimator.Get(), _initialButtonScale);
}

void ReachLevelQuestUI::OnClaimRewardButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  if (QuestController* quests = _questController.Get()) quests->ShowReachLevelQuestPopup();
}

void ReachLevelQuestUI::OnChestOpen(const QuestReward& reward) {
  _claimedQuestReward = reward;
  QuestWidgetParts::FreezeForChest(reward, _sceneReferences._goldBarUI.Get(), _sceneReferences._lifeBarUI.Get());
}

void ReachLevelQuestUI::OnPopupOpen() { _isReachLevelQuestPopupShowing = true; }

void ReachLevelQuestUI::OnPopupClose() {
  _isReachLevelQuestPopupShowing = false;
  ArrangeAppropriateUI();
  if (_claimedQuestReward) {
    QuestWidgetParts::FlyChestIn(*_claimedQuestReward, _sceneReferences._goldBarUI.Get(),
                                 _sceneReferences._lifeBarUI.Get());
  }
}

}  // namespace orvane
