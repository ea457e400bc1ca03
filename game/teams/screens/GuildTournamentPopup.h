#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/profile/ReturnCodes.h"
#include "game/rewards/GuildTournamentReward.h"
#include "game/teams/screens/TeamEventPopup.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace orvane {

class GuildTournamentController;
struct GetGuildTournamentResponseDTO;

// The tabs of the team tournament popup.
enum class GuildTournamentTabs : std::uint8_t { Tab1 = 1, Tab2 = 2 };

// The team tournament: tab 1 ranks the teams of the group, tab 2 lists the own team's members.
// It loads the active team event as every team event popup does. While the tournament runs it counts down; once
// it is finished it shows the team's rank and the player's share of the team's prize (the team's
// gold ÷ 50, remainder dropped) with "Claim", or "Continue" for no gold, which claims all the same.
//
// While the claim waits the popup takes no touches but the back key still closes it. A claim
// answered 0 hands the share to the caller (which grants it) and closes; an answer of 0 after the
// popup went still hands it on, since the backend has paid it out; any other code only lifts the
// preloader. Without network the popup closes keeping the overlay and a message popup follows.
// The record's open callback runs as it shows, its close callback once however the popup goes.
class GuildTournamentPopup : public TeamEventPopup {
 public:
  static constexpr std::int32_t kMissingTeamRank = 50;
  static constexpr std::int32_t kMemberShareDivisor = 50;

  struct SceneReferences {
    engine::Ref<engine::GameObject> _guildTournamentDescParent;
    engine::Ref<engine::GameObject> _activeGuildTournamentDescParent;
    engine::Ref<engine::GameObject> _inactiveGuildTournamentDescParent;
    engine::Ref<engine::GameObject> _goldRewardParent;
    engine::Ref<engine::GameObject> _noRewardParent;
    engine::Ref<engine::Text> _tournamentTimerText;
    engine::Ref<engine::Text> _tournamentRankText;
    engine::Ref<engine::Text> _goldRewardText;
    engine::Ref<engine::Text> _noRewardText;
    engine::Ref<engine::Text> _claimRewardButtonText;
    engine::Ref<engine::Button> _claimRewardButton;
    engine::Ref<engine::ScrollRect> _guildTournamentTeamScrollRect;
    engine::Ref<engine::ScrollRect> _guildTournamentMemberScrollRect;
    engine::Ref<engine::RectTransform> _guildTournamentTeamScrollRectTransform;
    engine::Ref<engine::RectTransform> _guildTournamentMemberScrollRectTransform;
    engine::Ref<engine::RectTransform> _guildTournamentTeamContainer;
    engine::Ref<engine::RectTransform> _guildTournamentMemberContainer;
    engine::Ref<engine::GameObject> _guildTournamentTeamContentParent;
    engine::Ref<engine::GameObject> _guildTournamentMemberContentParent;
    std::string _guildTournamentTeamItemTemplate;
    std::string _guildTournamentMemberItemTemplate;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::GameObject> _warning;
    engine::Ref<engine::Text> _warningText;
    engine::Ref<engine::GameObject> _tabsParent;
    std::array<engine::Ref<engine::GameObject>, 2> _tabSelectButtons;
    std::array<engine::Ref<engine::GameObject>, 2> _tabUnselectButtons;
    std::array<engine::Ref<engine::Animator>, 2> _tabSelectAnimators;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  GuildTournamentTabs CurrentGuildTournamentTab = GuildTournamentTabs::Tab1;

  engine::Vec2 _activeTournamentTeamScrollRectSizeDelta{1900, 1320};
  engine::Vec2 _inactiveTournamentTeamScrollRectSizeDelta{1900, 1080};
  engine::Vec2 _activeTournamentMemberScrollRectSizeDelta{1900, 1320};
  engine::Vec2 _inactiveTournamentMemberScrollRectSizeDelta{1900, 1080};

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnDestroy() override;
  void OnGuildTournamentTabButtonClicked(int guildTournamentTab);
  void OnClaimGuildTournamentRewardButtonClicked();

  std::int32_t GuildTournamentTeamRank() const { return _guildTournamentTeamRank; }
  const GuildTournamentReward& EarnedMemberReward() const { return _earnedGuildTournamentMemberReward; }
  std::size_t TeamRowCount() const { return _instantiatedGuildTournamentTeamItems.size(); }
  std::size_t MemberRowCount() const { return _instantiatedGuildTournamentMemberItems.size(); }
  // The player's share of the team's prize.
  static GuildTournamentReward MemberShare(const GuildTournamentReward& teamReward);

 protected:
  GuildEventTypes ShownEventType() const override { return GuildEventTypes::GuildTournament; }
  ReturnCodes AlreadyCompletedCode() const override { return ReturnCodes::AlreadyCompletedGuildTournament; }
  StatusParts GetStatusParts() const override {
    return {_sceneReferences._preloader, _sceneReferences._warning, _sceneReferences._warningText};
  }
  void SetPreloader(bool visible) override;
  void OnActiveEventReceived(const GetActiveGuildEventResponseDTO& answer) override;

 private:
  void ResetView();
  void ArrangeView(bool active);
  void FillTeams(const GetGuildTournamentResponseDTO& response);
  void FillMembers(const GetGuildTournamentResponseDTO& response);
  void OpenTab(GuildTournamentTabs tab);
  void PlayPressed(GuildTournamentTabs tab);
  void RefreshCountdown();
  void DestroyRows(std::vector<engine::Ref<engine::GameObject>>& rows);
  std::string OwnTeamId() const;

  SceneReferences _sceneReferences;
  engine::Ref<GuildTournamentController> _guildTournamentController;

  std::function<void(const GuildTournamentReward&)> _onClaim;

  std::int32_t _guildTournamentTeamRank = 0;
  std::map<std::int32_t, GuildTournamentReward> _rewardsByRank;
  GuildTournamentReward _earnedGuildTournamentTeamReward;
  GuildTournamentReward _earnedGuildTournamentMemberReward;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedGuildTournamentTeamItems;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedGuildTournamentMemberItems;
};

}  // namespace orvane
