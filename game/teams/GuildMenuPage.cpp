#include "game/teams/GuildMenuPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/VexoCoroutineController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/screens/GuildCreatePage.h"
#include "game/teams/screens/GuildInfoPage.h"
#include "game/teams/screens/GuildSearchPage.h"
#include "game/teams/screens/GuildSuggestionPage.h"

namespace orvane {
namespace {

constexpr std::size_t kTabCount = 3;

template <class T>
void EachActive(const std::vector<engine::Ref<T>>& list, bool active) {
  for (const auto& ref : list) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(active);
  }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}

bool HasOwnRow(const GuildInfoDTO& guild, const std::string& userId) {
  return std::any_of(guild.guild.members.begin(), guild.guild.members.end(),
                     [&](const GuildMemberDTO& m) { return m.memberId == userId; });
}

}  // namespace

void GuildMenuPage::SetSceneReferences(SceneReferences references) {
  SetPageReferences(references._page);
  AssignSceneReferences(_sceneReferences, std::move(references));
}

void GuildMenuPage::SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* object = go.Get()) object->SetActive(active);
}

void GuildMenuPage::InitializeVariables() {
  _isSyncInProgress = false;
  _isSyncCompleted = false;
  IsJoinToNewGuild = false;
  GuildInfo.reset();
  SuggestedGuilds.reset();
  SearchedGuilds.clear();
  _onCreateGuild = nullptr;
  _onGetSelfGuildInfo = nullptr;
  _onGetSuggestedGuilds = nullptr;
  _onGetAppropriateSearchedGuilds = nullptr;
}

void GuildMenuPage::Start() {
  InitializeVariables();
  if (ControllerManager* registry = ControllerManager::Instance()) _guildController = registry->GuildController;
  ArrangeAppropriateUI();
  if (NetworkController* network = _networkController.Get())
    network->OnNetworkConnectivityChanged.Subscribe(this, &GuildMenuPage::OnNetworkConnectivityChanged);
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Subscribe(this, &GuildMenuPage::OnGuildEventForMarks);
    guild->OnGuildLeave.Subscribe(this, &GuildMenuPage::OnGuildEventForMarks);
    guild->OnGuildRequestHelp.Subscribe(this, &GuildMenuPage::OnGuildEventForMarks);
  }
}

void GuildMenuPage::OnDestroy() {
  if (NetworkController* network = _networkController.Get())
    network->OnNetworkConnectivityChanged.Unsubscribe(this, &GuildMenuPage::OnNetworkConnectivityChanged);
  StopListeningToSync();
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Unsubscribe(this, &GuildMenuPage::OnGuildEventForMarks);
    guild->OnGuildLeave.Unsubscribe(this, &GuildMenuPage::OnGuildEventForMarks);
    guild->OnGuildRequestHelp.Unsubscribe(this, &GuildMenuPage::OnGuildEventForMarks);
  }
}

void GuildMenuPage::OnNetworkConnectivityChanged(bool) { ArrangeAppropriateUI(); }

void GuildMenuPage::OnGuildEventForMarks() { ArrangeNotificationUI(); }

// ---- Arrange ----------------------------------------------------------------------------------

void GuildMenuPage::ArrangeAppropriateUI() {
  const SceneReferences& r = _sceneReferences;
  SetActive(r._preloader, false);
  if (engine::CanvasGroup* group = _page._canvasGroup.Get()) group->SetInteractable(true);
  SetActive(r._warning, false);
  SetActive(r._noGuildsWarning, false);
  SetActive(r._selectHelpRequestCountParent, false);
  SetActive(r._unselectHelpRequestCountParent, false);
  SetActive(r._selectHelpRequestWarningParent, false);
  SetActive(r._unselectHelpRequestWarningParent, false);
  SetActive(r._activeStateParent, false);
  SetActive(r._inactiveStateParent, false);
  SetActive(r._noConnectionState, false);
  SetTabsActive(false);
  EachActive(r._getFreeLivesParents, false);
  EachActive(r._getFreeEnergyParents, false);

  const UserController* user = _userController.Get();
  const bool energy = user != nullptr && user->GetEnergyABStatus() == 1;
  EachActive(energy ? r._getFreeEnergyParents : r._getFreeLivesParents, true);

  const NetworkController* network = _networkController.Get();
  const GuildController* guild = _guildController.Get();
  const bool reachable = network != nullptr && network->IsNetworkConnected();
  if (reachable && guild != nullptr && guild->IsGuildUnlocked()) {
    CurrentGuildMenuState = GuildMenuStates::Active;
    SetActive(r._activeStateParent, true);
    ArrangeNotificationUI();
    const orvane::MenuUI* pager = MenuUI();
    if (pager != nullptr && pager->CurrentMenuPage() == MenuPages::GuildMenu) ShowPage();
  } else if (reachable) {
    CurrentGuildMenuState = GuildMenuStates::Inactive;
    SetActive(r._inactiveStateParent, true);
  } else {
    CurrentGuildMenuState = GuildMenuStates::NoInternet;
    SetActive(r._noConnectionState, true);
  }
}

void GuildMenuPage::SetTabsActive(bool active) { SetActive(_sceneReferences._tabsParent, active); }

void GuildMenuPage::ArrangeNotificationUI() {
  const SceneReferences& r = _sceneReferences;
  SetActive(r._selectHelpRequestCountParent, false);
  SetActive(r._unselectHelpRequestCountParent, false);
  SetActive(r._selectHelpRequestWarningParent, false);
  SetActive(r._unselectHelpRequestWarningParent, false);
  const GuildController* guild = _guildController.Get();
  const UserController* user = _userController.Get();
  if (guild == nullptr || user == nullptr) return;
  if (guild->IsUserJoinedGuild()) {
    if (guild->IsRequestGuildHelpAvailable() &&
        user->GetLifeInventory().size() <
            static_cast<std::size_t>(GameConstants::TOKEN_GUILD_HELP_REQUEST_LIFE_INVENTORY_MAX_COUNT)) {
      SetActive(r._selectHelpRequestWarningParent, true);
      SetActive(r._unselectHelpRequestWarningParent, true);
      return;
    }
    const orvane::GuildChatPage* chat = r.GuildChatPage.Get();
    const int waiting = chat != nullptr ? chat->GetWaitingRequestHelpCount() : 0;
    if (waiting > 0) {
      SetText(r._selectHelpRequestCountText, std::to_string(waiting));
      SetText(r._unselectHelpRequestCountText, std::to_string(waiting));
      SetActive(r._selectHelpRequestCountParent, true);
      SetActive(r._unselectHelpRequestCountParent, true);
    }
  } else if (guild->IsGuildUnlocked()) {
    SetText(r._selectHelpRequestCountText, "!");
    SetText(r._unselectHelpRequestCountText, "!");
    SetActive(r._selectHelpRequestCountParent, true);
    SetActive(r._unselectHelpRequestCountParent, true);
  }
}

// ---- Showing ----------------------------------------------------------------------------------

void GuildMenuPage::ShowPage() {
  if (CurrentGuildMenuState != GuildMenuStates::Active) return;
  const UserController* user = _userController.Get();
  if (_isSyncCompleted) {
    if (user == nullptr || user->GetAppliedGuilds().empty()) {
      SetTabsActive(true);
      return;
    }
    CheckAppliedGuildsThenOpen(false);
    return;
  }
  SyncController* sync = _syncController.Get();
  if (sync != nullptr && sync->IsUserFullySynced()) {
    OnSyncSuccess();
    return;
  }
  if (_isSyncInProgress || sync == nullptr) return;
  _isSyncInProgress = true;
  ShowPreLoader();
  SetWarningStatus(false);
  sync->OnSyncSuccess.Subscribe(this, &GuildMenuPage::OnSyncSuccess);
  sync->OnSyncFail.Subscribe(this, &GuildMenuPage::OnSyncFail);
  sync->SyncNow();
}

void GuildMenuPage::CheckAppliedGuildsThenOpen(bool onlyWhileOpen) {
  GuildController* guild = _guildController.Get();
  const UserController* user = _userController.Get();
  if (guild == nullptr || user == nullptr) return;
  engine::Ref<GuildMenuPage> self(this);
  guild->CheckAppliedGuilds(user->GetAppliedGuilds(),
                            [self, onlyWhileOpen](ReturnCodes, const CheckAppliedGuildsResponseDTO*) {
                              GuildMenuPage* page = self.Get();
                              if (page == nullptr || (onlyWhileOpen && page->IsPageClosed())) return;
                              page->ShowGuildFirstTab();
                              page->SetTabsActive(true);
                            });
}

void GuildMenuPage::StopListeningToSync() {
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &GuildMenuPage::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &GuildMenuPage::OnSyncFail);
  }
}

void GuildMenuPage::OnSyncSuccess() {
  StopListeningToSync();
  _isSyncInProgress = false;
  _isSyncCompleted = true;
  SetWarningStatus(false);
  const UserController* user = _userController.Get();
  if (user != nullptr && !user->GetAppliedGuilds().empty()) {
    CheckAppliedGuildsThenOpen(true);
    return;
  }
  ShowGuildFirstTab();
  SetTabsActive(true);
}

void GuildMenuPage::OnSyncFail() {
  StopListeningToSync();
  _isSyncInProgress = false;
  _isSyncCompleted = false;
  HidePreLoader();
  SetWarningStatus(true);
  SetTabsActive(false);
}

void GuildMenuPage::ShowGuildFirstTab() {
  const GuildController* guild = _guildController.Get();
  OpenGuildTab(guild != nullptr && guild->IsUserJoinedGuild(), GuildTabs::Tab1);
}

void GuildMenuPage::OpenGuildTab(bool isUserJoinedGuild, GuildTabs tab) {
  CurrentGuildTab = tab;
  SetWarningStatus(false);
  SetNoGuildsWarningStatus(false);
  HidePreLoader();
  const SceneReferences& r = _sceneReferences;
  const auto& titles = isUserJoinedGuild ? kTabJoinedGuildTitles : kTabNotJoinedGuildTitles;
  for (std::size_t i = 0; i < kTabCount; ++i) {
    if (i < r._tabSelectButtons.size()) SetActive(r._tabSelectButtons[i], false);
    if (i < r._tabUnselectButtons.size()) SetActive(r._tabUnselectButtons[i], true);
    if (i < r._tabSelectTexts.size()) SetText(r._tabSelectTexts[i], titles[i]);
    if (i < r._tabUnselectTexts.size()) SetText(r._tabUnselectTexts[i], titles[i]);
  }
  const auto index = static_cast<std::size_t>(tab) - 1;
  if (index < r._tabUnselectButtons.size()) SetActive(r._tabUnselectButtons[index], false);
  if (index < r._tabSelectButtons.size()) SetActive(r._tabSelectButtons[index], true);
  HideGuildPage(CurrentGuildPage);
  switch (tab) {
    case GuildTabs::Tab1: CurrentGuildPage = isUserJoinedGuild ? GuildPages::GuildChat : GuildPages::GuildJoin; break;
    case GuildTabs::Tab2: CurrentGuildPage = isUserJoinedGuild ? GuildPages::GuildInfo : GuildPages::GuildCreate; break;
    case GuildTabs::Tab3: CurrentGuildPage = GuildPages::GuildSearch; break;
  }
  ShowGuildPage(CurrentGuildPage);
}

void GuildMenuPage::OnGuildTabButtonClicked(int tab) {
  if (tab < 1 || tab > static_cast<int>(kTabCount)) {
    engine::Debug::LogWarning("GuildMenuPage: no tab " + std::to_string(tab));
    return;
  }
  const auto index = static_cast<std::size_t>(tab - 1);
  engine::Ref<engine::Animator> animator =
      index < _sceneReferences._tabSelectAnimators.size() ? _sceneReferences._tabSelectAnimators[index] : nullptr;
  if (static_cast<int>(CurrentGuildTab) == tab) {
    if (engine::Animator* a = animator.Get()) a->Play("Pressed");
    return;
  }
  const GuildController* guild = _guildController.Get();
  OpenGuildTab(guild != nullptr && guild->IsUserJoinedGuild(), static_cast<GuildTabs>(tab));
  VexoCoroutineController::DoAfterFixedUpdate([animator] {
    if (engine::Animator* a = animator.Get()) a->Play("Pressed");
  });
}

void GuildMenuPage::ShowGuildPage(GuildPages page) {
  const SceneReferences& r = _sceneReferences;
  engine::Ref<GuildMenuPage> self(this);
  switch (page) {
    case GuildPages::GuildJoin:
      GetSuggestedGuilds(
          [self](const std::vector<GuildInfoDTO>& guilds) {
            GuildMenuPage* menu = self.Get();
            if (menu == nullptr) return;
            if (orvane::GuildSuggestionPage* p = menu->_sceneReferences.GuildSuggestionPage.Get()) p->ShowPage(guilds);
          },
          true);
      break;
    case GuildPages::GuildChat:
    case GuildPages::GuildInfo:
      GetGuildInfo([self, page](const GuildInfoDTO& guild) {
        GuildMenuPage* menu = self.Get();
        if (menu == nullptr) return;
        if (page == GuildPages::GuildChat) {
          if (orvane::GuildChatPage* p = menu->_sceneReferences.GuildChatPage.Get()) p->ShowPage(guild);
        } else if (orvane::GuildInfoPage* p = menu->_sceneReferences.GuildInfoPage.Get()) {
          p->ShowPage(guild);
        }
      });
      break;
    case GuildPages::GuildCreate:
      if (orvane::GuildCreatePage* p = r.GuildCreatePage.Get()) p->ShowPage();
      break;
    case GuildPages::GuildSearch:
      if (orvane::GuildSearchPage* p = r.GuildSearchPage.Get()) p->ShowPage();
      break;
  }
}

void GuildMenuPage::HideGuildPage(GuildPages page) {
  const SceneReferences& r = _sceneReferences;
  switch (page) {
    case GuildPages::GuildJoin:
      if (orvane::GuildSuggestionPage* p = r.GuildSuggestionPage.Get()) p->HidePage();
      break;
    case GuildPages::GuildChat:
      if (orvane::GuildChatPage* p = r.GuildChatPage.Get()) p->HidePage();
      break;
    case GuildPages::GuildCreate:
      if (orvane::GuildCreatePage* p = r.GuildCreatePage.Get()) p->HidePage();
      break;
    case GuildPages::GuildInfo:
      if (orvane::GuildInfoPage* p = r.GuildInfoPage.Get()) p->HidePage();
      break;
    case GuildPages::GuildSearch:
      if (orvane::GuildSearchPage* p = r.GuildSearchPage.Get()) p->HidePage();
      break;
  }
}

// ---- Requests ---------------------------------------------------------------------------------

void GuildMenuPage::GetGuildInfo(GuildInfoCallback callback) {
  if (GuildInfo) {
    if (callback) callback(*GuildInfo);
    return;
  }
  GuildController* guild = _guildController.Get();
  const UserController* user = _userController.Get();
  if (guild == nullptr || user == nullptr) return;
  SetWarningStatus(false);
  SetNoGuildsWarningStatus(false);
  ShowPreLoader();
  _onGetSelfGuildInfo = callback;
  const std::string guildId = user->GetGuildData() ? user->GetGuildData()->guildId : std::string();
  engine::Ref<GuildMenuPage> self(this);
  guild->GetGuild(guildId, [self, callback = std::move(callback)](ReturnCodes code, const GuildInfoDTO* answer) {
    GuildMenuPage* page = self.Get();
    if (page == nullptr || page->IsPageClosed()) return;
    page->HidePreLoader();
    if (code != ReturnCodes::OK || answer == nullptr) {
      page->SetWarningStatus(true);
      return;
    }
    page->SetWarningStatus(false);
    const UserController* u = page->_userController.Get();
    const std::string userId = u != nullptr ? u->GetUserId() : std::string();
    if (!answer->guild.members.empty() && !HasOwnRow(*answer, userId)) {
      engine::Debug::Log("GuildMenuPage: the player is no longer a member of the team; leaving it");
      if (GuildController* g = page->_guildController.Get()) g->OnLeaveGuild();
      page->ShowGuildFirstTab();
      page->SetGuildInfo(std::nullopt);
      if (orvane::GuildChatPage* chat = page->_sceneReferences.GuildChatPage.Get()) chat->DisconnectFromChatServer();
      return;
    }
    page->SetGuildInfo(*answer);
    if (callback) callback(*answer);
  });
}

void GuildMenuPage::GetGuildInfoSilence() {
  GuildController* guild = _guildController.Get();
  const UserController* user = _userController.Get();
  if (guild == nullptr || user == nullptr) return;
  const std::string guildId = user->GetGuildData() ? user->GetGuildData()->guildId : std::string();
  engine::Ref<GuildMenuPage> self(this);
  guild->GetGuild(guildId, [self](ReturnCodes code, const GuildInfoDTO* answer) {
    GuildMenuPage* page = self.Get();
    if (page == nullptr || code != ReturnCodes::OK || answer == nullptr) return;
    page->UpdateGuildInfoSilence(*answer);
  });
}

void GuildMenuPage::UpdateGuildInfoSilence(const GuildInfoDTO& guildInfo) {
  SetGuildInfo(guildInfo);
  if (CurrentGuildPage == GuildPages::GuildInfo) {
    if (orvane::GuildInfoPage* p = _sceneReferences.GuildInfoPage.Get()) p->UpdatePage(guildInfo);
  } else if (CurrentGuildPage == GuildPages::GuildChat) {
    if (orvane::GuildChatPage* p = _sceneReferences.GuildChatPage.Get()) p->UpdatePage(guildInfo);
  }
}

void GuildMenuPage::GetSuggestedGuilds(GuildsCallback callback, bool force) {
  if (!force && SuggestedGuilds) {
    if (callback) callback(*SuggestedGuilds);
    return;
  }
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  SetWarningStatus(false);
  SetNoGuildsWarningStatus(false);
  ShowPreLoader();
  _onGetSuggestedGuilds = callback;
  engine::Ref<GuildMenuPage> self(this);
  guild->GetSuggestedGuilds(
      [self, callback = std::move(callback)](ReturnCodes code, const std::vector<GuildInfoDTO>* guilds) {
        GuildMenuPage* page = self.Get();
        if (page == nullptr || page->IsPageClosed() || page->CurrentGuildPage != GuildPages::GuildJoin) return;
        page->HidePreLoader();
        if (code != ReturnCodes::OK || guilds == nullptr) {
          page->SetWarningStatus(true);
          return;
        }
        page->SetWarningStatus(false);
        if (guilds->empty()) page->SetNoGuildsWarningStatus(true);
        page->SetSuggestedGuilds(*guilds);
        if (callback) callback(*guilds);
      });
}

void GuildMenuPage::SearchGuilds(const std::string& pattern, GuildsCallback callback, bool) {
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  SetWarningStatus(false);
  SetNoGuildsWarningStatus(false);
  ShowPreLoader();
  _onGetAppropriateSearchedGuilds = callback;
  engine::Ref<GuildMenuPage> self(this);
  guild->SearchGuilds(
      pattern, [self, callback = std::move(callback)](ReturnCodes code, const std::vector<GuildInfoDTO>* guilds) {
        GuildMenuPage* page = self.Get();
        if (page == nullptr || page->IsPageClosed()) return;
        page->HidePreLoader();
        if (code != ReturnCodes::OK || guilds == nullptr) {
          page->SetWarningStatus(true);
          return;
        }
        page->SetWarningStatus(false);
        if (guilds->empty()) page->SetNoGuildsWarningStatus(true);
        page->SetSearchedGuilds(*guilds);
        if (callback) callback(*guilds);
      });
}

void GuildMenuPage::CreateGuild(const std::string& name, const std::string& description,
                                std::int32_t minLevelRequirement, std::int32_t badgeId, std::int32_t status,
                                GuildInfoCallback callback) {
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) return;
  SetWarningStatus(false);
  SetNoGuildsWarningStatus(false);
  ShowPreLoader();
  _onCreateGuild = callback;
  engine::Ref<GuildMenuPage> self(this);
  engine::Ref<UserController> userRef = _userController;
  guild->CreateGuild(name, description, minLevelRequirement, badgeId, status,
                     [self, userRef, callback = std::move(callback)](ReturnCodes code, const GuildInfoDTO* answer) {
                       // The backend made the team and the controller stored it: the price is due whether or not
                       // the page is still open.
                       if (code == ReturnCodes::OK) {
                         if (UserController* user = userRef.Get())
                           user->ConsumeGold(GameConstants::TOKEN_GUILD_CREATE_GOLD_AMOUNT);
                       }
                       GuildMenuPage* page = self.Get();
                       if (page == nullptr || page->IsPageClosed()) return;
                       page->HidePreLoader();
                       if (code != ReturnCodes::OK || answer == nullptr) return;
                       page->SetWarningStatus(false);
                       page->SetGuildInfo(*answer);
                       page->SetSuggestedGuilds(std::nullopt);
                       page->OpenGuildTab(true, GuildTabs::Tab1);
                       if (callback) callback(*answer);
                     });
}

// ---- Shared screen parts ----------------------------------------------------------------------

void GuildMenuPage::ShowPreLoader() {
  SetActive(_sceneReferences._preloader, true);
  if (engine::CanvasGroup* group = _page._canvasGroup.Get()) group->SetInteractable(false);
}

void GuildMenuPage::HidePreLoader() {
  SetActive(_sceneReferences._preloader, false);
  if (engine::CanvasGroup* group = _page._canvasGroup.Get()) group->SetInteractable(true);
}

void GuildMenuPage::SetWarningStatus(bool active) {
  SetActive(_sceneReferences._warning, active);
  if (!active) return;
  const NetworkController* network = _networkController.Get();
  SetText(_sceneReferences._warningText,
          network != nullptr && network->IsNetworkConnected() ? "Server Error!\nTry Again Later" : "No Connection");
}

void GuildMenuPage::SetNoGuildsWarningStatus(bool active) { SetActive(_sceneReferences._noGuildsWarning, active); }

}  // namespace orvane
