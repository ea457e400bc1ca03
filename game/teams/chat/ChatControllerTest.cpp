/*
 * Runs the chat client against a scripted peer and checks what it logs, raises and keeps. The
 * networked tests share the ChatGame fixture: they steer the peer with Server().Control, step the
 * world until an effect shows, then compare the Recorder's lines. A Recorder sees only what is
 * raised after it is built, so its place in a test decides which connects and welcomes it holds.
 * StepUntil with a condition that is always false uses up its whole budget, which gives an
 * unwanted second effect time to appear. The last test needs no peer and checks a refused key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/chat/ChatMessageBodies.h"
#include "game/teams/chat/ChatTestSupport.h"
#include "game/teams/chat/Cipher.h"

using namespace orvane;
using testing_support::ChatGame;

namespace {

// The inner braces become a JSON object because each pair starts with a string. These are the
// names the peer's control calls use; on the wire the pair is messageType and messageData.
nlohmann::json Entry(int type, const nlohmann::json& body) { return {{"type", type}, {"body", body}}; }

// What the chat raised, in order, as short words.
struct Recorder {
  explicit Recorder(ChatController& chat) : chat_(chat) {
    subs_.OnConnectToChatServer = chat.OnConnectToChatServer.Subscribe([this] { seen.push_back("connect"); });
    // The size is taken while the event is being raised, so the line shows whether the history was
    // emptied before the listeners were told.
    subs_.OnDisconnectFromChatServer = chat.OnDisconnectFromChatServer.Subscribe(
        [this, &chat] { seen.push_back("disconnect history=" + std::to_string(chat.ChatHistory().size())); });
    subs_.OnErrorOccurInChatServer = chat.OnErrorOccurInChatServer.Subscribe([this] { seen.push_back("error"); });
    // Each attempt adds to both lists, so a test that measures waits must clear attemptTimes along
    // with seen.
    subs_.OnReconnectAttemptToChatServer = chat.OnReconnectAttemptToChatServer.Subscribe([this] {
      seen.push_back("reconnect_attempt");
      attemptTimes.push_back(engine::Engine::Instance().GetTime().realtimeSinceStartup);
    });
    subs_.OnReconnectToChatServer = chat.OnReconnectToChatServer.Subscribe([this] { seen.push_back("reconnect"); });
    subs_.OnReconnectFailToChatServer =
        chat.OnReconnectFailToChatServer.Subscribe([this] { seen.push_back("reconnect_failed"); });
    subs_.OnSendHelpMessageReceive =
        chat.OnSendHelpMessageReceive.Subscribe([this](const std::string& id, const WaitingHelpDTO& help) {
          seen.push_back("help for=" + id + " " + help.helpId);
        });
    // Each kept message is written as type@time in history order, for example "history online=1
    // 4@100 16@200 4@300", so one string comparison checks count, order and types.
    subs_.OnChatHistoryReceive =
        chat.OnChatHistoryReceive.Subscribe([this](const std::vector<ChatMessageDTO>& history, std::int32_t online) {
          std::string line = "history online=" + std::to_string(online);
          for (const ChatMessageDTO& m : history) {
            line += " " + std::to_string(static_cast<int>(m.messageType)) + "@" +
                    std::to_string(m.messageDto->MessageTimestamp());
          }
          seen.push_back(line);
        });
    subs_.OnChatMessageReceive =
        chat.OnChatMessageReceive.Subscribe([this](ChatMessageTypes type, const BaseChatMessageDTO& body) {
          std::string line = "message " + ToString(type);
          // Only a chat text adds its words; for other bodies the cast gives null and the line
          // ends with the type's name.
          if (auto* text = dynamic_cast<const UpdateChatMessageDTO*>(&body)) line += " " + text->message;
          seen.push_back(line);
        });
  }
  // Every subscription ends with the recorder, which lives on a test's stack.
  ~Recorder() {
    // The controller must outlive the recorder, since this reaches back into it. An event added to
    // the recorder needs a field in subs_, a Subscribe above and an Unsubscribe here.
    chat_.OnConnectToChatServer.Unsubscribe(subs_.OnConnectToChatServer);
    chat_.OnDisconnectFromChatServer.Unsubscribe(subs_.OnDisconnectFromChatServer);
    chat_.OnErrorOccurInChatServer.Unsubscribe(subs_.OnErrorOccurInChatServer);
    chat_.OnReconnectAttemptToChatServer.Unsubscribe(subs_.OnReconnectAttemptToChatServer);
    chat_.OnReconnectToChatServer.Unsubscribe(subs_.OnReconnectToChatServer);
    chat_.OnReconnectFailToChatServer.Unsubscribe(subs_.OnReconnectFailToChatServer);
    chat_.OnSendHelpMessageReceive.Unsubscribe(subs_.OnSendHelpMessageReceive);
    chat_.OnChatHistoryReceive.Unsubscribe(subs_.OnChatHistoryReceive);
    chat_.OnChatMessageReceive.Unsubscribe(subs_.OnChatMessageReceive);
  }
  // The lambdas hold this object's address, so a copy would record nothing itself, and its
  // destructor would end the original's subscriptions.
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  bool Has(const std::string& line) const { return std::find(seen.begin(), seen.end(), line) != seen.end(); }
  // rfind with position 0 matches at the start only. Count("connect") therefore leaves
  // "disconnect" and "reconnect" out, but Count("reconnect") would take in "reconnect_attempt" and
  // "reconnect_failed" too.
  int Count(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(seen.begin(), seen.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  std::vector<std::string> seen;
  std::vector<double> attemptTimes;

 private:
  ChatController& chat_;
  struct {
    engine::Subscription OnConnectToChatServer;
    engine::Subscription OnDisconnectFromChatServer;
    engine::Subscription OnErrorOccurInChatServer;
    engine::Subscription OnReconnectAttemptToChatServer;
    engine::Subscription OnReconnectToChatServer;
    engine::Subscription OnReconnectFailToChatServer;
    engine::Subscription OnSendHelpMessageReceive;
    engine::Subscription OnChatHistoryReceive;
    engine::Subscription OnChatMessageReceive;
  } subs_;
};

TEST_F(ChatGame, ThePeerReadsTheQueryAndASecondConnectWhileOpenMakesNoSecondConnection) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(ConnectAndWelcome("team-7"));
  EXPECT_TRUE(Chat().IsConnectedToChatServer());
  EXPECT_TRUE(HasLog("[ChatController] -> Connecting To Chat Server!"));
  EXPECT_TRUE(HasLog("[ChatController] -> Socket Connected!"));
  nlohmann::json connections = Connections();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0]["room"], "team-7");
  // These are plain values, so the peer has undone both the escaping and the cipher. The numbers
  // arrive as text, and the empty userId is still present under its name.
  const nlohmann::json expected = {
      {"roomId", "team-7"}, {"userId", ""}, {"nickname", "Player"}, {"currentLevel", "12"}, {"highScore", "3400"}};
  EXPECT_EQ(connections[0]["query"], expected);

  // Cleared so that the missing "Connecting" line below speaks of the second call alone.
  game.world.ClearLog();
  // Another room is asked for on purpose: while the socket is open even that is ignored, and
  // moving to a new room takes a disconnect first.
  Chat().ConnectToChatServer("team-8", "", "Player", 12, 3400);
  StepUntil([] { return false; }, 30);
  EXPECT_EQ(Connections().size(), 1u);
  // Counts transports as well as room connections, so a second one that was opened but not
  // admitted would also be noticed.
  EXPECT_EQ(Server().State()["engineConnections"].size(), 1u);
  EXPECT_FALSE(HasLog("Connecting To Chat Server!"));
}

TEST_F(ChatGame, AWelcomeSortsItsHistoryAndReadsHelpEntriesWithoutRaisingThemAsMessages) {
  ASSERT_TRUE(peer.started);
  const WaitingHelpDTO help{LifeEarnTypes::GuildHelpRequest, "h-9", "s1", "Sam", 1, 2};
  // The times run 300, 50, 100, 200, 10, so the server's order differs from the sorted one. Types
  // 4 and 16 are kept, type 15 raises the help event and isn't kept, and type 3 leaves no trace.
  Server().Control("/history",
                   {{"room", "team-1"},
                    {"entries",
                     {Entry(4, {{"senderId", "a"}, {"senderName", "A"}, {"sentTimestamp", 300}, {"message", "later"}}),
                      Entry(15, {{"senderId", "b"},
                                 {"userId", "someone"},
                                 {"sentTimestamp", 50},
                                 {"waitingHelp", nlohmann::json::parse(engine::ToJson(help))}}),
                      Entry(4, {{"senderId", "c"}, {"senderName", "C"}, {"sentTimestamp", 100}, {"message", "first"}}),
                      Entry(16, {{"senderId", "srv"}, {"userId", "a"}, {"sentTimestamp", 200}, {"remainingCount", 2}}),
                      Entry(3, {{"senderId", "d"}, {"sentTimestamp", 10}})}}});
  // Built before connecting, so that the connect event itself is recorded.
  Recorder seen(Chat());
  ASSERT_TRUE(ConnectAndWelcome());
  // The help comes before the history line because entries are applied before the sort. The
  // welcome's own message event comes last, when the history is complete.
  const std::vector<std::string> expected = {"connect", "help for=someone h-9", "history online=1 4@100 16@200 4@300",
                                             "message WelcomeChat"};
  EXPECT_EQ(seen.seen, expected);
  ASSERT_EQ(Chat().ChatHistory().size(), 3u);
  // After sorting, index 0 is the type 4 entry sent at 100, which makes the cast valid.
  EXPECT_EQ(static_cast<const UpdateChatMessageDTO&>(*Chat().ChatHistory()[0].messageDto).message, "first");
}

TEST_F(ChatGame, AcknowledgementsAreReadOnlyForOK) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(ConnectAndWelcome());
  struct Case {
    const char* code;
    bool withEcho;
    bool processed;
    bool errorLine;
  };
  // "OK" and "0" are the same result written two ways. "7" is a number but not OK and "NoSuchCode"
  // is neither number nor name, so both end quietly. The last row says OK but brings no echo,
  // which throws and gives the error line.
  const Case cases[] = {
      {"OK", true, true, false},          {"0", true, true, false},  {"7", true, false, false},
      {"NoSuchCode", true, false, false}, {"0", false, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    Recorder seen(Chat());
    game.world.ClearLog();
    // A new text for each case keeps a late echo of an earlier case from being taken for this one.
    const std::string text = "msg-" + std::to_string(n++);
    Server().Control("/nextAck", {{"code", c.code}, {"withEcho", c.withEcho}});
    const std::size_t historyBefore = Chat().ChatHistory().size();
    Chat().SendTextMessageToChatServer(ChatMessageTypes::UpdateChat, UpdateChatMessageDTO("", "Player", text));
    // For the two quiet cases neither condition comes true, so the whole budget passes; that is
    // why the result isn't asserted.
    StepUntil([&] { return seen.Has("message UpdateChat " + text) || HasLog("Update chat ack"); }, 120);
    StepUntil([] { return false; }, 10);
    EXPECT_EQ(seen.Has("message UpdateChat " + text), c.processed) << c.code;
    EXPECT_EQ(HasLog("[ChatController] -> Update chat ack success -> Msg: "), c.processed) << c.code;
    // A refused message must leave the history alone, since sending by itself adds nothing.
    EXPECT_EQ(Chat().ChatHistory().size(), historyBefore + (c.processed ? 1 : 0)) << c.code;
    EXPECT_EQ(CountLog(engine::LogType::Error, "[ChatController] -> Update chat ack error -> Err: "),
              c.errorLine ? 1 : 0)
        << c.code;
    if (c.processed) {
      // The echo is the player's own, with the server's time.
      const auto& echo = *Chat().ChatHistory().back().messageDto;
      EXPECT_EQ(echo.senderId, game.User().GetUserId());
      EXPECT_GT(echo.sentTimestamp, 0);
    }
  }
}

TEST_F(ChatGame, APushFromAnotherMemberRaisesItsEvent) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(ConnectAndWelcome());
  Recorder seen(Chat());
  // The escaped space must arrive as "hi%20all": the controller hands the text on without
  // unescaping it.
  Server().Control(
      "/push",
      {{"room", "team-1"}, {"type", 4}, {"senderId", "m2"}, {"senderName", "Mo"}, {"body", {{"message", "hi%20all"}}}});
  Server().Control("/push", {{"room", "team-1"}, {"type", 8}, {"senderId", "m2"}, {"body", {{"kickUserId", "x"}}}});
  // The kick is pushed second, so once it has been seen the chat text should have arrived as well.
  ASSERT_TRUE(StepUntil([&] { return seen.Has("message KickFromGuild"); }));
  EXPECT_TRUE(seen.Has("message UpdateChat hi%20all"));
  // Two messages were raised but one was kept, because a kick has no place in the history.
  ASSERT_EQ(Chat().ChatHistory().size(), 1u);
  EXPECT_EQ(Chat().ChatHistory()[0].messageDto->senderName, "Mo");
  EXPECT_TRUE(HasLog("[ChatController] -> On update chat receive success -> Msg: "));
}

TEST_F(ChatGame, AHelpForThePlayerBecomesOneLifeOnTheLivesPage) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(game.OpenMenuAgain());
  game.Pager().SetCurrentMenuPage(MenuPages::LifeMenu);
  game.world.StepSeconds(1.0);
  ASSERT_TRUE(ConnectAndWelcome());
  const WaitingHelpDTO help{LifeEarnTypes::GuildHelpRequest, "h-1", "m2", "Mo", 1, 3};
  Recorder seen(Chat());
  // The same help goes first to someone else and then to the player. The chat raises both, so
  // picking out the player's own is the listener's work.
  for (const std::string& to : {std::string("someone-else"), game.User().GetUserId()}) {
    Server().Control(
        "/push",
        {{"room", "team-1"},
         {"type", 15},
         {"senderId", "m2"},
         {"senderName", "Mo"},
         {"body", {{"userId", to}, {"nickname", "Me"}, {"waitingHelp", nlohmann::json::parse(engine::ToJson(help))}}}});
  }
  // Waiting for both events makes the single life below mean that the other help was ignored, not
  // that it was still on its way.
  ASSERT_TRUE(StepUntil([&] { return seen.Count("help for=") == 2; }));
  // A few more frames let the lives page take up the change before its rows are counted.
  game.world.Step(5);
  ASSERT_EQ(game.User().GetLifeInventory().size(), 1u);
  EXPECT_EQ(game.User().GetLifeInventory()[0].id, "h-1");
  EXPECT_EQ(game.LifePage().RowCount(), 1u);
}

TEST_F(ChatGame, SendingWhileNotConnectedLogsAndSendsNothing) {
  ASSERT_TRUE(peer.started);
  // Before the first connect there is no socket at all; the second send below finds one that
  // exists but is closed. Both must end in the same error line.
  Chat().SendTextMessageToChatServer(ChatMessageTypes::UpdateChat, UpdateChatMessageDTO("", "Player", "lost"));
  EXPECT_EQ(
      CountLog(engine::LogType::Error, "[ChatController] -> SendTextMessageToChatServer -> Socket Not Connected!"), 1);
  ASSERT_TRUE(ConnectAndWelcome());
  Chat().DisconnectFromChatServer();
  // Building the recorder after the call is early enough, because the disconnect event is raised
  // in a later step and not inside DisconnectFromChatServer.
  Recorder seen(Chat());
  ASSERT_TRUE(StepUntil([&] { return seen.Count("disconnect") == 1; }));
  Chat().SendTextMessageToChatServer(ChatMessageTypes::UpdateChat, UpdateChatMessageDTO("", "Player", "lost"));
  // The log wasn't cleared, so 2 is the earlier line plus this one.
  EXPECT_EQ(CountLog(engine::LogType::Error, "SendTextMessageToChatServer -> Socket Not Connected!"), 2);
  // The room kept nothing: a new connection's welcome has no history.
  ASSERT_TRUE(ConnectAndWelcome());
  EXPECT_TRUE(Chat().ChatHistory().empty());
}

TEST_F(ChatGame, ADroppedTransportReconnectsAndAStoppedServerIsRetriedAtGrowingDelays) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(ConnectAndWelcome());
  Recorder seen(Chat());
  Server().Control("/drop");
  // The first connect happened before the recorder was built, so this one belongs to the new
  // connection.
  ASSERT_TRUE(StepUntil([&] { return seen.Has("connect"); }));
  const std::vector<std::string> expected = {"disconnect history=0", "reconnect_attempt", "reconnect", "connect"};
  // Just the first four lines are compared, since the welcome's lines may already follow them.
  EXPECT_EQ(std::vector<std::string>(seen.seen.begin(), seen.seen.begin() + 4), expected);
  EXPECT_TRUE(HasLog("[ChatController] -> Socket Reconnect Attempted!"));
  EXPECT_TRUE(HasLog("[ChatController] -> Socket Reconnected!"));
  EXPECT_TRUE(Chat().IsConnectedToChatServer());

  seen.seen.clear();
  seen.attemptTimes.clear();
  // Taken before the stop, so the first wait also includes the time the client needs to notice the
  // loss.
  const double stoppedAt = engine::Engine::Instance().GetTime().realtimeSinceStartup;
  Server().Stop();
  ASSERT_TRUE(StepUntil([&] { return seen.attemptTimes.size() >= 6; }, 3000));
  // Each wait is the back-off's: 1 s doubling to at most 5 s, each within half of itself; a
  // refused attempt ends within a few frames.
  const double bases[] = {1, 2, 4, 5, 5, 5};
  double previous = stoppedAt;
  for (std::size_t i = 0; i < 6; ++i) {
    const double wait = seen.attemptTimes[i] - previous;
    // For the third wait the base is 4, so it must last from 2 to 5 s: one and a half times 4 is
    // 6, but the cap is 5. The first may last from 0.5 to 1.5 s. The small extras allow for frame
    // steps and for the refused attempt itself.
    EXPECT_GE(wait, bases[i] * 0.5 - 0.02) << i;
    EXPECT_LE(wait, std::min(bases[i] * 1.5, 5.0) + 0.2) << i;
    previous = seen.attemptTimes[i];
  }
  EXPECT_FALSE(seen.Has("reconnect"));
  EXPECT_FALSE(Chat().IsConnectedToChatServer());
}

TEST_F(ChatGame, DisconnectEmptiesTheHistoryFirstAndAReplacedConnectingClientIsClosedAtThePeer) {
  ASSERT_TRUE(peer.started);
  // One entry is put in the room first; without it, a history of 0 at the disconnect would prove
  // nothing.
  Server().Control("/history", {{"room", "team-1"},
                                {"entries", {Entry(4, {{"senderId", "a"}, {"sentTimestamp", 5}, {"message", "x"}})}}});
  ASSERT_TRUE(ConnectAndWelcome());
  ASSERT_EQ(Chat().ChatHistory().size(), 1u);
  Recorder seen(Chat());
  Chat().DisconnectFromChatServer();
  EXPECT_TRUE(HasLog("[ChatController] -> DisconnectFromChatServer!"));
  ASSERT_TRUE(StepUntil([&] { return seen.Count("disconnect") == 1; }));
  // The whole list is compared, so a reconnect attempt after a wanted disconnect would fail here.
  EXPECT_EQ(seen.seen, std::vector<std::string>{"disconnect history=0"});
  EXPECT_TRUE(HasLog("[ChatController] -> Socket Disconnected!"));
  ASSERT_TRUE(StepUntil([&] { return OpenConnections() == 0; }));

  // A connection still waiting for the namespace is replaced: the peer sees it closed, and only
  // the new one is admitted.
  Server().Control("/hold", {{"on", true}});
  Chat().ConnectToChatServer("team-old", "", "Player", 1, 0);
  // Transports the peer has seen, and how many of them are open.
  auto transports = [&](std::size_t seen, int open) {
    const nlohmann::json state = Server().State();
    int n = 0;
    for (const auto& c : state["engineConnections"]) n += c["open"].get<bool>() ? 1 : 0;
    return state["engineConnections"].size() == seen && n == open;
  };
  // The list keeps closed transports as well: the first connection is closed and the waiting one
  // is open, which makes 2 seen and 1 open.
  ASSERT_TRUE(StepUntil([&] { return transports(2, 1); }));
  EXPECT_FALSE(Chat().IsConnectedToChatServer());
  Chat().ConnectToChatServer("team-new", "", "Player", 1, 0);
  // A third transport with still just one open shows that the waiting one was closed and not left
  // beside the new one.
  ASSERT_TRUE(StepUntil([&] { return transports(3, 1); }));
  Server().Control("/hold", {{"on", false}});
  Recorder after(Chat());
  ASSERT_TRUE(StepUntil([&] { return after.Has("message WelcomeChat"); }));
  // The extra steps give a second connect or welcome, as a forgotten client would cause, time to
  // show up in the counts below.
  StepUntil([] { return false; }, 30);
  EXPECT_EQ(after.Count("connect"), 1);
  EXPECT_EQ(after.Count("message WelcomeChat"), 1);
  int admittedOpen = 0;
  for (const auto& c : Connections()) {
    // The peer also lists connections that have ended, so those no longer connected are passed
    // over.
    if (c["connected"].get<bool>()) {
      ++admittedOpen;
      EXPECT_EQ(c["room"], "team-new");
    }
  }
  EXPECT_EQ(admittedOpen, 1);
}

// Peer text that does not read ends in the receive error line and changes nothing.
TEST_F(ChatGame, BrokenPeerTextEndsInTheErrorLineAndChangesNothing) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(ConnectAndWelcome());
  const std::string key = testing_support::ShippedChatKey(), iv = testing_support::ShippedChatIV();
  // Encrypt's result is used without a check, so the shipped key and IV must be usable for this
  // test to run.
  auto enc = [&](const std::string& plain) { return *Cipher::Encrypt(plain, key, iv); };
  const std::string deepWelcome = [&] {
    std::string inner = R"({"messageType":4,"messageData":"{}"})";
    // Each round puts the text so far into the history of a new welcome, ten levels in all. The
    // body is dumped to a string every time, so the quotes gain another layer of escaping per
    // level.
    for (int i = 0; i < 10; ++i) {
      inner =
          engine::Json({{"messageType", 1},
                        {"messageData",
                         engine::Json({{"chatHistory", engine::Json::array({engine::Json::parse(inner)})}}).dump()}})
              .dump();
    }
    return inner;
  }();
  struct Case {
    const char* what;
    std::string raw;
    bool errorLine;
  };
  // The rows go through the reader's stages in order. The first three are sent as they stand: 10
  // characters lack their padding, and the padded 12 hold 7 bytes, one short of an 8-byte block.
  // Those made with enc decipher well and fail later, in the wrapper, the body or a member. In the
  // last, a good entry comes before a broken one, and even the good one must not be kept.
  const Case cases[] = {
      {"bad Base64", "%%%not-base64", true},
      {"wrong padding", "QUJDREVGRw", true},
      {"not whole blocks", "QUJDREVGRw==", true},
      {"not JSON", enc("hello"), true},
      {"wrapper of the wrong shape", enc(R"({"messageType":"four","messageData":"{}"})"), true},
      {"body as an object", enc(R"({"messageType":4,"messageData":{"message":"x"}})"), true},
      {"body not JSON", enc(R"({"messageType":4,"messageData":"{oops"})"), true},
      {"member of the wrong type", enc(R"({"messageType":4,"messageData":"{\"message\":7}"})"), true},
      {"invalid UTF-8", enc("{\"messageType\":4,\"messageData\":\"{\\\"message\\\":\\\"\xFF\\\"}\"}"), true},
      {"a history entry that does not read",
       enc(engine::Json(
               {{"messageType", 1},
                {"messageData",
                 R"({"chatHistory":[{"messageType":4,"messageData":"{\"message\":\"ok\"}"},{"messageType":4,"messageData":"[1"}]})"}})
               .dump()),
       true},
  };
  for (const Case& c : cases) {
    Recorder seen(Chat());
    game.world.ClearLog();
    // "raw" makes the peer pass the text on unchanged, so the row alone decides what the client
    // gets.
    Server().Control("/push", {{"room", "team-1"}, {"raw", c.raw}});
    // This beginning is shared by the success and the error line, so a text wrongly accepted stops
    // the wait at once and fails on the count below.
    ASSERT_TRUE(StepUntil([&] { return HasLog("On update chat receive"); }, 300)) << c.what;
    EXPECT_EQ(CountLog(engine::LogType::Error, "[ChatController] -> On update chat receive error -> Err: "), 1)
        << c.what;
    EXPECT_TRUE(seen.seen.empty()) << c.what;
    EXPECT_TRUE(Chat().ChatHistory().empty()) << c.what;
    // An unreadable text is not a socket error, so the connection stays open for the next row.
    EXPECT_TRUE(Chat().IsConnectedToChatServer()) << c.what;
  }
  // A welcome nested deep in a history is read one level down and no further.
  Recorder seen(Chat());
  Server().Control("/push", {{"room", "team-1"}, {"raw", enc(deepWelcome)}});
  ASSERT_TRUE(StepUntil([&] { return seen.Count("history") == 1; }));
  // The inner welcome is skipped as a history entry, so the chat text at the bottom never appears.
  // The pushed body names no user count, which reads as 0.
  EXPECT_EQ(seen.seen, (std::vector<std::string>{"history online=0", "message WelcomeChat"}));
}

// A packet over the limit the server announced is an error; the client reconnects and reads on.
TEST_F(ChatGame, APacketOverTheAnnouncedLimitIsAnErrorAndTheChatReconnects) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(ConnectAndWelcome());
  // The limit comes from the server, so it is read after connecting; the check for more than 0
  // makes sure it was really received.
  const std::size_t limit = Chat().SocketManager()->MaxPayload();
  ASSERT_GT(limit, 0u);
  Recorder seen(Chat());
  // Ten characters over the limit, so the packet's size is at fault before its content matters.
  Server().Control("/push", {{"room", "team-1"}, {"raw", std::string(limit + 10, 'A')}});
  // The first welcome came before the recorder was built, so seeing one means that the client has
  // reconnected and been admitted again.
  ASSERT_TRUE(StepUntil([&] { return seen.Has("message WelcomeChat"); }, 1500));
  // The error is raised first, while the history still stands; the disconnect then empties it and
  // the retry follows.
  EXPECT_EQ(std::vector<std::string>(seen.seen.begin(), seen.seen.begin() + 3),
            (std::vector<std::string>{"error", "disconnect history=0", "reconnect_attempt"}));
  EXPECT_TRUE(HasLog("[ChatController] -> Socket error occurred -> Error: Status code from server: 0 and message: "));
  EXPECT_TRUE(Chat().IsConnectedToChatServer());
}

// A server that stops pinging for its announced interval and time-out is given up on.
TEST_F(ChatGame, AServerThatStopsPingingEndsTheTransport) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(ConnectAndWelcome());
  const double interval = Chat().SocketManager()->PingInterval();
  ASSERT_GT(interval, 0.0);
  Recorder seen(Chat());
  const double start = engine::Engine::Instance().GetTime().realtimeSinceStartup;
  // Frames far faster than real time: the peer's pings (every `interval` real seconds) never come.
  double endedAt = -1;
  // 400 frames of 0.25 s allow 100 s of game time, and the loop ends early at the first
  // disconnect. If none comes, endedAt stays -1 and the assertion after the loop fails.
  for (int i = 0; i < 400 && endedAt < 0; ++i) {
    game.world.Step(1, 0.25);
    if (seen.Count("disconnect") > 0) endedAt = engine::Engine::Instance().GetTime().realtimeSinceStartup;
  }
  ASSERT_GT(endedAt, 0);
  // The end must come after the interval plus 20 s of time-out, not before. The 0.5 s allowed
  // above that is two of these frames.
  EXPECT_GE(endedAt - start, interval + 20.0 - 0.01);
  EXPECT_LE(endedAt - start, interval + 20.0 + 0.5);
}

TEST(ChatSettings, AKeyOfTheWrongSizeIsReportedOnceAndKeepsTheChatOffline) {
  // Set before the game is built, because Awake reads the settings once. The text is 25 bytes
  // long, one more than the longer of the two accepted sizes.
  engine::Settings::Override("chat.cipherKey", "too-short-but-very-secret");
  testing_support::MenuGame other;
  // Clearing the override doesn't bring the chat back: the controller keeps the values and the
  // verdict it reached on waking.
  engine::Settings::ClearOverrides();
  ChatController& chat = *other.Registry().ChatController;
  EXPECT_EQ(other.world.CountLog(engine::LogType::Error, "the setting chat.cipherKey is not 16 or 24 bytes long"), 1);
  chat.ConnectToChatServer("team-1", "", "Player", 1, 0);
  EXPECT_TRUE(other.world.HasLog("the chat's cipher settings are not usable; not connecting"));
  // Still null, so the connect was refused before any client was created.
  EXPECT_EQ(chat.SocketManager(), nullptr);
  // Every line logged so far is searched, so a message that printed the key or the IV while
  // reporting the setting would fail here.
  for (const auto& entry : other.world.Log()) {
    EXPECT_EQ(entry.message.find("too-short-but-very-secret"), std::string::npos);
    EXPECT_EQ(entry.message.find(testing_support::ShippedChatIV()), std::string::npos);
  }
}

}  // namespace
