/*
 * Runs the game in a real window against a backend and a chat peer held by the test, and checks
 * the team page, its popups and its chat both by state and by picture. Each test seeds teams
 * first, then opens the page through the menu, switches tabs or pushes events, steps frames until
 * the result shows, and keeps a shot. The chat test goes on to type, send and cancel a message
 * with the keyboard strip. All helpers work on one window and its world, so waiting means stepping
 * that world.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/KeyboardScreen.h"
#include "app/WindowTestSupport.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/net/SocketIoClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/TimeController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTestSupport.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/screens/GuildAdvancedInfoPopup.h"
#include "game/teams/screens/GuildChangeTeamWarningPopup.h"
#include "game/teams/screens/GuildCreatePage.h"
#include "game/teams/screens/GuildInfoPage.h"
#include "game/teams/screens/GuildMemberItem.h"
#include "game/teams/screens/GuildMemberOperationsItem.h"
#include "testing/BackendTestSupport.h"
#include "testing/ChatServer.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;
using testing_support::TeamBody;

// The team page and its popups as the window draws them, each kept as a picture for a look.
class TeamWindow : public ::testing::Test {
 protected:
  // The servers are up and the settings point at them before StartGame, so the game starts with
  // these addresses and this token. A chat peer that does not start leaves the set-up running,
  // since two of the three tests need no chat; the chat test asserts Running itself.
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    // The chat peer on 127.0.0.1 speaks for the other members; the game's chat is pointed at it
    // before it starts.
    if (chatPeer.Start()) {
      engine::Settings::Override("chat.serverUrl", chatPeer.Url());
      engine::Settings::Override(std::string(ChatController::kAllowPlainLoopbackSetting), "true");
    }
    engine::Settings::Override("testing.sessionToken", testing_support::kToken);
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    User().SetUserLevel(40);
    User().SetGold(1000);
  }
  // The overrides are static and outlive the fixture, so without this the next test would begin
  // with this one's token and chat address.
  void TearDown() override { engine::Settings::ClearOverrides(); }

  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  UserController& User() { return *Registry().UserController; }
  PopupController& Popups() { return *Registry().PopupController; }
  // Looked up at each call rather than kept, because OpenTeamPage opens the menu scene again and a
  // kept reference could belong to the earlier one.
  GuildMenuPage& Page() {
    return *engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/GuildMenuPage")->GetComponent<GuildMenuPage>();
  }
  bool Answered(const std::function<bool()>& done) { return testing_support::StepUntilAnswered(w.World(), done); }
  // Two waits: first until the page's preloader is hidden, then until a counter passes 30, which
  // is the 31st check of the condition. The second gives what the answer started time to finish.
  void Settle() {
    Answered([&] { return !Page().GetSceneReferences()._preloader->ActiveInHierarchy(); });
    int frames = 0;
    Answered([&] { return ++frames > 30; });
  }
  // Replaces any country in the body with the player's own, so every seeded team shares it. It
  // reads the user's data, so the game must have been started.
  void Seed(const std::string& id, engine::Json body) {
    body["countryCode"] = User().GetCountryCode();
    backend.Teams([&](testing_support::FakeTeamWorld& t) { t.AddTeam(id, std::move(body)); });
  }
  // The menu again (the page arranges at the present level), with what it shows on its own closed.
  void OpenTeamPage() {
    Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), false);
    w.World().StepSeconds(GameWindow::kFadeSeconds + 0.5);
    // Closing one popup may let another come up, so three frames pass before the next check. The
    // limit of ten keeps a popup that returns each time from holding the test forever.
    for (int i = 0; i < 10 && Popups().IsPopupActive(); ++i) {
      Popups().CloseActivePopupImmediate(nullptr);
      w.World().Step(3);
    }
    engine::GameObject::Find("MenuUI")->GetComponent<MenuUI>()->OnGuildMenuPageButtonClicked();
    w.World().StepSeconds(1.0);
    Settle();
  }
  // A picture of more than a few colours, kept under `name`.
  void KeepShot(const std::string& name) {
    w.World().StepSeconds(0.5);
    const Screenshot shot = w.Shoot();
    shot.Keep(name);
    std::set<std::uint32_t> colours;
    // Looks at every 61st pixel, at four bytes each. As 61 is prime, the samples shift sideways
    // from row to row unless the width is a multiple of it. Alpha is left out of the packed value:
    // red 255, green 128, blue 0 gives 0xFF8000.
    for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 61) {
      colours.insert(static_cast<std::uint32_t>(shot.rgba[i]) << 16 |
                     static_cast<std::uint32_t>(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << name << " is (nearly) one flat colour";
  }

  // Steps frames until `done`, waiting for the chat's socket and the backend between them.
  bool ChatStep(const std::function<bool()>& done, int maxFrames = 900) {
    // The condition is checked before the first step, so one that already holds costs no frame,
    // and once more after the loop, so a result of the last frame still counts. With a condition
    // that is always false this is a plain run of maxFrames frames.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (engine::SocketIoClient* client = Registry().ChatController->SocketManager()) client->WaitForActivity(3);
      Answered([&] { return true; });
      w.World().Step();
    }
    return done();
  }

  // Members are destroyed in reverse order, so the window and its game go first and the two
  // servers they talk to go after them.
  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  // Read while the fixture is being built, before SetUp overrides anything, so the peer takes the
  // key and IV that the settings hold at that moment.
  testing_support::ChatServer chatPeer{engine::Settings::GetString("chat.cipherKey"),
                                       engine::Settings::GetString("chat.cipherIV")};
  GameWindow w;
};

TEST_F(TeamWindow, WithoutATeamTheSuggestionsTheCreationAndAClosedTeamsDetailsAreDrawn) {
  Seed("t1", TeamBody("Night Owls", 1, "L1", {"m1", "m2", "m3"}));
  Seed("t2", TeamBody("Quiet Harbour", 0, "L2", {"m4"}));
  Seed("t3", TeamBody("Brave Larks", 1, "L3"));
  OpenTeamPage();
  ASSERT_EQ(Page().CurrentGuildPage, GuildPages::GuildJoin);
  KeepShot("teams-suggestions");

  // Tab 2 depends on membership: without a team it leads to the creation page, while in the
  // leader's test below the same index leads to the player's own team.
  Page().OnGuildTabButtonClicked(2);
  Settle();
  ASSERT_EQ(Page().CurrentGuildPage, GuildPages::GuildCreate);
  Page().GetSceneReferences().GuildCreatePage->GetSceneReferences()._createGuildNameInputField->SetText("Happy Hens");
  KeepShot("teams-create");

  Popups().ShowGuildAdvancedInfoPopup(
      std::make_shared<GuildInfoAdvancedPopupArgs>("t2", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  auto* details = testing_support::StepUntilPopupShown<GuildAdvancedInfoPopup>(w.World());
  ASSERT_NE(details, nullptr);
  // The popup is shown before its member list has arrived, so the shot waits for the first rows.
  Answered([&] { return !details->MemberRows().empty(); });
  KeepShot("teams-details");
}

TEST_F(TeamWindow, ALeadersTeamWithTheBubbleOpenAndTheChangeTeamWarningAreDrawn) {
  Seed("t1", TeamBody("Home Team", 1, "", {"Maya", "Omar", "Lin", "Zoe"}, "Kai"));
  Seed("t2", TeamBody("Brave Larks", 1, "L3"));
  // Membership is set on both sides, in the backend's world and in the client's user data, and
  // before the page is opened, so that the two agree when it loads.
  backend.Teams([&](testing_support::FakeTeamWorld& t) { t.PutPlayerInTeam(testing_support::kToken, "t1"); });
  User().SetGuildData(GuildDataDTO{"t1"});
  OpenTeamPage();
  Page().OnGuildTabButtonClicked(2);
  Settle();
  ASSERT_EQ(Page().CurrentGuildPage, GuildPages::GuildInfo);
  GuildInfoPage& info = *Page().GetSceneReferences().GuildInfoPage;
  // The click below takes the row at index 2, so at least three rows must exist.
  ASSERT_GE(info.MemberRows().size(), 3u);
  info.OnGuildMemberItemClicked(*info.MemberRows()[2]->GetComponent<GuildMemberItem>());
  ASSERT_TRUE(info.GetSceneReferences()._guildMemberOperationsItem->IsShown());
  KeepShot("teams-my-team");

  // A copy of the page's own team data, so the popup's arguments do not share the page's object.
  // The other team is filled by hand with just an id, a name and a badge.
  auto current = std::make_shared<GuildInfoDTO>(*Page().GuildInfo);
  auto other = std::make_shared<GuildInfoDTO>();
  other->guildId = "t2";
  other->guild.guildName = "Brave Larks";
  other->guild.badgeId = 12;
  Popups().ShowGuildChangeTeamWarningPopup(
      std::make_shared<GuildChangeTeamAlertPopupArgs>(current, other, nullptr, nullptr, nullptr));
  ASSERT_NE(testing_support::StepUntilPopupShown<GuildChangeTeamWarningPopup>(w.World()), nullptr);
  KeepShot("teams-change-warning");
}

TEST_F(TeamWindow, TheChatWithBubblesNoticesAndCardsIsDrawn) {
  ASSERT_TRUE(chatPeer.Running()) << chatPeer.Error();
  Seed("t1", TeamBody("Home Team", 1, "", {"m1", "m2", "m3"}));
  backend.Teams([&](testing_support::FakeTeamWorld& t) { t.PutPlayerInTeam(testing_support::kToken, "t1"); });
  User().SetGuildData(GuildDataDTO{"t1"});
  const int now = Registry().TimeController->GetClientUTCTimestamp();
  // Builds a text entry sent `ago` seconds before now: 5400 is ninety minutes, 3000 fifty and 1200
  // twenty. Messages are percent-encoded, so "Good%20morning%20team%21" stands for "Good morning
  // team!".
  auto text = [&](const std::string& id, const std::string& name, int ago, const std::string& message) {
    return nlohmann::json{
        {"type", 4},
        {"body", {{"senderId", id}, {"senderName", name}, {"sentTimestamp", now - ago}, {"message", message}}}};
  };
  // Set before the page is opened, so the history is already there when the wait for the first
  // three chat items begins.
  chatPeer.Control(
      "/history",
      {{"room", "t1"},
       {"entries",
        {text("m1", "Maya", 5400, "Good%20morning%20team%21"),
         text("", "Player", 3000, "Hi%20all%2C%20who%20needs%20lives%3F"),
         text("m2", "Omar", 1200,
              "I%20do%21%20Level%20212%20is%20so%20hard%2C%20I%20tried%20it%20ten%20times%20today."),
         {{"type", 16},
          {"body", {{"userId", "m2"}, {"userName", "Omar"}, {"remainingCount", 3}, {"helpedMembers", {"m1"}}}}}}}});
  OpenTeamPage();
  GuildChatPage& chat = *Page().GetSceneReferences().GuildChatPage;
  ASSERT_TRUE(ChatStep([&] { return chat.ChatItems().size() >= 3; }));
  // An event may land in any of the three lists, so the wait is for their sum to grow. This also
  // keeps the order, as the next event is pushed after this one has shown or the frames have run
  // out.
  auto push = [&](int type, const std::string& id, const std::string& name, nlohmann::json body) {
    const std::size_t items = chat.ChatItems().size() + chat.HelpItemCount() + chat.ApplyItemCount();
    chatPeer.Control("/push", {{"room", "t1"}, {"type", type}, {"senderId", id}, {"senderName", name}, {"body", body}});
    ChatStep([&] { return chat.ChatItems().size() + chat.HelpItemCount() + chat.ApplyItemCount() > items; });
  };
  push(5, "n1", "Nia", {{"guildMember", {{"memberId", "n1"}, {"nickname", "Nia"}, {"currentLevel", 7}}}});
  push(4, "n1", "Nia", {{"message", "Thanks%20for%20having%20me%20%3Cb%3E%3A%29%3C%2Fb%3E"}});
  push(14, "m3", "Lin", {});
  push(11, "x9", "Xan", {{"userId", "x9"}, {"nickname", "Xan"}});
  // Thirty further frames let a repeated item turn up before the exact counts. Four history
  // entries and four pushes make eight, which is 5 + 2 + 1: one item for each entry.
  ChatStep([] { return false; }, 30);
  EXPECT_EQ(chat.ChatItems().size(), 5u);
  EXPECT_EQ(chat.HelpItemCount(), 2u);
  EXPECT_EQ(chat.ApplyItemCount(), 1u);
  // An application does not move the list; the player scrolls down to it.
  GuildBasePage::ResetScrollRectReverse(chat.GetSceneReferences()._guildChatScrollRect.Get());
  KeepShot("teams-chat");

  // The send button opens the keyboard; the window's text input types into it and its strip
  // shows the line; Return sends it.
  orvane_app::KeyboardScreen* keyboard = orvane_app::KeyboardScreen::Open();
  chat.OnChatMessageButtonClicked();
  // The three parts join to "See you at <b>level 300</b>!!". Backspace then removes one "!", and
  // the "|" expected at the end of the line is the caret. Frames are stepped after each input so
  // that it is taken up before the next.
  for (const char* part : {"See you ", "at <b>level 300</b>", "!!"}) {
    engine::Input::TypeText(part);
    w.World().Step(2);
  }
  engine::Input::PressKey(engine::KeyCode::Backspace);
  w.World().Step(1);
  engine::Input::ReleaseKey(engine::KeyCode::Backspace);
  w.World().Step(1);
  ASSERT_TRUE(keyboard->Strip()->ActiveInHierarchy());
  EXPECT_EQ(keyboard->Line()->GetText(), "See you at <b>level 300</b>!|");
  KeepShot("teams-chat-keyboard");
  // Counted before Return is pressed, so that the wait below can tell the sent message's item from
  // the earlier ones.
  const std::size_t items = chat.ChatItems().size();
  engine::Input::PressKey(engine::KeyCode::Return);
  w.World().Step(1);
  engine::Input::ReleaseKey(engine::KeyCode::Return);
  ASSERT_TRUE(ChatStep([&] { return chat.ChatItems().size() > items; }));
  EXPECT_FALSE(keyboard->Strip()->ActiveInHierarchy());

  // Escape through the window's queue cancels the typing and goes no further: the game does not
  // also take it as the back key, and nothing is sent.
  w.Input().SetKeyFilter(&orvane_app::KeyboardScreen::TakeKey);
  chat.OnChatMessageButtonClicked();
  engine::Input::TypeText("never sent");
  w.World().Step(2);
  ASSERT_TRUE(keyboard->Strip()->ActiveInHierarchy());
  const std::size_t sent = chat.ChatItems().size();
  // Both halves of the key stroke are sent, since a release that got through without its press
  // would also reach the game.
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_ESCAPE;
    w.Input().Handle(w.World().Engine(), e);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape)) << "the game never sees the key";
    w.World().Step(1);
  }
  EXPECT_FALSE(keyboard->Strip()->ActiveInHierarchy()) << "the typing is cancelled";
  // An absence can't be waited for, so thirty frames pass to give a wrongly sent message time to
  // appear before the count is compared.
  ChatStep([] { return false; }, 30);
  EXPECT_EQ(chat.ChatItems().size(), sent);
  // The filter comes off before its keyboard is destroyed, so no later key is handed to a screen
  // that is gone.
  w.Input().SetKeyFilter(nullptr);
  engine::Destroy(keyboard->GetGameObject());
}

}  // namespace
}  // namespace orvane
