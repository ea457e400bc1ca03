/*
 * Loads a team by id, fills the popup from the answer and sends a press of the join button down
 * one of three routes: handing the team to the caller, joining at once, or applying. The arguments
 * must be arranged before Start, which fetches the controllers and requests the team by the stored
 * id. The loaded record is kept, and the join button does nothing until it is there. Answers
 * arrive later through callbacks, so each one checks that the popup still exists and is open
 * before it touches anything.
 */
#include "game/teams/screens/GuildAdvancedInfoPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/InformationTextController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/screens/GuildInfoItem.h"
#include "game/teams/screens/GuildInfoMemberItem.h"

namespace orvane {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* object = go.Get()) object->SetActive(active);
}

// Answers 1 for a zero or negative ratio, since callers divide by the result.
float AspectRatioOrOne() {
  const float ratio = CommonUtil::AspectRatio();
  return ratio > 0.0f ? ratio : 1.0f;
}

}  // namespace

void GuildAdvancedInfoPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GuildInfoAdvancedPopupArgs*>(popupArgs.get());
  // A record of another type is ignored as a whole, so ids and callbacks are never half filled.
  if (args == nullptr) return;
  _guildId = args->GuildId;
  _currentGuildId = args->CurrentGuildId;
  _onChangeGuild = args->OnChangeGuild;
  _onJoinGuild = args->OnJoinGuild;
  _onApplyGuild = args->OnApplyGuild;
  _onGetGuildError = args->OnGetGuildError;
  _onClose = args->OnPopupClose;
}

void GuildAdvancedInfoPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _syncController = registry->SyncController;
    _guildController = registry->GuildController;
    _informationTextController = registry->InformationTextController;
  }
  ResetUI();
  _instantiatedGuildMemberItems.clear();
  GetForeignGuildInfo(_guildId);
}

// The popup may be destroyed while a sync is still running, and its handlers must not outlive it.
void GuildAdvancedInfoPopup::OnDestroy() { StopListeningToSync(); }

void GuildAdvancedInfoPopup::ResetUI() {
  const SceneReferences& r = _sceneReferences;
  if (engine::Button* join = r._joinGuildButton.Get()) join->GetGameObject()->SetActive(false);
  SetActive(r._guildInfoParent, false);
  SetActive(r._guildDescParent, false);
  SetActive(r._guildMembersParent, false);
  SetActive(r._preloader, false);
  SetActive(r._warning, false);
  if (engine::RectTransform* list = r._guildMembersScrollRectTransform.Get()) {
    const engine::Vec2 size = list->GetSizeDelta();
    // The list's height is inversely proportional to the aspect ratio: a ratio of 0.5 gives 1000 /
    // 0.5 = 2000. The width stays as it was.
    list->SetSizeDelta({size.x, kGuildMembersScrollRectHeightMultiplier / AspectRatioOrOne()});
  }
}

// Wider than IsPopupAlreadyClosed: a missing object, or one inactive in the hierarchy, counts as
// closed too. Late answers and sync results use this test.
bool GuildAdvancedInfoPopup::IsPopupClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy() || IsPopupAlreadyClosed();
}

// The join button is disabled for as long as the preloader shows, so a tap cannot start a second
// request while an answer is awaited.
void GuildAdvancedInfoPopup::ShowPreloader() {
  SetActive(_sceneReferences._preloader, true);
  if (engine::Button* join = _sceneReferences._joinGuildButton.Get()) join->SetInteractable(false);
}

void GuildAdvancedInfoPopup::HidePreloader() {
  SetActive(_sceneReferences._preloader, false);
  if (engine::Button* join = _sceneReferences._joinGuildButton.Get()) join->SetInteractable(true);
}

void GuildAdvancedInfoPopup::GetForeignGuildInfo(const std::string& guildId) {
  SetActive(_sceneReferences._warning, false);
  ShowPreloader();
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  // The callback captures a Ref and tests it, because the popup may be gone by the time the answer
  // comes.
  engine::Ref<GuildAdvancedInfoPopup> self(this);
  guild->GetGuild(guildId, [self](ReturnCodes code, const GuildInfoDTO* answer) {
    GuildAdvancedInfoPopup* popup = self.Get();
    if (popup == nullptr || popup->IsPopupClosed()) return;
    popup->HidePreloader();
    if (code == ReturnCodes::OK && answer != nullptr) {
      popup->InitializeGuildInfo(*answer);
      return;
    }
    // A failed load leaves nothing to show, so the caller gets the code and the popup closes. An
    // OK without a record ends here as well.
    if (popup->_onGetGuildError) popup->_onGetGuildError(code);
    popup->ClosePopup(true, popup->_onClose);
  });
}

void GuildAdvancedInfoPopup::InitializeGuildInfo(const GuildInfoDTO& guildInfo) {
  // The join button later tests the requirements and picks its route from this copy, without
  // asking for the team again.
  _newGuildInfo = guildInfo;
  // Rows of an earlier fill go first, so filling again does not double the list.
  for (const auto& row : _instantiatedGuildMemberItems) {
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  }
  _instantiatedGuildMemberItems.clear();
  const SceneReferences& r = _sceneReferences;
  const GuildDTO& g = guildInfo.guild;
  if (GuildInfoItem* header = r._guildInfoItem.Get())
    header->Init(guildInfo.guildId, g.guildName, g.guildDescription, g.countryCode, g.badgeId,
                 static_cast<std::int32_t>(g.members.size()));
  SetActive(r._guildInfoParent, true);
  r._figures.Apply(g);
  SetActive(r._guildDescParent, true);
  const UserController* user = _userController.Get();
  const std::string userId = user != nullptr ? user->GetUserId() : std::string();
  for (std::size_t i = 0; i < g.members.size(); ++i) {
    const GuildMemberDTO& member = g.members[i];
    engine::GameObject* go =
        engine::Resources::Instantiate(r._guildInfoMemberItemTemplate, r._guildMembersContainer.Get());
    // A row that cannot be built is left out and the loop goes on. The number comes from the
    // member's index, so the rows after it keep their own numbers.
    if (go == nullptr) continue;
    auto* row = go->GetComponent<GuildInfoMemberItem>();
    if (row == nullptr) {
      engine::Destroy(go);
      continue;
    }
    // Numbers start at 1. The co-leader id is tested for emptiness first, so a team without one
    // cannot match a member whose id is empty.
    row->Init(static_cast<std::int32_t>(i + 1), member.nickname, member.currentLevel, member.weeklyHelp,
              member.memberId == userId, g.leaderMemberId == member.memberId,
              !g.coLeaderMemberId.empty() && g.coLeaderMemberId == member.memberId);
    go->SetActive(true);
    _instantiatedGuildMemberItems.emplace_back(go);
  }
  SetActive(r._guildMembersParent, true);
  if (engine::Button* join = r._joinGuildButton.Get()) join->GetGameObject()->SetActive(true);
  if (engine::ScrollRect* scroll = r._guildMembersScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

// The first failure wins, so the order decides which message shows: a player below the unlock
// level hears about that even when the team is also full. The last two tests concern only a player
// who already has a team.
std::optional<std::string> GuildAdvancedInfoPopup::FailedJoinRequirement(std::int32_t playerLevel,
                                                                         const std::string& currentGuildId,
                                                                         const GuildInfoDTO& guild) {
  const GuildDTO& g = guild.guild;
  // The message names the level to pass, one below the unlock level: an unlock level of 20 would
  // read as "Pass level 19".
  if (playerLevel < GameConstants::TOKEN_GUILD_UNLOCK_LEVEL)
    return GuildTextRules::Message("Pass level {1} to join a{0}team!",
                                   std::to_string(GameConstants::TOKEN_GUILD_UNLOCK_LEVEL - 1));
  if (g.members.size() >= static_cast<std::size_t>(GameConstants::TOKEN_GUILD_MAX_MEMBER_COUNT))
    return GuildTextRules::Message("This team is full!");
  // A level equal to the minimum is enough.
  if (playerLevel < g.minLevelRequirement) return GuildTextRules::Message("Your level is not enough{0}for this team!");
  if (currentGuildId.empty()) return std::nullopt;
  if (g.status == 0) return GuildTextRules::Message("You must leave your team{0}before joining a new one!");
  if (guild.guildId == currentGuildId) return GuildTextRules::Message("You are already a member{0}of this team!");
  return std::nullopt;
}

// Shows the reason when a requirement fails. A missing user controller counts as level 0, and a
// missing text controller drops the message but still refuses.
bool GuildAdvancedInfoPopup::IsJoinGuildRequirementsAppropriate(const std::string& currentGuildId,
                                                                const GuildInfoDTO& guildInfo) {
  const UserController* user = _userController.Get();
  const std::optional<std::string> failure =
      FailedJoinRequirement(user != nullptr ? user->GetUserLevel() : 0, currentGuildId, guildInfo);
  if (!failure) return true;
  if (InformationTextController* info = _informationTextController.Get())
    info->ShowInfoText(*failure, 100.0f / AspectRatioOrOne(), 30.0f, false);
  return false;
}

void GuildAdvancedInfoPopup::OnJoinGuildButtonClicked() {
  if (IsPopupAlreadyClosed() || !_newGuildInfo) return;
  PlayClickButtonAudio();
  if (!IsJoinGuildRequirementsAppropriate(_currentGuildId, *_newGuildInfo)) return;
  // A player with another team gets no request from here: the caller receives the record and
  // carries out the change.
  if (!_currentGuildId.empty() && _currentGuildId != _newGuildInfo->guildId) {
    if (_onChangeGuild) _onChangeGuild(*_newGuildInfo);
    ClosePopup(true, _onClose);
    return;
  }
  ShowPreloader();
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  // Status 1 joins at once; any other status goes on to an application.
  if (_newGuildInfo->guild.status == 1) {
    engine::Ref<GuildAdvancedInfoPopup> self(this);
    guild->JoinGuild(_guildId, [self](ReturnCodes code, const GuildInfoDTO* joined) {
      GuildAdvancedInfoPopup* popup = self.Get();
      if (popup == nullptr || popup->IsPopupClosed()) return;
      popup->HidePreloader();
      // Without both OK and a record the caller gets an empty GuildInfoDTO, so it must look at the
      // code first. The popup then closes whatever the outcome.
      if (popup->_onJoinGuild) popup->_onJoinGuild(code, code == ReturnCodes::OK && joined ? *joined : GuildInfoDTO{});
      popup->ClosePopup(true, popup->_onClose);
    });
    return;
  }
  SyncController* sync = _syncController.Get();
  // An application waits until the profile is fully synced; with no sync controller there is
  // nothing to wait for.
  if (sync == nullptr || sync->IsUserFullySynced()) {
    ApplyGuild();
    return;
  }
  // Both handlers are subscribed before the sync starts, so a result raised during the call itself
  // is not missed.
  sync->OnSyncSuccess.Subscribe(this, &GuildAdvancedInfoPopup::OnSyncSuccess);
  sync->OnSyncFail.Subscribe(this, &GuildAdvancedInfoPopup::OnSyncFail);
  sync->SyncNow();
}

// Either result ends the wait, so both handlers are removed together; one left behind would react
// to a later, unrelated sync.
void GuildAdvancedInfoPopup::StopListeningToSync() {
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &GuildAdvancedInfoPopup::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &GuildAdvancedInfoPopup::OnSyncFail);
  }
}

void GuildAdvancedInfoPopup::OnSyncSuccess() {
  StopListeningToSync();
  if (!IsPopupClosed()) ApplyGuild();
}

// The handlers are removed even when the popup has closed meanwhile; only the notice depends on it
// being open.
void GuildAdvancedInfoPopup::OnSyncFail() {
  StopListeningToSync();
  if (IsPopupClosed()) return;
  if (InformationTextController* info = _informationTextController.Get())
    info->ShowInfoText("请稍候再试!", -80.0f, 30.0f, false);
}

void GuildAdvancedInfoPopup::ApplyGuild() {
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  engine::Ref<GuildAdvancedInfoPopup> self(this);
  // The caller receives just the code, as the response record is not used, and the popup closes on
  // success and failure alike.
  guild->ApplyGuild(_guildId, [self](ReturnCodes code, const ApplyGuildResponseDTO*) {
    GuildAdvancedInfoPopup* popup = self.Get();
    if (popup == nullptr || popup->IsPopupClosed()) return;
    popup->HidePreloader();
    if (popup->_onApplyGuild) popup->_onApplyGuild(code);
    popup->ClosePopup(true, popup->_onClose);
  });
}

void GuildAdvancedInfoPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
