/*
 * Loads the active team event, shows it as a team ranking and a member list, and claims the
 * player's share once the tournament is finished. Start clears the old state and requests the
 * event; the answer then sets rewards and rank, arranges the view, fills both lists and opens the
 * first tab, in that order, because the later steps read what the earlier ones stored. Which view
 * appears follows the answer's finished flag, while the running countdown asks the tournament
 * controller. The claim's answer may arrive after the popup has gone, so its handler works on
 * copies and weak references.
 */
#include "game/teams/screens/GuildTournamentPopup.h"

#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildEventTypes.h"
#include "game/teams/GuildTournamentController.h"
#include "game/teams/GuildTournamentPopupArgs.h"
#include "game/teams/screens/GuildTournamentMemberItem.h"
#include "game/teams/screens/GuildTournamentTeamItem.h"

namespace orvane {
namespace {

constexpr const char* kPressedState = "Pressed";

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
// For references to a component: the game object that carries it is switched, not the component
// alone.
template <class T>
void SetPartActive(const engine::Ref<T>& ref, bool active) {
  if (T* part = ref.Get()) part->GetGameObject()->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
  if (engine::Text* text = ref.Get()) text->SetText(value);
}
// Tab values start at 1 and the button arrays at 0, so Tab1 gives 0 and Tab2 gives 1. Any other
// value would fall to 0, which is why callers pass checked tabs.
std::size_t Index(GuildTournamentTabs tab) { return tab == GuildTournamentTabs::Tab2 ? 1 : 0; }

}  // namespace

// Whole-number division by 50: a team prize of 5000 gives 100, one of 120 gives 2, and one of 49
// gives 0, which the view treats as no reward.
GuildTournamentReward GuildTournamentPopup::MemberShare(const GuildTournamentReward& teamReward) {
  return GuildTournamentReward(teamReward.GoldRewardAmount / kMemberShareDivisor);
}

void GuildTournamentPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildTournamentPopupArgs*>(popupArgs.get());
  // A record of another type leaves the callbacks as they were, and no open callback runs.
  if (args == nullptr) return;
  _onClaim = args->OnClaim;
  _onClose = args->OnPopupClose;
  // The popup framework leaves the open callback to the popup: it runs as the popup shows.
  VexoActionExtension::SafeInvoke(args->OnPopupOpen);
}

// Services are taken and old rows, rewards and rank cleared before the event is requested, so the
// answer meets an empty popup whenever it comes.
void GuildTournamentPopup::Start() {
  TakeTeamEventServices();
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _guildTournamentController = registry->GuildTournamentController;
  }
  ResetView();
  _guildTournamentTeamRank = 0;
  _rewardsByRank.clear();
  _earnedGuildTournamentTeamReward = GuildTournamentReward();
  _earnedGuildTournamentMemberReward = GuildTournamentReward();
  DestroyRows(_instantiatedGuildTournamentTeamItems);
  DestroyRows(_instantiatedGuildTournamentMemberItems);
  LoadActiveEvent();
}

void GuildTournamentPopup::OnDestroy() {
  TeamEventPopup::OnDestroy();
  DestroyRows(_instantiatedGuildTournamentTeamItems);
  DestroyRows(_instantiatedGuildTournamentMemberItems);
}

// The references are dropped together with the objects, so the row counts match what is shown and
// a second call has nothing left to destroy.
void GuildTournamentPopup::DestroyRows(std::vector<engine::Ref<engine::GameObject>>& rows) {
  for (const auto& row : rows) engine::Destroy(row);
  rows.clear();
}

// Hides the parts that depend on the event's state, so the next view switches on just what it
// needs. Texts and stored values stay untouched.
void GuildTournamentPopup::ResetView() {
  const SceneReferences& r = _sceneReferences;
  for (const auto* part :
       {&r._tabsParent, &r._guildTournamentDescParent, &r._activeGuildTournamentDescParent,
        &r._inactiveGuildTournamentDescParent, &r._goldRewardParent, &r._noRewardParent, &r._preloader, &r._warning}) {
    SetActive(*part, false);
  }
  SetPartActive(r._claimRewardButton, false);
  SetPartActive(r._guildTournamentTeamScrollRect, false);
  SetPartActive(r._guildTournamentMemberScrollRect, false);
}

void GuildTournamentPopup::SetPreloader(bool visible) {
  SetActive(_sceneReferences._preloader, visible);
  // Interaction is the opposite of the preloader's visibility, which keeps a second tap on the
  // claim button out while an answer is awaited.
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(!visible);
}

// An empty result means no user or no team. Callers test for it before comparing, so an entry with
// an empty id is not taken for the player's own team.
std::string GuildTournamentPopup::OwnTeamId() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return {};
  const auto& data = user->GetGuildData();
  return data ? data->guildId : std::string();
}

// ---- The active event ------------------------------------------------------------------------

void GuildTournamentPopup::OnActiveEventReceived(const GetActiveGuildEventResponseDTO& answer) {
  const GetGuildTournamentResponseDTO& response = answer.guildTournamentResponse;
  _rewardsByRank.clear();
  // The list has no ranks of its own; the position gives them. Rewards of 5000 and 3000 become
  // rank 1 with 5000 and rank 2 with 3000.
  for (std::size_t i = 0; i < response.guildTournamentRewards.size(); ++i) {
    _rewardsByRank[static_cast<std::int32_t>(i + 1)] =
        GuildTournamentReward(response.guildTournamentRewards[i].goldRewardAmount);
  }
  const std::string own = OwnTeamId();
  // Stands when the player has no team or the team is not in the ranking. The finished view then
  // shows rank 50 and looks up the reward for that rank.
  _guildTournamentTeamRank = kMissingTeamRank;
  if (!own.empty()) {
    for (const GuildTournamentTeamDTO& team : response.guildTournamentRanking) {
      if (team.teamId == own) {
        _guildTournamentTeamRank = team.teamRank;
        break;
      }
    }
  }
  // Needs the rewards and the rank set above. It also hides the tabs and both lists, so filling
  // the lists and showing the tabs has to come after it.
  ArrangeView(!response.isTournamentFinished);
  FillTeams(response);
  FillMembers(response);
  SetActive(_sceneReferences._tabsParent, true);
  OpenTab(GuildTournamentTabs::Tab1);
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("Team Tournament Popup Opened. Rank: " + std::to_string(_guildTournamentTeamRank),
             typeid(GuildTournamentPopup), SupportLogType::INFO);
  }
}

// ---- View -------------------------------------------------------------------------------------

void GuildTournamentPopup::ArrangeView(bool active) {
  ResetView();
  const SceneReferences& r = _sceneReferences;
  SetActive(r._guildTournamentDescParent, true);
  engine::RectTransform* teams = r._guildTournamentTeamScrollRectTransform.Get();
  engine::RectTransform* members = r._guildTournamentMemberScrollRectTransform.Get();
  if (active) {
    SetActive(r._activeGuildTournamentDescParent, true);
    // The running view gives the lists a height of 1320, the finished one 1080, which is 240 less
    // while the result and the claim button are shown.
    if (teams != nullptr) teams->SetSizeDelta(_activeTournamentTeamScrollRectSizeDelta);
    if (members != nullptr) members->SetSizeDelta(_activeTournamentMemberScrollRectSizeDelta);
    if (const GuildTournamentController* tournament = _guildTournamentController.Get()) {
      // Written here so the timer has a text before the countdown's first tick.
      SetText(r._tournamentTimerText, TimeController::GetPrettyTimeTextAlternate(
                                          tournament->GetRemainingTimestampToGuildTournamentFinish(), true));
    }
    StartCountdown([this] { RefreshCountdown(); });
    return;
  }
  SetText(r._tournamentTimerText, "Finished");
  SetActive(r._inactiveGuildTournamentDescParent, true);
  if (teams != nullptr) teams->SetSizeDelta(_inactiveTournamentTeamScrollRectSizeDelta);
  if (members != nullptr) members->SetSizeDelta(_inactiveTournamentMemberScrollRectSizeDelta);
  // The team's prize is looked up from its rank first, and the player's share is derived from it.
  // This share is what the view shows and what the claim hands on.
  _earnedGuildTournamentTeamReward =
      GuildTournamentController::GetAppropriateGuildTournamentRewardFromGivenGuildTournamentRewards(
          _guildTournamentTeamRank, _rewardsByRank);
  _earnedGuildTournamentMemberReward = MemberShare(_earnedGuildTournamentTeamReward);
  SetText(r._tournamentRankText, std::to_string(_guildTournamentTeamRank));
  const std::int32_t gold = _earnedGuildTournamentMemberReward.GoldRewardAmount;
  // The test is on the share, not the team's prize: a team prize of 40 gives a share of 0 and so
  // "Continue". The button appears in both cases, and its handler makes the same claim call.
  if (gold <= 0) {
    SetActive(r._noRewardParent, true);
    SetText(r._claimRewardButtonText, "Continue");
  } else {
    SetActive(r._goldRewardParent, true);
    SetText(r._goldRewardText, std::to_string(gold));
    SetText(r._claimRewardButtonText, "Claim");
  }
  SetPartActive(r._claimRewardButton, true);
}

// Builds the ranking anew from the answer. Old rows are destroyed first, so filling twice does not
// double the list.
void GuildTournamentPopup::FillTeams(const GetGuildTournamentResponseDTO& response) {
  const SceneReferences& r = _sceneReferences;
  DestroyRows(_instantiatedGuildTournamentTeamItems);
  const std::string own = OwnTeamId();
  const UserController* user = _userController.Get();
  engine::RectTransform* container = r._guildTournamentTeamContainer.Get();
  for (const GuildTournamentTeamDTO& team : response.guildTournamentRanking) {
    engine::GameObject* go = engine::Resources::Instantiate(r._guildTournamentTeamItemTemplate, container);
    // A template that yields no object costs just this row; the others are still built.
    if (go == nullptr) continue;
    if (auto* item = go->GetComponent<GuildTournamentTeamItem>()) {
      const bool mine = !own.empty() && own == team.teamId;
      if (mine) {
        if (SupportLogController* log = _supportLogController.Get()) {
          log->Log("Team Tournament My Team -> User Id -> " + (user != nullptr ? user->GetUserId() : std::string()) +
                       " - Guild Id -> " + team.teamId + " - Total Star Amount -> " + std::to_string(team.starAmount),
                   typeid(GuildTournamentPopup), SupportLogType::INFO);
        }
      }
      // Looked up by each team's own rank and shown as the whole team's prize, not divided into a
      // member's share.
      const GuildTournamentReward reward =
          GuildTournamentController::GetAppropriateGuildTournamentRewardFromGivenGuildTournamentRewards(team.teamRank,
                                                                                                        _rewardsByRank);
      item->Init(team.teamRank, team.teamId, team.teamName, team.teamDescription, team.badgeId, team.starAmount, mine,
                 reward);
    }
    // Shown after Init has filled it, so the template's placeholder content does not appear.
    go->SetActive(true);
    _instantiatedGuildTournamentTeamItems.emplace_back(go);
  }
  SetPartActive(r._guildTournamentTeamScrollRect, true);
  // The layout is brought up to date before the scroll position is set, so the position applies to
  // a container that already holds the new rows.
  if (container != nullptr) engine::RectLayout::ForceUpdate(container);
  if (engine::ScrollRect* scroll = r._guildTournamentTeamScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void GuildTournamentPopup::FillMembers(const GetGuildTournamentResponseDTO& response) {
  const SceneReferences& r = _sceneReferences;
  DestroyRows(_instantiatedGuildTournamentMemberItems);
  const GuildTournamentDTO& team = response.guildTournament;
  const UserController* user = _userController.Get();
  const std::string me = user != nullptr ? user->GetUserId() : std::string();
  engine::RectTransform* container = r._guildTournamentMemberContainer.Get();
  int rank = 0;
  for (const GuildTournamentMemberDTO& member : team.members) {
    // The rank is the member's place in the answer's list. It is counted before the row is
    // created, so if the second row fails the third member still shows 3.
    ++rank;
    engine::GameObject* go = engine::Resources::Instantiate(r._guildTournamentMemberItemTemplate, container);
    if (go == nullptr) continue;
    if (auto* item = go->GetComponent<GuildTournamentMemberItem>()) {
      item->Init(rank, member.nickname, member.collectedTournamentStarCount, me == member.memberId,
                 !team.leaderMemberId.empty() && team.leaderMemberId == member.memberId,
                 !team.coLeaderMemberId.empty() && team.coLeaderMemberId == member.memberId);
    }
    go->SetActive(true);
    _instantiatedGuildTournamentMemberItems.emplace_back(go);
  }
  SetPartActive(r._guildTournamentMemberScrollRect, true);
  if (container != nullptr) engine::RectLayout::ForceUpdate(container);
  if (engine::ScrollRect* scroll = r._guildTournamentMemberScrollRect.Get()) {
    scroll->SetVerticalNormalizedPosition(1.0f);
  }
}

void GuildTournamentPopup::RefreshCountdown() {
  GuildTournamentController* tournament = _guildTournamentController.Get();
  if (tournament == nullptr) return;
  if (tournament->IsGuildTournamentFinished()) {
    // At the end only the ticking stops, and the running view stays. The finished view is built
    // from an event answer, and the tournament bar closes this popup when its own countdown sees
    // the end.
    StopCountdown();
    return;
  }
  SetText(_sceneReferences._tournamentTimerText,
          TimeController::GetPrettyTimeTextAlternate(tournament->GetRemainingTimestampToGuildTournamentFinish(), true));
}

// ---- Tabs -------------------------------------------------------------------------------------

void GuildTournamentPopup::OpenTab(GuildTournamentTabs tab) {
  const SceneReferences& r = _sceneReferences;
  CurrentGuildTournamentTab = tab;
  SetActive(r._warning, false);
  SetActive(r._preloader, false);
  // Both tabs are first set to unselected and then the chosen one is switched over. For Tab2,
  // index 0 ends with its unselected button shown and index 1 with its selected one, whichever tab
  // was open before.
  for (const auto& select : r._tabSelectButtons) SetActive(select, false);
  for (const auto& unselect : r._tabUnselectButtons) SetActive(unselect, true);
  SetActive(r._tabUnselectButtons[Index(tab)], false);
  SetActive(r._tabSelectButtons[Index(tab)], true);
  SetActive(r._guildTournamentTeamContentParent, tab == GuildTournamentTabs::Tab1);
  SetActive(r._guildTournamentMemberContentParent, tab == GuildTournamentTabs::Tab2);
}

void GuildTournamentPopup::PlayPressed(GuildTournamentTabs tab) {
  engine::Animator* animator = _sceneReferences._tabSelectAnimators[Index(tab)].Get();
  // An animator without the state is left alone instead of being asked to play something it does
  // not have.
  if (animator != nullptr && animator->HasState(kPressedState)) animator->Play(kPressedState);
}

void GuildTournamentPopup::OnGuildTournamentTabButtonClicked(int guildTournamentTab) {
  // The number comes in as a plain int, so it is checked before the cast; otherwise a value such
  // as 3 would become a tab that shows neither list.
  if (guildTournamentTab != 1 && guildTournamentTab != 2) return;
  const auto tab = static_cast<GuildTournamentTabs>(guildTournamentTab);
  // A tap on the open tab repeats the animation and leaves the content as it is.
  if (tab == CurrentGuildTournamentTab) {
    PlayPressed(tab);
    return;
  }
  OpenTab(tab);
  // The selected button has just been switched on by OpenTab, so its animation is started after
  // the next fixed update. The popup may be gone by then, hence the reference that is checked
  // before use.
  engine::Ref<GuildTournamentPopup> self(this);
  VexoCoroutineController::DoAfterFixedUpdate([self, tab] {
    if (GuildTournamentPopup* popup = self.Get()) popup->PlayPressed(tab);
  });
}

// ---- Buttons ----------------------------------------------------------------------------------

void GuildTournamentPopup::OnClaimGuildTournamentRewardButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  // Set before the network check and the request, so no second claim can be tapped while the first
  // is on its way.
  SetPreloader(true);
  const NetworkController* network = _networkController.Get();
  if (network == nullptr || !network->IsNetworkConnected()) {
    CloseForMissingNetwork();
    return;
  }
  GuildTournamentController* tournament = _guildTournamentController.Get();
  if (tournament == nullptr) return;
  engine::Ref<GuildTournamentPopup> self(this);
  // Held apart from the popup so the answer can be logged even after the popup has been destroyed.
  engine::Ref<SupportLogController> support = _supportLogController;
  // The claim callback and the share are copied into the handler, because the popup's own fields
  // may no longer exist when the answer comes.
  tournament->ClaimGuildTournamentReward(
      [self, support, onClaim = _onClaim, reward = _earnedGuildTournamentMemberReward](ReturnCodes code) {
        GuildTournamentPopup* popup = self.Get();
        // Covers both a destroyed popup and one that is closed but still there. The pointer is
        // used below only where this is false, so it is never null there.
        const bool closed = popup == nullptr || popup->IsClosed();
        SupportLogController* log = support.Get();
        if (log != nullptr) {
          log->Log("Team Tournament Reward Claim Response. Return Code: " + ToString(code) +
                       " - Is Popup Closed: " + (closed ? "True" : "False"),
                   typeid(GuildTournamentPopup), SupportLogType::INFO);
        }
        if (code != ReturnCodes::OK) {
          // Lifting the preloader makes the button usable again, so the player can repeat the
          // claim.
          if (!closed) popup->SetPreloader(false);
          return;
        }
        // Paid out on the backend: the share is granted even when the popup has gone meanwhile.
        VexoActionExtension::SafeInvoke(onClaim, reward);
        // Comes after the share has been handed on, so the reward is granted before the close
        // callback can run. A popup closed meanwhile is not closed a second time.
        if (!closed) popup->ClosePopup(true, popup->TakeCloseCallback());
        if (log != nullptr) {
          log->Log("Team Tournament Reward Claimed. Gold: " + std::to_string(reward.GoldRewardAmount),
                   typeid(GuildTournamentPopup), SupportLogType::INFO);
        }
      });
}

}  // namespace orvane
