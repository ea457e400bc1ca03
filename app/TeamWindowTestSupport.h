#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Settings.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTestSupport.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {

// The team screens as the window draws them, each kept as a picture for a look: the game started
// in a window against the fake backend, the player at level 40 with 1000 gold. The team page's
// and the team events' window tests share this suite.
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
    w.World().StepSeconds(testing_support::GameWindow::kFadeSeconds + 0.5);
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
    const testing_support::Screenshot shot = w.Shoot();
    shot.Keep(name);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 61) {
      colours.insert(static_cast<std::uint32_t>(shot.rgba[i]) << 16 |
                     static_cast<std::uint32_t>(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << name << " is (nearly) one flat colour";
  }

  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  testing_support::GameWindow w;
};

}  // namespace orvane
