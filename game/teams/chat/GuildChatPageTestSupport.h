#pragma once
// Test support for the team chat page: the shipped game against the fake backend and the chat
// peer on 127.0.0.1 (started before the game, so the chat client is pointed at it), the player a
// plain member of team "t1" (leader L1, members m1 at level 10 and m2), the team page opened
// through the menu and its Chat tab shown. The peer speaks for the other members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/SocketIoClient.h"
#include "engine/ui/Image.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/chat/ChatTestSupport.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/chat/GuildHelpItem.h"
#include "game/teams/chat/GuildInfoChatItem.h"
#include "game/teams/chat/GuildUpdateChatItem.h"
#include "game/teams/screens/GuildInfoItem.h"
#include "game/teams/screens/TeamScreensTestSupport.h"
#include "platform/keyboard/SimulatedOnScreenKeyboard.h"

namespace testing_support {

inline constexpr const char* kChatRoom = "t1";

class ChatPageGame : public ::testing::Test {
 protected:
  ChatPageGame() {
    game.Seed(kChatRoom, TeamMembers());
    game.PutPlayerIn(kChatRoom);
    Chat().OnChatMessageReceive.Subscribe(
        [this](orvane::ChatMessageTypes, const orvane::BaseChatMessageDTO&) { ++messages; });
    Chat().OnChatHistoryReceive.Subscribe(
        [this](const std::vector<orvane::ChatMessageDTO>&, std::int32_t) { ++welcomes; });
  }

  // The team as the backend holds it: leader L1 (level 30), m1 (level 10), m2 (level 4); the
  // player joins it as a plain member.
  static engine::Json TeamMembers(bool withPlayer = false) {
    engine::Json body = TeamBody("Chatters", 1, "L1", {"m1", "m2"});
    body["members"][1]["currentLevel"] = 10;
    body["members"][2]["currentLevel"] = 4;
    if (withPlayer) body["members"].push_back(engine::Json{{"memberId", ""}, {"nickname", "Player"}});
    return body;
  }

  orvane::ChatController& Chat() { return *game.w.registry->ChatController; }
  ChatServer& Server() { return peer.server; }
  orvane::GuildChatPage& Page() { return *game.Page().GetSceneReferences().GuildChatPage; }
  const orvane::GuildChatPage::SceneReferences& Refs() { return Page().GetSceneReferences(); }
  orvane::GuildDTO& Team() { return game.Page().GuildInfo->guild; }
  platform::SimulatedOnScreenKeyboard& Keyboard() { return *platform::SimulatedOnScreenKeyboard::Current(); }

  // Steps frames until `done`, waiting for the socket and the backend between them.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (engine::SocketIoClient* client = Chat().SocketManager()) client->WaitForActivity(3);
      if (engine::HttpClient* http = engine::Engine::Instance().FindService<engine::HttpClient>())
        http->WaitForActivity(2);
      game.w.world.Step();
    }
    return done();
  }
  void StepFrames(int frames) {
    int n = 0;
    StepUntil([&] { return ++n > frames; }, frames + 1);
  }

  // Opens the team page on its Chat tab and waits for the welcome.
  bool OpenChat() {
    const int before = welcomes;
    game.Pager().OnGuildMenuPageButtonClicked();
    return StepUntil([&] { return welcomes > before; }, 3000) && Settle();
  }
  // A few frames for what is on its way (answers, echoes) to land.
  bool Settle() {
    StepFrames(10);
    return true;
  }

  // One message of `type` from `senderId` to the room, as the chat server relays it.
  bool Push(orvane::ChatMessageTypes type, const std::string& senderId, const std::string& senderName,
            nlohmann::json body = nlohmann::json::object()) {
    const int before = messages;
    Server().Control("/push", {{"room", kChatRoom},
                               {"type", static_cast<int>(type)},
                               {"senderId", senderId},
                               {"senderName", senderName},
                               {"body", std::move(body)}});
    const bool arrived = StepUntil([&] { return messages > before; });
    Settle();
    return arrived;
  }
  void History(const nlohmann::json& entries) {
    Server().Control("/history", {{"room", kChatRoom}, {"entries", entries}});
  }

  // The list as lines: "name: message (time)" for bubbles, "[notice] text" for notices.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const auto& ref : Page().ChatItems()) {
      engine::GameObject* go = ref.Get();
      if (go == nullptr || go->IsDestroyed()) continue;
      if (auto* bubble = go->GetComponent<orvane::GuildUpdateChatItem>()) {
        const auto& r = bubble->GetSceneReferences();
        std::string line = r._guildChatSenderNameText->GetText() + ": " + r._guildChatMessageText->GetText();
        if (r._guildChatTimeText->GetGameObject()->ActiveSelf()) line += " (" + r._guildChatTimeText->GetText() + ")";
        lines.push_back(line);
      } else if (auto* notice = go->GetComponent<orvane::GuildInfoChatItem>()) {
        lines.push_back("[notice] " + notice->GetSceneReferences()._infoMessageText->GetText());
      }
    }
    return lines;
  }
  std::string Counter() { return Refs()._guildChatOnlineUserCountText->GetText(); }
  std::string HeaderMembers() { return Refs()._guildInfoItem->GetSceneReferences()._guildMembersCountText->GetText(); }
  const orvane::GuildMemberDTO* Member(const std::string& id) {
    for (const auto& m : Team().members) {
      if (m.memberId == id) return &m;
    }
    return nullptr;
  }
  // The player's connections to the namespace that are open, as the peer sees them.
  int OpenConnections() {
    const nlohmann::json state = Server().State();
    int n = 0;
    for (const auto& c : state["connections"]) n += c["connected"].get<bool>() ? 1 : 0;
    return n;
  }

  ChatPeer peer;
  TeamPageGame game;
  int messages = 0;
  int welcomes = 0;
};

}  // namespace testing_support
