#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/TimeController.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The reward rows of a chest popup: lives, infinite lives, gold and one row per power-up slot.
// `References` is the popup's scene references; the rows are its `_lifeReward…`,
// `_infiniteLifeReward…`, `_goldReward…` and `_powerUpRewards…` members.
namespace chest_reward_rows {

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (T* c = part.Get()) c->GetGameObject()->SetActive(shown);
}

template <class T>
void ShowRow(const engine::Ref<T>& row, const engine::Ref<engine::Text>& text, const std::string& value) {
  SetShown(row, true);
  if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace chest_reward_rows

template <class References>
void HideChestRewardRows(const References& r) {
  chest_reward_rows::SetShown(r._lifeRewardRectTransform, false);
  chest_reward_rows::SetShown(r._infiniteLifeRewardRectTransform, false);
  chest_reward_rows::SetShown(r._goldRewardRectTransform, false);
  for (const auto& row : r._powerUpRewardsRectTransform) chest_reward_rows::SetShown(row, false);
}

// Shows a row for each part of the reward that is above zero; power-ups beyond the popup's slots
// are granted but not shown.
template <class References>
void ShowChestRewardRows(const References& r, std::int32_t lives, std::int32_t infiniteLifeMinutes, std::int32_t gold,
                         const std::vector<PowerUpDTO>& powerUpList, const PowerUpController* powerUps) {
  using chest_reward_rows::ShowRow;
  if (lives > 0) ShowRow(r._lifeRewardRectTransform, r._lifeRewardText, "+" + std::to_string(lives));
  if (infiniteLifeMinutes > 0) {
    ShowRow(r._infiniteLifeRewardRectTransform, r._infiniteLifeRewardText,
            TimeController::GetPrettyTimeText(infiniteLifeMinutes * 60, false));
  }
  if (gold > 0) ShowRow(r._goldRewardRectTransform, r._goldRewardText, "+" + std::to_string(gold));
  const std::size_t slots = r._powerUpRewardsRectTransform.size();
  for (std::size_t i = 0; i < powerUpList.size() && i < slots; ++i) {
    const PowerUpDTO& entry = powerUpList[i];
    ShowRow(r._powerUpRewardsRectTransform[i], r._powerUpRewardsText[i], "+" + std::to_string(entry.powerUpAmount));
    engine::Image* image = r._powerUpRewardsImage[i].Get();
    if (image != nullptr && powerUps != nullptr) {
      if (auto config = powerUps->GetAppropriatePowerUpConfigFromType(entry.powerUpType)) {
        image->SetSprite(config->PowerUpSpriteBig);
      }
    }
  }
}

}  // namespace orvane
