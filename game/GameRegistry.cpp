/*
 * Builds the objects the game starts with. BuildControllerRegistry puts the controllers on one
 * root object, records them in a ControllerManager and creates the overlay canvases for popups,
 * information text, scene fade and update blocker beneath that root. BuildStarterScene calls it
 * first, then adds the loading screen, the start-up controller and the tween samples. The
 * recurring pattern is to create objects, gather them in a SceneReferences record and pass that to
 * the component, so whatever a record names has to be built before it.
 */
#include "game/GameRegistry.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/StarterSceneController.h"
#include "game/core/AudioController.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/CoreContent.h"
#include "game/core/InformationTextController.h"
#include "game/core/IosSupportController.h"
#include "game/core/LoadingUI.h"
#include "game/core/NotificationController.h"
#include "game/core/PerformanceController.h"
#include "game/core/PopupController.h"
#include "game/core/RemoteNotificationController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SettingsController.h"
#include "game/core/StarterOptimization.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/UiBuilder.h"
#include "game/core/UltraWideScreenScaler.h"
#include "game/core/VibrationController.h"
#include "game/gameplay/GameplayContent.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/powerups/PowerUpConfigs.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/gameplay/rush/CrownRushController.h"
#include "game/menu/MenuContent.h"
#include "game/menu/UpdateBlockerUI.h"
#include "game/monetisation/OfferContent.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/AdjustController.h"
#include "game/monetisation/AppsFlyerController.h"
#include "game/monetisation/AudienceNetworkController.h"
#include "game/monetisation/CrossPromotionController.h"
#include "game/monetisation/CrossPromotionOverlay.h"
#include "game/monetisation/GameAnalyticsController.h"
#include "game/monetisation/OfferWallController.h"
#include "game/monetisation/TenjinController.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/MonetisationContent.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/HolidayOfferController.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/monetisation/SurveyController.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/GameCenterController.h"
#include "game/profile/GooglePlayGamesController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/PlayTimeController.h"
#include "game/profile/SaveProgressController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rankings/RankingController.h"
#include "game/rankings/RankingsContent.h"
#include "game/rankings/ReferralController.h"
#include "game/rankings/TournamentController.h"
#include "game/rewards/DailyRewardController.h"
#include "game/rewards/FreeGoldController.h"
#include "game/rewards/LifeController.h"
#include "game/rewards/PiggyBankController.h"
#include "game/rewards/QuestController.h"
#include "game/rewards/RewardController.h"
#include "game/rewards/RewardsContent.h"
#include "game/arcade/ArcadeContent.h"
#include "game/teams/TeamsContent.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/rewards/WheelOfFortuneController.h"
#include "game/teams/chat/ChatController.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildTournamentController.h"
#include "game/teams/screens/TeamEventScreens.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;

// Canvas order of the persistent overlays: popups above every scene canvas, the update blocker
// above the popups and the loading screen, the scene-change fade above everything.
constexpr int kPopupCanvasOrder = 100;
// Sits between the popups at 100 and the loading screen at 500, so a message shows over an open
// popup but not over the loading screen.
constexpr int kInformationTextCanvasOrder = 150;
constexpr int kUpdateBlockerCanvasOrder = 900;
constexpr int kSceneFadeCanvasOrder = 1000;
constexpr std::string_view kTestSessionTokenSetting = "testing.sessionToken";
// Above the popups and the information text, below the update blocker at 900 and the fade at 1000.
// A new overlay has to pick its number against all five values.
constexpr int kLoadingCanvasOrder = 500;
// The splash picture is a portrait picture of the reference resolution.
constexpr engine::Vec2 kSplashPictureSize = UiBuilder::kReferenceResolution;

// Creates one child object per audio source under an AudioPlayers object, looks up the clips by
// name and hands everything to the controller in a single record.
void BuildAudio(GameObject& registryObject, AudioController& audio) {
  GameObject* players = GameObject::Create("AudioPlayers", registryObject.GetTransform());
  // Makes one named source under AudioPlayers. A null clip name leaves the source's clip unset,
  // and a source does not loop unless asked to.
  auto player = [&](const char* name, const char* clip, bool loop = false) {
    GameObject* go = GameObject::Create(name, players->GetTransform());
    auto* source = go->AddComponent<engine::AudioSource>();
    if (clip != nullptr) source->clip = engine::AudioClips::Get(clip);
    source->loop = loop;
    return engine::Ref<engine::AudioSource>(source);
  };
  AudioController::SceneReferences sources;
  // The one source created without a clip; the others have theirs assigned here.
  sources._soundAudioSource = player("Sound", nullptr);
  // Music, Spray, FlameThrower, WaterCooler and SprayShake loop, so they go on sounding until
  // something stops them. The remaining sources play their clip once.
  sources._musicAudioSource = player("Music", "Music", true);
  sources._popAudioSource = player("Pop", "Pop");
  sources._diamondAudioSource = player("Diamond", "DiamondCollect");
  sources._starAudioSource = player("Star", "StarCollect");
  sources._hammerAudioSource = player("Hammer", "HammerHit");
  sources._sprayAudioSource = player("Spray", "Spray", true);
  sources._flameThrowerAudioSource = player("FlameThrower", "FlameThrower", true);
  sources._waterCoolerAudioSource = player("WaterCooler", "WaterCooler", true);
  sources._sprayShakeAudioSource = player("SprayShake", "SprayShake", true);
  sources._piggyBankCollectAudioSource = player("PiggyBankCollect", "PiggyBankCollect");
  sources._piggyBankDenySource = player("PiggyBankDeny", "PiggyBankDeny");
  sources._wheelOfFortuneIndicatorAudioSource = player("WheelOfFortuneIndicator", "WheelOfFortuneIndicator");
  // Several names, such as Pop, Spray and HammerHit, are looked up both here and for a source
  // above. Renaming one of those clips means changing both places.
  auto clip = [](const char* name) { return engine::AudioClips::Get(name); };
  sources._buttonAudioClip = clip("Button");
  sources._failAudioClip = clip("Fail");
  sources._winAudioClip = clip("Win");
  sources._comboRankFeedbackMinAudioClip = clip("ComboRankFeedbackMin");
  sources._comboRankFeedbackMidAudioClip = clip("ComboRankFeedbackMid");
  sources._comboRankFeedbackMaxAudioClip = clip("ComboRankFeedbackMax");
  sources._obstacleHitAudioClip = clip("ObstacleHit");
  sources._diamondCollectAudioClip = clip("DiamondCollect");
  sources._starCollectAudioClip = clip("StarCollect");
  sources._popAudioClip = clip("Pop");
  sources._explodeAudioClip = clip("Explode");
  sources._bonusAudioClip = clip("Bonus");
  sources._hammerHitAudioClip = clip("HammerHit");
  sources._sprayAudioClip = clip("Spray");
  sources._sprayShakeAudioClip = clip("SprayShake");
  sources._selectPairMatchItemAudioClip = clip("SelectPairMatchItem");
  sources._mergeSuccessAudioClip = clip("MergeSuccess");
  sources._mergeFailAudioClip = clip("MergeFail");
  sources._freezeAudioClip = clip("Freeze");
  sources._packRewardOpenAudioClip = clip("PackRewardOpen");
  sources._piggyBankCollectAudioClip = clip("PiggyBankCollect");
  sources._piggyBankDenyAudioClip = clip("PiggyBankDeny");
  sources._wheelOfFortuneIndicatorAudioClip = clip("WheelOfFortuneIndicator");
  // The record is moved into the controller, so `sources` must not be read after this line; a new
  // source or clip has to be filled in above it.
  audio.SetSceneReferences(std::move(sources));
}

}  // namespace

// Creates the root with its manager first, then fills the manager's fields one by one. Controllers
// are components of that one root, so they share its lifetime. A new controller needs both its
// AddComponent call and its field assignment, otherwise code that goes through the manager will
// not find it.
ControllerManager* BuildControllerRegistry() {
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
  // Built by a function of its own, which receives the root and returns the controller for the
  // manager's field, in place of a plain AddComponent.
  cm->CountryFlagController = orvane::BuildCountryFlagController(*root);
  cm->GooglePlayGamesController = root->AddComponent<orvane::GooglePlayGamesController>();
  cm->GameCenterController = root->AddComponent<orvane::GameCenterController>();
  cm->SaveProgressController = root->AddComponent<orvane::SaveProgressController>();
  cm->SettingsController = root->AddComponent<orvane::SettingsController>();
  cm->VibrationController = root->AddComponent<orvane::VibrationController>();
  cm->PairController = root->AddComponent<orvane::PairController>();
  cm->AdvertisementController = root->AddComponent<orvane::AdvertisementController>();
  cm->CrossPromotionController = root->AddComponent<orvane::CrossPromotionController>();
  // Dereferences the cross promotion controller, so it has to stay after the line that creates it.
  BuildCrossPromotionOverlay(*root, *cm->CrossPromotionController);
  cm->IosSupportController = root->AddComponent<orvane::IosSupportController>();
  cm->AppsFlyerController = root->AddComponent<orvane::AppsFlyerController>();
  cm->AdjustController = root->AddComponent<orvane::AdjustController>();
  cm->TenjinController = root->AddComponent<orvane::TenjinController>();
  cm->GameAnalyticsController = root->AddComponent<orvane::GameAnalyticsController>();
  cm->AudienceNetworkController = root->AddComponent<orvane::AudienceNetworkController>();
  cm->OfferWallController = root->AddComponent<orvane::OfferWallController>();
  cm->PurchaseController = root->AddComponent<orvane::PurchaseController>();
  cm->SubscriptionController = root->AddComponent<orvane::SubscriptionController>();
  cm->RewardController = root->AddComponent<orvane::RewardController>();
  cm->LifeController = root->AddComponent<orvane::LifeController>();
  cm->PowerUpController = root->AddComponent<orvane::PowerUpController>();
  // The power-up list is handed over right after the controller is created, before any later
  // controller is added.
  cm->PowerUpController->SetPowerUpConfigList(PowerUpConfigs());
  cm->CrownRushController = root->AddComponent<orvane::CrownRushController>();
  cm->DailyRewardController = root->AddComponent<orvane::DailyRewardController>();
  cm->WheelOfFortuneController = root->AddComponent<orvane::WheelOfFortuneController>();
  cm->PiggyBankController = root->AddComponent<orvane::PiggyBankController>();
  cm->FreeGoldController = root->AddComponent<orvane::FreeGoldController>();
  cm->SurveyController = root->AddComponent<orvane::SurveyController>();
  cm->InAppOfferController = root->AddComponent<orvane::InAppOfferController>();
  cm->SpecialOfferController = root->AddComponent<orvane::SpecialOfferController>();
  cm->IncrementalOfferController = root->AddComponent<orvane::IncrementalOfferController>();
  cm->ReferralController = root->AddComponent<orvane::ReferralController>();
  cm->RankingController = root->AddComponent<orvane::RankingController>();
  cm->TournamentController = root->AddComponent<orvane::TournamentController>();
  cm->GuildController = root->AddComponent<orvane::GuildController>();
  cm->GuildStarChestController = root->AddComponent<orvane::GuildStarChestController>();
  cm->GuildTournamentController = root->AddComponent<orvane::GuildTournamentController>();
  cm->GuildBadgeController = root->AddComponent<orvane::GuildBadgeController>();
  cm->ChatController = root->AddComponent<orvane::ChatController>();
  cm->QuestController = root->AddComponent<orvane::QuestController>();
  cm->NotificationController = root->AddComponent<orvane::NotificationController>();
  cm->RemoteNotificationController = root->AddComponent<orvane::RemoteNotificationController>();
  cm->PerformanceController = root->AddComponent<orvane::PerformanceController>();
  cm->SkinController = root->AddComponent<orvane::SkinController>();
  // Kept in a local pointer as well, because BuildAudio needs the controller itself to give it the
  // sources and clips.
  auto* audio = root->AddComponent<orvane::AudioController>();
  cm->AudioController = audio;
  BuildAudio(*root, *audio);

  // Popups: a canvas, the safe-area rectangle every popup is created in, and the dim overlay.
  engine::Canvas* popupCanvas = UiBuilder::Canvas("PopupCanvas", root->GetTransform(), kPopupCanvasOrder);
  // The scaler works on the popup canvas only, and gets the game's own ultra-wide reference
  // resolution in place of whatever the component starts with.
  auto* popupScaler = popupCanvas->GetGameObject()->AddComponent<orvane::UltraWideScreenScaler>();
  popupScaler->SetSceneReferences({popupCanvas});
  popupScaler->_ultraWideReferenceResolution = orvane::UltraWideScreenScaler::kGameUltraWideReferenceResolution;
  engine::Image* dim =
      UiBuilder::Stretched("PopupDark", popupCanvas->GetTransform())->GetGameObject()->AddComponent<engine::Image>();
  // Black at 0.8 opacity, so a fifth of the scene's brightness still shows through behind a popup.
  dim->SetColor(engine::Color(0, 0, 0, 0.8f));
  // Starts switched off, since no popup is open yet. The image hangs on the canvas rather than in
  // the safe area, so the dimming is not confined to that rectangle.
  dim->GetGameObject()->SetActive(false);
  RectTransform* safeArea = UiBuilder::Stretched("SafeArea", popupCanvas->GetTransform());
  safeArea->GetGameObject()->AddComponent<engine::SafeArea>();
  auto* popups = root->AddComponent<orvane::PopupController>();
  // The references are set before the registrations below, so each of those functions receives a
  // controller that already has its canvas, safe area and overlay.
  popups->SetSceneReferences({popupCanvas, safeArea, dim});
  // Each folder's front door: the content it offers by name, and its popup kinds' templates.
  RegisterCoreContent(*popups);
  RegisterGameplayContent(*popups);
  RegisterMenuContent(*popups);
  RegisterOfferContent(*popups);
  RegisterRewardsContent(*popups);
  // Arcade content is registered in two steps: this call takes no popup controller, and the next
  // one adds the arcade popups to it.
  RegisterArcadeContent();
  RegisterArcadePopups(*popups);
  RegisterMonetisationContent(*popups);
  RegisterTeamEventContent(*popups);
  RegisterTeamsContent(*popups);
  RegisterRankingsContent(*popups);
  // The manager's field is filled only after the registrations. Code running inside them has to
  // use the controller passed to it, as this function has not yet put one in the manager.
  cm->PopupController = popups;

  // The floating information text.
  engine::Canvas* infoCanvas =
      UiBuilder::Canvas("InformationTextCanvas", root->GetTransform(), kInformationTextCanvasOrder);
  // The text gets a canvas of its own, which lets its order differ from that of the popups. The
  // rectangle is anchored at the middle of that canvas and is 900 by 120 units.
  auto* infoText = UiBuilder::Rect("InformationText", infoCanvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {900, 120})
                       ->GetGameObject()
                       ->AddComponent<engine::Text>();
  // It floats over everything and never takes a tap meant for what lies below.
  infoText->SetRaycastTarget(false);
  auto* info = root->AddComponent<orvane::InformationTextController>();
  // The controller receives the text component itself, so the text must exist first.
  info->SetSceneReferences({infoText});
  cm->InformationTextController = info;

  // The scene-change fade, above everything.
  engine::Canvas* fadeCanvas = UiBuilder::Canvas("SceneFadeCanvas", root->GetTransform(), kSceneFadeCanvasOrder);
  engine::Image* fade =
      UiBuilder::Stretched("DarkImage", fadeCanvas->GetTransform())->GetGameObject()->AddComponent<engine::Image>();
  // Inactive from the start; left on, this stretched image would lie over the whole screen on the
  // topmost canvas. The scene loading controller receives it just below.
  fade->GetGameObject()->SetActive(false);
  auto* loader = root->AddComponent<orvane::SceneLoadingController>();
  loader->SetSceneReferences({fade});
  cm->SceneLoadingController = loader;

  // The update blocker: an opaque screen over everything but the fade, shown by the configuration
  // while the installed build is older than a received update version.
  engine::GameObject* blocker = BuildUpdateBlockerUI(root->GetTransform(), kUpdateBlockerCanvasOrder);
  // The configuration controller was the first one created, but it gets its blocker only here, at
  // the very end. Nothing earlier in this function may count on that reference being set.
  cm->ConfigController->SetSceneReferences({blocker});
  return cm;
}

// Builds the registry before anything else in the scene, so the loading screen and start-up
// controller are created when the controllers already exist. The returned manager is not needed
// here, and neither is the scene argument.
void BuildStarterScene(const engine::Scene&) {
  BuildControllerRegistry();

  // The loading screen and the start-up sequence; both end with this scene.
  engine::Canvas* canvas = UiBuilder::Canvas("LoadingCanvas", nullptr, kLoadingCanvasOrder);
  // The canvas's own rectangle serves as parent for the splash, the bar, the text and the tween
  // samples, and is also passed to the loading screen as its screen area.
  RectTransform* screen = canvas->GetGameObject()->GetRectTransform();
  // The splash at the picture's own size: the loading screen scales it to cover the screen.
  RectTransform* splash = UiBuilder::Rect("Splash", screen, {0.5f, 0.5f}, {0, 0}, kSplashPictureSize);
  splash->GetGameObject()->AddComponent<engine::Image>()->SetSprite("Splash");
  // The bar and the text share an anchor at a tenth of the height, with the text 90 units further
  // along. On a canvas 1920 units high the anchor lies at 192 and the text at 282, and the gap
  // stays 90 at other heights.
  RectTransform* bar = UiBuilder::Rect("LoadingBar", screen, {0.5f, 0.1f}, {0, 0},
                                       {LoadingUI::kLoadingBarWidth, LoadingUI::kLoadingBarHeight});
  bar->GetGameObject()->AddComponent<engine::Image>()->SetSprite("LoadingBarFill");
  auto* text = UiBuilder::Rect("LoadingText", screen, {0.5f, 0.1f}, {0, 90}, {400, 80})
                   ->GetGameObject()
                   ->AddComponent<engine::Text>();
  GameObject* loadingObject = GameObject::Create("LoadingUI");
  // The component lives on a separate object outside the canvas and reaches the visible parts only
  // through the four references it is given.
  auto* loading = loadingObject->AddComponent<LoadingUI>();
  loading->SetSceneReferences({screen, bar, splash, text});

  GameObject* starter = GameObject::Create("StarterSceneController");
  // Takes the loading component as its reference, so the loading screen has to be complete by this
  // point.
  starter->AddComponent<StarterSceneController>()->SetSceneReferences({loading});

  // Tween warm-up samples, out of sight under the loading screen.
  GameObject* samples = GameObject::Create("StarterOptimization");
  // Collects eight samples of different kinds: a plain transform, four rectangles, two images and
  // a canvas group. Each field must be filled before the record is handed over at the end.
  StarterOptimization::SceneReferences warmUp;
  warmUp._tweenSample1 = GameObject::Create("TweenSample1", samples->GetTransform())->GetTransform();
  // Loops over the addresses of the fields, so assigning through `field` fills the record itself.
  // A braced list like this needs all its pointers to be of one type; a sample of another type
  // cannot join it.
  for (auto* field : {&warmUp._tweenSample2, &warmUp._tweenSample3, &warmUp._tweenSample4, &warmUp._tweenSample5}) {
    RectTransform* sample = UiBuilder::Rect("TweenSample", screen, {0.5f, 0.5f}, {0, 0}, {1, 1});
    // A scale of zero leaves nothing of the rectangle to see. The four also share one object name,
    // so they can be told apart only by their fields.
    sample->SetLocalScale({0, 0, 0});
    *field = sample;
  }
  // This image and the next are not scaled to zero or made transparent; they are kept small
  // instead, at one unit by one unit in the middle of the loading screen.
  warmUp._tweenSample6 = UiBuilder::Rect("TweenSample6", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})
                             ->GetGameObject()
                             ->AddComponent<engine::Image>();
  warmUp._tweenSample7 = UiBuilder::Rect("TweenSample7", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})
                             ->GetGameObject()
                             ->AddComponent<engine::Image>();
  auto* fadeSample = UiBuilder::Rect("TweenSample8", screen, {0.5f, 0.5f}, {0, 0}, {1, 1})
                         ->GetGameObject()
                         ->AddComponent<engine::CanvasGroup>();
  // Makes the group fully transparent before the record gets it, so it begins at zero alpha.
  fadeSample->SetAlpha(0);
  warmUp._tweenSample8 = fadeSample;
  // Added last, with the finished record moved in, so `warmUp` is not to be used afterwards.
  samples->AddComponent<StarterOptimization>()->SetSceneReferences(std::move(warmUp));
}

}  // namespace orvane
