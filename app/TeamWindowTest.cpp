#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTestSupport.h"
#include "game/teams/screens/GuildAdvancedInfoPopup.h"
#include "game/teams/screens/GuildChangeTeamWarningPopup.h"
#include "game/teams/screens/GuildCreatePage.h"
#include "game/teams/screens/GuildInfoPage.h"
#include "game/teams/screens/GuildMemberItem.h"
#include "game/teams/screens/GuildMemberOperationsItem.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;
using testing_support::TeamBody;

// The team page and its popups as the window draws them, each kept as a picture for a look.
class TeamWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    engine::Settings::Override("testing.sessionToken", testing_support::kToken);
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    User().SetUserLevel(40);
    User().SetGold(1000);
  }
  void TearDown() override { engine::Settings::ClearOverrides(); }

  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  UserController& User() { return *Registry().UserController; }
  PopupController& Popups() { return *Registry().PopupController; }
  GuildMenuPage& Page() {
    return *engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/GuildMenuPage")->GetComponent<GuildMenuPage>();
  }
  bool Answered(const std::function<bool()>& done) { return testing_support::StepUntilAnswered(w.World(), done); }
  void Settle() {
    Answered([&] { return !Page().GetSceneReferences()._preloader->ActiveInHierarchy(); });
    int frames = 0;
    Answered([&] { return ++frames > 30; });
  }
  void Seed(const std::string& id, engine::Json body) {
    body["countryCode"] = User().GetCountryCode();
    backend.Teams([&](testing_support::FakeTeamWorld& t) { t.AddTeam(id, std::move(body)); });
  }
  // The menu again (the page arranges at the present level), with what it shows on its own closed.
  void OpenTeamPage() {
    Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), false);
    w.World().StepSeconds(GameWindow::kFadeSeconds + 0.5);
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
    for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 61) {
      colours.insert(static_cast<std::uint32_t>(shot.rgba[i]) << 16 |
                     static_cast<std::uint32_t>(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << name << " is (nearly) one flat colour";
  }

  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  GameWindow w;
};

TEST_F(TeamWindow, WithoutATeamTheSuggestionsTheCreationAndAClosedTeamsDetailsAreDrawn) {
  Seed("t1", TeamBody("Night Owls", 1, "L1", {"m1", "m2", "m3"}));
  Seed("t2", TeamBody("Quiet Harbour", 0, "L2", {"m4"}));
  Seed("t3", TeamBody("Brave Larks", 1, "L3"));
  OpenTeamPage();
  ASSERT_EQ(Page().CurrentGuildPage, GuildPages::GuildJoin);
  KeepShot("teams-suggestions");

  Page().OnGuildTabButtonClicked(2);
  Settle();
  ASSERT_EQ(Page().CurrentGuildPage, GuildPages::GuildCreate);
  Page().GetSceneReferences().GuildCreatePage->GetSceneReferences()._createGuildNameInputField->SetText("Happy Hens");
  KeepShot("teams-create");

  Popups().ShowGuildAdvancedInfoPopup(
      std::make_shared<GuildInfoAdvancedPopupArgs>("t2", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  auto* details = testing_support::StepUntilPopupShown<GuildAdvancedInfoPopup>(w.World());
  ASSERT_NE(details, nullptr);
  Answered([&] { return !details->MemberRows().empty(); });
  KeepShot("teams-details");
}

TEST_F(TeamWindow, ALeadersTeamWithTheBubbleOpenAndTheChangeTeamWarningAreDrawn) {
  Seed("t1", TeamBody("Home Team", 1, "", {"Maya", "Omar", "Lin", "Zoe"}, "Kai"));
  Seed("t2", TeamBody("Brave Larks", 1, "L3"));
  backend.Teams([&](testing_support::FakeTeamWorld& t) { t.PutPlayerInTeam(testing_support::kToken, "t1"); });
  User().SetGuildData(GuildDataDTO{"t1"});
  OpenTeamPage();
  Page().OnGuildTabButtonClicked(2);
  Settle();
  ASSERT_EQ(Page().CurrentGuildPage, GuildPages::GuildInfo);
  GuildInfoPage& info = *Page().GetSceneReferences().GuildInfoPage;
  ASSERT_GE(info.MemberRows().size(), 3u);
  info.OnGuildMemberItemClicked(*info.MemberRows()[2]->GetComponent<GuildMemberItem>());
  ASSERT_TRUE(info.GetSceneReferences()._guildMemberOperationsItem->IsShown());
  KeepShot("teams-my-team");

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

}  // namespace
}  // namespace orvane
