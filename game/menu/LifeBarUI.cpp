/*
 * Shows the player's lives in the top bar and plays the fly-ins that follow a grant. Start
 * resolves the controllers, picks the look and starts TickRoutine, which keeps calling
 * UpdateLifeVariables. A fly-in begins in one of the two Collect methods, waits for the next fixed
 * update, spawns pooled icons and ends in FinishFlyIn. The freeze flag ties the two paths
 * together: while it is set, the refresh leaves the counter to the landing icons.
 */
#include "game/menu/LifeBarUI.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoCoroutineController.h"
#include "game/menu/CollectFlyIn.h"
#include "game/menu/LifePopupArgs.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"

namespace orvane {
namespace {
constexpr float kIconLaunchGap = 0.05f;
constexpr float kCollectTail = 1.0f;
constexpr float kIconPopScale = 1.75f;
constexpr float kIconRestScale = 1.2f;
constexpr int kIconScatterMin = -20;
// With the exclusive end, each offset falls between -20 and 19.
constexpr int kIconScatterEnd = 20;  // exclusive
constexpr char kFullText[] = "全满";

// One life fly-in, shared by its routine and its icons.
struct LifeCollect {
  int iconCount = 0;
  int sharePerIcon = 0;
  // The number written to the counter, raised by each landing rather than read from the life
  // controller.
  int shownAmount = 0;
  // Compared with iconCount to recognise the last landing.
  int landedCount = 0;
};
}  // namespace

void LifeBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _lifeController = registry->LifeController;
    _popupController = registry->PopupController;
    _timeController = registry->TimeController;
    _audioController = registry->AudioController;
    _configController = registry->ConfigController;
  }
  const UserController* user = _userController.Get();
  // Read only here, so a group change during the scene does not reach the bar. A missing user
  // gives the lives look.
  _isEnergyABActive = user != nullptr && user->GetEnergyABStatus() == 1;
  // Both looks go off first; the UpdateLifeVariables call below switches on the chosen one.
  if (engine::GameObject* go = _sceneReferences._lifeParent.Get()) go->SetActive(false);
  if (engine::GameObject* go = _sceneReferences._energyParent.Get()) go->SetActive(false);
  UpdateLifeVariables();
  // Taken before any landing can shake the heart, because ShakeHeart passes this value on as the
  // resting scale.
  if (engine::RectTransform* heart = _sceneReferences._lifeImageRectTransform.Get()) {
    _initialLifeImageScale = heart->GetLocalScale();
  }
  StartCoroutine(TickRoutine());
}

engine::Routine LifeBarUI::TickRoutine() {
  const double now = engine::Time::UnscaledTime();
  co_await engine::WaitForSecondsRealtime{static_cast<float>(now - std::floor(now))};
  while (true) {
    UpdateLifeVariables();
    co_await engine::WaitForSecondsRealtime{1.0f};
  }
}

engine::Text* LifeBarUI::ActiveCounter() const {
  return _isEnergyABActive ? _sceneReferences._energyAmountText.Get() : _sceneReferences._lifeAmountText.Get();
}

engine::Image* LifeBarUI::ActiveInfiniteImage() const {
  return _isEnergyABActive ? _sceneReferences._energyInfiniteImage.Get() : _sceneReferences._lifeInfiniteImage.Get();
}

// Derives one state from the life controller and sets every part of the bar from it, so it can be
// called at any time. Without a life controller only the look is switched on and the texts stay as
// they were.
void LifeBarUI::UpdateLifeVariables() {
  if (engine::GameObject* look =
          _isEnergyABActive ? _sceneReferences._energyParent.Get() : _sceneReferences._lifeParent.Get()) {
    look->SetActive(true);
  }
  const LifeController* lives = _lifeController.Get();
  if (lives == nullptr) return;
  engine::Text* counter = ActiveCounter();
  if (!_lifeBarFreezed && counter != nullptr) counter->SetText(std::to_string(lives->GetCurrentLife()));

  enum class State { Infinite, Full, Refilling };
  // Infinite is tested first, so a player who has full and infinite lives at once is shown as
  // infinite.
  const State state = lives->IsLifeInfinite() ? State::Infinite : lives->IsLifeFull() ? State::Full : State::Refilling;
  // The counter and the infinite image swap places, so both sit behind the same freeze test;
  // otherwise a frozen bar could show both or neither.
  if (!_lifeBarFreezed) {
    if (engine::Image* infinite = ActiveInfiniteImage()) infinite->GetGameObject()->SetActive(state == State::Infinite);
    if (counter != nullptr) counter->GetGameObject()->SetActive(state != State::Infinite);
  }
  std::string desc;
  float width = kInfiniteOrFullDescWidth;
  if (state == State::Infinite) {
    const std::int32_t t = lives->CalculateTimestampToEndInfiniteLife();
    // A timer at or below zero is shown as one second, so infinite lives that end right now read
    // 00:01 instead of zero or a negative time.
    desc = TimeController::GetPrettyTimeTextAlternate(t <= 0 ? 1 : t, true);
  } else if (state == State::Full) {
    desc = kFullText;
  } else {
    const std::int32_t t = lives->CalculateTimestampToNextLife();
    // Zero or less means a life has just come, so the next one is a whole unit away. With units of
    // 1800 seconds the text reads 30:00 rather than 00:00.
    desc = TimeController::GetPrettyTimeTextAlternate(t <= 0 ? lives->TimestampUnitFill() : t, true);
    width = kRefillingDescWidth;
  }
  if (engine::Text* text = _sceneReferences._lifeDescText.Get()) text->SetText(desc);
  // Only a refilling bar can take more lives, so full and infinite both disable the button and
  // hide its plus.
  const bool canAdd = state == State::Refilling;
  if (engine::Button* add = _sceneReferences._lifeAddButton.Get()) add->SetInteractable(canAdd);
  if (engine::Image* plus = _sceneReferences._addImage.Get()) plus->GetGameObject()->SetActive(canAdd);
  if (engine::RectTransform* rect = _sceneReferences._lifeDescTextTran.Get()) rect->SetSizeDelta({width, kDescHeight});
}

void LifeBarUI::OnLifeButtonClicked(int showLifePopupLocation) {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The number comes from the button's binding; one that matches no location falls back to the
  // main menu.
  const auto location = ToShowLifePopupLocations(showLifePopupLocation).value_or(ShowLifePopupLocations::MainMenu);
  popups->ShowLifePopup(std::make_shared<LifePopupArgs>(location, nullptr, nullptr));
}

bool LifeBarUI::IsCollectPowerUpABActive() const {
  const ConfigController* config = _configController.Get();
  return config != nullptr && config->CollectPowerUpABStatus == 1;
}

// ---- Fly-ins ----------------------------------------------------------------------------------

void LifeBarUI::CollectLife(std::int32_t lifeAmount) {
  // No icon will land, so FinishFlyIn would not run and the freeze has to be cleared here. The
  // counter itself catches up at the next refresh.
  if (lifeAmount <= 0) {
    _lifeBarFreezed = false;
    return;
  }
  if (engine::GameObject* parent = _sceneReferences._collectLifeItemParent.Get()) parent->SetActive(true);
  // The callback runs later, when the bar may be gone, so it goes through a ref and checks it
  // first.
  engine::Ref<LifeBarUI> self(this);
  VexoCoroutineController::DoAfterFixedUpdate([self, lifeAmount] {
    LifeBarUI* bar = self.Get();
    if (bar == nullptr) return;
    bar->StartCoroutine(bar->CollectLifeRoutine(lifeAmount));
    bar->PlayCollectAmountText("+" + std::to_string(lifeAmount));
  });
}

void LifeBarUI::CollectInfiniteLife(std::int32_t infiniteLifeRewardMinutes) {
  if (infiniteLifeRewardMinutes <= 0) {
    _lifeBarFreezed = false;
    return;
  }
  if (engine::GameObject* parent = _sceneReferences._collectLifeItemParent.Get()) parent->SetActive(true);
  engine::Ref<LifeBarUI> self(this);
  // The formatter takes seconds: 90 minutes become 5400 and give the label "+1h 30m".
  const std::string label = "+" + TimeController::GetPrettyTimeText(infiniteLifeRewardMinutes * 60, false);
  VexoCoroutineController::DoAfterFixedUpdate([self, label] {
    LifeBarUI* bar = self.Get();
    if (bar == nullptr) return;
    bar->StartCoroutine(bar->CollectInfiniteLifeRoutine());
    bar->PlayCollectAmountText(label);
  });
}

engine::GameObject* LifeBarUI::SpawnIcon(const std::string& templateName, engine::Vec2 localPosition) {
  engine::RectTransform* container = _sceneReferences._collectLifeItemContainer.Get();
  engine::GameObject* icon =
      engine::ObjectPool::Current().Spawn(templateName, engine::Vec3(0.0f), engine::kQuatIdentity, container);
  // The pool may have nothing to give; both callers skip the flight then.
  if (icon == nullptr) return nullptr;
  engine::Transform* t = icon->GetTransform();
  t->SetLocalPosition(engine::Vec3(localPosition, 0.0f));
  // Pooled icons keep the scale of their last use, so it is reset. At zero the icon is invisible
  // until its flight scales it up.
  t->SetLocalScale(engine::Vec3(0.0f));
  return icon;
}

engine::Routine LifeBarUI::CollectLifeRoutine(std::int32_t lifeAmount) {
  // Shared ownership, because the landing callbacks and this routine each need it and none of them
  // knows which ends last.
  auto collect = std::make_shared<LifeCollect>();
  collect->iconCount = lifeAmount;
  // With one icon per life the share is 1. The amount must be above zero here, which CollectLife
  // checks before it starts the routine.
  collect->sharePerIcon = lifeAmount / collect->iconCount;
  // The lives are already granted, so the old count is found by subtracting. With 5 lives after a
  // grant of 3 the counter starts from 2 and the landings show 3, 4 and 5.
  collect->shownAmount = (_lifeController ? _lifeController->GetCurrentLife() : 0) - lifeAmount;
  const std::string& templateName =
      _isEnergyABActive ? _sceneReferences._collectEnergyItemTemplate : _sceneReferences._collectLifeItemTemplate;
  engine::Ref<LifeBarUI> self(this);
  for (int i = 0; i < collect->iconCount; ++i) {
    const engine::Vec2 local(static_cast<float>(engine::Random::Range(kIconScatterMin, kIconScatterEnd)),
                             static_cast<float>(engine::Random::Range(kIconScatterMin, kIconScatterEnd)));
    if (engine::GameObject* icon = SpawnIcon(templateName, local)) {
      engine::Ref<engine::GameObject> iconRef(icon);
      CollectFlyIn::Fly(icon->GetTransform(), _sceneReferences._lifeImageRectTransform.Get(), kIconPopScale,
                        kIconRestScale, [self, iconRef, collect] {
                          LifeBarUI* bar = self.Get();
                          if (bar == nullptr) return;
                          bar->LandIcon(iconRef.Get());
                          collect->shownAmount += collect->sharePerIcon;
                          // Written straight to the text, since UpdateLifeVariables does not touch
                          // the counter while the bar is frozen.
                          if (engine::Text* counter = bar->ActiveCounter()) {
                            counter->SetText(std::to_string(collect->shownAmount));
                          }
                          collect->landedCount += 1;
                          // Icons land one by one, so only the last landing may lift the freeze;
                          // an earlier one would make the counter jump to the final value.
                          if (collect->landedCount >= collect->iconCount) bar->FinishFlyIn();
                        });
    }
    // Staggers the launches: three icons leave at about 0, 0.05 and 0.1 seconds.
    co_await engine::WaitForSeconds{kIconLaunchGap};
  }
  co_await engine::WaitForSeconds{kCollectTail};
}

engine::Routine LifeBarUI::CollectInfiniteLifeRoutine() {
  const std::string& templateName = _isEnergyABActive ? _sceneReferences._collectInfiniteEnergyItemTemplate
                                                      : _sceneReferences._collectInfiniteLifeItemTemplate;
  if (engine::GameObject* icon = SpawnIcon(templateName, {0.0f, 0.0f})) {
    engine::Ref<engine::GameObject> iconRef(icon);
    engine::Ref<LifeBarUI> self(this);
    CollectFlyIn::Fly(icon->GetTransform(), _sceneReferences._lifeImageRectTransform.Get(), kIconPopScale,
                      kIconRestScale, [self, iconRef] {
                        if (LifeBarUI* bar = self.Get()) {
                          bar->LandIcon(iconRef.Get());
                          // There is a single icon, so its landing ends the fly-in. The counter is
                          // not stepped; the refresh in FinishFlyIn brings up the infinite image.
                          bar->FinishFlyIn();
                        }
                      });
  }
  co_await engine::WaitForSeconds{kCollectTail};
}

void LifeBarUI::LandIcon(engine::GameObject* icon) {
  if (icon != nullptr) engine::ObjectPool::Current().Despawn(icon);
  ShakeHeart();
}

void LifeBarUI::ShakeHeart() {
  // Landings can be closer together than a shake lasts, so the scale saved in Start is passed, not
  // the current one, which may be in mid-shake.
  CollectFlyIn::ShakeIcon(_sceneReferences._lifeImageRectTransform.Get(), _initialLifeImageScale);
}

void LifeBarUI::FinishFlyIn() {
  // In the collect power-up group the fly layer is left switched on.
  if (!IsCollectPowerUpABActive()) {
    if (engine::GameObject* parent = _sceneReferences._collectLifeItemParent.Get()) parent->SetActive(false);
  }
  // Cleared before the refresh, which would otherwise skip the counter and the infinite image once
  // more.
  _lifeBarFreezed = false;
  UpdateLifeVariables();
}

void LifeBarUI::PlayCollectAmountText(const std::string& text) {
  CollectFlyIn::PlayAmountText(_sceneReferences._collectLifeAmountText.Get(), text, _collectAmountFadeTween);
}

}  // namespace orvane
