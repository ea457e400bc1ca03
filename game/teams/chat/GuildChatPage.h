#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/WaitingHelpDTO.h"
#include "game/teams/GuildBasePage.h"
#include "game/teams/chat/ChatMessageTypes.h"

namespace engine {
class Button;
class ContentSizeFitter;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace platform {
class KeyboardSession;
}

namespace orvane {

struct BaseChatMessageDTO;
class GoldBarUI;
class GuildHelpItem;
class GuildInfoItem;
struct ChatMessageDTO;

// The Chat tab of the team page: the team's name and badge, the members online, one list with the
// room's text bubbles, join and leave notices, help cards and application cards, the send button
// that opens the on-screen keyboard, and the player's help-request button with its countdown.
//
// It decides when the chat connects (the first show, and the first show after it was marked) and
// disconnects (own leave, a confirmed kick, the page destroyed), applies every incoming message to
// the list and to the team record the team page holds (G), and sends every chat message except
// the member operations, which the own-team page sends. Every sender does nothing while the chat
// is not connected; the backend change it would announce stands.
//
// Peer words are checked before they change G: a kick naming the player is acted on only once a
// team fetch shows the player's row gone, and notices about others (settings, kick, promote,
// demote) change G only when the team's roles give their sender that right. A member added or
// removed moves the team score by the member's level, never below 0. A message that needs G while
// the team page holds none is logged and skipped.
//
// Life cycle: the state starts as the fields below; the subscriptions (menu pager, team
// controller, chat controller) are taken once, when the page starts or first shows; OnDestroy stops
// the watchers, drops them, disconnects and destroys every item.
class GuildChatPage : public GuildBasePage {
 public:
  struct SceneReferences {
    GuildBasePage::SceneReferences _base;
    engine::Ref<orvane::GuildInfoItem> _guildInfoItem;
    engine::Ref<orvane::GoldBarUI> _goldBarUI;
    engine::Ref<engine::GameObject> _buttonsParent;
    engine::Ref<engine::ScrollRect> _guildChatScrollRect;
    engine::Ref<engine::RectTransform> _guildChatContent;
    engine::Ref<engine::ContentSizeFitter> _guildChatContentSizeFitter;
    engine::Ref<engine::Text> _guildChatOnlineUserCountText;
    engine::Ref<engine::GameObject> _guildChatOnlineUserCountParent;
    engine::Ref<engine::Button> _sendChatMessageButton;
    // The lives variant's request button.
    engine::Ref<engine::Button> _requestHelpButton;
    engine::Ref<engine::GameObject> _requestLiveActiveStateParent;
    engine::Ref<engine::GameObject> _requestLiveInactiveStateParent;
    engine::Ref<engine::Image> _requestButtonBackgroundImage;
    engine::Ref<engine::Text> _requestLiveRemainingTimeText;
    // The energy variant's.
    engine::Ref<engine::Button> _requestEnergyButton;
    engine::Ref<engine::GameObject> _requestEnergyActiveStateParent;
    engine::Ref<engine::GameObject> _requestEnergyInactiveStateParent;
    engine::Ref<engine::Image> _requestEnergyButtonBackgroundImage;
    engine::Ref<engine::Text> _requestEnergyRemainingTimeText;
    // Hidden; lays a message out like a bubble's message text, to measure it.
    engine::Ref<engine::Text> _measureText;
    // Prefab names of the five item templates.
    std::string _guildInfoChatItemTemplate;
    std::string _ownGuildUpdateChatItemTemplate;
    std::string _otherGuildUpdateChatItemTemplate;
    std::string _guildHelpItemTemplate;
    std::string _guildApplyItemTemplate;
  };
  void SetSceneReferences(SceneReferences references);
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  void ShowPage(const GuildInfoDTO& guildInfo);
  void UpdatePage(const GuildInfoDTO& guildInfo);
  void HidePage();

  // The cards of other members that the player has not helped yet (the team tab's mark).
  int GetWaitingRequestHelpCount() const;
  // Marks the page for a fresh connection and closes the chat.
  void DisconnectFromChatServer();

  // ---- Senders (each does nothing while the chat is not connected) -----------------------------
  void SendChatMessage(const std::string& text);
  void SendChatJoinGuildMessage();
  // Announces the departure; `onChatDisconnected` runs once the chat has closed (at once when it
  // is not connected).
  void SendChatLeaveGuildMessage(std::function<void()> onChatDisconnected);
  void SendChatUpdateGuildMessage(const GuildInfoDTO& guildInfo);
  void SendAcceptApplyMessage(const std::string& userId);
  void SendRequestHelpMessage();
  void SendSendHelpMessage(const std::string& userId, const std::string& nickname, const WaitingHelpDTO& waitingHelp);

  // ---- Bound to the page's buttons and cards ---------------------------------------------------
  void OnChatMessageButtonClicked();
  void OnRequestHelpButtonClicked();
  void SendHelpToUser(const std::string& requestUserId, const std::string& requestUserName, std::int32_t remainingCount,
                      const std::shared_ptr<std::vector<std::string>>& helpedMembers);

  // Writes the request button's countdown, or makes it active once a request can be made again
  // (one tick of its refresh timer).
  void UpdateRequestHelpUI();

  // The typed text less every Arabic-script character (malformed UTF-8 is kept byte for byte).
  static std::string RemoveArabicCharacters(std::string_view text);

  // For tests and the window pictures.
  bool IsConnectionResetPending() const { return _shouldConnectToChatServer; }
  std::int32_t OnlineUserCount() const { return _guildChatOnlineUserCount; }
  bool IsRequestingGuildHelp() const { return _isRequestingGuildHelp; }
  bool IsRequestHelpTimerRunning() const { return _requestHelpTimer.IsRunning(); }
  const std::vector<engine::Ref<engine::GameObject>>& ChatItems() const { return _instantiatedGuildChatItems; }
  GuildHelpItem* HelpItem(const std::string& requestUserId) const;
  engine::GameObject* ApplyItem(const std::string& userId) const;
  std::size_t ApplyItemCount() const { return _guildApplyItemsDict.size(); }
  std::size_t HelpItemCount() const { return _guildHelpItemsDict.size(); }

  engine::Color _requestBackgroundActiveColor = engine::Color::FromBytes(140, 176, 66, 255);
  engine::Color _requestBackgroundInactiveColor = engine::Color::FromBytes(113, 127, 140, 255);

 private:
  void Prepare();
  void ShowHeader(const GuildInfoDTO& guildInfo);
  void Connect();
  void SetPreLoader(bool shown);
  bool IsConnected() const;
  bool IsEnergy() const;
  std::string OwnId() const;
  GuildInfoDTO* Team() const;
  void ShowVariantRequestButton();
  void WriteOnlineCounter();
  void SetSizeFitting(bool on);
  void FollowChat();
  void ScrollToBottom();
  void CloseKeyboard();
  engine::Routine WatchKeyboard(std::shared_ptr<platform::KeyboardSession> keyboard);
  void Send(ChatMessageTypes type, const BaseChatMessageDTO& body);

  // Chat controller events.
  void OnChatConnected();
  void OnChatDisconnected();
  void OnChatError();
  void OnChatReconnectAttempt();
  void OnChatReconnected();
  void OnChatReconnectFailed();
  void OnChatHistoryReceive(const std::vector<ChatMessageDTO>& history, std::int32_t onlineUserCount);
  void OnChatMessageReceive(ChatMessageTypes type, const BaseChatMessageDTO& body);
  void AddGuildChatMessage(ChatMessageTypes type, const BaseChatMessageDTO& body);
  void OnScrollPageStart();
  void OnScrollPageEnd();
  void RunOnChatDisconnected();

  // Items.
  void AddTextBubble(const BaseChatMessageDTO& body, const std::string& message);
  void AddNotice(const std::string& text, bool isJoinInfo);
  void AddApplyItem(const std::string& userId, const std::string& nickname);
  void OnAcceptApply(const std::string& userId, engine::GameObject* card);
  void OnRejectApply(const std::string& userId, engine::GameObject* card);
  void DestroyChatItemsAndHelpCards();
  void DestroyApplyItems();
  void DestroyAllItems();
  void LeaveAfterKick();
  void ConfirmKick();

  // Team record changes and their refresh.
  void Refresh();
  void Refetch();

  // Help (cards, sends, requests).
  void AddHelpItem(const std::string& requestUserId, const std::string& requestUserName, std::int32_t remainingCount,
                   std::shared_ptr<std::vector<std::string>> helpedMembers);
  void RemoveHelpItem(const std::string& requestUserId);
  void OnRequestHelpMessage(const std::string& senderId, const std::string& senderName);
  void UpdateHelpItem(const std::string& requestUserId, const std::string& helperId);
  void OnGuildHelpSend(ReturnCodes code, const std::string& requestUserId, const WaitingHelpDTO* help);
  void ShowSendHelpWaitMessage();
  void InitializeRequestHelpUI();
  void SetRequestHelpButtonInteractable(bool interactable);
  void StopRequestHelpTimer();
  void RequestHelpFromGuild();

  SceneReferences _sceneReferences;
  bool _prepared = false;
  bool _shouldConnectToChatServer = true;
  bool _isRequestingGuildHelp = false;
  // An open connection of an earlier page was closed so that this page connects afresh.
  bool _connectAfterDisconnect = false;
  // A kick naming the player waits for the team fetch that confirms it.
  bool _isConfirmingKick = false;
  std::int32_t _guildChatOnlineUserCount = 1;
  std::function<void()> _onChatDisconnected;
  std::shared_ptr<platform::KeyboardSession> _chatKeyboard;
  engine::Coroutine _keyboardWatcher;
  engine::Coroutine _requestHelpTimer;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedGuildChatItems;
  std::map<std::string, engine::Ref<GuildHelpItem>> _guildHelpItemsDict;
  std::map<std::string, engine::Ref<engine::GameObject>> _guildApplyItemsDict;
};

}  // namespace orvane
