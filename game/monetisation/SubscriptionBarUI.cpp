/*
 * Drives the membership button by reacting to the subscription controller's events and to clicks.
 * A member gets the reward popup, whose claim callback freezes the bars and stores the reward, and
 * whose close callback then plays the collection from that stored reward. A non-member gets the
 * advanced offer, and when an offer closes without a membership a coroutine flies an icon into the
 * button. Two flags keep the popups from opening repeatedly, and the controller references must be
 * filled before the first arrangement.
 */
#include "game/monetisation/SubscriptionBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/profile/UserController.h"

namespace orvane {

void SubscriptionBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _audioController = registry->AudioController;
    _userController = registry->UserController;
    _subscriptionController = registry->SubscriptionController;
  }
  // Runs after the controllers are looked up, because it may open the reward popup at once and
  // needs the subscription controller for that.
  InitializeVariables();
  if (SubscriptionController* subscription = _subscriptionController.Get()) {
    subscription->SubscriptionStarted.Subscribe(this, &SubscriptionBarUI::ArrangeAppropriateUI);
    subscription->SubscriptionEnded.Subscribe(this, &SubscriptionBarUI::ArrangeAppropriateUI);
    subscription->SubscriptionOfferPopupClosed.Subscribe(this, &SubscriptionBarUI::OnSubscriptionOfferPopupClosed);
  }
}

// Mirrors the subscriptions made in Start, so the controller's events no longer call into this
// component once it is destroyed.
void SubscriptionBarUI::OnDestroy() {
  if (SubscriptionController* subscription = _subscriptionController.Get()) {
    subscription->SubscriptionStarted.Unsubscribe(this, &SubscriptionBarUI::ArrangeAppropriateUI);
    subscription->SubscriptionEnded.Unsubscribe(this, &SubscriptionBarUI::ArrangeAppropriateUI);
    subscription->SubscriptionOfferPopupClosed.Unsubscribe(this, &SubscriptionBarUI::OnSubscriptionOfferPopupClosed);
  }
}

void SubscriptionBarUI::InitializeVariables() {
  // Both flags are cleared before the arrangement, which reads the reward flag to decide whether
  // the popup may open by itself.
  _rewardPopupShowed = false;
  _offerPopupShowed = false;
  ArrangeAppropriateUI();
}

void SubscriptionBarUI::SetSubscriptionBarButtonStatus(bool status) {
  if (engine::Button* button = _sceneReferences._subscriptionBarButton.Get())
    button->GetGameObject()->SetActive(status);
}

void SubscriptionBarUI::ArrangeAppropriateUI() {
  SetSubscriptionBarButtonStatus(true);
  SubscriptionController* subscription = _subscriptionController.Get();
  // The button stays visible for members and non-members alike; only the automatic reward popup
  // depends on membership. This also runs when a subscription starts or ends, so the flag stops a
  // second automatic opening.
  if (subscription == nullptr || !subscription->CheckSubscriptionActiveFromType() || _rewardPopupShowed) return;
  if (!subscription->CheckShowSubscriptionRewardPopupRequirements()) return;
  // Set only once the reward is due, so a call that comes too early does not use up the single
  // automatic opening.
  _rewardPopupShowed = true;
  ShowRewardPopup();
}

void SubscriptionBarUI::ShowRewardPopup() {
  SubscriptionController* subscription = _subscriptionController.Get();
  if (subscription == nullptr) return;
  // The popup's callbacks can outlive this component, so they hold a Ref and do nothing once it no
  // longer resolves.
  engine::Ref<SubscriptionBarUI> self(this);
  subscription->ShowSubscriptionRewardPopup(
      [self](SubscriptionReward reward) {
        if (SubscriptionBarUI* bar = self.Get()) bar->OnClaim(reward);
      },
      [self](bool claimed) {
        if (SubscriptionBarUI* bar = self.Get()) bar->OnClose(claimed);
      });
}

void SubscriptionBarUI::OnSubscriptionRewardButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  SubscriptionController* subscription = _subscriptionController.Get();
  if (subscription == nullptr) return;
  // A member's click ignores _rewardPopupShowed, which limits only the automatic opening.
  if (subscription->CheckSubscriptionActiveFromType()) {
    ShowRewardPopup();
    return;
  }
  if (_offerPopupShowed) return;
  // Set before the offer is requested, so further clicks are ignored until
  // SubscriptionOfferPopupClosed clears it.
  _offerPopupShowed = true;
  subscription->ShowSubscriptionAdvancedOfferPopup();
}

void SubscriptionBarUI::OnSubscriptionOfferPopupClosed() {
  // The controller raises this event for the basic offer as well, so the icon can also fly after
  // an offer this button did not open.
  _offerPopupShowed = false;
  const SubscriptionController* subscription = _subscriptionController.Get();
  if (subscription != nullptr && !subscription->CheckSubscriptionActiveFromType()) {
    // A run left going would reach its last step and switch the icon parent off while the new icon
    // is still in flight.
    if (_iconRoutine.IsRunning()) StopCoroutine(_iconRoutine);
    _iconRoutine = StartCoroutine(IconFlyInRoutine());
  }
}

// Called by the controller just before it grants the reward, so the bars are frozen before the
// amounts change. A bar whose part of the reward is zero is left alone, since OnClose would not
// collect into it.
void SubscriptionBarUI::OnClaim(SubscriptionReward reward) {
  if (reward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
  }
  if (reward.InfiniteLifeRewardMinutes > 0) {
    if (LifeBarUI* life = _sceneReferences._lifeBarUI.Get()) life->SetLifeBarFreezeStatus(true);
  }
  // Kept because the close callback receives only a bool. The controller's claimed flag starts
  // false for each popup, so an earlier reward is not replayed by a popup closed without a claim.
  _claimedSubscriptionReward = reward;
}

void SubscriptionBarUI::OnClose(bool claimed) {
  if (!claimed) return;
  if (_claimedSubscriptionReward.GoldRewardAmount > 0) {
    if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) {
      // Coins start at the button's position, or at the origin when the button reference is empty.
      engine::Vec2 from{0, 0};
      if (engine::Button* button = _sceneReferences._subscriptionBarButton.Get()) {
        const engine::Vec3 p = button->GetTransform()->GetPosition();
        from = {p.x, p.y};
      }
      gold->CollectCoin(_claimedSubscriptionReward.GoldRewardAmount, true, from, nullptr);
    }
  }
  if (_claimedSubscriptionReward.InfiniteLifeRewardMinutes > 0) {
    if (LifeBarUI* life = _sceneReferences._lifeBarUI.Get()) {
      life->CollectInfiniteLife(_claimedSubscriptionReward.InfiniteLifeRewardMinutes);
    }
  }
}

engine::Routine SubscriptionBarUI::IconFlyInRoutine() {
  if (engine::GameObject* parent = _sceneReferences._collectSubscriptionButtonItemParent.Get()) parent->SetActive(true);
  co_await engine::WaitForFixedUpdate{};
  engine::RectTransform* image = _sceneReferences._subscriptionBarButtonImage.Get();
  engine::RectTransform* container = _sceneReferences._collectSubscriptionButtonItemContainer.Get();
  if (image != nullptr && container != nullptr) {
    // Remembered before the animation so that the button image can be put back to exactly this
    // size when the icon lands.
    const engine::Vec3 scale = image->GetLocalScale();
    engine::GameObject* icon = engine::ObjectPool::Current().Spawn(
        _sceneReferences._collectSubscriptionButtonItemPrefab, engine::Vec3(0.0f), engine::kQuatIdentity, container);
    if (icon != nullptr) {
      engine::Transform* t = icon->GetTransform();
      t->SetLocalPosition(engine::Vec3(0.0f));
      t->SetLocalScale(engine::Vec3(0.0f));
      engine::Ref<engine::GameObject> iconRef(icon);
      engine::Ref<engine::RectTransform> imageRef(image);
      // The two scale steps run one after the other, 0.2 s up to 1.75 and 0.8 s down to 1.2, while
      // the move is inserted at time zero and lasts 1.0 s. Growth and flight therefore end
      // together after one second.
      engine::Tween::Sequence()
          .Append(engine::Tween::Scale(t, 1.75f, 0.2f))
          .Append(engine::Tween::Scale(t, 1.2f, 0.8f))
          .Insert(0.0f, engine::Tween::Move(t, image->GetPosition(), 1.0f).SetEase(engine::Ease::InBack))
          .OnComplete([iconRef, imageRef, scale] {
            // The completion runs later, so both objects are looked up again through their Refs
            // instead of through raw pointers.
            if (engine::GameObject* go = iconRef.Get()) engine::ObjectPool::Current().Despawn(go);
            if (engine::RectTransform* img = imageRef.Get()) {
              // A shake still running from an earlier landing is stopped and the size restored
              // first; otherwise the new shake would start from a distorted scale.
              engine::Tween::KillTweensOf(img);
              img->SetLocalScale(scale);
              engine::Tween::ShakeScale(img, 0.2f, 0.3f, 10, 90.0f, true);
            }
          });
    }
  }
  // Matches the one-second length of the sequence; a longer flight needs a longer wait, or the
  // parent is hidden before the icon arrives.
  co_await engine::WaitForSeconds{1.0f};
  if (engine::GameObject* parent = _sceneReferences._collectSubscriptionButtonItemParent.Get())
    parent->SetActive(false);
}

}  // namespace orvane
