/*
 * Holds the stateless steps that the quest widgets call for their pulse and chest. FreezeForChest
 * and FlyChestIn form a pair and must be given the same reward, the first before the grant and the
 * second after the popup closes.
 */
#include "game/menu/QuestWidgetParts.h"

#include "engine/core/GameObject.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"

namespace orvane {

void QuestWidgetParts::PlayClaimAnimation(engine::Animator* animator, const engine::Animator* reference) {
  if (animator == nullptr) return;
  animator->SetEnabled(true);
  // Normalised time counts whole passes plus the fraction of the current one, so 2.25 means a
  // quarter into the third pass.
  const float at = reference != nullptr ? reference->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
  animator->Play(kClaimRewardButtonAnimationString, 0, at);
}

void QuestWidgetParts::StopClaimAnimation(engine::Animator* animator, const engine::Vec3& initialScale) {
  if (animator == nullptr) return;
  animator->SetEnabled(false);
  animator->GetTransform()->SetLocalScale(initialScale);
}

void QuestWidgetParts::FreezeForChest(const QuestReward& reward, GoldBarUI* gold, LifeBarUI* lives) {
  // These conditions match those in FlyChestIn, so a bar frozen here also receives something
  // there. Changing one side alone could leave a bar frozen with nothing on its way.
  if (reward.GoldRewardAmount > 0 && gold != nullptr) gold->SetGoldBarFreezeStatus(true);
  if ((reward.LifeRewardAmount > 0 || reward.InfiniteLifeRewardMinutes > 0) && lives != nullptr) {
    lives->SetLifeBarFreezeStatus(true);
  }
}

void QuestWidgetParts::FlyChestIn(const QuestReward& reward, GoldBarUI* gold, LifeBarUI* lives) {
  if (reward.GoldRewardAmount > 0 && gold != nullptr) {
    gold->CollectCoin(reward.GoldRewardAmount, true, {0.0f, 0.0f}, nullptr);
  }
  if (lives == nullptr) return;
  // Lives and infinite-life minutes are separate, so one chest can send both.
  if (reward.LifeRewardAmount > 0) lives->CollectLife(reward.LifeRewardAmount);
  if (reward.InfiniteLifeRewardMinutes > 0) lives->CollectInfiniteLife(reward.InfiniteLifeRewardMinutes);
}

}  // namespace orvane
