/*
 * Runs the team chat page: it opens the chat connection, turns received messages into bubbles,
 * notices and cards, and sends what the player types or does. ShowPage connects when
 * _shouldConnectToChatServer is set; the controller's events then reveal the rest of the page. The
 * history and live messages both pass through AddGuildChatMessage, which also edits the team
 * record. That record belongs to the menu page: it is changed in place through Team() and then
 * handed back by Refresh, or fetched again by Refetch where a local edit is not enough. Paths that
 * end the connection set the flag again, so that the next ShowPage connects.
 */
#include "game/teams/chat/GuildChatPage.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/text/UrlEscape.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/TimeController.h"
#include "game/core/VexoCoroutineController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildRoles.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/chat/ChatMessageBodies.h"
#include "game/teams/chat/GuildHelpItem.h"
#include "game/teams/chat/GuildInfoChatItem.h"
#include "game/teams/chat/GuildUpdateChatItem.h"
#include "game/teams/screens/GuildApplyItem.h"
#include "game/teams/screens/GuildInfoItem.h"
#include "game/teams/screens/TeamEventCountdown.h"
#include "platform/keyboard/OnScreenKeyboard.h"

namespace orvane {
namespace {

// A vertical position of 0 is the bottom of the list, so this counts the lowest twentieth of the
// scroll range as being at the end.
constexpr float kFollowChatPosition = 0.05f;
// Delay before a help card with nothing left to give is removed, so that its final count can be
// seen first.
constexpr float kHelpCardRemoveDelay = 0.2f;

void SetShown(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* object = go.Get()) object->SetActive(active);
}
// Overload for references to components: it switches the whole game object that carries the
// component, not the component itself. As with the overload above, a reference that yields null is
// passed over.
template <class C>
void SetShown(const engine::Ref<C>& component, bool active) {
  if (C* c = component.Get()) c->GetGameObject()->SetActive(active);
}

// The pointer leads into guild.members, so adding or erasing a member makes it invalid; use it at
// once. Null means that nobody has this id.
const GuildMemberDTO* FindMember(const GuildDTO& guild, const std::string& id) {
  for (const GuildMemberDTO& m : guild.members) {
    if (m.memberId == id) return &m;
  }
  return nullptr;
}

// Team record changes: G is changed in place. The score is the sum of the members' levels, so
// a member moves it by its level, and it never drops below 0.
void AddMember(GuildDTO& guild, const GuildMemberDTO& member) {
  // A member already listed is left alone. The chat history can replay a join that the fetched
  // record already contains, and without this test the row and its level would count twice.
  if (FindMember(guild, member.memberId) != nullptr) return;
  guild.totalGuildScore = std::max(0, guild.totalGuildScore + std::max(0, member.currentLevel));
  guild.members.push_back(member);
}

// Takes the member's level and weekly help out of the totals before erasing the row, since the
// iterator is dead afterwards. With a score of 100 and a member at level 30 the team keeps 70. An
// unknown id changes nothing, so a repeated departure is harmless.
void RemoveMember(GuildDTO& guild, const std::string& id) {
  auto it = std::find_if(guild.members.begin(), guild.members.end(),
                         [&](const GuildMemberDTO& m) { return m.memberId == id; });
  if (it == guild.members.end()) return;
  guild.totalGuildScore = std::max(0, guild.totalGuildScore - std::max(0, it->currentLevel));
  guild.totalWeeklyHelp = std::max(0, guild.totalWeeklyHelp - std::max(0, it->weeklyHelp));
  guild.members.erase(it);
}

void UpdateMemberLevel(GuildDTO& guild, const std::string& id, std::int32_t level) {
  for (GuildMemberDTO& m : guild.members) {
    if (m.memberId != id) continue;
    // Moves the score by the difference and must run before currentLevel is overwritten: a team at
    // 100 whose member goes from level 30 to 32 ends at 102.
    guild.totalGuildScore = std::max(0, guild.totalGuildScore - m.currentLevel + level);
    m.currentLevel = level;
    m.guildScore = level;
    return;
  }
}

// Raises the member's count and the team's total together, so that RemoveMember can later take the
// same amount out again. Help from somebody who is not in the record is not counted.
void AddWeeklyHelp(GuildDTO& guild, const std::string& id) {
  for (GuildMemberDTO& m : guild.members) {
    if (m.memberId != id) continue;
    ++m.weeklyHelp;
    ++guild.totalWeeklyHelp;
    return;
  }
}

// An empty text counts as blank, because all_of holds for an empty range. The cast is needed
// because isspace is undefined for the negative values that bytes of UTF-8 have where char is
// signed.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Tests a decoded code point, not a byte. The first range also covers Arabic punctuation and
// digits, so those go as well; code points in the gaps, such as 0xFD40, are not matched.
bool IsArabicScript(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFBC1) ||
         (c >= 0xFBD3 && c <= 0xFD3F) || (c >= 0xFD50 && c <= 0xFD8F) || (c >= 0xFDF0 && c <= 0xFDFD) ||
         (c >= 0xFE70 && c <= 0xFEFC);
}

// Gives null when the body is not of the type that the message type promises. Callers test for
// that and drop the message instead of reading fields that are not there.
template <class T>
const T* As(const BaseChatMessageDTO& body) {
  return dynamic_cast<const T*>(&body);
}

}  // namespace

// The base references are read first, because the second call moves from the same object.
void GuildChatPage::SetSceneReferences(SceneReferences references) {
  SetBaseReferences(references._base);
  AssignSceneReferences(_sceneReferences, std::move(references));
}

// ---- Life cycle -------------------------------------------------------------------------------

void GuildChatPage::Start() { Prepare(); }

// Subscribes once, whichever of Start and ShowPage comes first; a second subscription would handle
// each event twice. Each event subscribed here needs its counterpart in OnDestroy.
void GuildChatPage::Prepare() {
  if (_prepared) return;
  _prepared = true;
  if (GuildMenuPage* menu = MenuPage()) {
    if (orvane::MenuUI* pager = menu->MenuUI()) {
      pager->OnScrollPageStart.Subscribe(this, &GuildChatPage::OnScrollPageStart);
      pager->OnScrollPageEnd.Subscribe(this, &GuildChatPage::OnScrollPageEnd);
    }
  }
  if (GuildController* guild = _guildController.Get())
    guild->OnGuildHelpSend.Subscribe(this, &GuildChatPage::OnGuildHelpSend);
  if (ChatController* chat = _chatController.Get()) {
    chat->OnConnectToChatServer.Subscribe(this, &GuildChatPage::OnChatConnected);
    chat->OnDisconnectFromChatServer.Subscribe(this, &GuildChatPage::OnChatDisconnected);
    chat->OnErrorOccurInChatServer.Subscribe(this, &GuildChatPage::OnChatError);
    chat->OnReconnectAttemptToChatServer.Subscribe(this, &GuildChatPage::OnChatReconnectAttempt);
    chat->OnReconnectToChatServer.Subscribe(this, &GuildChatPage::OnChatReconnected);
    chat->OnReconnectFailToChatServer.Subscribe(this, &GuildChatPage::OnChatReconnectFailed);
    chat->OnChatHistoryReceive.Subscribe(this, &GuildChatPage::OnChatHistoryReceive);
    chat->OnChatMessageReceive.Subscribe(this, &GuildChatPage::OnChatMessageReceive);
  }
}

// Undoes Prepare and stops the page's running work. The page unsubscribes before it disconnects,
// so the closing connection no longer calls back into an object that is being destroyed.
void GuildChatPage::OnDestroy() {
  if (_keyboardWatcher.IsRunning()) StopCoroutine(_keyboardWatcher);
  StopRequestHelpTimer();
  if (GuildMenuPage* menu = MenuPage()) {
    if (orvane::MenuUI* pager = menu->MenuUI()) {
      pager->OnScrollPageStart.UnsubscribeAll(this);
      pager->OnScrollPageEnd.UnsubscribeAll(this);
    }
  }
  if (GuildController* guild = _guildController.Get()) guild->OnGuildHelpSend.UnsubscribeAll(this);
  if (ChatController* chat = _chatController.Get()) {
    chat->OnConnectToChatServer.UnsubscribeAll(this);
    chat->OnDisconnectFromChatServer.UnsubscribeAll(this);
    chat->OnErrorOccurInChatServer.UnsubscribeAll(this);
    chat->OnReconnectAttemptToChatServer.UnsubscribeAll(this);
    chat->OnReconnectToChatServer.UnsubscribeAll(this);
    chat->OnReconnectFailToChatServer.UnsubscribeAll(this);
    chat->OnChatHistoryReceive.UnsubscribeAll(this);
    chat->OnChatMessageReceive.UnsubscribeAll(this);
    chat->DisconnectFromChatServer();
  }
  DestroyAllItems();
}

// Coming back to the application closes a keyboard that is still open; a session that ends without
// the Done status sends nothing.
void GuildChatPage::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) CloseKeyboard();
}

// ---- Showing ----------------------------------------------------------------------------------

void GuildChatPage::ShowPage(const GuildInfoDTO& guildInfo) {
  Prepare();
  const SceneReferences& r = _sceneReferences;
  SetShown(r._guildChatOnlineUserCountParent, false);
  SetContentActive(false);
  SetShown(r._requestHelpButton, false);
  SetShown(r._requestEnergyButton, false);
  SetShown(r._guildInfoItem, false);
  SetShown(r._buttonsParent, false);
  SetShown(r._guildChatScrollRect, false);
  SetContentActive(true);
  if (GuildMenuPage* menu = MenuPage()) menu->ArrangeNotificationUI();
  ShowHeader(guildInfo);
  SetShown(r._guildInfoItem, true);
  if (_shouldConnectToChatServer) {
    SetPreLoader(true);
    Connect();
    return;
  }
  SetShown(r._guildChatOnlineUserCountParent, true);
  SetShown(r._guildChatScrollRect, true);
  SetShown(r._buttonsParent, true);
  ShowVariantRequestButton();
  InitializeRequestHelpUI();
}

void GuildChatPage::Connect() {
  ChatController* chat = _chatController.Get();
  const UserController* user = _userController.Get();
  if (chat == nullptr || user == nullptr) return;
  // Cleared before connecting, so that showing the page again while the connection is being made
  // does not start another. An error or a failed reconnect sets it again.
  _shouldConnectToChatServer = false;
  if (chat->IsConnectedToChatServer()) {
    // An earlier page's connection is still open: close it, and connect again once it has closed,
    // so that the welcome of a new connection fills this page's list.
    engine::Debug::Log("GuildChatPage: the chat is still open from an earlier page; connecting afresh");
    // OnChatDisconnected reads this flag and calls Connect a second time; by then the controller
    // no longer reports a connection, so that call goes on to the real connect below.
    _connectAfterDisconnect = true;
    chat->DisconnectFromChatServer();
    return;
  }
  const std::string guildId = user->GetGuildData() ? user->GetGuildData()->guildId : std::string();
  chat->ConnectToChatServer(guildId, OwnId(), user->GetNickname(), user->GetUserLevel(), user->GetUserHighScore());
}

void GuildChatPage::UpdatePage(const GuildInfoDTO& guildInfo) {
  ShowHeader(guildInfo);
  // The members' number may have changed.
  WriteOnlineCounter();
}

// Leaves the chat connected and the items in place, so returning to the page needs no new
// connection and messages received meanwhile are in the list.
void GuildChatPage::HidePage() {
  SetContentActive(false);
  CloseKeyboard();
  StopRequestHelpTimer();
}

void GuildChatPage::ShowHeader(const GuildInfoDTO& guildInfo) {
  if (GuildInfoItem* header = _sceneReferences._guildInfoItem.Get()) {
    const GuildDTO& g = guildInfo.guild;
    header->Init(guildInfo.guildId, g.guildName, g.guildDescription, g.countryCode, g.badgeId,
                 static_cast<std::int32_t>(g.members.size()));
  }
}

void GuildChatPage::ShowVariantRequestButton() {
  const bool energy = IsEnergy();
  SetShown(_sceneReferences._requestEnergyButton, energy);
  SetShown(_sceneReferences._requestHelpButton, !energy);
}

void GuildChatPage::SetPreLoader(bool shown) {
  // The preloader is the team page's, shared by its sub-pages: the chat's events move it only while
  // the chat is the page on screen.
  GuildMenuPage* menu = MenuPage();
  if (menu == nullptr || IsPageClosed() || menu->CurrentGuildPage != GuildPages::GuildChat) return;
  if (shown) {
    menu->ShowPreLoader();
  } else {
    menu->HidePreLoader();
  }
}

bool GuildChatPage::IsConnected() const {
  const ChatController* chat = _chatController.Get();
  return chat != nullptr && chat->IsConnectedToChatServer();
}

bool GuildChatPage::IsEnergy() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetEnergyABStatus() == 1;
}

std::string GuildChatPage::OwnId() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetUserId() : std::string();
}

// Points into the menu page's optional record, or is null when there is none. Do not keep the
// pointer across a call that replaces the record, such as SetGuildInfo or UpdateGuildInfoSilence.
GuildInfoDTO* GuildChatPage::Team() const {
  GuildMenuPage* menu = MenuPage();
  return menu != nullptr && menu->GuildInfo ? &*menu->GuildInfo : nullptr;
}

// Writes "online/members" and keeps the second number at least as large as the first, as the two
// come from different sources: 5 online against a record of 3 members shows "5/5". Without a team
// record the member number is taken as 1.
void GuildChatPage::WriteOnlineCounter() {
  const GuildInfoDTO* team = Team();
  const std::int32_t members = team != nullptr ? static_cast<std::int32_t>(team->guild.members.size()) : 1;
  const std::int32_t online = std::max(0, _guildChatOnlineUserCount);
  if (engine::Text* text = _sceneReferences._guildChatOnlineUserCountText.Get())
    text->SetText(std::to_string(online) + "/" + std::to_string(std::max(online, members)));
}

void GuildChatPage::SetSizeFitting(bool on) {
  if (engine::ContentSizeFitter* fitter = _sceneReferences._guildChatContentSizeFitter.Get()) fitter->SetEnabled(on);
}

// Scrolls to a new message only when the reader is already near the bottom, so somebody reading
// older messages is not pulled away.
void GuildChatPage::FollowChat() {
  const engine::ScrollRect* scroll = _sceneReferences._guildChatScrollRect.Get();
  if (scroll != nullptr && scroll->GetVerticalNormalizedPosition() <= kFollowChatPosition) ScrollToBottom();
}

void GuildChatPage::ScrollToBottom() {
  SetSizeFitting(true);
  ResetScrollRectReverse(_sceneReferences._guildChatScrollRect.Get());
}

// Sets the flag even when there is no controller, so the next ShowPage connects afresh. Any
// follow-up work waits for the disconnect event rather than for this call to return.
void GuildChatPage::DisconnectFromChatServer() {
  _shouldConnectToChatServer = true;
  if (ChatController* chat = _chatController.Get()) chat->DisconnectFromChatServer();
}

// ---- Keyboard ---------------------------------------------------------------------------------

void GuildChatPage::OnChatMessageButtonClicked() {
  GuildMenuPage* menu = MenuPage();
  const orvane::MenuUI* pager = menu != nullptr ? menu->MenuUI() : nullptr;
  // A touch that drags the pages may also end on the button; it must not open the keyboard.
  if (pager != nullptr && pager->IsDraging()) return;
  _chatKeyboard = platform::OnScreenKeyboard::Current().Open("");
  // Only the newest session may have a watcher; an older one left running could send its text as
  // well.
  if (_keyboardWatcher.IsRunning()) StopCoroutine(_keyboardWatcher);
  _keyboardWatcher = StartCoroutine(WatchKeyboard(_chatKeyboard));
}

// Waits for the keyboard to close and sends the text only if the player confirmed it. Cancelling,
// or closing by CloseKeyboard, leads to another status and ends the routine without a message.
engine::Routine GuildChatPage::WatchKeyboard(std::shared_ptr<platform::KeyboardSession> keyboard) {
  // The frame keeps the session alive; the wait's predicate holds only a plain pointer (a
  // predicate that owns something must not be a temporary of a co_await with this compiler).
  const platform::KeyboardSession* session = keyboard.get();
  co_await engine::WaitWhile{[session] { return session->IsActive(); }};
  if (keyboard->Status() != platform::KeyboardStatus::Done) co_return;
  // Copied before the session's text is cleared, as the copy is what gets sent.
  const std::string text = keyboard->Text();
  keyboard->SetText("");
  if (IsBlank(text)) co_return;
  SendChatMessage(RemoveArabicCharacters(text));
}

void GuildChatPage::CloseKeyboard() {
  if (_chatKeyboard && _chatKeyboard->IsActive()) _chatKeyboard->SetActive(false);
}

// Stops the list from scrolling vertically while the pages move, so that one drag does not do
// both. OnScrollPageEnd gives the scrolling back.
void GuildChatPage::OnScrollPageStart() {
  CloseKeyboard();
  if (engine::ScrollRect* scroll = _sceneReferences._guildChatScrollRect.Get()) scroll->SetVertical(false);
}

void GuildChatPage::OnScrollPageEnd() {
  if (engine::ScrollRect* scroll = _sceneReferences._guildChatScrollRect.Get()) scroll->SetVertical(true);
}

// Walks the text one UTF-8 sequence at a time and copies all but Arabic script. For the bytes 61
// D8 A8 21 the lead D8 announces two bytes, which decode to 0x0628 and are left out, giving "a!".
std::string GuildChatPage::RemoveArabicCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length of the sequence. A continuation byte in lead
    // position, such as A8, matches none of the patterns and gets 0, which marks it as invalid.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // The bound is tested before any following byte is read, so a sequence cut off at the end of
    // the text counts as invalid instead of being read past its end.
    bool valid = length > 0 && i + length <= text.size();
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(text[i]);  // not UTF-8: kept as it stands
      // Steps one byte, not the announced length, since a proper character may begin at the very
      // next byte.
      ++i;
      continue;
    }
    if (!IsArabicScript(c)) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

// ---- Senders ----------------------------------------------------------------------------------

void GuildChatPage::Send(ChatMessageTypes type, const BaseChatMessageDTO& body) {
  if (!IsConnected()) return;
  _chatController->SendTextMessageToChatServer(type, body);
}

void GuildChatPage::SendChatMessage(const std::string& text) {
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  // The text travels URL-escaped; AddGuildChatMessage unescapes it on arrival, so both ends must
  // change together.
  Send(ChatMessageTypes::UpdateChat, UpdateChatMessageDTO(OwnId(), user->GetNickname(), engine::UrlEscape(text)));
}

// Carries a full member row, so that receivers can add it to their record through AddMember
// without fetching the team. The level sent here is what their team score grows by.
void GuildChatPage::SendChatJoinGuildMessage() {
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  GuildMemberDTO member;
  member.memberId = OwnId();
  member.nickname = user->GetNickname();
  member.countryCode = user->GetCountryCode();
  member.currentLevel = user->GetUserLevel();
  member.highScore = user->GetUserHighScore();
  member.weeklyHelp = 0;
  Send(ChatMessageTypes::JoinGuild, JoinGuildMessageDTO(OwnId(), user->GetNickname(), std::move(member)));
}

// The callback runs once the chat is closed, not once the message is sent: the player's own
// LeaveGuild comes back, AddGuildChatMessage disconnects, and OnChatDisconnected calls it. If
// there is no connection to close, it runs right away, so a caller waiting on it is not left
// hanging.
void GuildChatPage::SendChatLeaveGuildMessage(std::function<void()> onChatDisconnected) {
  const UserController* user = _userController.Get();
  if (!IsConnected() || user == nullptr) {
    _shouldConnectToChatServer = true;
    if (onChatDisconnected) onChatDisconnected();
    return;
  }
  _onChatDisconnected = std::move(onChatDisconnected);
  Send(ChatMessageTypes::LeaveGuild, LeaveGuildMessageDTO(OwnId(), user->GetNickname()));
}

// Carries only the description, the level requirement and the status; those are the three fields
// that receivers overwrite in their record.
void GuildChatPage::SendChatUpdateGuildMessage(const GuildInfoDTO& guildInfo) {
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  const GuildDTO& g = guildInfo.guild;
  Send(ChatMessageTypes::UpdateGuild,
       UpdateGuildMessageDTO(OwnId(), user->GetNickname(), g.guildDescription, g.minLevelRequirement, g.status));
}

void GuildChatPage::SendAcceptApplyMessage(const std::string& userId) {
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  Send(ChatMessageTypes::AcceptApplyGuild, AcceptApplyGuildMessageDTO(OwnId(), user->GetNickname(), userId));
}

void GuildChatPage::SendRequestHelpMessage() {
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  Send(ChatMessageTypes::RequestHelp, RequestHelpMessageDTO(OwnId(), user->GetNickname()));
}

void GuildChatPage::SendSendHelpMessage(const std::string& userId, const std::string& nickname,
                                        const WaitingHelpDTO& waitingHelp) {
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  Send(ChatMessageTypes::SendHelp, SendHelpMessageDTO(OwnId(), user->GetNickname(), userId, nickname, waitingHelp));
}

// ---- Chat controller events -------------------------------------------------------------------

void GuildChatPage::OnChatConnected() {
  SetPreLoader(false);
  GuildMenuPage* menu = MenuPage();
  if (menu != nullptr) {
    if (menu->IsJoinToNewGuild) {
      // Cleared before sending, so that a later connection does not announce the same join again.
      menu->IsJoinToNewGuild = false;
      SendChatJoinGuildMessage();
    }
  }
  SetShown(_sceneReferences._guildChatOnlineUserCountParent, true);
  SetShown(_sceneReferences._buttonsParent, true);
  ShowVariantRequestButton();
  WriteOnlineCounter();
  InitializeRequestHelpUI();
}

void GuildChatPage::OnChatDisconnected() {
  SetPreLoader(false);
  // This close was asked for by Connect to make way for a new connection. It is not the end of the
  // chat, so the leave callback is not run for it.
  if (_connectAfterDisconnect) {
    _connectAfterDisconnect = false;
    SetPreLoader(true);
    Connect();
    return;
  }
  RunOnChatDisconnected();
}

// An error ends any planned reconnect and still runs the leave callback, so a player who is
// leaving the team is not held up by a broken chat.
void GuildChatPage::OnChatError() {
  _shouldConnectToChatServer = true;
  _connectAfterDisconnect = false;
  SetPreLoader(false);
  RunOnChatDisconnected();
}

// Empties the member before calling, so the callback runs once even if it leads to another
// disconnect. The explicit null is needed because a moved-from std::function is left in an
// unspecified state.
void GuildChatPage::RunOnChatDisconnected() {
  std::function<void()> callback = std::move(_onChatDisconnected);
  _onChatDisconnected = nullptr;
  if (callback) callback();
}

void GuildChatPage::OnChatReconnectAttempt() { SetPreLoader(true); }

void GuildChatPage::OnChatReconnected() {
  SetPreLoader(false);
  SetShown(_sceneReferences._guildChatOnlineUserCountParent, true);
}

void GuildChatPage::OnChatReconnectFailed() { _shouldConnectToChatServer = true; }

// Rebuilds the list from the server's history. Old items go first, so a history that arrives after
// a reconnect replaces the list instead of doubling it. Application cards come from the team
// record and are added last, below the messages. Size fitting stays off during the rebuild, so the
// content is not resized for each item.
void GuildChatPage::OnChatHistoryReceive(const std::vector<ChatMessageDTO>& history, std::int32_t onlineUserCount) {
  _guildChatOnlineUserCount = onlineUserCount;
  WriteOnlineCounter();
  SetSizeFitting(false);
  DestroyChatItemsAndHelpCards();
  for (const ChatMessageDTO& entry : history) {
    // An entry without a body is skipped; the others take the same path as live messages and so
    // can change the team record too.
    if (entry.messageDto) AddGuildChatMessage(entry.messageType, *entry.messageDto);
  }
  DestroyApplyItems();
  if (const GuildInfoDTO* team = Team()) {
    for (const ApplyGuildUserDTO& applicant : team->guild.appliedUsers)
      AddApplyItem(applicant.userId, applicant.nickname);
  }
  SetSizeFitting(true);
  SetShown(_sceneReferences._guildChatScrollRect, true);
  FollowChat();
}

// Only types that add a line to the list may scroll it, and then only for a reader near the
// bottom. The player's own texts and help requests have already scrolled down in
// AddGuildChatMessage.
void GuildChatPage::OnChatMessageReceive(ChatMessageTypes type, const BaseChatMessageDTO& body) {
  AddGuildChatMessage(type, body);
  switch (type) {
    case ChatMessageTypes::UpdateChat:
    case ChatMessageTypes::JoinGuild:
    case ChatMessageTypes::LeaveGuild:
    case ChatMessageTypes::RequestHelp: FollowChat(); break;
    default: break;
  }
  SetSizeFitting(true);
}

// Turns one message into items on the page and changes to the team record. Message types that act
// on other members are checked against the roles in this client's own record before they are
// applied, because the sender's client alone does not prove the right. Items are added even
// without a team record; record changes are then skipped and logged. The team pointer is fetched
// once and is not used after Refresh.
void GuildChatPage::AddGuildChatMessage(ChatMessageTypes type, const BaseChatMessageDTO& body) {
  const auto kind = static_cast<std::int32_t>(type);
  if (kind < 2 || kind > 16) return;
  const std::string own = OwnId();
  GuildMenuPage* menu = MenuPage();
  GuildInfoDTO* team = Team();
  auto needsTeam = [&](const char* what) {
    if (team != nullptr) return true;
    engine::Debug::Log(std::string("GuildChatPage: no team record; the ") + what + " is skipped");
    return false;
  };
  auto ignored = [&](const char* what) {
    engine::Debug::LogWarning(std::string("GuildChatPage: ") + what + " from " + body.senderId +
                              ", who may not do it; ignored");
  };
  switch (type) {
    case ChatMessageTypes::JoinChat: {
      const auto* m = As<JoinChatMessageDTO>(body);
      if (m == nullptr) return;
      // The person who came online counts, so the result is at least 1 even if the stored number
      // was too low.
      _guildChatOnlineUserCount = std::max(1, _guildChatOnlineUserCount + 1);
      WriteOnlineCounter();
      if (!needsTeam("level of a member who came online")) return;
      UpdateMemberLevel(team->guild, m->userId, m->currentLevel);
      Refresh();
      break;
    }
    case ChatMessageTypes::LeaveChat:
      _guildChatOnlineUserCount = std::max(0, _guildChatOnlineUserCount - 1);
      WriteOnlineCounter();
      break;
    case ChatMessageTypes::UpdateChat: {
      const auto* m = As<UpdateChatMessageDTO>(body);
      if (m == nullptr) return;
      AddTextBubble(body, engine::UrlUnescape(m->message));
      if (body.senderId == own) ScrollToBottom();
      break;
    }
    case ChatMessageTypes::JoinGuild: {
      const auto* m = As<JoinGuildMessageDTO>(body);
      if (m == nullptr) return;
      AddNotice(m->guildMember.nickname + " joined team", true);
      if (!needsTeam("new member")) return;
      AddMember(team->guild, m->guildMember);
      Refresh();
      break;
    }
    case ChatMessageTypes::LeaveGuild:
      // The player's own departure has come back: closing the connection leads to the callback
      // stored by SendChatLeaveGuildMessage. The return skips the record edits meant for other
      // members.
      if (body.senderId == own) {
        DisconnectFromChatServer();
        DestroyAllItems();
        return;
      }
      AddNotice(body.senderName + " leaved team", false);
      // A help request cannot outlive its sender's membership, so the card goes even when there is
      // no record to update.
      RemoveHelpItem(body.senderId);
      if (!needsTeam("member who left")) return;
      RemoveMember(team->guild, body.senderId);
      Refresh();
      // The local edit shows at once; the fetch then brings what the edit cannot work out by
      // itself, such as changed roles.
      Refetch();
      break;
    case ChatMessageTypes::UpdateGuild: {
      const auto* m = As<UpdateGuildMessageDTO>(body);
      if (m == nullptr || !needsTeam("settings change")) return;
      if (!GuildRoles::CanChangeSettings(team->guild, body.senderId)) return ignored("a settings change");
      team->guild.guildDescription = m->guildDescription;
      team->guild.minLevelRequirement = m->minLevelRequirement;
      team->guild.status = m->status;
      Refresh();
      break;
    }
    case ChatMessageTypes::KickFromGuild: {
      const auto* m = As<KickGuildMemberMessageDTO>(body);
      if (m == nullptr) return;
      // Tested before the roles and without needing a record: a kick aimed at the player goes to
      // the backend for confirmation instead of being believed here.
      if (m->kickUserId == own) {
        ConfirmKick();
        return;
      }
      if (!needsTeam("kick")) return;
      if (!GuildRoles::CanKick(team->guild, body.senderId, m->kickUserId)) return ignored("a kick");
      RemoveMember(team->guild, m->kickUserId);
      Refresh();
      break;
    }
    case ChatMessageTypes::PromoteInGuild: {
      const auto* m = As<PromoteGuildMemberMessageDTO>(body);
      if (m == nullptr || !needsTeam("promotion")) return;
      if (!GuildRoles::CanPromote(team->guild, body.senderId, m->promoteUserId)) return ignored("a promotion");
      // The record has one co-leader id, so a promotion replaces whoever held the place.
      team->guild.coLeaderMemberId = m->promoteUserId;
      Refresh();
      break;
    }
    case ChatMessageTypes::DemoteInGuild: {
      if (!needsTeam("demotion")) return;
      // The demotion clears the co-leader, whoever the message names.
      if (!GuildRoles::CanDemote(team->guild, body.senderId, team->guild.coLeaderMemberId))
        return ignored("a demotion");
      team->guild.coLeaderMemberId.clear();
      Refresh();
      break;
    }
    case ChatMessageTypes::ApplyGuild: {
      const auto* m = As<ApplyGuildMessageDTO>(body);
      if (m == nullptr || !needsTeam("application")) return;
      // The roles' test: an empty co-leader id (no co-leader) matches nobody, the player included.
      if (GuildRoles::CanHandleApplications(team->guild, own)) AddApplyItem(m->userId, m->nickname);
      break;
    }
    case ChatMessageTypes::AcceptApplyGuild: Refetch(); break;
    case ChatMessageTypes::RejectApplyGuild: break;
    case ChatMessageTypes::RequestHelp:
      OnRequestHelpMessage(body.senderId, body.senderName);
      if (body.senderId == own) ScrollToBottom();
      if (menu != nullptr) menu->ArrangeNotificationUI();
      break;
    case ChatMessageTypes::SendHelp: {
      const auto* m = As<SendHelpMessageDTO>(body);
      if (m == nullptr) return;
      // The card is found by the member who asked, while the sender is the one who helped.
      UpdateHelpItem(m->userId, body.senderId);
      const GuildHelpItem* card = HelpItem(m->userId);
      if (card != nullptr && card->GetRemainingCount() <= 0) {
        // The page and the card may both be gone when the delay ends, so the callback holds
        // checked references instead of plain pointers.
        engine::Ref<GuildChatPage> self(this);
        engine::Ref<GuildHelpItem> cardRef(const_cast<GuildHelpItem*>(card));
        const std::string requester = m->userId;
        VexoCoroutineController::DoAfterGivenTime(kHelpCardRemoveDelay, [self, cardRef, requester] {
          GuildChatPage* page = self.Get();
          if (page == nullptr || !cardRef) return;
          // The same member may have received a new card during the delay; only the card that was
          // used up is removed.
          if (page->HelpItem(requester) == cardRef.Get()) page->RemoveHelpItem(requester);
          if (GuildMenuPage* m = page->MenuPage()) m->ArrangeNotificationUI();
        });
      }
      if (team != nullptr) {
        AddWeeklyHelp(team->guild, body.senderId);
        Refresh();
      }
      if (menu != nullptr) menu->ArrangeNotificationUI();
      break;
    }
    case ChatMessageTypes::UpdateHelp: {
      const auto* m = As<UpdateHelpMessageDTO>(body);
      if (m == nullptr) return;
      // The message carries the whole state of a request, so the old card is dropped and a new one
      // built from it. A remaining count of 0 leaves the member without a card.
      RemoveHelpItem(m->userId);
      if (m->remainingCount > 0)
        AddHelpItem(m->userId, m->userName, m->remainingCount,
                    std::make_shared<std::vector<std::string>>(m->helpedMembers));
      if (menu != nullptr) menu->ArrangeNotificationUI();
      break;
    }
    default: break;
  }
}

void GuildChatPage::ConfirmKick() {
  // Any member's client may send a kick: only the backend's word that the player's row is gone
  // takes the player out.
  GuildController* guild = _guildController.Get();
  const UserController* user = _userController.Get();
  // One question at a time: further kick messages are ignored until the answer has come back and
  // cleared the flag.
  if (guild == nullptr || user == nullptr || _isConfirmingKick) return;
  const std::string guildId = user->GetGuildData() ? user->GetGuildData()->guildId : std::string();
  if (guildId.empty()) return;
  _isConfirmingKick = true;
  engine::Ref<GuildChatPage> self(this);
  guild->GetGuild(guildId, [self](ReturnCodes code, const GuildInfoDTO* answer) {
    GuildChatPage* page = self.Get();
    if (page == nullptr) return;
    page->_isConfirmingKick = false;
    // A failed request proves nothing, so the player stays in the team and in the chat.
    if (code != ReturnCodes::OK || answer == nullptr) {
      engine::Debug::LogWarning("GuildChatPage: a kick could not be confirmed; the player stays");
      return;
    }
    // The player's row still exists, so the kick is ignored; the fresh answer is put to use as the
    // current team record.
    if (FindMember(answer->guild, page->OwnId()) != nullptr) {
      engine::Debug::LogWarning("GuildChatPage: a kick the team does not confirm; ignored");
      if (GuildMenuPage* menu = page->MenuPage()) menu->UpdateGuildInfoSilence(*answer);
      return;
    }
    page->LeaveAfterKick();
  });
}

// Runs only after the backend's answer lacks the player. It clears the team on the controller and
// the menu, then closes the chat and empties the list, leaving nothing of the former team for the
// next one.
void GuildChatPage::LeaveAfterKick() {
  if (GuildController* guild = _guildController.Get()) guild->OnLeaveGuild();
  if (GuildMenuPage* menu = MenuPage()) {
    menu->ShowGuildFirstTab();
    menu->SetGuildInfo(std::nullopt);
  }
  DisconnectFromChatServer();
  DestroyAllItems();
}

void GuildChatPage::Refresh() {
  GuildMenuPage* menu = MenuPage();
  GuildInfoDTO* team = Team();
  if (menu == nullptr || team == nullptr) return;
  // The pointer leads into the menu's own record, so a copy is passed; otherwise the menu would be
  // given a reference to the very object it may overwrite.
  const GuildInfoDTO copy = *team;
  menu->UpdateGuildInfoSilence(copy);
}

void GuildChatPage::Refetch() {
  if (GuildMenuPage* menu = MenuPage()) menu->GetGuildInfoSilence();
}

// ---- Items ------------------------------------------------------------------------------------

void GuildChatPage::AddTextBubble(const BaseChatMessageDTO& body, const std::string& message) {
  const SceneReferences& r = _sceneReferences;
  const bool own = body.senderId == OwnId();
  engine::GameObject* go = engine::Resources::Instantiate(
      own ? r._ownGuildUpdateChatItemTemplate : r._otherGuildUpdateChatItemTemplate, r._guildChatContent.Get());
  GuildUpdateChatItem* bubble = go != nullptr ? go->GetComponent<GuildUpdateChatItem>() : nullptr;
  if (bubble == nullptr) {
    engine::Debug::LogError("GuildChatPage: no text bubble template");
    if (go != nullptr) engine::Destroy(go);
    return;
  }
  float measured = 0.0f;
  if (engine::Text* measure = r._measureText.Get()) {
    // Rich text is off so that tags typed by a member are measured as plain characters.
    measure->SetRichText(false);
    measure->SetText(message);
    measure->GetGameObject()->SetActive(true);
    measured = measure->GetPreferredHeight();
    measure->GetGameObject()->SetActive(false);
  }
  const TimeController* time = _timeController.Get();
  const int now = time != nullptr ? time->GetClientUTCTimestamp() : 0;
  const std::int32_t sent = body.MessageTimestamp();
  // The age is shown only for a known time in the past: sent 940 at 1000 gives an age of 60. A
  // missing timestamp, a sender's clock that runs ahead, or no time controller (now is 0) leads to
  // a bubble without a time.
  if (sent > 0 && sent < now) {
    bubble->InitWithChatTime(own, body.senderName, message,
                             TimeController::GetPrettyTimeText(now - sent, false) + " ago", measured);
  } else {
    bubble->Init(own, body.senderName, message, measured);
  }
  go->SetActive(true);
  // Listed here so that DestroyChatItemsAndHelpCards can find the bubble; an item left out would
  // survive the next history.
  _instantiatedGuildChatItems.emplace_back(go);
}

void GuildChatPage::AddNotice(const std::string& text, bool isJoinInfo) {
  const SceneReferences& r = _sceneReferences;
  engine::GameObject* go = engine::Resources::Instantiate(r._guildInfoChatItemTemplate, r._guildChatContent.Get());
  GuildInfoChatItem* notice = go != nullptr ? go->GetComponent<GuildInfoChatItem>() : nullptr;
  if (notice == nullptr) {
    engine::Debug::LogError("GuildChatPage: no notice template");
    if (go != nullptr) engine::Destroy(go);
    return;
  }
  notice->Init(text, isJoinInfo);
  go->SetActive(true);
  _instantiatedGuildChatItems.emplace_back(go);
}

// Keeps one card per applicant. The same application can arrive both in the team record and as a
// message, and the second is ignored.
void GuildChatPage::AddApplyItem(const std::string& userId, const std::string& nickname) {
  if (_guildApplyItemsDict.contains(userId)) return;
  const SceneReferences& r = _sceneReferences;
  engine::GameObject* go = engine::Resources::Instantiate(r._guildApplyItemTemplate, r._guildChatContent.Get());
  GuildApplyItem* card = go != nullptr ? go->GetComponent<GuildApplyItem>() : nullptr;
  if (card == nullptr) {
    engine::Debug::LogError("GuildChatPage: no application card template");
    if (go != nullptr) engine::Destroy(go);
    return;
  }
  engine::Ref<GuildChatPage> self(this);
  // The buttons outlive no guarantee about the page, so each callback checks its reference before
  // calling it.
  card->Init(
      userId, nickname,
      [self](const std::string& id, engine::GameObject* item) {
        if (GuildChatPage* page = self.Get()) page->OnAcceptApply(id, item);
      },
      [self](const std::string& id, engine::GameObject* item) {
        if (GuildChatPage* page = self.Get()) page->OnRejectApply(id, item);
      });
  go->SetActive(true);
  _guildApplyItemsDict[userId] = go;
}

// The card goes at once, before the backend answers, so it cannot be pressed twice. Without a
// controller or a team record nothing is sent.
void GuildChatPage::OnAcceptApply(const std::string& userId, engine::GameObject* card) {
  PlayClickButtonAudio();
  if (card != nullptr) engine::Destroy(card);
  _guildApplyItemsDict.erase(userId);
  GuildController* guild = _guildController.Get();
  const GuildInfoDTO* team = Team();
  if (guild == nullptr || team == nullptr) return;
  engine::Ref<GuildChatPage> self(this);
  // The accept notice goes out whatever the answer: receivers only fetch the team again.
  guild->AcceptApplyGuild(userId, team->guildId, [self, userId](ReturnCodes, const AcceptApplyGuildResponseDTO*) {
    if (GuildChatPage* page = self.Get()) page->SendAcceptApplyMessage(userId);
  });
}

// Works like accepting, but sends no chat message: the team's members do not change, so others
// have nothing to fetch.
void GuildChatPage::OnRejectApply(const std::string& userId, engine::GameObject* card) {
  PlayClickButtonAudio();
  if (card != nullptr) engine::Destroy(card);
  _guildApplyItemsDict.erase(userId);
  GuildController* guild = _guildController.Get();
  const GuildInfoDTO* team = Team();
  if (guild == nullptr || team == nullptr) return;
  guild->RejectApplyGuild(userId, team->guildId, [](ReturnCodes, const RejectApplyGuildResponseDTO*) {});
}

engine::GameObject* GuildChatPage::ApplyItem(const std::string& userId) const {
  auto it = _guildApplyItemsDict.find(userId);
  return it != _guildApplyItemsDict.end() ? it->second.Get() : nullptr;
}

// Leaves the application cards alone, because OnChatHistoryReceive rebuilds those separately from
// the team record. The containers are cleared after the objects are destroyed, so no reference to
// a dead item remains.
void GuildChatPage::DestroyChatItemsAndHelpCards() {
  for (const auto& item : _instantiatedGuildChatItems) engine::Destroy(item);
  _instantiatedGuildChatItems.clear();
  for (const auto& [id, card] : _guildHelpItemsDict) {
    if (GuildHelpItem* c = card.Get()) engine::Destroy(c->GetGameObject());
  }
  _guildHelpItemsDict.clear();
}

void GuildChatPage::DestroyApplyItems() {
  for (const auto& [id, card] : _guildApplyItemsDict) engine::Destroy(card);
  _guildApplyItemsDict.clear();
}

// Used when the player is out of the team or the page is destroyed, where application cards must
// go along with the messages.
void GuildChatPage::DestroyAllItems() {
  DestroyChatItemsAndHelpCards();
  DestroyApplyItems();
}

}  // namespace orvane
