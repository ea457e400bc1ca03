#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/rewards/QuestReward.h"

namespace orvane {

class UserController;
class PopupController;
class ConfigController;
class RewardController;
class SessionDataController;

// The two standing quests of the menu and their rules: reach the next multiple of five levels, and
// collect 1000 stars in levels. The records live in the player's profile; this service checks
// them, resets a quest after its chest was opened, adds the stars of finished levels (never past
// the requirement; nothing once the quest is complete), hands the menu the stars it must still fly
// in, and opens either quest's chest popup. Opening a chest raises the quest's ChestOpen event
// first (so the menu freezes its bars), then grants, then resets. A long-lived controller of the
// registry; it takes its collaborators when it starts, and without a profile it does nothing.
class QuestController : public engine::Component {
 public:
  static constexpr std::int32_t kReachLevelStep = 5;
  static constexpr std::int32_t kRequiredStarAmount = 1000;

  engine::Event<const QuestReward&> OnReachLevelQuestChestOpen;
  engine::Event<> OnReachLevelQuestPopupOpen;
  engine::Event<> OnReachLevelQuestPopupClose;
  engine::Event<const QuestReward&> OnCollectStarQuestChestOpen;
  engine::Event<> OnCollectStarQuestPopupOpen;
  engine::Event<> OnCollectStarQuestPopupClose;

  void Start() override;

  // The player's level has reached the record's target.
  bool CheckReachLevelQuestRequirements() const;
  // The target becomes the next multiple of five above the current level.
  void ResetReachLevelQuest();
  bool CheckCollectStarQuestRequirements() const;
  // 0 of 1000.
  void ResetCollectStarQuest();
  // Adds the stars to the star quest, capped at its requirement; nothing once it is complete.
  void IncreaseQuestStarCollectAmount(std::int32_t starAmount);
  // Hands the stars to the menu's star widget and the tournament bar (each reads them once) and
  // sets whether the level end returns to the menu for the star chest.
  void SetSessionStarCollectVariables(std::int32_t starAmount);
  // Queue the quest's chest popup with freshly drawn contents; nothing is stored until it opens.
  void ShowReachLevelQuestPopup();
  void ShowCollectStarQuestPopup();

 private:
  void TakeCollaborators();
  void OnReachLevelQuestChestOpened(const QuestReward& reward);
  void OnCollectStarQuestChestOpened(const QuestReward& reward);

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<SessionDataController> _sessionDataController;
  VexoLogController _logController{VexoLogLevels::Log, "QuestController"};
};

}  // namespace orvane
