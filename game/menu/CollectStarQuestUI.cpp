/*
 * Shows the star quest's state and plays the stars won in the last level into it. Start takes the
 * won amount from the session; if there is one, CollectStar launches a coroutine that sends out
 * icons, and each landing goes through OnStarArrived, which counts the text up. The last landing
 * ends the collecting phase and lets ArrangeAppropriateUI choose between the waiting and the open
 * state from the real quest data. The quest controller's events then lead from opened chest to
 * closed popup, where the reward is passed to the bars.
 */
#include "game/menu/CollectStarQuestUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/SessionDataController.h"
#include "game/menu/CollectFlyIn.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/QuestWidgetParts.h"
#include "game/profile/UserController.h"
#include "game/rewards/QuestController.h"

namespace orvane {
namespace {

constexpr float kIconSpread = 20.0f;
constexpr float kIconPopScale = 1.75f;
constexpr float kIconRestScale = 1.2f;
constexpr double kIconInterval = 0.05;

// Without a user or a quest this gives a default DTO, so callers can read its amounts without a
// check.
CollectStarQuestDTO StarQuest(const UserController* user) {
  return user != nullptr ? user->GetCollectStarQuestQuest().value_or(CollectStarQuestDTO{}) : CollectStarQuestDTO{};
}

}  // namespace

void CollectStarQuestUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _questController = registry->QuestController;
    _userController = registry->UserController;
    _audioController = registry->AudioController;
    _sessionDataController = registry->SessionDataController;
  }
  // Read before ArrangeAppropriateUI can start the claim animation, because this is the scale that
  // StopClaimAnimation is given to return to.
  if (const engine::Button* button = _sceneReferences._claimRewardButton.Get()) {
    _initialButtonScale = button->GetTransform()->GetLocalScale();
  }
  if (QuestController* quests = _questController.Get()) {
    quests->OnCollectStarQuestChestOpen.Subscribe(this, &CollectStarQuestUI::OnChestOpen);
    quests->OnCollectStarQuestPopupOpen.Subscribe(this, &CollectStarQuestUI::OnPopupOpen);
    quests->OnCollectStarQuestPopupClose.Subscribe(this, &CollectStarQuestUI::OnPopupClose);
  }
  SessionDataController* session = _sessionDataController.Get();
  const std::int32_t starAmount = session != nullptr ? session->GetLastQuestStarCollectAmount() : 0;
  // The quest's amount already includes the new stars, so they are held back while the first view
  // is drawn: with 120 stars, 12 of them new, it shows 108. The field is cleared after that draw,
  // and later calls show the full amount.
  _lastQuestStarCollectAmount = starAmount;
  if (starAmount < 1) {
    ArrangeAppropriateUI(false);
    return;
  }
  CollectStar(starAmount);
  ArrangeAppropriateUI(true);
  _lastQuestStarCollectAmount = 0;
}

// The fade is killed and the events are unsubscribed in step with Start, so neither calls into a
// destroyed widget.
void CollectStarQuestUI::OnDestroy() {
  _labelFade.Kill();
  if (QuestController* quests = _questController.Get()) {
    quests->OnCollectStarQuestChestOpen.Unsubscribe(this, &CollectStarQuestUI::OnChestOpen);
    quests->OnCollectStarQuestPopupOpen.Unsubscribe(this, &CollectStarQuestUI::OnPopupOpen);
    quests->OnCollectStarQuestPopupClose.Unsubscribe(this, &CollectStarQuestUI::OnPopupClose);
  }
}

// Everything is hidden first and the chosen state then shows its own parts again. In the open
// state the progress text and fill therefore stay hidden; in the waiting state
// SetStarProgressSlider brings them back.
void CollectStarQuestUI::ArrangeAppropriateUI(bool isCollectAnimationPlaying) {
  SceneReferences& r = _sceneReferences;
  auto show = [](auto& ref, bool shown) {
    if (auto* c = ref.Get()) c->GetGameObject()->SetActive(shown);
  };
  show(r._waitStateRectTransform, false);
  show(r._openStateRectTransform, false);
  show(r._starProgressText, false);
  show(r._starProgressImage, false);
  if (engine::Animator* animator = r._claimRewardButtonAnimator.Get()) animator->SetEnabled(false);
  const QuestController* quests = _questController.Get();
  const bool complete = quests != nullptr && quests->CheckCollectStarQuestRequirements();
  engine::Button* button = r._claimRewardButton.Get();
  // A complete quest is still drawn as waiting during the fly-in; OnStarArrived calls again with
  // false after the last star, and only then can the button open.
  if (!complete || isCollectAnimationPlaying) {
    show(r._waitStateRectTransform, true);
    const CollectStarQuestDTO quest = StarQuest(_userController.Get());
    SetStarProgressSlider(quest.currentStarAmount - _lastQuestStarCollectAmount, quest.requiredStarAmount);
    if (engine::Image* background = r._backgroundImage.Get()) background->SetSprite(r._waitStateSprite);
    if (button != nullptr) button->SetInteractable(false);
    QuestWidgetParts::StopClaimAnimation(r._claimRewardButtonAnimator.Get(), _initialButtonScale);
    return;
  }
  show(r._openStateRectTransform, true);
  if (engine::Image* background = r._backgroundImage.Get()) background->SetSprite(r._openStateSprite);
  if (button != nullptr) button->SetInteractable(true);
  QuestWidgetParts::PlayClaimAnimation(r._claimRewardButtonAnimator.Get(), r._referenceAnimator.Get());
}

void CollectStarQuestUI::SetStarProgressSlider(std::int32_t current, std::int32_t required) {
  // Taking off the new stars can go below zero, for example 0 - 12 when there is no quest data,
  // and the counter must not show that.
  current = std::max(current, 0);
  if (engine::Text* text = _sceneReferences._starProgressText.Get()) {
    text->SetText(std::to_string(current) + "/" + std::to_string(required));
    text->GetGameObject()->SetActive(true);
  }
  if (engine::Image* fill = _sceneReferences._starProgressImage.Get()) {
    // A default quest may require 0 stars, so the division is guarded and the fill stays empty.
    fill->SetFillAmount(required > 0 ? static_cast<float>(current) / static_cast<float>(required) : 0.0f);
    fill->GetGameObject()->SetActive(true);
  }
}

void CollectStarQuestUI::CollectStar(std::int32_t starAmount) {
  if (starAmount <= 0) return;
  if (engine::GameObject* parent = _sceneReferences._collectStarItemParent.Get()) parent->SetActive(true);
  // Counted now, so the widget stays in its collecting phase from the first frame.
  _iconsInFlight = std::min(starAmount, kMaxStarIcons);
  _collectRoutine = StartCoroutine(CollectStarRoutine(starAmount));
}

// Launches the icons one after another. The landings do the counting, so this routine only
// prepares the start value and the share of each icon.
engine::Routine CollectStarQuestUI::CollectStarRoutine(std::int32_t starAmount) {
  co_await engine::WaitForFixedUpdate{};
  if (engine::Text* label = _sceneReferences._collectStarAmountText.Get()) {
    CollectFlyIn::PlayAmountText(label, "+" + std::to_string(starAmount), _labelFade);
  }
  const int icons = std::min(starAmount, kMaxStarIcons);
  // Twelve stars make five icons with a share of 2.4 each; three stars make three icons with a
  // share of 1. CollectStar has turned away amounts below 1, so there is at least one icon to
  // divide by.
  const float step = static_cast<float>(starAmount) / static_cast<float>(icons);
  _shownValue = static_cast<float>(StarQuest(_userController.Get()).currentStarAmount - starAmount);
  // The resting scale is read before the first landing shakes it; OnStarArrived returns to it each
  // time.
  if (const engine::RectTransform* progress = _sceneReferences._starProgressRectTransform.Get()) {
    _progressScale = progress->GetLocalScale();
  }
  engine::Ref<CollectStarQuestUI> self(this);
  for (int i = 0; i < icons; ++i) {
    // Looked up again for each icon, because the routine pauses between them and the objects may
    // be gone by then.
    engine::RectTransform* container = _sceneReferences._collectStarItemContainer.Get();
    engine::RectTransform* target = _sceneReferences._starProgressText.Get() != nullptr
                                        ? _sceneReferences._starProgressText->GetGameObject()->GetRectTransform()
                                        : nullptr;
    engine::GameObject* icon =
        container != nullptr && target != nullptr && !_sceneReferences._collectStarItemPrefab.empty()
            ? engine::ObjectPool::Current().Spawn(_sceneReferences._collectStarItemPrefab, container->GetPosition(),
                                                  engine::kQuatIdentity, container)
            : nullptr;
    if (icon == nullptr) {
      // Skipped without the pause: its share still lands.
      OnStarArrived(step);
      continue;
    }
    engine::Transform* transform = icon->GetTransform();
    transform->SetLocalPosition(
        {engine::Random::Range(-kIconSpread, kIconSpread), engine::Random::Range(-kIconSpread, kIconSpread), 0.0f});
    engine::Ref<engine::GameObject> iconRef(icon);
    CollectFlyIn::Fly(transform, target, kIconPopScale, kIconRestScale, [self, iconRef, step] {
      // The two references are checked separately: the icon goes back to the pool even if the
      // widget no longer exists.
      if (engine::GameObject* landed = iconRef.Get()) engine::ObjectPool::Current().Despawn(landed);
      if (CollectStarQuestUI* widget = self.Get()) widget->OnStarArrived(step);
    });
    co_await engine::WaitForSecondsRealtime{kIconInterval};
  }
  co_await engine::WaitForSecondsRealtime{1.0};
}

// Runs once per icon, launched or skipped, so that _iconsInFlight reaches zero and the collecting
// phase ends.
void CollectStarQuestUI::OnStarArrived(float step) {
  if (AudioController* audio = _audioController.Get()) audio->PlayStarCollectSound();
  if (engine::RectTransform* progress = _sceneReferences._starProgressRectTransform.Get()) {
    // Landings come 0.05 s apart but a shake lasts 0.2 s, so the running one is stopped and the
    // scale restored before the next starts.
    engine::Tween::KillTweensOf(progress);
    progress->SetLocalScale(_progressScale);
    engine::Tween::ShakeScale(progress, 0.2f, 0.05f, 10, 90.0f, true).SetUpdate(engine::UpdateType::Unscaled);
  }
  // Whole stars only: from 108, five landings of floor(2.4) = 2 reach 118. The two left over
  // appear when the last landing redraws the real 120.
  _shownValue += std::floor(step);
  SetStarProgressSlider(static_cast<std::int32_t>(_shownValue), StarQuest(_userController.Get()).requiredStarAmount);
  if (--_iconsInFlight > 0) return;
  // The count is settled and the icons' parent hidden before the redraw, which may now show the
  // open state.
  _iconsInFlight = 0;
  if (engine::GameObject* parent = _sceneReferences._collectStarItemParent.Get()) parent->SetActive(false);
  ArrangeAppropriateUI(false);
}

void CollectStarQuestUI::OnClaimRewardButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  if (QuestController* quests = _questController.Get()) quests->ShowCollectStarQuestPopup();
}

// The reward is stored because the fly-in starts later, in OnPopupClose, once the popup no longer
// covers the menu.
void CollectStarQuestUI::OnChestOpen(const QuestReward& reward) {
  _claimedQuestReward = reward;
  QuestWidgetParts::FreezeForChest(reward, _sceneReferences._goldBarUI.Get(), _sceneReferences._lifeBarUI.Get());
}

void CollectStarQuestUI::OnPopupOpen() { _isCollectStarQuestPopupShowing = true; }

void CollectStarQuestUI::OnPopupClose() {
  _isCollectStarQuestPopupShowing = false;
  ArrangeAppropriateUI(false);
  // With no chest reward stored, closing the popup only redraws the widget.
  if (_claimedQuestReward) {
    QuestWidgetParts::FlyChestIn(*_claimedQuestReward, _sceneReferences._goldBarUI.Get(),
                                 _sceneReferences._lifeBarUI.Get());
  }
}

}  // namespace orvane
