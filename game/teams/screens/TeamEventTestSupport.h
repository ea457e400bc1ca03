#pragma once
// Test support for the team event screens: the shipped game started against the fake backend, the
// player in a team, the menu opened again for the event the backend names, and taps through the
// real input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/MenuSceneController.h"
#include "game/teams/GuildTestSupport.h"
#include "game/teams/screens/GuildStarChestBarUI.h"
#include "game/teams/screens/GuildTournamentBarUI.h"

namespace testing_support {

class TeamEventGame : public TeamGame {
 public:
  explicit TeamEventGame(FakeTeamEvent event, bool inTeam = true) {
    Seed("t1", TeamBody("Ants", 1, "lead1", {"m2"}));
    w.backend.Teams([&](FakeTeamWorld& t) { t.SetEvent(event); });
    if (inTeam) {
      EXPECT_EQ(Join("t1"), orvane::ReturnCodes::OK);
    }
    EXPECT_TRUE(OpenMenu());
    DismissPopups();
  }

  // Takes away what the menu's start put up (its automatic offer), so taps reach the menu.
  void DismissPopups() {
    Popups().ClearPopupQueue();
    Popups().CloseActivePopupImmediate(nullptr);
    w.world.Step(2);
  }

  // Opens the menu scene again (its start asks for the team event) and lets the answers land.
  bool OpenMenu() {
    w.loader->OpenScene(std::string(orvane::GameConstants::TOKEN_SCENE_NAME_MENU), false);
    const bool opened = w.StepUntil([&] { return !w.loader->IsChangingScene(); });
    Settle();
    return opened;
  }

  orvane::PopupController& Popups() { return *w.registry->PopupController; }
  orvane::MenuSceneController& Menu() {
    return *engine::Engine::Instance().FindObjectOfType<orvane::MenuSceneController>();
  }
  orvane::GoldBarUI& GoldBar() { return *Menu().GetSceneReferences()._goldBarUI; }
  orvane::LifeBarUI& LifeBar() { return *Menu().GetSceneReferences()._lifeBarUI; }
  orvane::GuildStarChestBarUI* ChestBar() {
    engine::GameObject* slot = Menu().GetSceneReferences()._guildStarChestBarUI.Get();
    return slot != nullptr ? slot->GetComponent<orvane::GuildStarChestBarUI>() : nullptr;
  }
  orvane::GuildTournamentBarUI* TournamentBar() {
    engine::GameObject* slot = Menu().GetSceneReferences()._guildTournamentBarUI.Get();
    return slot != nullptr ? slot->GetComponent<orvane::GuildTournamentBarUI>() : nullptr;
  }

  template <class T>
  T* ActivePopup() {
    return dynamic_cast<T*>(Popups().GetCurrentActivePopup());
  }
  // Steps until a T is on screen and its show animation is over.
  template <class T>
  T* WaitForPopup(int frames = 1200) {
    if (!w.StepUntil([&] { return ActivePopup<T>() != nullptr; }, frames)) return nullptr;
    w.world.StepSeconds(0.4);
    return ActivePopup<T>();
  }
  bool StepUntilNoPopup(int frames = 1200) {
    return w.StepUntil([&] { return !Popups().IsPopupActive(); }, frames);
  }

  // A tap on the centre of the component's rectangle: down in one frame, up in the next.
  void Tap(const engine::Component* component) {
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(component->GetGameObject()->ActiveInHierarchy()) << component->GetGameObject()->GetName();
    const engine::Vec2 point = engine::RectLayout::GetScreenCenter(component->GetGameObject()->GetRectTransform());
    engine::Input::PressFinger(0, point);
    w.world.Step();
    engine::Input::ReleaseFinger(0, point);
    w.world.Step();
  }
  void PressBack() {
    engine::Input::PressBack();
    w.world.Step(2);
  }

  // The floating message's text.
  std::string InfoText() {
    engine::Text* text = w.registry->InformationTextController->GetSceneReferences()._informationText.Get();
    return text != nullptr ? text->GetText() : std::string();
  }
  int SupportLines(const std::string& part) const {
    int n = 0;
    for (const std::string& line : w.supportLines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

inline bool IsShown(const engine::Component* component) {
  return component != nullptr && component->GetGameObject()->ActiveInHierarchy();
}
inline bool IsShown(const engine::GameObject* go) { return go != nullptr && go->ActiveInHierarchy(); }

}  // namespace testing_support
