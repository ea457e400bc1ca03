/*
 * Builds and tears down the rows of a leaderboard tab, and carries a row's view-team action
 * through the details popup to a join on the menu's team page. A deriving tab asks for row objects
 * in index order, and DestroyRows takes back what those calls recorded. ViewTeam gives the popup a
 * callback for each outcome, and the two that can join end in JoinGuild. The callbacks run after
 * ViewTeam has returned, so they look the page up again and do nothing when it is gone.
 */
#include "game/rankings/LeaderboardRowsPage.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardItem.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/chat/GuildChatPage.h"

namespace orvane {

void LeaderboardRowsPage::Start() {
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Subscribe(this, &LeaderboardRowsPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Subscribe(this, &LeaderboardRowsPage::OnScrollPageEnd);
  }
}

void LeaderboardRowsPage::OnDestroy() {
  // Gives back both handlers taken in Start, so that the pager's events keep no handler of a
  // destroyed page.
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Unsubscribe(this, &LeaderboardRowsPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Unsubscribe(this, &LeaderboardRowsPage::OnScrollPageEnd);
  }
}

void LeaderboardRowsPage::OnScrollPageStart() {
  if (engine::ScrollRect* view = _list._scrollView.Get()) view->SetVertical(false);
}

void LeaderboardRowsPage::OnScrollPageEnd() {
  // Scrolling is turned on whatever it was before the drag: a list that was fixed for another
  // reason becomes scrollable here.
  if (engine::ScrollRect* view = _list._scrollView.Get()) view->SetVertical(true);
}

void LeaderboardRowsPage::DestroyRows() {
  for (const auto& row : _rowObjects) {
    // A row's object can be gone already; its reference then gives null and is skipped.
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  }
  _rowObjects.clear();
  if (engine::GameObject* separator = _separator.Get()) engine::Destroy(separator);
  _separator = {};
}

engine::GameObject* LeaderboardRowsPage::CreateRowObject(std::size_t index) {
  engine::RectTransform* container = _list._container.Get();
  // Index 10 is the eleventh row: ten rows stop at index 9 and get no separator. Indexes must come
  // once each and in rising order, since a second call with 10 would make another separator and
  // lose the reference to the first.
  if (index == kRowsBeforeSeparator) {
    if (engine::GameObject* separator = engine::Resources::Instantiate(_list._separatorTemplate, container)) {
      separator->SetActive(true);
      _separator = separator;
    }
  }
  engine::GameObject* go = engine::Resources::Instantiate(_list._itemTemplate, container);
  if (go == nullptr) {
    engine::Debug::LogError("Leaderboard: the row template \"" + _list._itemTemplate + "\" cannot be made");
    return nullptr;
  }
  // Only rows that were made are recorded, so after a failure the positions here no longer match
  // the entry indexes.
  _rowObjects.emplace_back(go);
  return go;
}

void LeaderboardRowsPage::ShowList() {
  engine::ScrollRect* view = _list._scrollView.Get();
  if (view == nullptr) return;
  view->GetGameObject()->SetActive(true);
  ResetScrollRect(view);
}

void LeaderboardRowsPage::ShowInfo(const std::string& text) {
  if (InformationTextController* info = _informationTextController.Get()) info->ShowInfoText(text, -80, 30, false);
}

void LeaderboardRowsPage::ViewTeam(const std::string& teamId, engine::Ref<LeaderboardItem> row) {
  PlayClickButtonAudio();
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // Stays empty unless the guild controller reports a joined team and the user also holds its
  // data.
  std::string currentGuildId;
  const UserController* user = _userController.Get();
  const GuildController* guild = _guildController.Get();
  if (guild != nullptr && guild->IsUserJoinedGuild() && user != nullptr && user->GetGuildData()) {
    currentGuildId = user->GetGuildData()->guildId;
  }
  engine::Ref<LeaderboardRowsPage> self(this);
  auto onChangeGuild = [self](const GuildInfoDTO& newGuildInfo) {
    LeaderboardRowsPage* page = self.Get();
    GuildMenuPage* guildPage = page != nullptr ? page->_list._guildMenuPage.Get() : nullptr;
    if (guildPage == nullptr) return;
    // The argument is a reference that may end with this call, while the own team arrives in a
    // later callback, so a shared copy is kept for it.
    auto other = std::make_shared<GuildInfoDTO>(newGuildInfo);
    guildPage->GetGuildInfo([self, other](const GuildInfoDTO& own) {
      LeaderboardRowsPage* p = self.Get();
      PopupController* popups = p != nullptr ? p->_popupController.Get() : nullptr;
      if (popups == nullptr) return;
      popups->ShowGuildChangeTeamWarningPopup(std::make_shared<GuildChangeTeamAlertPopupArgs>(
          std::make_shared<GuildInfoDTO>(own), other,
          [self](const GuildInfoDTO& joined) {
            if (LeaderboardRowsPage* q = self.Get()) q->JoinGuild(&joined);
          },
          nullptr, nullptr));
    });
  };
  auto onJoinGuild = [self](ReturnCodes code, const GuildInfoDTO& guildInfo) {
    LeaderboardRowsPage* page = self.Get();
    if (page == nullptr) return;
    if (code == ReturnCodes::AlreadyKickedFromGuild) {
      page->ShowInfo("You were kicked from\nthis team!");
      return;
    }
    // Codes other than OK still lead to the team page, but with null, which leaves that page
    // without team info.
    page->JoinGuild(code == ReturnCodes::OK ? &guildInfo : nullptr);
  };
  auto onApplyGuild = [self](ReturnCodes code) {
    LeaderboardRowsPage* page = self.Get();
    if (page == nullptr) return;
    page->ShowInfo(code == ReturnCodes::AlreadyKickedFromGuild ? "You were kicked from\nthis team!"
                                                               : "Your join request is\npending for approval.");
  };
  auto onGetGuildError = [self, row](ReturnCodes code) {
    LeaderboardRowsPage* page = self.Get();
    // Only a missing team costs the row its place; after other errors the list stays as it is.
    if (page == nullptr || code != ReturnCodes::MissingGuild) return;
    page->RemoveRow(row);
  };
  popups->ShowGuildAdvancedInfoPopup(std::make_shared<GuildInfoAdvancedPopupArgs>(
      teamId, currentGuildId, onChangeGuild, onJoinGuild, onApplyGuild, onGetGuildError, nullptr, nullptr));
}

void LeaderboardRowsPage::JoinGuild(const GuildInfoDTO* guildInfo) {
  GuildMenuPage* guildPage = _list._guildMenuPage.Get();
  if (guildPage == nullptr) return;
  // The page's state is set before the chat step, because without a chat showFirstTab runs inside
  // this call and must find the new team in place.
  guildPage->IsJoinToNewGuild = true;
  guildPage->SetSuggestedGuilds(std::nullopt);
  guildPage->SetGuildInfo(guildInfo != nullptr ? std::optional<GuildInfoDTO>(*guildInfo) : std::nullopt);
  engine::Ref<GuildMenuPage> target(guildPage);
  auto showFirstTab = [target] {
    if (GuildMenuPage* page = target.Get()) page->ShowGuildFirstTab();
  };
  if (GuildChatPage* chat = guildPage->GetSceneReferences().GuildChatPage.Get()) {
    chat->SendChatLeaveGuildMessage(showFirstTab);
  } else {
    // No chat page: no chat is connected, so the completion runs at once, as the chat would.
    showFirstTab();
  }
  // The pager moves without waiting for the chat; the first tab follows when the chat's completion
  // runs.
  if (orvane::MenuUI* pager = MenuUI()) pager->SetCurrentMenuPage(MenuPages::GuildMenu);
}

}  // namespace orvane
