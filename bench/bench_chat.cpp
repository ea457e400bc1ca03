// The team chat's hot paths.
// - One 1 KB text message as it arrives: deciphered and read (wrapper and body), and as it leaves:
//   written and enciphered (goal: both together at most 50 us).
// - A welcome with 200 history entries read and its history sorted (goal: at most 5 ms).
// - The client's share of a frame while an idle connection is open to the local chat peer: one
//   Pump of the Socket.IO client (goal: at most 5 us). Needs Node and scripts/setup's packages.
// - The chat page of the shipped game: a history of 200 text messages built into bubbles and laid
//   out (goal: at most 16 ms); one live message added to a long list and followed (goal: at most
//   1 ms); one tick of the request button's countdown (goal: at most 20 us).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/SocketIoClient.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "engine/text/UrlEscape.h"
#include "engine/ui/Canvas.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/chat/ChatMessageBodies.h"
#include "game/teams/chat/ChatMessageReader.h"
#include "game/teams/chat/Cipher.h"
#include "game/teams/chat/GuildChatPage.h"
#include "testing/ChatServer.h"
#include "testing/ShippedGame.h"

namespace {

using namespace orvane;

const std::string kKey = "bench-key-24-bytes-long!";
const std::string kIV = "bench-iv";

std::string Wrapper(ChatMessageTypes type, const BaseChatMessageDTO& body) {
  return engine::ToJson(ChatMessageWrapperDTO(type, body.ToJsonValue().dump()));
}

void BM_ChatMessageRoundTrip1KB(benchmark::State& state) {
  const UpdateChatMessageDTO message("u1", "Ann", engine::UrlEscape(std::string(700, 'a') + " and some words"));
  const std::string wire = *Cipher::Encrypt(Wrapper(ChatMessageTypes::UpdateChat, message), kKey, kIV);
  state.counters["wire_bytes"] = static_cast<double>(wire.size());
  for (auto _ : state) {
    std::string out = *Cipher::Encrypt(Wrapper(ChatMessageTypes::UpdateChat, message), kKey, kIV);
    IncomingChatMessage in = ChatMessageReader::ReadEnciphered(out, kKey, kIV);
    benchmark::DoNotOptimize(in);
  }
}
BENCHMARK(BM_ChatMessageRoundTrip1KB)->Unit(benchmark::kMicrosecond);

// The two halves apart, and the cipher alone: Triple DES is what the time goes to.
void BM_ChatMessageIn1KB(benchmark::State& state) {
  const UpdateChatMessageDTO message("u1", "Ann", engine::UrlEscape(std::string(700, 'a') + " and some words"));
  const std::string wire = *Cipher::Encrypt(Wrapper(ChatMessageTypes::UpdateChat, message), kKey, kIV);
  for (auto _ : state) {
    IncomingChatMessage in = ChatMessageReader::ReadEnciphered(wire, kKey, kIV);
    benchmark::DoNotOptimize(in);
  }
}
BENCHMARK(BM_ChatMessageIn1KB)->Unit(benchmark::kMicrosecond);

void BM_ChatMessageOut1KB(benchmark::State& state) {
  const UpdateChatMessageDTO message("u1", "Ann", engine::UrlEscape(std::string(700, 'a') + " and some words"));
  for (auto _ : state) {
    std::string out = *Cipher::Encrypt(Wrapper(ChatMessageTypes::UpdateChat, message), kKey, kIV);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ChatMessageOut1KB)->Unit(benchmark::kMicrosecond);

void BM_ChatCipherOnly1KB(benchmark::State& state) {
  const std::string plain(1024, 'a');
  for (auto _ : state) {
    std::optional<std::string> out = Cipher::Encrypt(plain, kKey, kIV);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ChatCipherOnly1KB)->Unit(benchmark::kMicrosecond);

void BM_ChatWelcomeOf200Entries(benchmark::State& state) {
  std::vector<ChatMessageWrapperDTO> history;
  for (int i = 0; i < 200; ++i) {
    UpdateChatMessageDTO entry("u" + std::to_string(i % 7), "Member", "message%20number%20" + std::to_string(i));
    entry.sentTimestamp = 1767225600 + (i * 7919) % 1000;
    history.emplace_back(ChatMessageTypes::UpdateChat, entry.ToJsonValue().dump());
  }
  const WelcomeChatMessageDTO welcome("srv", "Server", 12, history, {});
  const std::string wire = *Cipher::Encrypt(Wrapper(ChatMessageTypes::WelcomeChat, welcome), kKey, kIV);
  state.counters["wire_bytes"] = static_cast<double>(wire.size());
  for (auto _ : state) {
    IncomingChatMessage in = ChatMessageReader::ReadEnciphered(wire, kKey, kIV);
    std::vector<ChatMessageDTO> sorted;
    sorted.reserve(in.history.size());
    for (const IncomingChatMessage& entry : in.history) sorted.emplace_back(entry.type, entry.body);
    ChatController::SortHistory(sorted);
    benchmark::DoNotOptimize(sorted);
  }
}
BENCHMARK(BM_ChatWelcomeOf200Entries)->Unit(benchmark::kMillisecond);

void BM_ChatIdleConnectionFrame(benchmark::State& state) {
  testing_support::ChatServer server(kKey, kIV);
  if (!server.Start()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  engine::SocketIoOptions options;
  options.allowPlainLoopback = true;
  options.query.emplace_back("roomId", engine::UrlEscape(*Cipher::Encrypt("bench", kKey, kIV)));
  auto client = engine::SocketIoClient::Create(server.Url() + "/socket.io/", options);
  auto socket = client->Socket("/orvanechat");
  client->Open();
  for (int i = 0; i < 2000 && !socket->Connected(); ++i) {
    client->WaitForActivity(5);
    client->Pump();
  }
  if (!socket->Connected()) {
    state.SkipWithError("the chat peer did not admit the connection");
    return;
  }
  for (auto _ : state) client->Pump();
  state.counters["still_open"] = socket->Connected() ? 1 : 0;
}
BENCHMARK(BM_ChatIdleConnectionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

using namespace orvane;

// The shipped game at the menu, with its team page's chat page holding a team of 20 members.
orvane::GuildChatPage* ChatPageOf(testing_support::ShippedGame& game, benchmark::State& state) {
  engine::PersistentFiles::SetDurableWrites(false);
  engine::Preferences::Store().SetDurable(false);
  if (!game.Start()) {
    state.SkipWithError("the game did not reach the menu");
    return nullptr;
  }
  engine::GameObject* go = engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/GuildMenuPage");
  auto* menu = go != nullptr ? go->GetComponent<GuildMenuPage>() : nullptr;
  GuildChatPage* page = menu != nullptr ? menu->GetSceneReferences().GuildChatPage.Get() : nullptr;
  if (page == nullptr) {
    state.SkipWithError("no chat page");
    return nullptr;
  }
  GuildInfoDTO team;
  team.guildId = "t1";
  team.guild.guildName = "Bench Team";
  for (int i = 0; i < 20; ++i) team.guild.members.push_back(GuildMemberDTO{"m" + std::to_string(i)});
  menu->SetGuildInfo(team);
  // Teams open at this level: the team page's active state shows, and the chat page starts.
  ControllerManager::Instance()->UserController->SetUserLevel(20);
  menu->ArrangeAppropriateUI();
  game.World().Step(2);
  return page;
}

std::vector<ChatMessageDTO> TextHistory(int count) {
  std::vector<ChatMessageDTO> history;
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_shared<UpdateChatMessageDTO>(
        "m" + std::to_string(i % 20), "Member " + std::to_string(i % 20),
        engine::UrlEscape("message number " + std::to_string(i) + (i % 3 == 0 ? " with a longer tail of words" : "")));
    entry->sentTimestamp = 1767225600 + i;
    history.emplace_back(ChatMessageTypes::UpdateChat, entry);
  }
  return history;
}

void BM_ChatPageHistoryOf200Texts(benchmark::State& state) {
  testing_support::ShippedGame game;
  GuildChatPage* page = ChatPageOf(game, state);
  if (page == nullptr) return;
  ChatController& chat = *ControllerManager::Instance()->ChatController;
  const std::vector<ChatMessageDTO> history = TextHistory(200);
  for (auto _ : state) {
    chat.OnChatHistoryReceive.Invoke(history, 5);
    engine::Canvas::ForceUpdateCanvases();
    state.PauseTiming();
    game.World().Step(1);  // the replaced bubbles' memory is freed at the end of the frame
    state.ResumeTiming();
  }
  if (page->ChatItems().size() != 200) state.SkipWithError("the list does not hold 200 bubbles");
}
BENCHMARK(BM_ChatPageHistoryOf200Texts)->Unit(benchmark::kMillisecond);

void BM_ChatPageLiveTextOnALongList(benchmark::State& state) {
  testing_support::ShippedGame game;
  GuildChatPage* page = ChatPageOf(game, state);
  if (page == nullptr) return;
  ChatController& chat = *ControllerManager::Instance()->ChatController;
  chat.OnChatHistoryReceive.Invoke(TextHistory(200), 5);
  game.World().Step(1);
  const UpdateChatMessageDTO live("m3", "Member 3", engine::UrlEscape("a live message of a usual length, just typed"));
  for (auto _ : state) {
    chat.OnChatMessageReceive.Invoke(ChatMessageTypes::UpdateChat, live);
    engine::Canvas::ForceUpdateCanvases();
  }
  state.counters["bubbles"] = static_cast<double>(page->ChatItems().size());
}
BENCHMARK(BM_ChatPageLiveTextOnALongList)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ChatPageRequestCountdownTick(benchmark::State& state) {
  testing_support::ShippedGame game;
  GuildChatPage* page = ChatPageOf(game, state);
  if (page == nullptr) return;
  ControllerManager& registry = *ControllerManager::Instance();
  registry.UserController->SetGuildHelpNextRequestTimestamp(registry.TimeController->GetClientUTCTimestamp() +
                                                            3 * 3600);
  for (auto _ : state) page->UpdateRequestHelpUI();
}
BENCHMARK(BM_ChatPageRequestCountdownTick)->Unit(benchmark::kMicrosecond);

}  // namespace
