/*
 * Checks, resets and advances two quest records that the user controller holds: a getter yields an
 * optional record, and a setter stores the changed or new one. The public methods that change or
 * show something first fetch the collaborators, then return quietly if one they need is absent.
 * Showing a chest draws its reward once and wraps it in popup arguments. The popup hands that
 * reward back through the open callback, which leads to the event, the claim and the reset.
 */
#include "game/rewards/QuestController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"
#include "game/rewards/QuestRewardPopupArgs.h"
#include "game/rewards/RewardController.h"

namespace orvane {

void QuestController::Start() { TakeCollaborators(); }

// A user controller that is already set ends the call, so repeated calls cost one test. Because
// other methods call this too, they work before Start as long as the registry exists, and a fetch
// that found no user controller is tried again next time.
void QuestController::TakeCollaborators() {
  if (_userController.Get() != nullptr) return;
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _configController = registry->ConfigController;
    _rewardController = registry->RewardController;
    _sessionDataController = registry->SessionDataController;
  }
}

// An absent profile or record gives false, so a missing quest does not count as complete. Being
// const, this cannot fetch collaborators: until Start or a changing method has done so, the answer
// is false.
bool QuestController::CheckReachLevelQuestRequirements() const {
  const UserController* user = _userController.Get();
  if (user == nullptr || !user->GetReachLevelQuest()) return false;
  return user->GetUserLevel() >= user->GetReachLevelQuest()->requiredLevel;
}

void QuestController::ResetReachLevelQuest() {
  TakeCollaborators();
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  const std::int64_t level = user->GetUserLevel();
  // Integer division drops the remainder before the step is added, so the target lies above the
  // level: 7 gives 7 / 5 * 5 + 5 = 10, and 10 gives 15 instead of a quest that is complete at
  // once. The sum is done in 64 bits and capped afterwards, so it cannot wrap near INT32_MAX.
  const std::int64_t target = level / kReachLevelStep * kReachLevelStep + kReachLevelStep;
  ReachLevelQuestDTO quest = user->GetReachLevelQuest().value_or(ReachLevelQuestDTO{});
  quest.requiredLevel = static_cast<std::int32_t>(std::min<std::int64_t>(target, INT32_MAX));
  user->SetReachLevelQuest(quest);
}

bool QuestController::CheckCollectStarQuestRequirements() const {
  const UserController* user = _userController.Get();
  if (user == nullptr || !user->GetCollectStarQuestQuest()) return false;
  const CollectStarQuestDTO& quest = *user->GetCollectStarQuestQuest();
  return quest.currentStarAmount >= quest.requiredStarAmount;
}

void QuestController::ResetCollectStarQuest() {
  TakeCollaborators();
  if (UserController* user = _userController.Get())
    user->SetCollectStarQuest(CollectStarQuestDTO{kRequiredStarAmount, 0});
}

void QuestController::IncreaseQuestStarCollectAmount(std::int32_t starAmount) {
  TakeCollaborators();
  UserController* user = _userController.Get();
  // The completeness test also protects the clamp below: past it the current amount is under the
  // requirement, so the upper bound is above 0, as std::clamp needs. With 990 of 1000 and 30 new
  // stars the bound is 10 and the record ends at 1000.
  if (user == nullptr || !user->GetCollectStarQuestQuest() || CheckCollectStarQuestRequirements()) return;
  CollectStarQuestDTO quest = *user->GetCollectStarQuestQuest();
  // A negative amount is bad input: it never takes stars away.
  const std::int32_t added = std::clamp(starAmount, 0, quest.requiredStarAmount - quest.currentStarAmount);
  quest.currentStarAmount += added;
  user->SetCollectStarQuest(quest);
  _logController.Log("Collect star quest: " + std::to_string(quest.currentStarAmount) + "/" +
                     std::to_string(quest.requiredStarAmount));
}

void QuestController::SetSessionStarCollectVariables(std::int32_t starAmount) {
  TakeCollaborators();
  SessionDataController* session = _sessionDataController.Get();
  if (session == nullptr) return;
  session->SetLastTournamentStarCollectAmount(starAmount);
  session->SetLastQuestStarCollectAmount(starAmount);
  // Reads the stored record, not starAmount, so the stars of the level just finished count here
  // only if IncreaseQuestStarCollectAmount has already added them.
  session->ShouldReturnMainMenuForChest = CheckCollectStarQuestRequirements();
}

void QuestController::ShowReachLevelQuestPopup() {
  TakeCollaborators();
  RewardController* rewards = _rewardController.Get();
  PopupController* popups = _popupController.Get();
  if (rewards == nullptr || popups == nullptr) return;
  // The callbacks outlive this call, so they carry a Ref and test it each time they run; when it
  // yields null they do nothing.
  engine::Ref<QuestController> self(this);
  popups->ShowQuestRewardPopup(std::make_shared<QuestRewardPopupArgs>(
      rewards->CalculateQuestRewardChest(QuestTypes::ReachLevel),
      [self](const QuestReward& reward) {
        if (QuestController* quests = self.Get()) quests->OnReachLevelQuestChestOpened(reward);
      },
      [self] {
        if (QuestController* quests = self.Get()) VexoActionExtension::SafeInvoke(quests->OnReachLevelQuestPopupOpen);
      },
      [self] {
        if (QuestController* quests = self.Get()) VexoActionExtension::SafeInvoke(quests->OnReachLevelQuestPopupClose);
      }));
}

void QuestController::ShowCollectStarQuestPopup() {
  TakeCollaborators();
  RewardController* rewards = _rewardController.Get();
  PopupController* popups = _popupController.Get();
  if (rewards == nullptr || popups == nullptr) return;
  engine::Ref<QuestController> self(this);
  popups->ShowQuestRewardPopup(std::make_shared<QuestRewardPopupArgs>(
      rewards->CalculateQuestRewardChest(QuestTypes::CollectStar),
      [self](const QuestReward& reward) {
        if (QuestController* quests = self.Get()) quests->OnCollectStarQuestChestOpened(reward);
      },
      [self] {
        if (QuestController* quests = self.Get()) VexoActionExtension::SafeInvoke(quests->OnCollectStarQuestPopupOpen);
      },
      [self] {
        if (QuestController* quests = self.Get()) VexoActionExtension::SafeInvoke(quests->OnCollectStarQuestPopupClose);
      }));
}

// Listeners run first and still see the old target and the gold before the grant. The reset runs
// even when there is no reward controller to claim with.
void QuestController::OnReachLevelQuestChestOpened(const QuestReward& reward) {
  VexoActionExtension::SafeInvoke(OnReachLevelQuestChestOpen, reward);
  if (RewardController* rewards = _rewardController.Get()) rewards->ClaimQuestRewardChest(reward);
  ResetReachLevelQuest();
}

// Keeps the same order for the star chest: listeners still read the full star count, and the reset
// to 0 afterwards lets collecting start again.
void QuestController::OnCollectStarQuestChestOpened(const QuestReward& reward) {
  VexoActionExtension::SafeInvoke(OnCollectStarQuestChestOpen, reward);
  if (RewardController* rewards = _rewardController.Get()) rewards->ClaimQuestRewardChest(reward);
  ResetCollectStarQuest();
}

}  // namespace orvane
