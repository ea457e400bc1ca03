/*
 * Shows a packaged promotion video over the game as an interstitial or a rewarded ad. The remote
 * configuration event supplies the record; the public show methods test availability and pass on
 * to Show, which opens the overlay and prepares the player. From there events lead: a prepared
 * video starts playing and counting down, its end or a skip brings the end card, and closing
 * restores sound and banner and informs listeners. IsCrossPromotionShowing guards these steps.
 * Tweens and routines are kept as handles, so each can be stopped before a new one starts. The
 * download cache at the end runs separately from showing.
 */
#include "game/monetisation/CrossPromotionController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/SDKManager.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "platform/ads/VideoPlayer.h"
#include "platform/device/SystemActions.h"

namespace orvane {
namespace {

constexpr float kShowSeconds = 0.24f;
constexpr float kButtonSeconds = 0.32f;
constexpr float kDimAfterShowSeconds = 3.0f;
constexpr float kDimAfterVideoTapSeconds = 2.0f;
constexpr float kDimAfterPlaySeconds = 1.6f;
// Share of the video after which the play button is lit for good: in a 30 s video, after 24 s.
constexpr float kRelightFraction = 0.8f;
constexpr float kProgressLerpPerFixedStep = 20.0f;
constexpr float kDimmedBackgroundAlpha = 0.2f;
// Dimming lowers the game info by 60 units, from 124 to 64, and leaves its x alone.
const engine::Vec2 kGameInfoLit{288, 124};
const engine::Vec2 kGameInfoDimmed{288, 64};
const engine::Vec2 kBottomBarHidden{0, -120};
const engine::Vec2 kBottomBarShown{0, 0};
const engine::Color kPlayButtonBackground = engine::Color::FromBytes(206, 205, 206, 255);
const engine::Color kBlack = engine::Color::FromBytes(0, 0, 0, 255);
const engine::Color kWhite = engine::Color::FromBytes(255, 255, 255, 255);

// Switches the object that carries the component. A reference that gives null is skipped, so an
// overlay without some of its parts still runs.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->GetGameObject()->SetActive(shown);
}

// Each video id has its own stamp, so an update of one video does not make another look current.
std::string CacheStampKey(const std::string& videoId) { return "CrossPromotion-" + videoId; }

// A downloaded video is data: an answer that says it is text, a page or a script is refused.
bool IsVideoContentType(const engine::HttpResponse& response) {
  std::optional<std::string> type = response.GetResponseHeader("Content-Type");
  // A missing header is accepted; only a header that names some other type refuses the body.
  if (!type) return true;
  std::string lower = *type;
  // Media types ignore case, so "Video/MP4" has to pass. The parameter is unsigned char because
  // tolower has undefined behaviour for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Only the beginning is compared, so parameters after the type, as in "video/mp4; codecs=avc1",
  // do no harm.
  return lower.rfind("video/", 0) == 0 || lower.rfind("application/octet-stream", 0) == 0;
}

}  // namespace

bool CrossPromotionController::IsPlainVideoId(std::string_view videoId) {
  // The id becomes part of a file name and of a resource path, so it must stay a single plain
  // name. "intro-2.v1" passes, "../x" fails on its leading dot, and "a/b" fails on the slash
  // below.
  if (videoId.empty() || videoId.size() > kMaxVideoIdLength || videoId.front() == '.') return false;
  return std::all_of(videoId.begin(), videoId.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // The range test comes first because isalnum follows the C locale and could accept bytes above
    // 0x7F as letters.
    return (u < 0x80 && std::isalnum(u)) || c == '_' || c == '-' || c == '.';
  });
}

std::string CrossPromotionController::CachedVideoFileName(const std::string& videoId) { return videoId + ".mp4"; }

void CrossPromotionController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _advertisementController = registry->AdvertisementController;
    _configController = registry->ConfigController;
    _networkController = registry->NetworkController;
    _userController = registry->UserController;
  }
  if (ConfigController* config = _configController.Get()) {
    config->OnRemoteConfigFetched.Subscribe(this, &CrossPromotionController::OnRemoteConfigFetched);
    // Remembered so that OnDestroy undoes only a subscription that was really made.
    _configSubscribed = true;
  }
  // The overlay stays hidden from the start of the scene until Show turns it on.
  if (engine::RectTransform* overlay = _sceneReferences._canvasTransformParent.Get()) {
    overlay->GetGameObject()->SetActive(false);
  }
}

void CrossPromotionController::OnDestroy() {
  // Events are detached before routines and tweens are stopped, so nothing can start new ones on a
  // controller that is going away. The stops pass false, which ends the sequences where they are
  // instead of running them to their end values.
  if (_configSubscribed) {
    if (ConfigController* config = _configController.Get()) {
      config->OnRemoteConfigFetched.Unsubscribe(this, &CrossPromotionController::OnRemoteConfigFetched);
    }
  }
  UnsubscribeShowHandlers();
  StopDownloadVideos();
  StopDisableButtonAutomatically();
  StopShowVideoSequence(false);
  StopEnableButtonSequence(false);
  StopDisableButtonSequence(false);
  StopSkipLoaderSequence(false);
}

// ---- Configuration and availability --------------------------------------------------------

void CrossPromotionController::OnRemoteConfigFetched() {
  const ConfigController* config = _configController.Get();
  // Empty text is not an error; a record accepted earlier stays in force, as it does when the text
  // below fails to parse.
  if (config == nullptr || config->CrossPromotionConfig.empty()) return;
  std::string error;
  std::optional<CrossPromotionDTO> record = engine::FromJson<CrossPromotionDTO>(config->CrossPromotionConfig, &error);
  if (!record) {
    _logController.Log(VexoLogLevels::Warning, "The cross-promotion configuration does not read: " + error);
    return;
  }
  InitializeCrossPromotion(*record);
}

void CrossPromotionController::InitializeCrossPromotion(const CrossPromotionDTO& crossPromotionConfig) {
  // The id is checked before anything is stored, so a record with an unusable one leaves both the
  // earlier record and the flags untouched.
  if (!IsPlainVideoId(crossPromotionConfig.videoId)) {
    _logController.Log(VexoLogLevels::Warning,
                       "The cross-promotion configuration names no usable video; the promotion stays off");
    return;
  }
  _crossPromotionConfig = crossPromotionConfig;
  // No download is awaited: Show takes its clip from the packaged videos, so an accepted record is
  // enough to make the promotion available.
  IsAllVideosCached = true;
  ShouldShowCrossPromotionVideo = true;
}

bool CrossPromotionController::IsConfigured() const { return _crossPromotionConfig.has_value(); }

bool CrossPromotionController::IsNetworkReachable() const {
  const NetworkController* network = _networkController.Get();
  // Without a network controller the game counts as offline, which keeps the promotion off.
  return network != nullptr && network->IsNetworkConnected();
}

bool CrossPromotionController::IsPurchaseAdsRemoved() const {
  const UserController* user = _userController.Get();
  // Without a profile the purchase counts as not made, so the other conditions decide.
  return user != nullptr && user->IsAdsRemoved();
}

bool CrossPromotionController::IsCrossPromotionInterstitialLoaded() const {
  return !IsPurchaseAdsRemoved() && IsNetworkReachable() && IsConfigured() && IsAllVideosCached &&
         ShouldShowCrossPromotionVideo;
}

bool CrossPromotionController::IsCrossPromotionRewardedVideoLoaded() const {
  // Unlike the interstitial check, this one does not ask whether ads were removed by purchase, so
  // a buyer can still be offered the rewarded video.
  if (!IsNetworkReachable() || !IsConfigured() || !IsAllVideosCached || !ShouldShowCrossPromotionVideo) return false;
  const ConfigController* config = _configController.Get();
  const int delay = config != nullptr ? config->CrossPromotionRewardedShowDelaySeconds : 6;
  const TimeController* time =
      ControllerManager::Instance() != nullptr ? ControllerManager::Instance()->TimeController.Get() : nullptr;
  // With no time controller the clock reads 0, so any positive delay makes the comparison below
  // fail and the video counts as not loaded.
  const int now = time != nullptr ? time->GetClientUTCTimestamp() : 0;
  // With the last watch at 1000 and a delay of 6, the video is available from 1006 on. A player
  // who has watched none has a stamp of 0 and passes on any real timestamp.
  return now >= engine::Preferences::GetInt(AdvertisementController::kLastRewardedVideoWatchTimeKey, 0) + delay;
}

bool CrossPromotionController::IsCrossPromotionDailyInterstitialLoaded() const {
  if (IsPurchaseAdsRemoved() || !IsNetworkReachable() || !IsConfigured()) return false;
  const ConfigController* config = _configController.Get();
  const int count = config != nullptr ? config->CrossPromotionInterstitialDailyForceToShowCount : 0;
  const UserController* user = _userController.Get();
  // True for exactly one show of the day. With a count of 3 it holds once two interstitials have
  // been shown, so the promotion becomes the third; after that the sum is 4 and it is false again.
  // A count of 0 turns the rule off.
  return count > 0 && user != nullptr && user->GetInterstitialShowCountPerDay() + 1 == count;
}

// Follows the same one-show-a-day rule as the daily interstitial, but with the rewarded counter,
// and writes a log line for most refusals.
bool CrossPromotionController::IsCrossPromotionDailyRewardedVideoLoaded() const {
  if (IsPurchaseAdsRemoved()) {
    engine::Debug::Log("移除广告");
    return false;
  }
  if (!IsNetworkReachable()) {
    engine::Debug::Log("网络未连接");
    return false;
  }
  if (!IsConfigured()) return false;
  const ConfigController* config = _configController.Get();
  const int count = config != nullptr ? config->CrossPromotionRewardedDailyForceToShowCount : 0;
  if (count <= 0) {
    engine::Debug::Log("次数不足");
    return false;
  }
  const UserController* user = _userController.Get();
  if (user == nullptr || user->GetRewardedVideoShowCountPerDay() + 1 != count) {
    engine::Debug::Log("强制退出");
    return false;
  }
  return true;
}

// ---- Showing --------------------------------------------------------------------------------

void CrossPromotionController::ShowCrossPromotionInterstitial() {
  // The conditions are tested again at the moment of showing, since the network or the purchase
  // may have changed since a caller last asked. If they fail, nothing happens and no event is
  // raised.
  if (IsCrossPromotionInterstitialLoaded()) Show(CrossPromotionTypes::Interstitial);
}

void CrossPromotionController::ShowCrossPromotionDailyInterstitial() {
  if (IsCrossPromotionDailyInterstitialLoaded()) Show(CrossPromotionTypes::Interstitial);
}

void CrossPromotionController::ShowCrossPromotionRewardedVideo() {
  if (IsCrossPromotionRewardedVideoLoaded()) Show(CrossPromotionTypes::Rewarded);
}

void CrossPromotionController::ShowCrossPromotionDailyRewardedVideo() {
  if (IsCrossPromotionDailyRewardedVideoLoaded()) Show(CrossPromotionTypes::Rewarded);
}

void CrossPromotionController::Show(CrossPromotionTypes type) {
  // A second request during a show is refused; otherwise it would save the muted volume as the one
  // to restore.
  if (IsCrossPromotionShowing || !_crossPromotionConfig) return;
  const std::string path = engine::Format("{0}/{1}", kVideoFolder, _crossPromotionConfig->videoId);
  // The clip is loaded before any state changes, so a missing one leaves sound, banner and overlay
  // as they were.
  std::optional<platform::VideoClip> clip = platform::VideoClips::Load(path);
  if (!clip) {
    _logController.Log(VexoLogLevels::Warning, "No packaged promotion video " + path + "; nothing is shown");
    return;
  }
  // Set before the opened events go out, so a listener that asks for another show is turned away
  // by the guard above.
  IsCrossPromotionShowing = true;
  ResetOverlay();
  _isButtonEnabled = true;
  _isButtonForcedToEnable = false;
  // Has to be read before the banner is hidden below; closing uses it to decide whether to bring
  // the banner back.
  _previousBannerStatus = SDKManager::IsAdReady("banner");
  _currentCrossPromotionType = type;
  VexoActionExtension::SafeInvoke(OnCrossPromotionVideoOpened, type);
  AdvertisementController* ads = _advertisementController.Get();
  if (ads != nullptr) {
    ads->HideBanner();
    if (type == CrossPromotionTypes::Interstitial) {
      ads->TriggerOnInterstitialAdOpened();
    } else {
      ads->TriggerOnRewardedAdOpened();
    }
  }
  // The order matters: the volume is saved first, then muted, and OnCloseButtonClicked puts the
  // saved value back.
  _volumeBeforeAd = engine::AudioListener::Volume();
  engine::AudioListener::SetVolume(0.0f);
  SetShown(_sceneReferences._canvasTransformParent, true);
  SetShown(_sceneReferences._skipLoaderParentTransform, true);
  SetShown(_sceneReferences._bottomBarParentTransform, true);
  SetShown(_sceneReferences._videoProgressParentTransform, true);
  // Subscribed before Prepare is called, so a clip that is ready at once cannot complete unheard.
  SubscribeShowHandlers();
  _currentVideoClipResources = clip;
  if (platform::VideoPlayer* player = _sceneReferences._crossPromotionVideoPlayer.Get()) {
    player->SetClip(clip);
    player->GetGameObject()->SetActive(true);
    player->Prepare();
  }
  StopShowVideoSequence(false);
  // The fade-in and the slide of the bottom bar are joined, so both run together over the same
  // 0.24 s rather than one after the other.
  _showVideoSequence = engine::Tween::Sequence();
  if (engine::CanvasGroup* group = _sceneReferences._canvasGroup.Get()) {
    _showVideoSequence.Join(
        engine::Tween::To(
            group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, kShowSeconds)
            .SetEase(engine::Ease::OutQuad));
  }
  if (engine::RectTransform* bar = _sceneReferences._bottomBarParentTransform.Get()) {
    _showVideoSequence.Join(engine::Tween::To(
                                bar, [bar] { return bar->GetAnchoredPosition(); },
                                [bar](engine::Vec2 p) { bar->SetAnchoredPosition(p); }, kBottomBarShown, kShowSeconds)
                                .SetEase(engine::Ease::OutQuad));
  }
  // The completion callback holds a reference instead of a raw pointer and checks it, because the
  // controller may be gone by the time the sequence ends.
  const engine::Ref<CrossPromotionController> self(this);
  // Unscaled time keeps the opening moving while the game's time scale is 0. The button is lit at
  // first and starts to dim 3 s after the opening has finished.
  _showVideoSequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(this).OnComplete([self] {
    if (CrossPromotionController* c = self.Get()) c->DisableButtonAutomatically(kDimAfterShowSeconds);
  });
}

// Puts the whole overlay into its starting look while it is hidden, so traces of an earlier show,
// such as its end card or a dimmed button, do not appear. Show then turns on just the parts it
// needs.
void CrossPromotionController::ResetOverlay() {
  const SceneReferences& r = _sceneReferences;
  if (engine::CanvasGroup* group = r._canvasGroup.Get()) group->SetAlpha(0.0f);
  SetShown(r._canvasTransformParent, false);
  SetShown(r._videoRawImageTransform, false);
  SetShown(r._crossPromotionVideoPlayer, false);
  SetShown(r._closeButton, false);
  SetShown(r._skipProgressButton, false);
  SetShown(r._skipLoaderParentTransform, false);
  SetShown(r._bottomBarParentTransform, false);
  SetShown(r._videoProgressParentTransform, false);
  SetShown(r._endCardTransform, false);
  if (engine::Image* background = r._playButtonBackgroundImage.Get()) background->SetColor(kPlayButtonBackground);
  if (engine::Text* text = r._playButtonText.Get()) text->SetColor(kBlack);
  if (engine::Text* text = r._topDescText.Get()) text->SetColor(kWhite);
  if (engine::Text* text = r._bottomDescText.Get()) text->SetColor(kWhite);
  if (engine::RectTransform* info = r._gameInfoParentTransform.Get()) info->SetAnchoredPosition(kGameInfoLit);
  if (engine::RectTransform* bar = r._bottomBarParentTransform.Get()) bar->SetAnchoredPosition(kBottomBarHidden);
  // The two fills run in opposite directions: the skip loader starts full and empties, the video
  // progress starts empty and fills.
  if (engine::Image* fill = r._skipLoaderFillImage.Get()) fill->SetFillAmount(1.0f);
  if (engine::Image* fill = r._videoProgressFillImage.Get()) fill->SetFillAmount(0.0f);
}

void CrossPromotionController::SubscribeShowHandlers() {
  // Detaching first keeps a repeated call from registering the same handler twice.
  UnsubscribeShowHandlers();
  engine::SceneManager::SceneLoaded().Subscribe(this, &CrossPromotionController::OnSceneLoaded);
  if (platform::VideoPlayer* player = _sceneReferences._crossPromotionVideoPlayer.Get()) {
    player->PrepareCompleted.Subscribe(this, &CrossPromotionController::OnVideoPrepareCompleted);
    player->LoopPointReached.Subscribe(this, &CrossPromotionController::OnVideoEnded);
  }
  _showHandlersSubscribed = true;
}

void CrossPromotionController::UnsubscribeShowHandlers() {
  // Makes a repeated call harmless: both closing and OnDestroy come here, and the second one finds
  // the flag already cleared.
  if (!_showHandlersSubscribed) return;
  _showHandlersSubscribed = false;
  // The scene event is touched only while an engine exists, because this also runs when the
  // controller is destroyed.
  if (engine::Engine::Current() != nullptr) {
    engine::SceneManager::SceneLoaded().Unsubscribe(this, &CrossPromotionController::OnSceneLoaded);
  }
  if (platform::VideoPlayer* player = _sceneReferences._crossPromotionVideoPlayer.Get()) {
    player->PrepareCompleted.Unsubscribe(this, &CrossPromotionController::OnVideoPrepareCompleted);
    player->LoopPointReached.Unsubscribe(this, &CrossPromotionController::OnVideoEnded);
  }
}

void CrossPromotionController::OnVideoPrepareCompleted(platform::VideoPlayer& player) {
  // The picture stays hidden until the clip is prepared, so no empty or old frame is seen.
  SetShown(_sceneReferences._videoRawImageTransform, true);
  player.Play();
  engine::Image* fill = _sceneReferences._skipLoaderFillImage.Get();
  const bool interstitial = _currentCrossPromotionType == CrossPromotionTypes::Interstitial;
  // An interstitial can be skipped after a fixed time, whereas a rewarded video has to run its
  // full length, so a 30 s clip gives its button after 30 s. The length is read here because the
  // clip is now prepared.
  const float seconds = interstitial ? kInterstitialSkipSeconds : static_cast<float>(player.Length());
  StopSkipLoaderSequence(false);
  _skipLoaderSequence = engine::Tween::Sequence();
  if (fill != nullptr) {
    _skipLoaderSequence.Append(
        engine::Tween::To(
            fill, [fill] { return fill->GetFillAmount(); }, [fill](float a) { fill->SetFillAmount(a); }, 0.0f, seconds)
            .SetEase(engine::Ease::Linear));
  } else {
    // Without a fill image the sequence still waits equally long, so the button does not appear
    // early.
    _skipLoaderSequence.AppendInterval(seconds);
  }
  const engine::Ref<CrossPromotionController> self(this);
  _skipLoaderSequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(this).OnComplete([self, interstitial] {
    CrossPromotionController* c = self.Get();
    if (c == nullptr) return;
    SetShown(c->_sceneReferences._skipLoaderParentTransform, false);
    // A skip leads on to the end card, while a rewarded video gets its close button directly. The
    // kind was captured by value when the countdown began.
    SetShown(interstitial ? c->_sceneReferences._skipProgressButton : c->_sceneReferences._closeButton, true);
  });
}

void CrossPromotionController::Update() {
  if (!IsCrossPromotionShowing) return;
  const engine::Button* close = _sceneReferences._closeButton.Get();
  // Escape works as a close only while the close button is visible, so it cannot cut short the
  // countdown or pass over the end card.
  if (close != nullptr && close->GetGameObject()->ActiveInHierarchy() &&
      engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    OnCloseButtonClicked();
    return;
  }
  const platform::VideoPlayer* player = _sceneReferences._crossPromotionVideoPlayer.Get();
  if (player == nullptr) return;
  const double length = player->Length();
  const double time = player->Time();
  // Written as a negation so that NaN is refused along with zero and negative lengths; this also
  // keeps the division below from dividing by zero. A time past the end is ignored rather than
  // clamped.
  if (!(length > 0) || time > length) return;
  const auto fraction = static_cast<float>(time / length);
  if (engine::Image* fill = _sceneReferences._videoProgressFillImage.Get()) {
    // Moves the bar a fixed share of the remaining distance per frame. With a fixed step of 0.02 s
    // the share is 0.4, so a bar at 0 with its target at 0.5 goes to 0.2 and then to 0.32. The cap
    // at 1 prevents overshooting.
    const float t = std::min(1.0f, kProgressLerpPerFixedStep * engine::Time::FixedDeltaTime());
    fill->SetFillAmount(fill->GetFillAmount() + (fraction - fill->GetFillAmount()) * t);
  }
  // Lights a dimmed button near the end of the video and sets the mark that makes OnVideoClicked
  // ignore taps. If a pending wait dims the button again, the next frame comes back here.
  if (fraction > kRelightFraction && !_isButtonEnabled) {
    _isButtonForcedToEnable = true;
    RunEnableSequence();
  }
}

// ---- The play button's two looks -------------------------------------------------------------

void CrossPromotionController::RunEnableSequence() {
  StopEnableButtonSequence(false);
  // Changes when the tween starts, not when it ends, so a tap halfway through already counts the
  // button as lit.
  _isButtonEnabled = true;
  const SceneReferences& r = _sceneReferences;
  _enableButtonSequence = engine::Tween::Sequence();
  // Each tween starts from the present value, so a look interrupted halfway continues from there
  // without a jump. Missing parts are simply left out of the sequence.
  if (engine::Text* text = r._playButtonText.Get()) {
    _enableButtonSequence.Join(engine::Tween::To(
        text, [text] { return text->GetColor(); }, [text](engine::Color c) { text->SetColor(c); }, kBlack,
        kButtonSeconds));
  }
  if (engine::Image* background = r._playButtonBackgroundImage.Get()) {
    _enableButtonSequence.Join(engine::Tween::To(
        background, [background] { return background->GetAlpha(); }, [background](float a) { background->SetAlpha(a); },
        1.0f, kButtonSeconds));
  }
  if (engine::Text* text = r._topDescText.Get()) {
    _enableButtonSequence.Join(engine::Tween::To(
        text, [text] { return text->GetAlpha(); }, [text](float a) { text->SetAlpha(a); }, 1.0f, kButtonSeconds));
  }
  if (engine::RectTransform* info = r._gameInfoParentTransform.Get()) {
    _enableButtonSequence.Join(engine::Tween::To(
        info, [info] { return info->GetAnchoredPosition(); }, [info](engine::Vec2 p) { info->SetAnchoredPosition(p); },
        kGameInfoLit, kButtonSeconds));
  }
  _enableButtonSequence.SetEase(engine::Ease::OutQuad).SetUpdate(engine::UpdateType::Unscaled).SetLink(this);
}

// The counterpart of RunEnableSequence with the same parts: the label goes from black to white,
// the background fades to 0.2, the top text disappears and the game info moves down.
void CrossPromotionController::RunDisableSequence() {
  StopDisableButtonSequence(false);
  _isButtonEnabled = false;
  const SceneReferences& r = _sceneReferences;
  _disableButtonSequence = engine::Tween::Sequence();
  if (engine::Text* text = r._playButtonText.Get()) {
    _disableButtonSequence.Join(engine::Tween::To(
        text, [text] { return text->GetColor(); }, [text](engine::Color c) { text->SetColor(c); }, kWhite,
        kButtonSeconds));
  }
  if (engine::Image* background = r._playButtonBackgroundImage.Get()) {
    _disableButtonSequence.Join(engine::Tween::To(
        background, [background] { return background->GetAlpha(); }, [background](float a) { background->SetAlpha(a); },
        kDimmedBackgroundAlpha, kButtonSeconds));
  }
  if (engine::Text* text = r._topDescText.Get()) {
    _disableButtonSequence.Join(engine::Tween::To(
        text, [text] { return text->GetAlpha(); }, [text](float a) { text->SetAlpha(a); }, 0.0f, kButtonSeconds));
  }
  if (engine::RectTransform* info = r._gameInfoParentTransform.Get()) {
    _disableButtonSequence.Join(engine::Tween::To(
        info, [info] { return info->GetAnchoredPosition(); }, [info](engine::Vec2 p) { info->SetAnchoredPosition(p); },
        kGameInfoDimmed, kButtonSeconds));
  }
  _disableButtonSequence.SetEase(engine::Ease::OutQuad).SetUpdate(engine::UpdateType::Unscaled).SetLink(this);
}

void CrossPromotionController::DisableButtonAutomatically(float delay) {
  // A new request replaces a waiting one, so the delay counts from the latest tap and the button
  // is not dimmed early by an older wait.
  StopDisableButtonAutomatically();
  _disableButtonRoutine = StartCoroutine(DisableButtonAfter(delay));
}

engine::Routine CrossPromotionController::DisableButtonAfter(float delay) {
  // Stopping the routine during this wait is what cancels the dimming; once it is over, the
  // sequence has to be stopped through its own handle.
  co_await engine::WaitForSeconds{delay};
  RunDisableSequence();
}

// ---- Taps, the end and the close -----------------------------------------------------------

void CrossPromotionController::OnVideoClicked() {
  // Once the button is lit for good, near the end of the video or on the end card, taps on the
  // video no longer change it.
  if (!IsCrossPromotionShowing || _isButtonForcedToEnable) return;
  // Both directions are stopped, since two running sequences would write different values to the
  // same label and background.
  StopEnableButtonSequence(false);
  StopDisableButtonSequence(false);
  // A tap on a lit button dims it now; a tap on a dimmed one lights it for 2 s and then lets it
  // dim again.
  if (_isButtonEnabled) {
    RunDisableSequence();
  } else {
    RunEnableSequence();
    DisableButtonAutomatically(kDimAfterVideoTapSeconds);
  }
}

void CrossPromotionController::OnPlayGameClicked() {
  if (!IsCrossPromotionShowing || !_crossPromotionConfig) return;
  StopEnableButtonSequence(false);
  StopDisableButtonSequence(false);
  RunEnableSequence();
  DisableButtonAutomatically(kDimAfterPlaySeconds);
  // A rewarded show has its own store link, so the record must fill both fields for both kinds to
  // lead somewhere.
  const std::string& link = _currentCrossPromotionType == CrossPromotionTypes::Rewarded
                                ? _crossPromotionConfig->googlePlayURLRewardedVideo
                                : _crossPromotionConfig->googlePlayURL;
  // An empty link opens nothing, though the button has already given its visual answer.
  if (!link.empty()) platform::SystemActions::Current().OpenUrl(link);
}

void CrossPromotionController::OnSkipButtonClicked() {
  if (IsCrossPromotionShowing) ShowEndCard();
}

void CrossPromotionController::OnVideoEnded(platform::VideoPlayer& /*player*/) { ShowEndCard(); }

void CrossPromotionController::ReleaseVideo() {
  if (platform::VideoPlayer* player = _sceneReferences._crossPromotionVideoPlayer.Get()) {
    // Playback stops before the render target and the clip are let go, so the player is not
    // drawing into something released. The member's own hold on the clip is dropped last. Closing
    // after the end card runs this a second time.
    player->Stop();
    player->ReleaseRenderTarget();
    player->SetClip(std::nullopt);
  }
  _currentVideoClipResources.reset();
}

// The common ending for a skip and for a video that played out. The overlay itself stays open;
// only closing ends the show and informs listeners.
void CrossPromotionController::ShowEndCard() {
  ReleaseVideo();
  const SceneReferences& r = _sceneReferences;
  SetShown(r._videoRawImageTransform, false);
  SetShown(r._crossPromotionVideoPlayer, false);
  SetShown(r._skipProgressButton, false);
  SetShown(r._skipLoaderParentTransform, false);
  SetShown(r._videoProgressParentTransform, false);
  SetShown(r._closeButton, true);
  SetShown(r._endCardTransform, true);
  _isButtonForcedToEnable = true;
  // The video can end before the countdown does. Left running, its completion would bring the skip
  // button back over the end card.
  StopSkipLoaderSequence(false);
  // A wait left over from an earlier tap would otherwise dim the button that is lit just below.
  StopDisableButtonAutomatically();
  StopEnableButtonSequence(false);
  StopDisableButtonSequence(false);
  RunEnableSequence();
  // The end card was activated only a moment ago, so its layout is brought up to date before the
  // scroll position, which depends on the content size, is set.
  engine::Canvas::ForceUpdateCanvases();
  if (engine::ScrollRect* scroll = r._endCardScrollRect.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

void CrossPromotionController::OnCloseButtonClicked() {
  // A second tap, or Escape after a tap, must not report the same close twice.
  if (!IsCrossPromotionShowing) return;
  // Detached before the player is stopped, so no late player event can open the end card on a
  // closed overlay.
  UnsubscribeShowHandlers();
  // Cleared before listeners are told, so one of them may start the next show.
  IsCrossPromotionShowing = false;
  engine::AudioListener::SetVolume(_volumeBeforeAd);
  ReleaseVideo();
  SetShown(_sceneReferences._canvasTransformParent, false);
  SetShown(_sceneReferences._videoRawImageTransform, false);
  SetShown(_sceneReferences._crossPromotionVideoPlayer, false);
  StopSkipLoaderSequence(false);
  StopDisableButtonAutomatically();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads != nullptr) {
    if (_currentCrossPromotionType == CrossPromotionTypes::Rewarded) {
      ads->TriggerOnRewardedAdClosed();
    } else {
      ads->TriggerOnInterstitialAdClosed();
    }
    // The banner comes back only if it was ready before the show and the last scene loaded during
    // a show was not the menu.
    if (_previousBannerStatus && !_isMenuSceneOpen) ads->ShowBanner();
  }
  VexoActionExtension::SafeInvoke(OnCrossPromotionVideoClosed, _currentCrossPromotionType);
}

void CrossPromotionController::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode /*mode*/) {
  // Heard only between opening and closing, when the handler is subscribed; outside a show the
  // value keeps its last state.
  _isMenuSceneOpen = scene.name == GameConstants::TOKEN_SCENE_NAME_MENU;
}

// ---- Handles --------------------------------------------------------------------------------

void CrossPromotionController::StopDisableButtonAutomatically() { StopCoroutine(_disableButtonRoutine); }

// Kills the tween and then empties the handle, so a later stop does not act on a finished
// sequence. The other three stops work the same way.
void CrossPromotionController::StopShowVideoSequence(bool completeSequence) {
  _showVideoSequence.Kill(completeSequence);
  _showVideoSequence = {};
}
void CrossPromotionController::StopEnableButtonSequence(bool completeSequence) {
  _enableButtonSequence.Kill(completeSequence);
  _enableButtonSequence = {};
}
void CrossPromotionController::StopDisableButtonSequence(bool completeSequence) {
  _disableButtonSequence.Kill(completeSequence);
  _disableButtonSequence = {};
}
void CrossPromotionController::StopSkipLoaderSequence(bool completeSequence) {
  _skipLoaderSequence.Kill(completeSequence);
  _skipLoaderSequence = {};
}

// ---- The download cache ---------------------------------------------------------------------

void CrossPromotionController::ControlCachedVideos() {
  // Runs once per controller; without a record it returns before setting the mark, so a later call
  // can still do the check.
  if (_isCachedVideosControlled || !_crossPromotionConfig) return;
  _isCachedVideosControlled = true;
  const CrossPromotionDTO& record = *_crossPromotionConfig;
  const std::string file = CachedVideoFileName(record.videoId);
  const bool exists = engine::PersistentFiles::Exists(file);
  const int stamp = engine::Preferences::GetInt(CacheStampKey(record.videoId), 0);
  // Downloads when the file is missing or older than the record: a stamp of 100 against an update
  // at 200 downloads, equal stamps do not. A video without a stamp reads as 0.
  if (!exists || stamp < record.updateTimestamp) _downloadVideoList.push_back(record);
  if (_downloadVideoList.empty()) {
    IsAllVideosCached = true;
    return;
  }
  StartDownloadVideos();
}

void CrossPromotionController::StartDownloadVideos() {
  // One routine works through the list, so a second start while it runs would fetch the same front
  // entry twice.
  if (_downloadRoutine.IsRunning()) return;
  _downloadRoutine = StartCoroutine(DownloadVideos());
}

void CrossPromotionController::StopDownloadVideos() { StopCoroutine(_downloadRoutine); }

engine::Routine CrossPromotionController::DownloadVideos() {
  while (!_downloadVideoList.empty()) {
    // A copy, not a reference: the list may grow while the routine is suspended, and a reference
    // to its front could then dangle.
    const CrossPromotionDTO record = _downloadVideoList.front();
    engine::HttpRequest request = engine::HttpRequest::Get(record.videoURL);
    // Limits the size of an answer, since the whole body is held in memory before it is written.
    request.maxResponseBytes = kMaxVideoBytes;
    engine::HttpExchangePtr exchange = engine::HttpClient::Instance().Send(std::move(request));
    co_await exchange->Operation();
    // The response belongs to the exchange, which the routine keeps alive for as long as this
    // reference is used.
    const engine::HttpResponse& response = exchange->Response();
    bool saved = false;
    const std::string file = CachedVideoFileName(record.videoId);
    // A success status alone is not enough: a transfer error or a text page sent with a success
    // status must not be stored as a video.
    if (response.IsSuccess() && response.error.empty() && IsVideoContentType(response)) {
      std::string error;
      saved = engine::PersistentFiles::WriteAllText(file, response.body, &error);
      if (!saved)
        _logController.Log(VexoLogLevels::Warning, "Video with Id: " + record.videoId + " not saved: " + error);
    } else {
      _logController.Log(VexoLogLevels::Warning, "Video with Id: " + record.videoId +
                                                     " not downloaded: " + ToString(response.outcome) + " " +
                                                     std::to_string(response.statusCode) + " " + response.error);
    }
    if (!saved) {
      // The entry stays at the front and is tried again after the pause, with no limit on
      // attempts, so entries behind it wait until it succeeds.
      co_await engine::WaitForSeconds{kDownloadRetrySeconds};
      continue;
    }
    // The stamp is written only after the file. If the game stops in between, the video is
    // downloaded again instead of an old stamp hiding an unfinished update.
    engine::Preferences::SetInt(CacheStampKey(record.videoId), record.updateTimestamp);
    // The front is still the entry just saved, because new ones are added at the back.
    _downloadVideoList.erase(_downloadVideoList.begin());
    _logController.Log(VexoLogLevels::Warning, engine::Format("Video with Id: {0} saved to: {1}", record.videoId,
                                                              engine::PersistentFiles::Path(file).string()));
  }
  IsAllVideosCached = true;
}

}  // namespace orvane
