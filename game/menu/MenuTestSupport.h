#pragma once
// Test support for the menu: the game started headless through its real start-up until the menu
// has started, with the menu's components at hand and touches that go through the real input and
// event path (a tap presses in one frame and lifts in the next).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "game/core/PopupController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/LifeMenuPage.h"
#include "game/menu/MainMenuPage.h"
#include "game/menu/MenuSceneController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/rewards/LifeController.h"
#include "testing/MonetisationTestSupport.h"
#include "testing/TempDir.h"

namespace testing_support {

using namespace orvane;

// The component T on the active object at `path` ("MenuCanvas/SafeArea/..."), or null.
template <class T>
T* Find(const std::string& path) {
  engine::GameObject* go = engine::GameObject::Find(path);
  return go != nullptr ? go->GetComponent<T>() : nullptr;
}

inline constexpr const char* kMainPage = "MenuCanvas/SafeArea/PageStrip/MainMenuPage";
inline constexpr const char* kLifePage = "MenuCanvas/SafeArea/PageStrip/LifeMenuPage";
inline constexpr const char* kPlayButton = "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/PlayButton";
inline constexpr const char* kTabBar = "MenuCanvas/SafeArea/BottomBar";

// A data folder holding a stored profile (the file copy only, as after a lost preference store)
// made by `edit`, for profile values no setter reaches (the lives A/B group).
struct StoredProfile {
  explicit StoredProfile(const std::function<void(User&)>& edit) {
    std::ofstream(dir.Path() / "current_user") << testing_support::ProfileJson(0, edit);
  }
  testing_support::WorldOptions Options() const {
    testing_support::WorldOptions options;
    options.dataDir = dir.Path().string();
    return options;
  }
  testing_support::TempDir dir{"orvane-menu"};
};

class MenuGame : public testing_support::StartedGame {
 public:
  explicit MenuGame(testing_support::WorldOptions options = {},
                    const std::function<void(StartedGame&)>& atRegistry = {})
      : StartedGame(options, atRegistry) {}

  MenuSceneController& Menu() { return *Find<MenuSceneController>("MenuSceneController"); }
  MenuUI& Pager() { return *Find<MenuUI>("MenuUI"); }
  MainMenuPage& MainPage() { return *Find<MainMenuPage>(kMainPage); }
  LifeMenuPage& LifePage() { return *Find<LifeMenuPage>(kLifePage); }
  GoldBarUI& GoldBar() { return *Menu().GetSceneReferences()._goldBarUI; }
  LifeBarUI& LifeBar() { return *Menu().GetSceneReferences()._lifeBarUI; }
  LifeController& Lives() { return *Registry().LifeController; }
  int Now() { return Registry().TimeController->GetClientUTCTimestamp(); }

  // Sets the lives to `count` of the maximum, the next one due in a whole refill unit.
  void SetLives(int count) {
    const int missing = Lives().MaxLife() - count;
    User().SetFullLifeTimestamp(Now() + missing * LifeController::kUnitFillSeconds);
  }

  void TapScreen(engine::Vec2 point) {
    engine::Input::PressFinger(0, point);
    world.Step();
    engine::Input::ReleaseFinger(0, point);
    world.Step();
  }
  void Tap(engine::RectTransform* rect) {
    ASSERT_NE(rect, nullptr);
    TapScreen(engine::RectLayout::GetScreenCenter(rect));
  }
  void Tap(const engine::Component* component) {
    ASSERT_NE(component, nullptr);
    Tap(component->GetGameObject()->GetRectTransform());
  }
  void TapPath(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    Tap(go->GetRectTransform());
  }

  // A finger pressed at `start`, moved by `delta` in even steps over `seconds` of frames, then
  // lifted (or left down).
  void Drag(engine::Vec2 start, engine::Vec2 delta, double seconds, bool release = true) {
    const int steps = std::max(2, static_cast<int>(seconds * 60.0));
    engine::Input::PressFinger(0, start);
    world.Step();
    for (int i = 1; i <= steps; ++i) {
      engine::Input::MoveFinger(0, start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
      world.Step(1, seconds / steps);
    }
    if (release) {
      engine::Input::ReleaseFinger(0, start + delta);
      world.Step();
    }
  }

  // The popup on screen as T, or null.
  template <class T>
  T* ActivePopup() {
    return dynamic_cast<T*>(Popups().GetCurrentActivePopup());
  }

  // Steps until no popup is on screen (a closing popup included).
  bool StepUntilNoPopup(int frames = 600) {
    return world.StepUntil([&] { return !Popups().IsPopupActive(); }, frames);
  }
};

}  // namespace testing_support
