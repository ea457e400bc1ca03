/*
 * Drives a five-star panel through reset, fade-in, star choice and hiding. ShowRateUsUI starts
 * from ResetRateUsUI, so an earlier choice or a half-finished fade cannot carry over. The star
 * handler stores the amount that OnRateButtonClicked later reads and enables the rate button. Rate
 * and later both end in HideRateUsUI, which runs the close callback, while Hide only takes the
 * panel off screen. SendMail stands apart and builds a mail link from profile and device data.
 */
#include "game/menu/RateUsUI.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/menu/SupportMail.h"
#include "game/profile/UserController.h"
#include "platform/device/SystemActions.h"
#include "platform/device/SystemInfo.h"

namespace orvane {
namespace {
constexpr float kFadeSeconds = 0.2f;
constexpr char kProductName[] = "Orvane";
// Slot {0} is the line break and repeats; {1} to {7} must stay in the order in which SendMail
// passes its arguments to Format.
constexpr char kMailBody[] =
    "Please Enter your message here{0}{0}{0}{0}________{0}{0}Please Do Not Modify This{0}{0}Model: {1}{0}{0}OS: "
    "{2}{0}{0}Game: {3}{0}{0}Id: {4}{0}{0}Username: {5}{0}{0}Level: {6}{0}{0}Version: {7}{0}{0}________";

void PlayButtonClip() {
  ControllerManager* registry = ControllerManager::Instance();
  AudioController* audio = registry != nullptr ? registry->AudioController.Get() : nullptr;
  if (audio != nullptr) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}
}  // namespace

void RateUsUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  ResetRateUsUI();
}

void RateUsUI::ResetRateUsUI() {
  // Killed first, or a running fade could raise the alpha again after it is set to 0 below.
  _fade.Kill();
  if (engine::CanvasGroup* group = _sceneReferences._rateUsCanvasGroup.Get()) {
    group->SetAlpha(0.0f);
    group->GetGameObject()->SetActive(false);
  }
  if (engine::Button* rate = _sceneReferences._rateButton.Get()) rate->SetInteractable(false);
  if (engine::Button* later = _sceneReferences._laterButton.Get()) later->SetInteractable(true);
  for (const auto& star : _sceneReferences._fillStars) {
    if (engine::Image* image = star.Get()) image->SetColor(_unSelectedColor);
  }
  _currentStarAmount = 0;
}

void RateUsUI::ShowRateUsUI(std::function<void()> onRateButtonClicked, std::function<void()> onLaterButtonClicked,
                            std::function<void()> onClose) {
  ResetRateUsUI();
  _onRateButtonClicked = std::move(onRateButtonClicked);
  _onLaterButtonClicked = std::move(onLaterButtonClicked);
  _onClose = std::move(onClose);
  engine::CanvasGroup* group = _sceneReferences._rateUsCanvasGroup.Get();
  // Without a canvas group there is nothing to fade in, but the callbacks are already stored, so
  // HideRateUsUI still runs onClose.
  if (group == nullptr) return;
  group->GetGameObject()->SetActive(true);
  // The fade rises from the alpha of 0 left by the reset. Its handle is kept so that a hide or a
  // new show can stop it midway.
  _fade = engine::Tween::To(
              group, [group] { return group->GetAlpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, 1.0f,
              kFadeSeconds)
              .SetLink(this);
}

void RateUsUI::OnStarButtonClicked(int starAmount) {
  if (starAmount < 1 || starAmount > 5) {
    engine::Debug::LogWarning("RateUsUI: a star amount outside 1 to 5 is ignored: " + std::to_string(starAmount));
    return;
  }
  _currentStarAmount = starAmount;
  if (engine::Button* rate = _sceneReferences._rateButton.Get()) rate->SetInteractable(_currentStarAmount > 0);
  for (std::size_t i = 0; i < _sceneReferences._fillStars.size(); ++i) {
    if (engine::Image* image = _sceneReferences._fillStars[i].Get()) {
      // Stars fill from index 0: an amount of 3 selects indexes 0, 1 and 2 and clears 3 and 4, so
      // a lower second choice also takes stars away.
      image->SetColor(static_cast<int>(i) < starAmount ? _selectedColor : _unSelectedColor);
    }
  }
}

void RateUsUI::OnRateButtonClicked() {
  PlayButtonClip();
  // Set whatever the amount, so a rating of three or fewer also counts as given although it opens
  // no store page.
  if (UserController* user = _userController.Get()) user->SetIsGameRated(true);
  if (_currentStarAmount > 3) platform::SystemActions::Current().OpenUrl(kStorePage);
  HideRateUsUI();
}

void RateUsUI::OnLaterButtonClicked() {
  PlayButtonClip();
  HideRateUsUI();
}

void RateUsUI::Hide() {
  _fade.Kill();
  if (engine::CanvasGroup* group = _sceneReferences._rateUsCanvasGroup.Get()) group->GetGameObject()->SetActive(false);
}

void RateUsUI::HideRateUsUI() {
  Hide();
  VexoActionExtension::SafeInvoke(_onClose);
}

void RateUsUI::SendMail() {
  const UserController* user = _userController.Get();
  // A missing user still gives a complete mail, with an empty id and name and level 0.
  const std::string body = engine::Format(kMailBody, SupportMail::kLineBreak, platform::SystemInfo::DeviceModel(),
                                          platform::SystemInfo::OperatingSystem(), kProductName,
                                          user != nullptr ? user->GetUserId() : std::string(),
                                          user != nullptr ? user->GetNickname() : std::string(),
                                          user != nullptr ? user->GetUserLevel() : 0, engine::Application::Version());
  // Subject and body are escaped because a space, line break or ampersand in them would otherwise
  // break the link's query.
  platform::SystemActions::Current().OpenUrl("mailto:" + SupportMail::Address() +
                                             "?subject=" + SupportMail::MailEscapeURL(SupportMail::kFeedbackSubject) +
                                             "&body=" + SupportMail::MailEscapeURL(body));
}

}  // namespace orvane
