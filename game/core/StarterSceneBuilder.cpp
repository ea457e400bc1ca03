#include "game/core/StarterSceneBuilder.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameRegistry.h"
#include "game/core/GameLoaderSceneController.h"
#include "game/core/LoadingUI.h"
#include "game/core/StarterOptimization.h"
#include "game/StarterSceneController.h"
#include "game/core/UiBuilder.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;

constexpr int kLoadingCanvasOrder = 500;
// The splash picture is a portrait picture of the reference resolution.
constexpr engine::Vec2 kSplashPictureSize = UiBuilder::kReferenceResolution;

}  // namespace

void BuildGameLoaderScene(const engine::Scene&) {
  GameObject::Create("GameLoaderSceneController")->AddComponent<GameLoaderSceneController>();
}

void BuildStarterScene(const engine::Scene&) {
  BuildControllerRegistry();

  // The loading screen and the start-up sequence; both end with this scene.
  engine::Canvas* canvas = UiBuilder::Canvas("LoadingCanvas", nullptr, kLoadingCanvasOrder);
  RectTransform* screen = canvas->GetGameObject()->GetRectTransform();
  // The splash at the picture's own size: the loading screen scales it to cover the screen.
  RectTransform* splash = UiBuilder::Rect("Splash", screen, {0.5f, 0.5f}, {0, 0}, kSplashPictureSize);
  splash->GetGameObject()->AddComponent<engine::Image>()->SetSprite("Splash");
  RectTransform* bar = UiBuilder::Rect("LoadingBar", screen, {0.5f, 0.1f}, {0, 0},
                                       {LoadingUI::kLoadingBarWidth, LoadingUI::kLoadingBarHeight});
  bar->GetGameObject()->AddComponent<engine::Image>()->SetSprite("LoadingBarFill");
  auto* text = UiBuilder::Rect("LoadingText", screen, {0.5f, 0.1f}, {0, 90}, {400, 80})
                   ->GetGameObject()
                   ->AddComponent<engine::Text>();
  GameObject* loadingObject = GameObject::Create("LoadingUI");
  auto* loading = loadingObject->AddComponent<LoadingUI>();
  loading->SetSceneReferences({screen, bar, splash, text});

  GameObject* starter = GameObject::Create("StarterSceneController");
  starter->AddComponent<StarterSceneController>()->SetSceneReferences({loading});

  // Tween warm-up samples, out of sight under the loading screen.
  GameObject* samples = GameObject::Create("StarterOptimization");
  StarterOptimization::SceneReferences warmUp;
  warmUp.tweenSample1 = GameObject::Create("TweenSample1", samples->GetTransform())->GetTransform();
  for (auto* field : {&warmUp.tweenSample2, &warmUp.tweenSample3, &warmUp.tweenSample4, &warmUp.tweenSample5}) {
    RectTransform* sample = UiBuilder::Rect("TweenSample", screen, {0.5f, 0.5f}, {0, 0}, {1, 1});
    sample->SetLocalScale({0, 0, 0});
    *field = sample;
  }
  warmUp.tweenSample6 = UiBuilder::Rect("TweenSample6", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})
                            ->GetGameObject()
                            ->AddComponent<engine::Image>();
  warmUp.tweenSample7 = UiBuilder::Rect("TweenSample7", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})
                            ->GetGameObject()
                            ->AddComponent<engine::Image>();
  auto* fadeSample = UiBuilder::Rect("TweenSample8", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})
                         ->GetGameObject()
                         ->AddComponent<engine::CanvasGroup>();
  fadeSample->SetAlpha(0);
  warmUp.tweenSample8 = fadeSample;
  samples->AddComponent<StarterOptimization>()->SetSceneReferences(std::move(warmUp));
}

void BuildEmptyScene(const engine::Scene&) {}

}  // namespace orvane
