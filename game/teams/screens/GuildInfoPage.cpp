/*
 * Builds the player's own team page from a stored team record and runs the member actions that
 * start from a tapped row. A tap goes through the rights rule to the bubble, from there to one or
 * two questions, then to the team controller, and an OK answer ends in a chat message. The record
 * in _guildInfo is what taps, name lookups and questions read, so it is stored before the rows are
 * built from it. Callbacks that may run later hold a Ref to the page and look it up again, so an
 * answer that comes after the page is gone does nothing.
 */
#include "game/teams/screens/GuildInfoPage.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/PopupController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildInfoBasicPopupArgs.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildQuestionPopupArgs.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/chat/ChatMessageBodies.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/screens/GuildInfoItem.h"
#include "game/teams/screens/GuildMemberItem.h"
#include "game/teams/screens/GuildMemberOperationsItem.h"
#include "game/teams/screens/GuildMemberOperationsRule.h"

namespace orvane {

// Listens to the menu's pager so that the member list stops scrolling while pages move. Without a
// menu or a pager the page still works, just without this lock.
void GuildInfoPage::Start() {
  GuildMenuPage* menu = MenuPage();
  if (orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr) {
    pager->OnScrollPageStart.Subscribe(this, &GuildInfoPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Subscribe(this, &GuildInfoPage::OnScrollPageEnd);
  }
}

// Mirrors Start: both handlers are taken off again, because the pager may outlive this page and
// would otherwise call into a destroyed object. The pager is looked up anew, so a menu that is
// already gone is simply skipped.
void GuildInfoPage::OnDestroy() {
  GuildMenuPage* menu = MenuPage();
  if (orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr) {
    pager->OnScrollPageStart.Unsubscribe(this, &GuildInfoPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Unsubscribe(this, &GuildInfoPage::OnScrollPageEnd);
  }
}

// Locks vertical scrolling for the length of a page move; OnScrollPageEnd must follow to unlock
// the list.
void GuildInfoPage::OnScrollPageStart() {
  if (engine::ScrollRect* scroll = _sceneReferences._guildInfoMembersScrollRect.Get()) scroll->SetVertical(false);
}

void GuildInfoPage::OnScrollPageEnd() {
  if (engine::ScrollRect* scroll = _sceneReferences._guildInfoMembersScrollRect.Get()) scroll->SetVertical(true);
}

// Opens the page on a record. Content, header and list are hidden first so that the previous
// team's data is not on view while the new record is put in place. The scroll position is reset
// last, once the new rows exist.
void GuildInfoPage::ShowPage(const GuildInfoDTO& guildInfo) {
  SetContentActive(false);
  if (engine::GameObject* header = _sceneReferences._guildInfoParent.Get()) header->SetActive(false);
  engine::ScrollRect* list = _sceneReferences._guildInfoMembersScrollRect.Get();
  if (list != nullptr) list->GetGameObject()->SetActive(false);
  SetContentActive(true);
  _guildInfo = guildInfo;
  if (list != nullptr) list->GetGameObject()->SetActive(true);
  InitializeGuildInfo(_guildInfo);
  ResetScrollRect(list);
}

// Refreshes a page in place with a newer record. Unlike ShowPage it neither hides the content nor
// resets the scroll position, so a player reading far down the list is not sent back to the top by
// this call.
void GuildInfoPage::UpdatePage(const GuildInfoDTO& guildInfo) {
  _guildInfo = guildInfo;
  if (engine::ScrollRect* list = _sceneReferences._guildInfoMembersScrollRect.Get())
    list->GetGameObject()->SetActive(true);
  InitializeGuildInfo(_guildInfo);
}

// Destroys the rows this page created. A reference whose object has already gone yields null and
// is skipped; the vector is emptied afterwards so that MemberRows never offers rows marked for
// destruction.
void GuildInfoPage::ClearGuildMemberItems() {
  for (const auto& row : _instantiatedGuildMemberItems) {
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  }
  _instantiatedGuildMemberItems.clear();
}

// Rebuilds the whole list instead of matching old rows to new members, so pointers to rows must
// not be kept across a call. Header and rows come from the same record, and the member count is
// the size of its list.
void GuildInfoPage::InitializeGuildInfo(const GuildInfoDTO& guildInfo) {
  ClearGuildMemberItems();
  const GuildDTO& g = guildInfo.guild;
  if (GuildInfoItem* header = _sceneReferences._guildInfoItem.Get())
    header->Init(guildInfo.guildId, g.guildName, g.guildDescription, g.countryCode, g.badgeId,
                 static_cast<std::int32_t>(g.members.size()));
  if (engine::GameObject* header = _sceneReferences._guildInfoParent.Get()) header->SetActive(true);
  const UserController* user = _userController.Get();
  // Without a user controller the id stays empty, and then no member with a non-empty id is marked
  // as the player's own.
  const std::string userId = user != nullptr ? user->GetUserId() : std::string();
  engine::RectTransform* container = _sceneReferences._guildInfoMembersContainer.Get();
  engine::Ref<GuildInfoPage> self(this);
  for (std::size_t i = 0; i < g.members.size(); ++i) {
    const GuildMemberDTO& member = g.members[i];
    // A row that cannot be created, or lacks its component, is left out while the loop goes on.
    // Ranks follow the index in the record, not the rows built: if the third member's row fails,
    // the next one still shows rank 4.
    engine::GameObject* go = engine::Resources::Instantiate(_sceneReferences._guildMemberItemTemplate, container);
    if (go == nullptr) continue;
    auto* row = go->GetComponent<GuildMemberItem>();
    if (row == nullptr) {
      engine::Destroy(go);
      continue;
    }
    const bool isLeader = g.leaderMemberId == member.memberId;
    // An empty co-leader id means there is none. Without this guard a member whose own id is empty
    // would be marked as co-leader of such a team.
    const bool isCoLeader = !g.coLeaderMemberId.empty() && g.coLeaderMemberId == member.memberId;
    row->Init(static_cast<std::int32_t>(i + 1), member.memberId, member.nickname, member.currentLevel,
              member.weeklyHelp, member.memberId == userId, isLeader, isCoLeader, [self](GuildMemberItem& item) {
                if (GuildInfoPage* page = self.Get()) page->OnGuildMemberItemClicked(item);
              });
    // Switched on after Init, so the row already carries its own values when it appears.
    go->SetActive(true);
    _instantiatedGuildMemberItems.emplace_back(go);
  }
}

// Searches the stored record, not the rows. An unknown id gives an empty string, for example when
// the co-leader's id is not in the member list.
std::string GuildInfoPage::FindMemberNameFromUserId(const std::string& userId) const {
  for (const GuildMemberDTO& member : _guildInfo.guild.members) {
    if (member.memberId == userId) return member.nickname;
  }
  return {};
}

// Decides what a tap on a row offers and prepares the action behind each bubble button. Nothing is
// sent from here: the buttons lead to the question methods below.
void GuildInfoPage::OnGuildMemberItemClicked(GuildMemberItem& item) {
  GuildMenuPage* menu = MenuPage();
  const orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr;
  const UserController* user = _userController.Get();
  GuildMemberOperationsItem* bubble = _sceneReferences._guildMemberOperationsItem.Get();
  if (user == nullptr || bubble == nullptr) return;
  const GuildDTO& g = _guildInfo.guild;
  // The rule gets the pager's drag state as well, so a touch that is really a page swipe opens no
  // bubble. No result means the player has no rights over this member, and the tap ends here.
  const std::optional<GuildMemberOperationTypes> type =
      GuildMemberOperationsRule::For(g, user->GetUserId(), item.UserId, pager != nullptr && pager->IsDraging());
  if (!type) return;
  // Id and name are copied out of the row because UpdatePage may destroy it while the bubble or a
  // question is still open.
  const std::string userId = item.UserId;
  const std::string userName = item.UserName;
  engine::Ref<GuildInfoPage> self(this);
  // Shared by the three cases below, since each of them offers a kick.
  auto kick = [self, userId, userName] {
    if (GuildInfoPage* page = self.Get()) page->KickMember(userId, userName);
  };
  const engine::Vec3 position = item.GetGameObject()->GetTransform()->GetPosition();
  switch (*type) {
    case GuildMemberOperationTypes::KickDemote:
      bubble->ShowGuildMemberOperations(GuildMemberOperationTypes::KickDemote, position, kick, nullptr,
                                        [self, userId, userName] {
                                          if (GuildInfoPage* page = self.Get()) page->DemoteMember(userId, userName);
                                        });
      break;
    case GuildMemberOperationTypes::KickPromote:
      // A team has one co-leader id, so promoting while it is filled replaces someone. That case
      // gets its own question naming both members; with an empty id the plain promote question is
      // enough.
      if (g.coLeaderMemberId.empty()) {
        bubble->ShowGuildMemberOperations(
            GuildMemberOperationTypes::KickPromote, position, kick,
            [self, userId, userName] {
              if (GuildInfoPage* page = self.Get()) page->PromoteMember(userId, userName);
            },
            nullptr);
      } else {
        // The previous co-leader is fixed when the bubble opens, so the question names the person
        // the player saw in that role at the time of the tap.
        const std::string previousId = g.coLeaderMemberId;
        const std::string previousName = FindMemberNameFromUserId(previousId);
        bubble->ShowGuildMemberOperations(
            GuildMemberOperationTypes::KickPromote, position, kick,
            [self, userId, userName, previousId, previousName] {
              if (GuildInfoPage* page = self.Get())
                page->PromoteMemberWithChange(userId, userName, previousId, previousName);
            },
            nullptr);
      }
      break;
    case GuildMemberOperationTypes::Kick:
      bubble->ShowGuildMemberOperations(GuildMemberOperationTypes::Kick, position, kick, nullptr, nullptr);
      break;
  }
}

// Shows a question and hands over what to do on yes. Without a popup controller nothing is shown
// and onAccept never runs, so no action goes through unasked.
void GuildInfoPage::AskQuestion(const std::string& title, const std::string& description,
                                std::function<void()> onAccept) {
  if (PopupController* popups = _popupController.Get())
    popups->ShowGuildQuestionPopup(
        std::make_shared<GuildQuestionPopupArgs>(title, description, std::move(onAccept), nullptr, nullptr, nullptr));
}

// Asks twice before the backend is called, as the second question warns that the member cannot
// rejoin. Saying yes to the first only opens the second.
void GuildInfoPage::KickMember(const std::string& userId, const std::string& userName) {
  engine::Ref<GuildInfoPage> self(this);
  // The team id is copied now, so the request names the team the question was about even if the
  // page's record changes before the answer.
  const std::string guildId = _guildInfo.guildId;
  // In these messages {0} becomes a line break and the names start at {1}: for "m2" the text reads
  // "Do you want to kick", then "m2 out of", then "your team?", with the name in red.
  AskQuestion(
      "Kick Member?",
      GuildTextRules::Message("Do you want to kick{0}<color=red>{1}</color> out of{0}your team?",
                              GuildTextRules::AsTyped(userName)),
      [self, userId, userName, guildId] {
        GuildInfoPage* page = self.Get();
        if (page == nullptr) return;
        page->AskQuestion(
            "Warning!",
            GuildTextRules::Message(
                "<color=red>{1}</color> won't{0}be able to <color=red>rejoin</color> your{0}team. Continue?", userName),
            [self, userId, userName, guildId] {
              // Page and controller are looked up again on each yes, because either may have gone
              // while the question was open; then no request is made.
              GuildInfoPage* p = self.Get();
              GuildController* guild = p != nullptr ? p->_guildController.Get() : nullptr;
              if (guild == nullptr) return;
              guild->KickGuildMember(userId, guildId, [self, userId, userName](ReturnCodes code) {
                if (GuildInfoPage* target = self.Get()) target->OnKickMember(code, userId, userName);
              });
            });
      });
}

// Used when the team has no co-leader. One question, then the request; OnPromoteMember takes the
// answer.
void GuildInfoPage::PromoteMember(const std::string& userId, const std::string& userName) {
  engine::Ref<GuildInfoPage> self(this);
  const std::string guildId = _guildInfo.guildId;
  AskQuestion(
      "Promote Member",
      GuildTextRules::Message("Promote{0}<color=red>{1}</color> to{0}co-leader?", GuildTextRules::AsTyped(userName)),
      [self, userId, userName, guildId] {
        GuildInfoPage* p = self.Get();
        GuildController* guild = p != nullptr ? p->_guildController.Get() : nullptr;
        if (guild == nullptr) return;
        guild->PromoteGuildMember(userId, guildId, [self, userId, userName](ReturnCodes code) {
          if (GuildInfoPage* target = self.Get()) target->OnPromoteMember(code, userId, userName);
        });
      });
}

// Differs from PromoteMember in its question alone. The request carries just the new co-leader's
// id, and the backend replaces the old one, so no separate demote is sent and the previous id is
// not used.
void GuildInfoPage::PromoteMemberWithChange(const std::string& userId, const std::string& userName, const std::string&,
                                            const std::string& previousCoLeaderUserName) {
  engine::Ref<GuildInfoPage> self(this);
  const std::string guildId = _guildInfo.guildId;
  AskQuestion(
      "Co-leader Change",
      GuildTextRules::Message("Change Co-leader{0}from <color=red>{1}</color> to{0}<color=red>{2}</color>?",
                              GuildTextRules::AsTyped(previousCoLeaderUserName), GuildTextRules::AsTyped(userName)),
      [self, userId, userName, guildId] {
        GuildInfoPage* p = self.Get();
        GuildController* guild = p != nullptr ? p->_guildController.Get() : nullptr;
        if (guild == nullptr) return;
        guild->PromoteGuildMember(userId, guildId, [self, userId, userName](ReturnCodes code) {
          if (GuildInfoPage* target = self.Get()) target->OnPromoteMember(code, userId, userName);
        });
      });
}

// Follows the same path as PromoteMember with the demote request; the co-leader role is taken
// away, the member stays in the team.
void GuildInfoPage::DemoteMember(const std::string& userId, const std::string& userName) {
  engine::Ref<GuildInfoPage> self(this);
  const std::string guildId = _guildInfo.guildId;
  AskQuestion(
      "Demote Member",
      GuildTextRules::Message("Demote{0}<color=red>{1}</color> from{0}co-leader?", GuildTextRules::AsTyped(userName)),
      [self, userId, userName, guildId] {
        GuildInfoPage* p = self.Get();
        GuildController* guild = p != nullptr ? p->_guildController.Get() : nullptr;
        if (guild == nullptr) return;
        guild->DemoteGuildMember(userId, guildId, [self, userId, userName](ReturnCodes code) {
          if (GuildInfoPage* target = self.Get()) target->OnDemoteMember(code, userId, userName);
        });
      });
}

// Any code but OK ends here without a chat message, so the team is not told of a kick that did not
// happen. The promote and demote answers below work the same way.
void GuildInfoPage::OnKickMember(ReturnCodes code, const std::string& userId, const std::string&) {
  if (code == ReturnCodes::OK) SendKickMemberMessage(userId);
}

void GuildInfoPage::OnPromoteMember(ReturnCodes code, const std::string& userId, const std::string&) {
  if (code == ReturnCodes::OK) SendPromoteMemberMessage(userId);
}

void GuildInfoPage::OnDemoteMember(ReturnCodes code, const std::string& userId, const std::string&) {
  if (code == ReturnCodes::OK) SendDemoteMemberMessage(userId);
}

// Tells the team's chat who acted, by nickname, and who was affected, by id. While the chat is
// disconnected the message is dropped, not queued, although the kick itself has already gone
// through.
void GuildInfoPage::SendKickMemberMessage(const std::string& kickUserId) {
  ChatController* chat = _chatController.Get();
  const UserController* user = _userController.Get();
  if (chat == nullptr || user == nullptr || !chat->IsConnectedToChatServer()) return;
  chat->SendTextMessageToChatServer(ChatMessageTypes::KickFromGuild,
                                    KickGuildMemberMessageDTO("", user->GetNickname(), kickUserId));
}

void GuildInfoPage::SendPromoteMemberMessage(const std::string& promoteUserId) {
  ChatController* chat = _chatController.Get();
  const UserController* user = _userController.Get();
  if (chat == nullptr || user == nullptr || !chat->IsConnectedToChatServer()) return;
  chat->SendTextMessageToChatServer(ChatMessageTypes::PromoteInGuild,
                                    PromoteGuildMemberMessageDTO("", user->GetNickname(), promoteUserId));
}

void GuildInfoPage::SendDemoteMemberMessage(const std::string& demoteUserId) {
  ChatController* chat = _chatController.Get();
  const UserController* user = _userController.Get();
  if (chat == nullptr || user == nullptr || !chat->IsConnectedToChatServer()) return;
  chat->SendTextMessageToChatServer(ChatMessageTypes::DemoteInGuild,
                                    DemoteGuildMemberMessageDTO("", user->GetNickname(), demoteUserId));
}

// Opens the team's info popup on the menu's current record and supplies what happens after a
// settings change or a leave. Without a record in the menu there is no team to show, and the click
// does nothing more than play its sound.
void GuildInfoPage::OnGuildInfoButtonClicked() {
  PlayClickButtonAudio();
  GuildMenuPage* menu = MenuPage();
  PopupController* popups = _popupController.Get();
  if (menu == nullptr || popups == nullptr || !menu->GuildInfo) return;
  engine::Ref<GuildInfoPage> self(this);
  // Runs with the changed record. The menu's copy is replaced first, then the chat is told, then
  // this page's own copy and header follow. The member rows are not rebuilt here.
  auto onUpdateGuild = [self](const GuildInfoDTO& updated) {
    GuildInfoPage* page = self.Get();
    GuildMenuPage* m = page != nullptr ? page->MenuPage() : nullptr;
    if (m == nullptr) return;
    m->SetGuildInfo(updated);
    if (orvane::GuildChatPage* chat = m->GetSceneReferences().GuildChatPage.Get())
      chat->SendChatUpdateGuildMessage(updated);
    page->_guildInfo = updated;
    if (GuildInfoItem* header = page->_sceneReferences._guildInfoItem.Get()) {
      const GuildDTO& g = updated.guild;
      header->Init(updated.guildId, g.guildName, g.guildDescription, g.countryCode, g.badgeId,
                   static_cast<std::int32_t>(g.members.size()));
    }
  };
  // Runs after a leave. The menu must have lost its team and received the joinable ones before its
  // first tab opens, or that tab would be built from the old state.
  auto onLeaveGuild = [self](const std::vector<GuildInfoDTO>& joinable) {
    GuildInfoPage* page = self.Get();
    GuildMenuPage* m = page != nullptr ? page->MenuPage() : nullptr;
    if (m == nullptr) return;
    m->IsJoinToNewGuild = false;
    m->SetGuildInfo(std::nullopt);
    m->SetSuggestedGuilds(joinable);
    // The tab switch holds the menu and not this page, since it is the menu it acts on and it may
    // run later.
    engine::Ref<GuildMenuPage> menuRef(m);
    auto openFirstTab = [menuRef] {
      if (GuildMenuPage* target = menuRef.Get()) target->ShowGuildFirstTab();
    };
    // The chat page gets the tab switch together with the leave message, so that it can run it
    // itself. Without a chat page nobody would, so it is called directly.
    if (orvane::GuildChatPage* chat = m->GetSceneReferences().GuildChatPage.Get()) {
      chat->SendChatLeaveGuildMessage(openFirstTab);
    } else {
      openFirstTab();
    }
  };
  // The popup gets its own copy of the record, so nothing it does to that copy reaches the menu
  // except through onUpdateGuild.
  popups->ShowGuildBasicInfoPopup(std::make_shared<GuildInfoBasicPopupArgs>(
      std::make_shared<GuildInfoDTO>(*menu->GuildInfo), onUpdateGuild, nullptr, onLeaveGuild, nullptr, nullptr));
}

}  // namespace orvane
