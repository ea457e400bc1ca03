/*
 * Builds the rows of a team list and turns a tap on a row into a join, an application or a change
 * of team. The tap opens the details popup with one callback for each outcome. A direct join and a
 * confirmed change both end in JoinGuild, which hands the team to the menu page and then opens its
 * first tab. The callbacks run later, so they reach the page and the row through references that
 * are tested on use.
 */
#include "game/teams/screens/GuildListPage.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/PopupController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/screens/GuildSearchItem.h"

namespace orvane {

void GuildListPage::Start() {
  GuildMenuPage* menu = MenuPage();
  if (orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr) {
    pager->OnScrollPageStart.Subscribe(this, &GuildListPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Subscribe(this, &GuildListPage::OnScrollPageEnd);
  }
}

// Undoes the subscriptions of Start, so the pager does not call into a destroyed page.
void GuildListPage::OnDestroy() {
  GuildMenuPage* menu = MenuPage();
  if (orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr) {
    pager->OnScrollPageStart.Unsubscribe(this, &GuildListPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Unsubscribe(this, &GuildListPage::OnScrollPageEnd);
  }
}

void GuildListPage::OnScrollPageStart() {
  if (engine::ScrollRect* scroll = _list._scrollRect.Get()) scroll->SetVertical(false);
}

void GuildListPage::OnScrollPageEnd() {
  if (engine::ScrollRect* scroll = _list._scrollRect.Get()) scroll->SetVertical(true);
}

// A row object may already be gone, so each reference is tested before Destroy. Clearing the
// vector afterwards keeps Rows() from listing destroyed rows.
void GuildListPage::ClearRows() {
  for (const auto& row : _rows) {
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  }
  _rows.clear();
}

void GuildListPage::BuildRows(const std::vector<GuildInfoDTO>& guilds) {
  ClearRows();
  const UserController* user = _userController.Get();
  // Read once for the whole build. A row whose application is sent later is switched by
  // onApplyGuild instead, without a rebuild.
  const std::vector<std::string> applied = user != nullptr ? user->GetAppliedGuilds() : std::vector<std::string>{};
  engine::RectTransform* container = _list._container.Get();
  _rows.reserve(guilds.size());
  for (const GuildInfoDTO& guild : guilds) {
    engine::GameObject* go = engine::Resources::Instantiate(_list._rowTemplate, container);
    if (go == nullptr) continue;
    auto* row = go->GetComponent<GuildSearchItem>();
    // An instance without the row component never enters _rows, where ClearRows could find it, so
    // it is destroyed here.
    if (row == nullptr) {
      engine::Destroy(go);
      continue;
    }
    const bool isApplied = std::find(applied.begin(), applied.end(), guild.guildId) != applied.end();
    engine::Ref<GuildListPage> self(this);
    row->Init(guild.guildId, guild.guild.guildName, guild.guild.countryCode, guild.guild.badgeId,
              static_cast<std::int32_t>(guild.guild.members.size()), isApplied, [self](GuildSearchItem& item) {
                if (GuildListPage* page = self.Get()) page->OnJoinGuildButtonClicked(item);
              });
    go->SetActive(true);
    _rows.emplace_back(go);
  }
  if (engine::ScrollRect* scroll = _list._scrollRect.Get()) {
    scroll->GetGameObject()->SetActive(true);
    ResetScrollRect(scroll);
  }
}

void GuildListPage::OnJoinGuildButtonClicked(GuildSearchItem& row) {
  GuildMenuPage* menu = MenuPage();
  const orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr;
  // A finger that drags the pager can also land on a row's button, so the tap is dropped before
  // the sound.
  if (pager != nullptr && pager->IsDraging()) return;
  PlayClickButtonAudio();
  PopupController* popups = _popupController.Get();
  if (popups == nullptr || menu == nullptr) return;
  // An empty id stands for a player without a team.
  const std::string currentGuildId = menu->GuildInfo ? menu->GuildInfo->guildId : std::string();
  engine::Ref<GuildListPage> self(this);
  engine::Ref<GuildSearchItem> rowRef(&row);
  auto onChangeGuild = [self](const GuildInfoDTO& other) {
    GuildListPage* page = self.Get();
    GuildMenuPage* m = page != nullptr ? page->MenuPage() : nullptr;
    PopupController* p = page != nullptr ? page->_popupController.Get() : nullptr;
    if (m == nullptr || p == nullptr) return;
    // The popup gets its own copies of both teams, so a later change of the menu's GuildInfo does
    // not alter what it holds. The current team is null when the menu has none.
    auto current = m->GuildInfo ? std::make_shared<GuildInfoDTO>(*m->GuildInfo) : nullptr;
    p->ShowGuildChangeTeamWarningPopup(std::make_shared<GuildChangeTeamAlertPopupArgs>(
        current, std::make_shared<GuildInfoDTO>(other),
        [self](const GuildInfoDTO& joined) {
          if (GuildListPage* target = self.Get()) target->JoinGuild(joined);
        },
        nullptr, nullptr));
  };
  // The two refusals only show a message and leave the menu as it is. OK passes the joined team to
  // JoinGuild, and any other code passes none.
  auto onJoinGuild = [self](ReturnCodes code, const GuildInfoDTO& joined) {
    GuildListPage* page = self.Get();
    if (page == nullptr) return;
    if (code == ReturnCodes::AlreadyDeniedApplyGuild) {
      page->ShowInfo(GuildTextRules::Message("You were rejected from{0}this team!"));
    } else if (code == ReturnCodes::AlreadyKickedFromGuild) {
      page->ShowInfo(GuildTextRules::Message("You were kicked from{0}this team!"));
    } else {
      page->JoinGuild(code == ReturnCodes::OK ? std::optional<GuildInfoDTO>(joined) : std::nullopt);
    }
  };
  // Any code other than the two refusals counts as pending. The row may have been rebuilt
  // meanwhile, so only its button change depends on rowRef; the message is shown either way.
  auto onApplyGuild = [self, rowRef](ReturnCodes code) {
    GuildListPage* page = self.Get();
    if (page == nullptr) return;
    if (code == ReturnCodes::AlreadyKickedFromGuild) {
      page->ShowInfo(GuildTextRules::Message("You were kicked from{0}this team!"));
    } else if (code == ReturnCodes::AlreadyDeniedApplyGuild) {
      page->ShowInfo(GuildTextRules::Message("You were rejected from{0}this team!"));
    } else {
      if (GuildSearchItem* item = rowRef.Get()) item->ChangeJoinButtonStatus(true);
      page->ShowInfo(GuildTextRules::Message("Your join request is{0}pending for approval."));
    }
  };
  auto onGetGuildError = [self, rowRef](ReturnCodes code) {
    GuildListPage* page = self.Get();
    if (page == nullptr || code != ReturnCodes::MissingGuild) return;
    GuildSearchItem* item = rowRef.Get();
    if (item == nullptr) return;
    engine::GameObject* go = item->GetGameObject();
    auto& rows = page->_rows;
    // The entry is erased before Destroy, while its reference still resolves to the object it is
    // compared with.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [go](const engine::Ref<engine::GameObject>& r) { return r.Get() == go; }),
               rows.end());
    engine::Destroy(go);
  };
  popups->ShowGuildAdvancedInfoPopup(std::make_shared<GuildInfoAdvancedPopupArgs>(
      row.GuildId, currentGuildId, onChangeGuild, onJoinGuild, onApplyGuild, onGetGuildError, nullptr, nullptr));
}

void GuildListPage::JoinGuild(const std::optional<GuildInfoDTO>& guildInfo) {
  GuildMenuPage* menu = MenuPage();
  if (menu == nullptr) return;
  // The flag is set and the old suggestions are dropped before SetGuildInfo changes the team.
  menu->IsJoinToNewGuild = true;
  menu->SetSuggestedGuilds(std::nullopt);
  menu->SetGuildInfo(guildInfo);
  engine::Ref<GuildMenuPage> menuRef(menu);
  auto openFirstTab = [menuRef] {
    if (GuildMenuPage* m = menuRef.Get()) m->ShowGuildFirstTab();
  };
  // With a chat page, opening the tab is left to the callback given to the leave message; without
  // one, the tab opens at once. The callback may run late, hence menuRef.
  if (orvane::GuildChatPage* chat = menu->GetSceneReferences().GuildChatPage.Get()) {
    chat->SendChatLeaveGuildMessage(openFirstTab);
  } else {
    openFirstTab();
  }
}

}  // namespace orvane
