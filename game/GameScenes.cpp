#include "game/GameScenes.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameLoaderSceneController.h"
#include "game/core/InformationTextController.h"
#include "game/core/LoadingUI.h"
#include "game/core/PlayTimeController.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SettingsController.h"
#include "game/core/StarterOptimization.h"
#include "game/core/StarterSceneController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VibrationController.h"
#include "game/gameplay/GameplaySceneBuilder.h"
#include "game/gameplay/PairController.h"
#include "game/gameplay/PairMatchItemPrefabs.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/GameCenterController.h"
#include "game/profile/GooglePlayGamesController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SaveProgressController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Canvas order of the persistent overlays: popups above every scene canvas, the scene-change
// fade above the popups.
constexpr int kPopupCanvasOrder = 100;
constexpr int kInformationTextCanvasOrder = 150;
constexpr int kSceneFadeCanvasOrder = 1000;
constexpr int kLoadingCanvasOrder = 500;
const Vec2 kReferenceResolution{1080, 1920};
constexpr std::string_view kTestSessionTokenSetting = "testing.sessionToken";

engine::Canvas* MakeCanvas(const std::string& name, engine::Transform* parent, int order) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->SetLayer(5);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(order);
  canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution(kReferenceResolution);
  canvas->SetMatchWidthOrHeight(0.5f);
  return canvas;
}

RectTransform* MakeStretched(const std::string& name, engine::Transform* parent) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->SetLayer(5);
  RectTransform* rt = go->GetRectTransform();
  rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return rt;
}

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->SetLayer(5);
  RectTransform* rt = go->GetRectTransform();
  rt->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
  return rt;
}

void BuildAudio(GameObject& registryObject, AudioController& audio) {
  GameObject* players = GameObject::Create("AudioPlayers", registryObject.GetTransform());
  auto player = [&](const char* name, const char* clip, bool loop = false) {
    GameObject* go = GameObject::Create(name, players->GetTransform());
    auto* source = go->AddComponent<engine::AudioSource>();
    if (clip != nullptr) source->clip = engine::AudioClips::Get(clip);
    source->loop = loop;
    return engine::Ref<engine::AudioSource>(source);
  };
  audio._soundAudioSource = player("Sound", nullptr);
  audio._musicAudioSource = player("Music", "Music", true);
  audio._popAudioSource = player("Pop", "Pop");
  audio._diamondAudioSource = player("Diamond", "DiamondCollect");
  audio._starAudioSource = player("Star", "StarCollect");
  audio._hammerAudioSource = player("Hammer", "HammerHit");
  audio._sprayAudioSource = player("Spray", "Spray", true);
  audio._flameThrowerAudioSource = player("FlameThrower", "FlameThrower", true);
  audio._waterCoolerAudioSource = player("WaterCooler", "WaterCooler", true);
  audio._sprayShakeAudioSource = player("SprayShake", "SprayShake", true);
  audio._piggyBankCollectAudioSource = player("PiggyBankCollect", "PiggyBankCollect");
  audio._piggyBankDenySource = player("PiggyBankDeny", "PiggyBankDeny");
  audio._wheelOfFortuneIndicatorAudioSource = player("WheelOfFortuneIndicator", "WheelOfFortuneIndicator");
  auto clip = [](const char* name) { return engine::AudioClips::Get(name); };
  audio.ButtonAudioClip = clip("Button");
  audio.FailAudioClip = clip("Fail");
  audio.WinAudioClip = clip("Win");
  audio.ComboRankFeedbackMinAudioClip = clip("ComboRankFeedbackMin");
  audio.ComboRankFeedbackMidAudioClip = clip("ComboRankFeedbackMid");
  audio.ComboRankFeedbackMaxAudioClip = clip("ComboRankFeedbackMax");
  audio.ObstacleHitAudioClip = clip("ObstacleHit");
  audio.DiamondCollectAudioClip = clip("DiamondCollect");
  audio.StarCollectAudioClip = clip("StarCollect");
  audio.PopAudioClip = clip("Pop");
  audio.ExplodeAudioClip = clip("Explode");
  audio.BonusAudioClip = clip("Bonus");
  audio.HammerHitAudioClip = clip("HammerHit");
  audio.SprayAudioClip = clip("Spray");
  audio.SprayShakeAudioClip = clip("SprayShake");
  audio.SelectPairMatchItemAudioClip = clip("SelectPairMatchItem");
  audio.MergeSuccessAudioClip = clip("MergeSuccess");
  audio.MergeFailAudioClip = clip("MergeFail");
  audio.FreezeAudioClip = clip("Freeze");
  audio.PackRewardOpenAudioClip = clip("PackRewardOpen");
  audio.PiggyBankCollectAudioClip = clip("PiggyBankCollect");
  audio.PiggyBankDenyAudioClip = clip("PiggyBankDeny");
  audio.WheelOfFortuneIndicatorAudioClip = clip("WheelOfFortuneIndicator");
}

// The persistent object: the registry, every long-lived controller and the overlay canvases.
void BuildRegistry() {
  GameObject* root = GameObject::Create("ControllerManager");
  auto* cm = root->AddComponent<ControllerManager>();
  cm->ConfigController = root->AddComponent<orvane::ConfigController>();
  cm->TimeController = root->AddComponent<orvane::TimeController>();
  cm->SessionDataController = root->AddComponent<orvane::SessionDataController>();
  cm->PlayTimeController = root->AddComponent<orvane::PlayTimeController>();
  cm->SupportLogController = root->AddComponent<orvane::SupportLogController>();
  cm->UserController = root->AddComponent<orvane::UserController>();
  // The session token comes from an account service this edition does not carry; a test run may
  // hand one in through this setting (absent in a shipped build).
  if (auto token = engine::Settings::Get(std::string(kTestSessionTokenSetting))) cm->UserController->Token = *token;
  cm->NetworkController = root->AddComponent<orvane::NetworkController>();
  cm->SyncController = root->AddComponent<orvane::SyncController>();
  cm->CountryFlagController = orvane::BuildCountryFlagController(*root);
  cm->GooglePlayGamesController = root->AddComponent<orvane::GooglePlayGamesController>();
  cm->GameCenterController = root->AddComponent<orvane::GameCenterController>();
  cm->SaveProgressController = root->AddComponent<orvane::SaveProgressController>();
  cm->SettingsController = root->AddComponent<orvane::SettingsController>();
  cm->VibrationController = root->AddComponent<orvane::VibrationController>();
  cm->PairController = root->AddComponent<orvane::PairController>();
  cm->AdvertisementController = root->AddComponent<orvane::AdvertisementController>();
  auto* audio = root->AddComponent<orvane::AudioController>();
  cm->AudioController = audio;
  BuildAudio(*root, *audio);

  // Popups: a canvas, the safe-area rectangle every popup is created in, and the dim overlay.
  engine::Canvas* popupCanvas = MakeCanvas("PopupCanvas", root->GetTransform(), kPopupCanvasOrder);
  engine::Image* dim = MakeStretched("PopupDark", popupCanvas->GetTransform())->GetGameObject()->AddComponent<engine::Image>();
  dim->SetColor(engine::Color(0, 0, 0, 0.8f));
  dim->GetGameObject()->SetActive(false);
  RectTransform* safeArea = MakeStretched("SafeArea", popupCanvas->GetTransform());
  safeArea->GetGameObject()->AddComponent<engine::SafeArea>();
  auto* popups = root->AddComponent<orvane::PopupController>();
  popups->_popupCanvas = popupCanvas;
  popups->_safeArea = safeArea;
  popups->_darkImage = dim;
  cm->PopupController = popups;

  // The floating information text.
  engine::Canvas* infoCanvas = MakeCanvas("InformationTextCanvas", root->GetTransform(), kInformationTextCanvasOrder);
  auto* infoText = MakeRect("InformationText", infoCanvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {900, 120})
                       ->GetGameObject()
                       ->AddComponent<engine::Text>();
  auto* info = root->AddComponent<orvane::InformationTextController>();
  info->_informationText = infoText;
  cm->InformationTextController = info;

  // The scene-change fade, above everything.
  engine::Canvas* fadeCanvas = MakeCanvas("SceneFadeCanvas", root->GetTransform(), kSceneFadeCanvasOrder);
  engine::Image* fade = MakeStretched("DarkImage", fadeCanvas->GetTransform())->GetGameObject()->AddComponent<engine::Image>();
  fade->GetGameObject()->SetActive(false);
  auto* loader = root->AddComponent<orvane::SceneLoadingController>();
  loader->_darkImage = fade;
  cm->SceneLoadingController = loader;
}

void BuildStarterScene(const engine::Scene&) {
  BuildRegistry();

  // The loading screen and the start-up sequence; both end with this scene.
  engine::Canvas* canvas = MakeCanvas("LoadingCanvas", nullptr, kLoadingCanvasOrder);
  RectTransform* screen = canvas->GetGameObject()->GetRectTransform();
  RectTransform* splash = MakeStretched("Splash", screen);
  splash->GetGameObject()->AddComponent<engine::Image>()->SetSprite("Splash");
  RectTransform* bar = MakeRect("LoadingBar", screen, {0.5f, 0.1f}, {0, 0}, {LoadingUI::kLoadingBarWidth, LoadingUI::kLoadingBarHeight});
  bar->GetGameObject()->AddComponent<engine::Image>()->SetSprite("LoadingBarFill");
  auto* text = MakeRect("LoadingText", screen, {0.5f, 0.1f}, {0, 90}, {400, 80})->GetGameObject()->AddComponent<engine::Text>();
  GameObject* loadingObject = GameObject::Create("LoadingUI");
  auto* loading = loadingObject->AddComponent<LoadingUI>();
  loading->Canvas = screen;
  loading->LoadingBar = bar;
  loading->SplashImage = splash;
  loading->LoadingText = text;

  GameObject* starter = GameObject::Create("StarterSceneController");
  starter->AddComponent<StarterSceneController>()->_loadingUI = loading;

  // Tween warm-up samples, out of sight under the loading screen.
  GameObject* samples = GameObject::Create("StarterOptimization");
  auto* warmUp = samples->AddComponent<StarterOptimization>();
  warmUp->_tweenSample1 = GameObject::Create("TweenSample1", samples->GetTransform())->GetTransform();
  for (auto* field : {&warmUp->_tweenSample2, &warmUp->_tweenSample3, &warmUp->_tweenSample4, &warmUp->_tweenSample5}) {
    *field = MakeRect("TweenSample", screen, {0.5f, 0.5f}, {0, 0}, {1, 1});
    (*field)->SetLocalScale({0, 0, 0});
  }
  warmUp->_tweenSample6 = MakeRect("TweenSample6", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})->GetGameObject()->AddComponent<engine::Image>();
  warmUp->_tweenSample7 = MakeRect("TweenSample7", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})->GetGameObject()->AddComponent<engine::Image>();
  warmUp->_tweenSample8 = MakeRect("TweenSample8", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})->GetGameObject()->AddComponent<engine::CanvasGroup>();
  warmUp->_tweenSample8->SetAlpha(0);
}

void BuildCamera(const char* name) {
  GameObject* go = GameObject::Create(name);
  go->SetTag("MainCamera");
  go->AddComponent<engine::Camera>();
}

}  // namespace

void RegisterGameScenes() {
  engine::SceneManager::Register(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER), [](const engine::Scene&) {
    GameObject::Create("GameLoaderSceneController")->AddComponent<GameLoaderSceneController>();
  });
  engine::SceneManager::Register(std::string(GameConstants::TOKEN_SCENE_NAME_STARTER), BuildStarterScene);
  engine::SceneManager::Register(std::string(GameConstants::TOKEN_SCENE_NAME_EMPTY), [](const engine::Scene&) {});
  engine::SceneManager::Register(std::string(GameConstants::TOKEN_SCENE_NAME_MENU),
                                 [](const engine::Scene&) { BuildCamera("MenuCamera"); });
  engine::SceneManager::Register(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), [](const engine::Scene&) {
    RegisterPairMatchItemPrefabs();
    BuildGameplayBoard();
  });
}

}  // namespace orvane
