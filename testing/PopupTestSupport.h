#pragma once
// Test support for the popups: the shipped game started headless and stepped to the menu, with
// the popup controller, the support-log lines, the channel's statistics, taps on a popup's buttons
// through the UI event path, and a scripted rewarded video.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiTestSupport.h"
#include "game/GameScenes.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/OfferPopup.h"
#include "game/monetisation/SDKManager.h"
#include "game/profile/UserController.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelStatisticsService.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

using namespace orvane;

// A popup kind that a later build adds, as a test template: it keeps the records it was shown
// with and closes with the record's close callback.
class RecordingPopup : public Popup {
 public:
  static std::vector<std::shared_ptr<PopupArgs>>& Records() {
    static std::vector<std::shared_ptr<PopupArgs>> records;
    return records;
  }
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override {
    _args = popupArgs;
    Records().push_back(std::move(popupArgs));
  }
  void OnCloseButtonClicked() override { ClosePopup(true, _args ? _args->OnPopupClose : nullptr); }
  const std::shared_ptr<PopupArgs>& Args() const { return _args; }

 private:
  std::shared_ptr<PopupArgs> _args;
};

// Gives a popup kind that this build lacks a recording template named `name`.
inline void UseRecordingTemplate(std::string& templateField, const std::string& name) {
  engine::Resources::RegisterPrefab(
      name,
      [](engine::GameObject& root) {
        root.AddComponent<engine::CanvasGroup>();
        root.AddComponent<RecordingPopup>();
      },
      true);
  templateField = name;
}

// The first object named `name` at or below `root`, active or not.
inline engine::GameObject* FindNamed(engine::GameObject* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  if (root->GetName() == name) return root;
  for (engine::Transform* child : root->GetTransform()->Children()) {
    if (engine::GameObject* found = FindNamed(child->GetGameObject(), name)) return found;
  }
  return nullptr;
}

// A tap through the UI event path at the centre of the object named `name` under `root`.
inline bool TapNamed(testing_support::HeadlessWorld& world, engine::GameObject* root, const std::string& name) {
  engine::GameObject* target = FindNamed(root, name);
  if (target == nullptr) {
    ADD_FAILURE() << "no \"" << name << "\" to tap";
    return false;
  }
  testing_support::Tap(world, engine::RectLayout::GetScreenCenter(target->GetRectTransform()));
  return true;
}

// The popup on screen when it is a P.
template <class P>
P* ActivePopup() {
  ControllerManager* registry = ControllerManager::Instance();
  PopupController* popups = registry != nullptr ? registry->PopupController.Get() : nullptr;
  return popups != nullptr ? dynamic_cast<P*>(popups->GetCurrentActivePopup()) : nullptr;
}

// Steps until a P is on screen and has finished growing in; null when none came.
template <class P>
P* StepUntilPopupShown(testing_support::HeadlessWorld& world, int maxFrames = 600) {
  if (!world.StepUntil([] { return ActivePopup<P>() != nullptr; }, maxFrames)) return nullptr;
  world.StepSeconds(0.35);
  return ActivePopup<P>();
}

// Closes by its close button, through the touch path, the offer popup that the popup controller
// shows before some popups (the automatic starter or ladder offer); false when none came.
inline bool CloseOfferPopupByTouch(testing_support::HeadlessWorld& world) {
  orvane::OfferPopup* offer = StepUntilPopupShown<orvane::OfferPopup>(world);
  if (offer == nullptr || !TapNamed(world, offer->GetGameObject(), "CloseButton")) return false;
  return world.StepUntil([] { return ActivePopup<orvane::OfferPopup>() == nullptr; }, 120);
}

// The channel's next videos are ready, stay open `openSeconds` of device time and end rewarded or
// not.
inline void ScriptRewardedVideos(bool rewarded, double openSeconds) {
  platform::SimulatedChannelAdService& ads = *platform::SimulatedChannelAdService::Current();
  ads.SetDefaultReady(true);
  ads.SetDefaultResult(rewarded ? platform::ChannelAdResult::Success : platform::ChannelAdResult::Failed);
  ads.SetAdDurationMilliseconds(static_cast<std::int64_t>(openSeconds * 1000.0));
}

// The device clock moves on by `openSeconds` while the video covers the game (no frame runs), and
// the next frame hears the video's end.
inline void LetRewardedVideoEnd(testing_support::HeadlessWorld& world, double openSeconds) {
  world.Clock().AdvanceSeconds(openSeconds);
  world.Step(1);
}

// The game as it ships, started in a headless world and stepped until the menu has faded in.
class GameWorld {
 public:
  explicit GameWorld(testing_support::WorldOptions options = {}) : world(options) {
    RecordingPopup::Records().clear();
    engine::Preferences::Store().SetDurable(false);
    RegisterGameScenes();
    engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
    started = world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "MenuScene"; }, 1200);
    world.StepSeconds(1.5);
    if (SupportLogController* log = Registry().SupportLogController.Get()) {
      log->OnLineLogged.Subscribe(log, [this](const std::string& line) {
        const auto mark = line.find("] ");
        supportLines.push_back(mark == std::string::npos ? line : line.substr(mark + 2));
      });
    }
    if (SceneLoadingController* loader = Registry().SceneLoadingController.Get()) {
      loader->SceneChanged.Subscribe(loader,
                                     [this](engine::Scene, engine::Scene next) { sceneChanges.push_back(next.name); });
    }
  }

  ControllerManager& Registry() const { return *ControllerManager::Instance(); }
  PopupController& Popups() const { return *Registry().PopupController; }
  UserController& User() const { return *Registry().UserController; }
  AdvertisementController& Ads() const { return *Registry().AdvertisementController; }
  SessionDataController& Session() const { return *Registry().SessionDataController; }
  ConfigController& Config() const { return *Registry().ConfigController; }
  platform::SimulatedChannelStatisticsService& Statistics() const {
    return *platform::SimulatedChannelStatisticsService::Current();
  }
  std::int32_t Now() { return static_cast<std::int32_t>(world.Clock().UtcNowMilliseconds() / 1000); }

  // Opens a scene through the game's scene loader and steps until it is on and faded in.
  bool OpenScene(const std::string& name) {
    Registry().SceneLoadingController->OpenScene(name, true);
    return StepUntilScene(name);
  }
  // Steps until `name` is the active scene and no scene change is under way.
  bool StepUntilScene(const std::string& name, int maxFrames = 1200) {
    return world.StepUntil(
        [this, name] {
          return engine::SceneManager::GetActiveScene().name == name &&
                 !Registry().SceneLoadingController->IsChangingScene();
        },
        maxFrames);
  }
  // True once a scene change towards `name` has begun (the fade through "EmptyScene" included).
  bool StepUntilSceneChangeTo(const std::string& name, int maxFrames = 600) {
    return world.StepUntil(
               [this, name] {
                 return Registry().SceneLoadingController->IsChangingScene() ||
                        engine::SceneManager::GetActiveScene().name == name;
               },
               maxFrames) &&
           StepUntilScene(name, maxFrames * 2);
  }

  int CountSupportLines(const std::string& text) const {
    return static_cast<int>(std::count(supportLines.begin(), supportLines.end(), text));
  }
  bool HasSupportLine(const std::string& text) const { return CountSupportLines(text) > 0; }
  // The index of the first support line equal to `text`, or -1.
  int SupportLineIndex(const std::string& text) const {
    auto it = std::find(supportLines.begin(), supportLines.end(), text);
    return it == supportLines.end() ? -1 : static_cast<int>(it - supportLines.begin());
  }

  template <class P>
  P* Active() const {
    return ActivePopup<P>();
  }
  template <class P>
  P* StepUntilShown(int maxFrames = 600) {
    return StepUntilPopupShown<P>(world, maxFrames);
  }
  bool StepUntilNoPopup(int maxFrames = 600) {
    return world.StepUntil([this] { return !Popups().IsPopupActive(); }, maxFrames);
  }

  bool Tap(engine::GameObject* root, const std::string& name) { return TapNamed(world, root, name); }
  bool Tap(const engine::Component* popup, const std::string& name) {
    return popup != nullptr && Tap(popup->GetGameObject(), name);
  }
  static engine::GameObject* Find(engine::GameObject* root, const std::string& name) { return FindNamed(root, name); }
  template <class T>
  static T* FindComponent(const engine::Component* popup, const std::string& name) {
    engine::GameObject* found = popup != nullptr ? Find(popup->GetGameObject(), name) : nullptr;
    return found != nullptr ? found->GetComponent<T>() : nullptr;
  }

  // The channel holds its videos ready (or not).
  void SetRewardedVideoReady(bool ready) { AdService().SetDefaultReady(ready); }
  // The next videos the channel shows are ready, stay open `openSeconds` of device time and end
  // rewarded or not; FinishRewardedVideo lets that time pass once one was asked for.
  void ScriptRewardedVideo(bool rewarded, double openSeconds) {
    ScriptRewardedVideos(rewarded, openSeconds);
    _videoSeconds = openSeconds;
  }
  void FinishRewardedVideo() { LetRewardedVideoEnd(world, _videoSeconds); }
  static platform::SimulatedChannelAdService& AdService() { return *platform::SimulatedChannelAdService::Current(); }
  // The placement's displays the channel was asked to open so far.
  static int AdOpens(const std::string& placement) { return AdService().OpenCount(placement); }
  static bool IsNativeAdShown() { return AdService().IsShowing(SDKManager::kNativePlacement); }
  // The placement of the last display opened with a callback (a rewarded video); empty before.
  static std::string LastVideoPlacement() {
    const auto& requests = AdService().Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->kind == platform::SimulatedChannelAdService::RequestKind::Open && it->withCallback) return it->placement;
    }
    return {};
  }

  testing_support::HeadlessWorld world;
  bool started = false;
  std::vector<std::string> supportLines;
  // The scenes the game's loader changed to since the menu, in order.
  std::vector<std::string> sceneChanges;

 private:
  double _videoSeconds = 30.0;
};

}  // namespace testing_support
