#pragma once
// Test support for the daily gifts: the shipped start-up into the menu against a fake backend on
// loopback (so the claims really go out and come back signed), with the menu's bars at hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Settings.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/TimeController.h"
#include "game/menu/MenuTestSupport.h"
#include "game/profile/UserController.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace testing_support {

// The backend must outlive the game, and be pointed at before the game starts.
struct GiftBackend {
  GiftBackend() : backend(kPepper, kAdminKey) {
    EXPECT_TRUE(backend.Start());
    UseBackend(backend);
    engine::Settings::Override("testing.sessionToken", kToken);
  }
  ~GiftBackend() { engine::Settings::ClearOverrides(); }
  FakeBackend backend;
};

class GiftGame : public GiftBackend, public MenuGame {
 public:
  explicit GiftGame(testing_support::WorldOptions options = {},
                    const std::function<void(StartedGame&)>& atRegistry = {})
      : MenuGame(options, atRegistry) {}

  ConfigController& Config() { return *Registry().ConfigController; }
  static void SetOnline(bool online) {
    platform::SimulatedInternetReachability::Current()->SetInternetReachability(
        online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
               : platform::NetworkReachability::NotReachable);
  }
  // Steps frames, letting each wait for the network, until `done`.
  bool StepUntilAnswered(const std::function<bool()>& done, int maxFrames = 3000) {
    return testing_support::StepUntilAnswered(world, done, maxFrames);
  }
  bool Tap(engine::GameObject* root, const std::string& name) { return TapNamed(world, root, name); }
  bool Tap(const engine::Component* popup, const std::string& name) {
    return popup != nullptr && Tap(popup->GetGameObject(), name);
  }
  using MenuGame::Tap;
  template <class T>
  static T* FindIn(const engine::Component* root, const std::string& name) {
    engine::GameObject* found = root != nullptr ? FindNamed(root->GetGameObject(), name) : nullptr;
    return found != nullptr ? found->GetComponent<T>() : nullptr;
  }
  bool HasSupportLine(const std::string& text) const { return SupportLinesContaining(text) > 0; }
  // Goes to the menu again; a timed offer the menu puts up by itself on the way is closed by its
  // close button, as a player not buying it would.
  bool OpenMenuAgain() {
    if (!MenuGame::OpenMenuAgain()) return false;
    world.StepUntil([] { return testing_support::ActivePopup<orvane::OfferPopup>() != nullptr; }, 60);
    while (testing_support::ActivePopup<orvane::OfferPopup>() != nullptr) {
      if (!CloseOfferPopupByTouch(world)) return false;
    }
    return true;
  }
  // Goes to the menu again with the second session and the level set, so a due gift is offered.
  bool VisitMenuInALaterSession(int level) {
    if (User().GetSessionCount() == 1) User().IncreaseSessionCount();
    User().SetUserLevel(level);
    return OpenMenuAgain();
  }
  // The gold the bar shows.
  std::string GoldText() {
    engine::Text* text = GoldBar().GetSceneReferences()._goldAmountText.Get();
    return text != nullptr ? text->GetText() : std::string();
  }
  int PowerUps(PowerUpTypes type) {
    for (const PowerUpDTO& p : User().GetPowerUpList()) {
      if (p.powerUpType == type) return p.powerUpAmount;
    }
    return 0;
  }
};

}  // namespace testing_support
