/*
 * Turns one Socket.IO connection into the game's chat events and a sorted room history. Awake must
 * run first: it builds the URL and judges the cipher settings, and until then every connect is
 * refused. ConnectToChatServer builds a client, hooks the handlers and opens it; from there on
 * callbacks drive the work. Pushed texts and acknowledged echoes of the player's own messages both
 * end in ReceiveText, which alone adds to _chatHistory, while a connect and a disconnect empty it.
 */
#include "game/teams/chat/ChatController.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/net/SocketIoClient.h"
#include "engine/text/UrlEscape.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/ReturnCodes.h"
#include "game/teams/chat/ChatMessageBodies.h"
#include "game/teams/chat/ChatMessageReader.h"
#include "game/teams/chat/Cipher.h"

namespace orvane {
namespace {

// A result code as the server writes it: a ReturnCodes name or a decimal number.
std::optional<ReturnCodes> ParseReturnCode(std::string_view text) {
  // The number must use up the whole text: "7" gives code 7, while "7x" goes on to the name
  // search. A number is cast without asking IsDefined, so an unknown one still comes back as a
  // code and simply fails to equal OK.
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (!text.empty() && ec == std::errc() && ptr == end) return static_cast<ReturnCodes>(value);
  // Names are found by trying each value in this range, so a code defined outside it could be read
  // as a number but not by its name.
  for (std::int32_t v = -100; v <= 1000; ++v) {
    const auto code = static_cast<ReturnCodes>(v);
    if (IsDefined(code) && ToString(code) == text) return code;
  }
  return std::nullopt;
}

// dump() would keep the quotes round a string, and "OK" in quotes matches no name; a JSON number 0
// becomes the text 0.
std::string ArgumentText(const engine::Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

void ChatController::Awake() {
  _cipherKey = engine::Settings::GetString(std::string(kCipherKeySetting));
  _cipherIV = engine::Settings::GetString(std::string(kCipherIVSetting));
  // Trailing slashes are cut before the path is added, so "host//" and "host" both give
  // "host/socket.io/".
  std::string host = engine::Settings::GetString(std::string(kServerUrlSetting));
  while (!host.empty() && host.back() == '/') host.pop_back();
  _chatServerUrl = host + "/socket.io/";
  // Both checks run even when the first fails, so two bad settings give two lines. The lines name
  // the setting and leave its value out.
  _cipherUsable = true;
  if (!Cipher::IsKeyUsable(_cipherKey)) {
    engine::Debug::LogError("ChatController: the setting " + std::string(kCipherKeySetting) +
                            " is not 16 or 24 bytes long; the team chat stays offline");
    _cipherUsable = false;
  }
  if (!Cipher::IsIVUsable(_cipherIV)) {
    engine::Debug::LogError("ChatController: the setting " + std::string(kCipherIVSetting) +
                            " is not 8 bytes long; the team chat stays offline");
    _cipherUsable = false;
  }
}

// The handlers capture a bare this, so they come off before the component goes.
void ChatController::OnDestroy() { DetachHandlers(); }

void ChatController::ConnectToChatServer(const std::string& guildId, const std::string& userId,
                                         const std::string& nickname, std::int32_t currentLevel,
                                         std::int32_t highScore) {
  // Only an open namespace socket stops here; a connection still being made goes on and is
  // replaced below.
  if (IsConnectedToChatServer()) return;
  if (!_cipherUsable) {
    engine::Debug::LogError("ChatController: the chat's cipher settings are not usable; not connecting");
    return;
  }
  _logController.Log("Connecting To Chat Server!");
  engine::SocketIoOptions options;
  const std::pair<const char*, std::string> values[] = {{"roomId", guildId},
                                                        {"userId", userId},
                                                        {"nickname", nickname},
                                                        {"currentLevel", std::to_string(currentLevel)},
                                                        {"highScore", std::to_string(highScore)}};
  for (const auto& [name, value] : values) {
    std::optional<std::string> enciphered = Cipher::Encrypt(value, _cipherKey, _cipherIV);
    // Enciphering comes before escaping, so the receiver undoes them in the opposite order. A
    // value that can't be enciphered goes out empty under its name instead of being left out.
    options.query.emplace_back(name, engine::UrlEscape(enciphered.value_or("")));
  }
  options.allowPlainLoopback = engine::Settings::GetBool(std::string(kAllowPlainLoopbackSetting), false);
  // A connection still being made or retried is closed, not only forgotten: left alone it would
  // deliver every message a second time, or a former room's.
  if (_socketManager) {
    // Handlers come off before Close, so the old client's closing can't raise a disconnect for the
    // new connection's listeners.
    DetachHandlers();
    _socketManager->Close();
  }
  _socketManager = engine::SocketIoClient::Create(_chatServerUrl, std::move(options));
  _socketManager->SetRandom(engine::Rng(engine::Random::Global().NextUInt()));
  _socket = _socketManager->Socket(std::string(kNamespace));
  // The replaced client can no longer reach OnSocketDisconnect, so whatever it left in the history
  // is dropped here.
  _chatHistory = {};
  AttachHandlers();
  // Opening comes last, when the handlers are in place, so that no early event is missed.
  _socketManager->Open();
}

void ChatController::DisconnectFromChatServer() {
  // A connection still being made is left running. The history isn't touched here either;
  // OnSocketDisconnect empties it when the event arrives.
  if (!IsConnectedToChatServer()) return;
  _logController.Log("DisconnectFromChatServer!");
  _socketManager->Close();
}

bool ChatController::IsConnectedToChatServer() const { return _socket != nullptr && _socket->Connected(); }

void ChatController::SendTextMessageToChatServer(ChatMessageTypes messageType, const BaseChatMessageDTO& messageData) {
  if (!IsConnectedToChatServer()) {
    _logController.Log(VexoLogLevels::Error, "SendTextMessageToChatServer -> Socket Not Connected!");
    return;
  }
  // The body is dumped to text first, so it travels as a JSON string inside the wrapper's JSON and
  // the reader has to parse twice.
  const ChatMessageWrapperDTO wrapper(messageType, messageData.ToJsonValue().dump());
  std::optional<std::string> text = Cipher::Encrypt(engine::ToJson(wrapper), _cipherKey, _cipherIV);
  if (!text) return;
  engine::Json args = engine::Json::array();
  args.push_back(*text);
  // Nothing is added to the history at this point. The message enters it when the acknowledgement
  // brings the echo back, so one the server refuses never shows.
  _socket->Emit(std::string(kEventName), args, [this](const engine::Json& answer) { OnUpdateChatAck(answer); });
}

void ChatController::AttachHandlers() {
  _socket->On("connect", [this](const engine::Json&, const engine::SocketIoError*) { OnSocketConnect(); });
  _socket->On("disconnect", [this](const engine::Json&, const engine::SocketIoError*) { OnSocketDisconnect(); });
  _socket->On("error", [this](const engine::Json&, const engine::SocketIoError* error) { OnSocketError(error); });
  _socket->On(std::string(kEventName),
              [this](const engine::Json& args, const engine::SocketIoError*) { OnUpdateChat(args); });
  _socketManager->On("reconnect_attempt", [this] { OnReconnectAttempt(); });
  _socketManager->On("reconnect", [this] { OnReconnect(); });
  _socketManager->On("reconnect_failed", [this] { OnReconnectFailed(); });
}

// Either pointer may be null, since OnDestroy can come before any connect. OffAll also removes
// handlers that others hung on the client through SocketManager().
void ChatController::DetachHandlers() {
  if (_socket) _socket->OffAll();
  if (_socketManager) _socketManager->OffAll();
}

void ChatController::OnUpdateChatAck(const engine::Json& args) {
  try {
    if (!args.is_array() || args.empty()) return;
    // The first argument is the result and the second the enciphered echo. "OK" and "0" go on; "7"
    // or an unknown name ends here without a log line.
    std::optional<ReturnCodes> code = ParseReturnCode(ArgumentText(args[0]));
    if (!code || *code != ReturnCodes::OK) return;
    if (args.size() < 2 || !args[1].is_string()) throw std::runtime_error("the acknowledgement carries no message");
    const std::string encoded = args[1].get<std::string>();
    ReceiveText(encoded);
    // Logged after ReceiveText returns, so this line means the text was read and applied. It shows
    // the enciphered form, not the plain one.
    _logController.Log("Update chat ack success -> Msg: " + encoded);
  } catch (const std::exception& e) {
    _logController.Log(VexoLogLevels::Error, std::string("Update chat ack error -> Err: ") + e.what());
  }
}

void ChatController::OnUpdateChat(const engine::Json& args) {
  try {
    if (!args.is_array() || args.empty()) return;
    // An empty argument list is ignored above, but a first argument that isn't a string counts as
    // an error and is logged below.
    if (!args[0].is_string()) throw std::runtime_error("the message is not a text");
    const std::string encoded = args[0].get<std::string>();
    ReceiveText(encoded);
    _logController.Log("On update chat receive success -> Msg: " + encoded);
  } catch (const std::exception& e) {
    _logController.Log(VexoLogLevels::Error, std::string("On update chat receive error -> Err: ") + e.what());
  }
}

void ChatController::ReceiveText(const std::string& encoded) {
  const IncomingChatMessage message = ChatMessageReader::ReadEnciphered(encoded, _cipherKey, _cipherIV);

  // The whole message read; now it is applied.
  auto apply = [this](const IncomingChatMessage& m, bool raiseReceive) {
    switch (m.type) {
      case ChatMessageTypes::WelcomeChat: break;
      case ChatMessageTypes::UpdateChat:
      case ChatMessageTypes::UpdateHelp: _chatHistory.emplace_back(m.type, m.body); break;
      case ChatMessageTypes::SendHelp: {
        // The cast trusts the type beside it, so the reader must build a SendHelpMessageDTO for
        // every SendHelp message.
        const auto& help = static_cast<const SendHelpMessageDTO&>(*m.body);
        VexoActionExtension::SafeInvoke(OnSendHelpMessageReceive, help.userId, help.waitingHelp);
        break;
      }
      // Other types aren't kept in the history, yet a live one still raises OnChatMessageReceive
      // below.
      default: break;
    }
    // Raised after the history is updated, so a listener that looks at ChatHistory() finds the
    // message there.
    if (raiseReceive) VexoActionExtension::SafeInvoke(OnChatMessageReceive, m.type, *m.body);
  };
  if (message.type == ChatMessageTypes::WelcomeChat) {
    // Help entries raise their event here, in the server's order and before the sort. Entries at
    // 300, 100 and 200 are kept as they come and end up as 100, 200, 300. A welcome inside the
    // history is skipped.
    for (const IncomingChatMessage& entry : message.history) {
      if (entry.type != ChatMessageTypes::WelcomeChat) apply(entry, false);
    }
    SortHistory(_chatHistory);
    const auto& welcome = static_cast<const WelcomeChatMessageDTO&>(*message.body);
    VexoActionExtension::SafeInvoke(OnChatHistoryReceive, _chatHistory, welcome.onlineUserCount);
  }
  apply(message, true);
}

void ChatController::SortHistory(std::vector<ChatMessageDTO>& history) {
  std::stable_sort(history.begin(), history.end(), [](const ChatMessageDTO& a, const ChatMessageDTO& b) {
    return a.messageDto->MessageTimestamp() < b.messageDto->MessageTimestamp();
  });
}

void ChatController::OnSocketConnect() {
  _logController.Log("Socket Connected!");
  VexoActionExtension::SafeInvoke(OnConnectToChatServer);
}

void ChatController::OnSocketDisconnect() {
  _logController.Log("Socket Disconnected!");
  // Emptied before the event, so listeners see no messages. The next welcome brings the room's
  // history again, and leftovers would then appear twice.
  _chatHistory.clear();
  VexoActionExtension::SafeInvoke(OnDisconnectFromChatServer);
}

void ChatController::OnSocketError(const engine::SocketIoError* error) {
  try {
    std::string text;
    // A null error is allowed and leaves the text empty. The history stays as it is; emptying it
    // is left to the disconnect event.
    if (error != nullptr) {
      text = "Status code from server: " + std::to_string(error->code) + " and message: " + error->message;
    }
    _logController.Log("Socket error occurred -> Error: " + text);
    VexoActionExtension::SafeInvoke(OnErrorOccurInChatServer);
  } catch (const std::exception& e) {
    _logController.Log(VexoLogLevels::Error, std::string("On socket error -> Err: ") + e.what());
  }
}

void ChatController::OnReconnectAttempt() {
  _logController.Log("Socket Reconnect Attempted!");
  VexoActionExtension::SafeInvoke(OnReconnectAttemptToChatServer);
}

void ChatController::OnReconnect() {
  _logController.Log("Socket Reconnected!");
  // This comes before the namespace's own connect event, so listeners should wait for that one
  // before sending.
  VexoActionExtension::SafeInvoke(OnReconnectToChatServer);
}

void ChatController::OnReconnectFailed() {
  _logController.Log("Socket Reconnect Failed!");
  // The client object is kept; the next ConnectToChatServer closes and replaces it.
  VexoActionExtension::SafeInvoke(OnReconnectFailToChatServer);
}

}  // namespace orvane
