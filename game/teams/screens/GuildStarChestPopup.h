#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/profile/GuildStarChestDTO.h"
#include "game/profile/ReturnCodes.h"
#include "game/rewards/GuildStarChestReward.h"
#include "game/teams/screens/TeamEventPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace orvane {

class GuildBadgeController;
class GuildStarChestController;
class InformationTextController;

// The team star chest: the team's progress, its members' stars and, for a member who earned a
// completed chest, the claim. It loads the active team event as every team event popup does. The state (five of them,
// from the chest data and the last opened chest id) decides which parts show and where the member list sits.
//
// A claim without network closes the popup keeping the overlay and then queues a message popup;
// a claim answered 0 hands the reward to the caller (which queues the reward popup) and closes;
// 196 re-arranges as opened; other codes only tell the player to try again. A claim answered 0
// after the popup closed still hands the reward on: the backend has recorded it. The record's open
// callback runs as the popup shows (the popup framework leaves that to the popup).
class GuildStarChestPopup : public TeamEventPopup {
 public:
  struct SceneReferences {
    engine::Ref<engine::GameObject> _activeStateParent;
    engine::Ref<engine::GameObject> _claimStateParent;
    engine::Ref<engine::GameObject> _progressParent;
    engine::Ref<engine::GameObject> _transparentShadow;
    engine::Ref<engine::GameObject> _guildChestMembersParent;
    std::string _guildChestMemberItemTemplate;
    engine::Ref<engine::Text> _guildNameText;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::Text> _progressDescText;
    engine::Ref<engine::Text> _remainingProgressText;
    engine::Ref<engine::Image> _badgeImage;
    engine::Ref<engine::Image> _remainingProgressImage;
    engine::Ref<engine::ScrollRect> _guildChestMembersScrollRect;
    engine::Ref<engine::RectTransform> _guildChestMembersScrollRectTransform;
    engine::Ref<engine::RectTransform> _guildChestMembersContainer;
    engine::Ref<engine::Button> _claimGuildChestRewardButton;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::GameObject> _warning;
    engine::Ref<engine::Text> _warningText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr float kOpenedListY = -1286.0f;
  static constexpr float kClaimListY = -1030.0f;
  static constexpr float kRunningListY = -1110.0f;

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnDestroy() override;
  void OnClaimGuildStarChestRewardButtonClicked();

  const std::optional<GuildStarChestDataDTO>& CurrentGuildStarChestData() const {
    return _currentGuildStarChestDataDto;
  }
  std::size_t MemberRowCount() const { return _instantiatedGuildChestMemberItems.size(); }
  // The fill of the team's progress: collected ÷ required; with nothing required, full when
  // completed and empty otherwise.
  static float ProgressFill(const GuildStarChestDataDTO& data);

 protected:
  GuildEventTypes ShownEventType() const override { return GuildEventTypes::GuildStarChest; }
  ReturnCodes AlreadyCompletedCode() const override { return ReturnCodes::AlreadyCompletedGuildStarChest; }
  StatusParts GetStatusParts() const override {
    return {_sceneReferences._preloader, _sceneReferences._warning, _sceneReferences._warningText};
  }
  void SetPreloader(bool visible) override;
  void OnActiveEventReceived(const GetActiveGuildEventResponseDTO& answer) override;

 private:
  void ResetView();
  void ArrangeState();
  void FillHeaderAndMembers(const GuildStarChestDTO& chest);
  void RefreshCountdown();

  SceneReferences _sceneReferences;
  engine::Ref<GuildBadgeController> _guildBadgeController;
  engine::Ref<GuildStarChestController> _guildStarChestController;
  engine::Ref<InformationTextController> _informationTextController;

  std::function<void(const GuildStarChestReward&)> _onClaim;

  std::optional<GuildStarChestDataDTO> _currentGuildStarChestDataDto;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedGuildChestMemberItems;
  float _guildChestMembersScrollRectHeightMultiplier = 1294.0f;
};

}  // namespace orvane
