/*
 * Registers the reward and gift popup prefabs and then writes their names into the popup
 * controller's fields. The controller receives names rather than built objects, so a name is only
 * useful once the matching Register call has run.
 */
#include "game/rewards/RewardsContent.h"

#include "game/core/PopupController.h"
#include "game/rewards/GiftPopupTemplates.h"
#include "game/rewards/RewardPopupTemplates.h"

namespace orvane {

void RegisterRewardsContent(PopupController& popups) {
  RewardPopupTemplates::Register();
  popups._starPopup = RewardPopupTemplates::kStarPopup;
  popups._piggyBankCollectPopup = RewardPopupTemplates::kPiggyBankCollectPopup;
  GiftPopupTemplates::Register();
  popups._wheelOfFortunePopup = GiftPopupTemplates::kWheelOfFortunePopup;
  popups._dailyRewardPopup = GiftPopupTemplates::kDailyRewardPopup;
  popups._questRewardPopup = GiftPopupTemplates::kQuestRewardPopup;
  popups._piggyBankPopup = GiftPopupTemplates::kPiggyBankPopup;
  popups._flyingChestRewardPopup = GiftPopupTemplates::kFlyingChestRewardPopup;
}

}  // namespace orvane
