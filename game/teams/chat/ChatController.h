#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "game/core/VexoLogController.h"
#include "game/profile/WaitingHelpDTO.h"
#include "game/teams/chat/BaseChatMessageDTO.h"
#include "game/teams/chat/ChatMessageDTO.h"
#include "game/teams/chat/ChatMessageTypes.h"
#include "game/teams/chat/ChatMessageWrapperDTO.h"

namespace engine {
class SocketIoClient;
class SocketIoSocket;
struct SocketIoError;
}  // namespace engine

namespace orvane {

// The team chat client, one for the whole application (a long-lived controller of the registry).
// It opens one Socket.IO connection per team room to the chat server (namespace "/orvanechat"),
// enciphers and sends messages, deciphers and parses what arrives, keeps the room's history since
// the connection was made, and turns socket and message events into its own events. It never
// decides when to connect: the team chat page does.
//
// Every event is raised on the main thread in the frame's asynchronous-completions phase.
// Peer text never changes its state unless the whole message reads: an undecipherable or
// unparsable text ends in an error line and nothing else. The cipher key and IV (settings
// "chat.cipherKey", "chat.cipherIV") and the server host ("chat.serverUrl") are read when the
// component wakes; a key or IV of the wrong size is reported once, by the setting's name, and
// then every connect is refused with a log line.
class ChatController : public engine::Component {
 public:
  static constexpr std::string_view kNamespace = "/orvanechat";
  static constexpr std::string_view kEventName = "update_chat";
  static constexpr std::string_view kServerUrlSetting = "chat.serverUrl";
  static constexpr std::string_view kCipherKeySetting = "chat.cipherKey";
  static constexpr std::string_view kCipherIVSetting = "chat.cipherIV";
  // Tests against a local peer: plain ws:// to a loopback host.
  static constexpr std::string_view kAllowPlainLoopbackSetting = "testing.allowPlainChatLoopback";

  void Awake() override;
  void OnDestroy() override;

  // Opens the connection for the team's room; nothing when the namespace socket is open. A
  // connection still being made (or retried) is closed and replaced.
  void ConnectToChatServer(const std::string& guildId, const std::string& userId, const std::string& nickname,
                           std::int32_t currentLevel, std::int32_t highScore);
  // Closes the connection when the namespace socket is open (its disconnect event follows);
  // otherwise nothing.
  void DisconnectFromChatServer();
  bool IsConnectedToChatServer() const;
  // Enciphers and emits one message with an acknowledgement; logs and drops it when not connected.
  void SendTextMessageToChatServer(ChatMessageTypes messageType, const BaseChatMessageDTO& messageData);

  const std::vector<ChatMessageDTO>& ChatHistory() const { return _chatHistory; }
  // Puts a history in time order (equal times keep their order).
  static void SortHistory(std::vector<ChatMessageDTO>& history);
  // The current connection's client, for tests and the debug panel; null before the first connect.
  engine::SocketIoClient* SocketManager() const { return _socketManager.get(); }

  engine::Event<> OnConnectToChatServer;
  engine::Event<> OnDisconnectFromChatServer;
  engine::Event<> OnErrorOccurInChatServer;
  engine::Event<> OnReconnectAttemptToChatServer;
  engine::Event<> OnReconnectToChatServer;
  engine::Event<> OnReconnectFailToChatServer;
  engine::Event<const std::string&, const WaitingHelpDTO&> OnSendHelpMessageReceive;
  engine::Event<const std::vector<ChatMessageDTO>&, std::int32_t> OnChatHistoryReceive;
  engine::Event<ChatMessageTypes, const BaseChatMessageDTO&> OnChatMessageReceive;

 private:
  void AttachHandlers();
  void DetachHandlers();
  void OnUpdateChatAck(const engine::Json& args);
  void OnUpdateChat(const engine::Json& args);
  // Deciphers and reads one incoming text and applies it; throws, changing nothing, when it does
  // not read.
  void ReceiveText(const std::string& encoded);
  void OnSocketConnect();
  void OnSocketDisconnect();
  void OnSocketError(const engine::SocketIoError* error);
  void OnReconnectAttempt();
  void OnReconnect();
  void OnReconnectFailed();

  std::string _cipherKey;
  std::string _cipherIV;
  std::string _chatServerUrl;
  bool _cipherUsable = false;
  std::shared_ptr<engine::SocketIoClient> _socketManager;
  std::shared_ptr<engine::SocketIoSocket> _socket;
  std::vector<ChatMessageDTO> _chatHistory;
  VexoLogController _logController{VexoLogLevels::Log, "ChatController"};
};

}  // namespace orvane
