#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/rewards/QuestReward.h"

namespace orvane {

// A quest chest: its content (with the quest it is for) and the open action.
struct QuestRewardPopupArgs : PopupArgs {
  QuestRewardPopupArgs() = default;
  QuestRewardPopupArgs(orvane::QuestReward questReward,
                       std::function<void(const orvane::QuestReward&)> onQuestChestOpen, Action onPopupOpen,
                       Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        QuestReward(std::move(questReward)),
        OnQuestChestOpen(std::move(onQuestChestOpen)) {}

  orvane::QuestReward QuestReward;
  std::function<void(const orvane::QuestReward&)> OnQuestChestOpen;
};

}  // namespace orvane
