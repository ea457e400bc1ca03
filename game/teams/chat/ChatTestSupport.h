#pragma once
// Test support for the team chat: the game started through its real start-up to the menu, its
// chat client pointed at the chat peer of testing/chat on 127.0.0.1 (started per test with the
// shipped cipher key and IV), with the class loggers switched on so the chat's own lines are seen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Settings.h"
#include "engine/net/SocketIoClient.h"
#include "game/core/VexoLogController.h"
#include "game/menu/MenuTestSupport.h"
#include "game/teams/chat/ChatController.h"
#include "testing/ChatServer.h"

namespace testing_support {

inline std::string ShippedChatKey() { return engine::Settings::GetString("chat.cipherKey"); }
inline std::string ShippedChatIV() { return engine::Settings::GetString("chat.cipherIV"); }

// Starts the peer and points the chat settings at it; undone when the test ends.
struct ChatPeer {
  ChatPeer() : server(ShippedChatKey(), ShippedChatIV()) {
    started = server.Start();
    EXPECT_TRUE(started) << server.Error();
    engine::Settings::Override("chat.serverUrl", server.Url());
    engine::Settings::Override(std::string(orvane::ChatController::kAllowPlainLoopbackSetting), "true");
  }
  ~ChatPeer() {
    orvane::VexoLogController::IsLoggingEnabled = false;
    engine::Settings::ClearOverrides();
  }
  ChatServer server;
  bool started = false;
};

class ChatGame : public ::testing::Test {
 protected:
  // The start-up switches the class loggers off; the chat's lines are what these tests read.
  ChatGame() { orvane::VexoLogController::IsLoggingEnabled = true; }

  orvane::ChatController& Chat() { return *game.Registry().ChatController; }
  ChatServer& Server() { return peer.server; }

  // Steps frames until `done`, waiting for the network between them; false after `maxFrames`.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (engine::SocketIoClient* client = Chat().SocketManager()) client->WaitForActivity(5);
      game.world.Step();
    }
    return done();
  }
  // Connects as the player to `room` and steps until the welcome has come.
  bool ConnectAndWelcome(const std::string& room = "team-1") {
    int welcomes = 0;
    auto sub = Chat().OnChatHistoryReceive.Subscribe(
        [&](const std::vector<orvane::ChatMessageDTO>&, std::int32_t) { ++welcomes; });
    Chat().ConnectToChatServer(room, game.User().GetUserId(), "Player", 12, 3400);
    const bool ok = StepUntil([&] { return welcomes > 0; });
    Chat().OnChatHistoryReceive.Unsubscribe(sub);
    return ok;
  }
  // The peer's record of connections to the namespace.
  nlohmann::json Connections() { return Server().State()["connections"]; }
  int OpenConnections() {
    int n = 0;
    for (const auto& c : Connections()) n += c["connected"].get<bool>() ? 1 : 0;
    return n;
  }
  bool HasLog(const std::string& line) { return game.world.HasLog(line); }
  int CountLog(engine::LogType type, const std::string& line) { return game.world.CountLog(type, line); }

  ChatPeer peer;
  MenuGame game;
};

}  // namespace testing_support
