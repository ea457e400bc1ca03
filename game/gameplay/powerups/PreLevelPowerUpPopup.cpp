/*
 * Turns the opening record into what the popup shows, and its buttons into the steps that follow.
 * ArrangePopup has to run before Start, because Start draws the close button from the flag
 * ArrangePopup stored, and that flag defaults to hidden. There are two ways out: play and close
 * hand the caller's close callback to ClosePopup, while the two detours hand it a step that shows
 * the next popup and take the caller's callbacks along inside ReopenAction. The chosen boosts are
 * read from the profile and have no copy here.
 */
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/BuyPowerUpPopupArgs.h"
#include "game/gameplay/rush/CrownRushInfoPopupArgs.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"

namespace orvane {
namespace {
// The top of the scale shown as text and bar: tier 0 reads 0/3 with an empty bar, tier 3 reads 3/3
// with a full one.
constexpr int kCrownRushTierCount = 3;

std::string LevelTitle(int level) { return "关卡" + std::to_string(level); }
}  // namespace

void PreLevelPowerUpPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<PreLevelPowerUpPopupArgs*>(popupArgs.get());
  // The cast gives null both for an absent record and for one of another popup's type. The fields
  // then keep the values they had.
  if (args == nullptr) {
    engine::Debug::LogError("PreLevelPowerUpPopup: arranged without its own record; its play button does nothing");
    return;
  }
  _level = args->Level;
  _showCloseButton = args->ShowCloseButton;
  _showPreLevelPowerUpLocation = args->ShowPreLevelPowerUpLocation;
  _onPlayButtonClicked = args->OnPlayButtonClicked;
  // Kept apart from the base class's close handling so that a detour can leave it unrun and pass
  // it on to the reopened popup.
  _onClose = args->OnPopupClose;
  if (engine::Text* title = _sceneReferences._titleText.Get()) title->SetText(LevelTitle(_level));
}

void PreLevelPowerUpPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _lifeController = registry->LifeController;
  }
  ArrangeAppropriateUI();
}

// Switches the candidates off before switching one back on, so a second call after a change of
// tier or life state leaves no old image showing.
void PreLevelPowerUpPopup::ArrangeAppropriateUI() {
  auto setActive = [](const auto& ref, bool active) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(active);
  };
  if (engine::Button* close = _sceneReferences._closeButton.Get()) close->GetGameObject()->SetActive(_showCloseButton);
  setActive(_sceneReferences._lifeParent, false);
  setActive(_sceneReferences._energyParent, false);
  for (const auto& image : _sceneReferences._crownRushTierImages) setActive(image, false);
  const UserController* user = _userController.Get();
  const LifeController* lives = _lifeController.Get();
  // A missing life controller counts as lives that are not infinite. With status 1 and infinite
  // life the life icon is shown, not the energy one.
  const bool energy =
      user != nullptr && user->GetEnergyABStatus() == 1 && (lives == nullptr || !lives->IsLifeInfinite());
  setActive(energy ? _sceneReferences._energyParent : _sceneReferences._lifeParent, true);
  // In the plain variant the panel reference is empty, so the tier part is left out.
  if (_sceneReferences._crownRushParentTransform.Get() == nullptr || user == nullptr) return;
  const int tier = static_cast<int>(user->GetCrownRushTier());
  // The sign is tested before the cast, since a negative tier would turn into a huge index. Tier 2
  // lights the image at index 2; a tier with no image lights none, but the text and the bar still
  // use its number.
  if (tier >= 0 && static_cast<std::size_t>(tier) < _sceneReferences._crownRushTierImages.size()) {
    setActive(_sceneReferences._crownRushTierImages[static_cast<std::size_t>(tier)], true);
  }
  if (engine::Text* text = _sceneReferences._crownRushTierText.Get()) {
    text->SetText(std::to_string(tier) + "/" + std::to_string(kCrownRushTierCount));
  }
  if (engine::Image* fill = _sceneReferences._crownRushFillImage.Get()) {
    // Both sides are made float first, as 2 / 3 in integers would give 0 and not 0.667.
    fill->SetFillAmount(static_cast<float>(tier) / static_cast<float>(kCrownRushTierCount));
  }
}

void PreLevelPowerUpPopup::StoreChoice() {
  if (UserController* user = _userController.Get()) {
    user->SetLastSelectedPreLevelPowerUps(user->GetLastSelectedPreLevelPowerUps());
  }
}

// The choice is stored before the callback, so whatever the callback starts finds it in the
// profile. The callback runs before the close begins.
void PreLevelPowerUpPopup::OnPlayButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  StoreChoice();
  VexoActionExtension::SafeInvoke(_onPlayButtonClicked);
  ClosePopup(true, _onClose);
}

void PreLevelPowerUpPopup::OnCloseButtonClicked() {
  // The flag is tested here too, so a call that does not come from the hidden button is also
  // ignored.
  if (!_showCloseButton || IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  StoreChoice();
  ClosePopup(true, _onClose);
}

// Captures copies and a Ref, not this popup, because the action runs after this popup has closed
// and may be gone. The open callback is passed as null, so it does not run a second time.
PopupArgs::Action PreLevelPowerUpPopup::ReopenAction() const {
  engine::Ref<PopupController> popups = _popupController;
  return [popups, level = _level, showClose = _showCloseButton, location = _showPreLevelPowerUpLocation,
          onPlay = _onPlayButtonClicked, onClose = _onClose] {
    if (PopupController* p = popups.Get()) {
      p->ShowPreLevelPowerUpPopup(
          std::make_shared<PreLevelPowerUpPopupArgs>(level, showClose, location, onPlay, nullptr, onClose));
    }
  };
}

void PreLevelPowerUpPopup::OnCrownRushInfoButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  engine::Ref<PopupController> popups = _popupController;
  Action reopen = ReopenAction();
  // The caller's close callback is not run here. It travels inside the reopen action and runs when
  // the reopened popup is left by play or close.
  ClosePopup(false, [popups, level = _level, reopen] {
    if (PopupController* p = popups.Get()) {
      p->ShowCrownRushInfoPopup(std::make_shared<CrownRushInfoPopupArgs>(level, true, nullptr, nullptr, reopen));
    }
  });
}

void PreLevelPowerUpPopup::ShowBuyPowerUpPopup(PowerUpTypes type) {
  if (IsPopupAlreadyClosed()) return;
  // A location other than InGame is mapped to MainMenu.
  const ShowBuyPowerUpLocations location = _showPreLevelPowerUpLocation == ShowPreLevelPowerUpLocations::InGame
                                               ? ShowBuyPowerUpLocations::InGame
                                               : ShowBuyPowerUpLocations::MainMenu;
  engine::Ref<PopupController> popups = _popupController;
  Action reopen = ReopenAction();
  ClosePopup(false, [popups, type, location, reopen] {
    if (PopupController* p = popups.Get()) {
      p->ShowBuyPowerUpPopup(std::make_shared<BuyPowerUpPopupArgs>(type, location, nullptr, reopen));
    }
  });
}

}  // namespace orvane
