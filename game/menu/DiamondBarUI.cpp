/*
 * Shows the user's diamonds and plays collected ones into the counter. CollectDiamond waits for a
 * fixed update and starts a coroutine that launches up to five pooled coins; each landing goes
 * through LandCoin, which raises the shown number by one share. While the bar is frozen, updates
 * from the user leave the text alone, so the coins can count it up from the old value. The last
 * landing lifts the freeze, writes the real amount and runs the caller's callback.
 */
#include "game/menu/DiamondBarUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/menu/CollectFlyIn.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr int kMaxCoins = 5;
constexpr float kCoinLaunchGap = 0.05f;
constexpr float kCollectTail = 1.0f;
constexpr float kCoinFlightSeconds = 1.0f;
}  // namespace

void DiamondBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _audioController = registry->AudioController;
  }
  if (engine::RectTransform* icon = _sceneReferences._diamondImage.Get()) {
    // The layout must be current before the icon's position is read, since that position becomes
    // the coins' end point.
    engine::RectLayout::ForceUpdate(icon);
    _diamondImageInitialPosition = icon->GetPosition();
    if (engine::RectTransform* frame = _sceneReferences._diamondCollectInverseRectTransform.Get()) {
      // Kept in the frame's local space because the coins move with LocalMove; the container they
      // are spawned in must share that space for them to meet the icon.
      _diamondImageInitialInversePosition = frame->InverseTransformPoint(_diamondImageInitialPosition);
    }
  }
  UpdateDiamondAmountText();
  if (UserController* user = _userController.Get()) {
    user->OnDiamondUpdated.Subscribe(this, &DiamondBarUI::OnDiamondUpdated);
  }
}

void DiamondBarUI::OnDestroy() {
  if (UserController* user = _userController.Get()) {
    user->OnDiamondUpdated.Unsubscribe(this, &DiamondBarUI::OnDiamondUpdated);
  }
}

void DiamondBarUI::OnDiamondUpdated(std::int32_t) {
  if (!_diamondBarFreezed) UpdateDiamondAmountText();
}

void DiamondBarUI::UpdateDiamondAmountText() {
  engine::Text* text = _sceneReferences._diamondAmountText.Get();
  const UserController* user = _userController.Get();
  if (text != nullptr && user != nullptr) text->SetText(std::to_string(user->GetDiamond()));
}

// Starts from the number on screen, as the user's amount may already include the diamonds about to
// fly. The user's amount is used only when the text holds no number.
std::int32_t DiamondBarUI::ShownAmount() const {
  const UserController* user = _userController.Get();
  return CollectFlyIn::ReadCounter(_sceneReferences._diamondAmountText.Get(), user != nullptr ? user->GetDiamond() : 0);
}

void DiamondBarUI::CollectDiamond(std::int32_t diamondAmount, bool showCollectAmountText, engine::Vec2 collectStartPos,
                                  Action onCollectComplete) {
  // No coin will land to lift the freeze, so it is lifted here.
  if (diamondAmount <= 0) {
    _diamondBarFreezed = false;
    return;
  }
  // The bar may be destroyed before the delayed call runs, so it is reached through a reference.
  engine::Ref<DiamondBarUI> self(this);
  VexoCoroutineController::DoAfterFixedUpdate(
      [self, diamondAmount, showCollectAmountText, collectStartPos, onCollectComplete]() {
        DiamondBarUI* bar = self.Get();
        if (bar == nullptr) return;
        bar->StartCoroutine(bar->CollectDiamondRoutine(diamondAmount, collectStartPos, onCollectComplete));
        if (showCollectAmountText) {
          CollectFlyIn::PlayAmountText(bar->_sceneReferences._diamondCollectAmountText.Get(),
                                       "+" + std::to_string(diamondAmount), bar->_collectAmountFadeTween);
        }
      });
}

engine::Routine DiamondBarUI::CollectDiamondRoutine(std::int32_t diamondAmount, engine::Vec2 collectStartPos,
                                                    Action onCollectComplete) {
  // Shared by the routine and the landing callbacks of this one collect, so two collects that
  // overlap keep separate counts and callbacks.
  auto collect = std::make_shared<Collect>();
  collect->coinCount = std::min(diamondAmount, kMaxCoins);
  // Twelve diamonds make five coins with a share of 2.4. CollectDiamond lets only positive amounts
  // through, so the count is at least 1.
  collect->sharePerCoin = static_cast<float>(diamondAmount) / static_cast<float>(collect->coinCount);
  collect->shownAmount = ShownAmount();
  collect->onComplete = std::move(onCollectComplete);
  if (engine::RectTransform* icon = _sceneReferences._diamondImage.Get()) collect->iconScale = icon->GetLocalScale();
  engine::RectTransform* container = _sceneReferences._diamondCollectItemContainer.Get();
  engine::Ref<DiamondBarUI> self(this);
  for (int i = 0; i < collect->coinCount; ++i) {
    engine::GameObject* coin = engine::ObjectPool::Current().Spawn(
        _sceneReferences._diamondCollectItemTemplate, engine::Vec3(0.0f), engine::kQuatIdentity, container);
    if (coin != nullptr) {
      engine::Vec2 start(0.0f, 0.0f);
      // A start position of (0, 0) means none was given, and the coins then start around the
      // container's origin. Another value is taken as a world position and converted to the
      // container's space.
      if (collectStartPos != engine::Vec2(0.0f, 0.0f) && container != nullptr) {
        const engine::Vec3 local = container->InverseTransformPoint(engine::Vec3(collectStartPos, 0.0f));
        start = {local.x, local.y};
      }
      const engine::Vec2 scatter(engine::Random::Range(_randomMinX, _randomMaxX),
                                 engine::Random::Range(_randomMinY, _randomMaxY));
      engine::Transform* t = coin->GetTransform();
      t->SetLocalPosition(engine::Vec3(start + scatter, 0.0f));
      t->SetLocalScale(engine::Vec3(0.0f));
      engine::Sequence scale = engine::Tween::Sequence();
      // The two steps last 0.2 + 0.8 = 1 s, as long as the flight, so the coin reaches its final
      // size on arrival.
      scale.Append(engine::Tween::Scale(t, 1.75f, 0.2f))
          .Append(engine::Tween::Scale(t, 1.25f, 0.8f))
          .SetUpdate(engine::UpdateType::Unscaled);
      engine::Ref<engine::GameObject> coinRef(coin);
      engine::Tween::LocalMove(t, _diamondImageInitialInversePosition, kCoinFlightSeconds)
          .SetEase(engine::Ease::InBack)
          .SetUpdate(engine::UpdateType::Unscaled)
          .OnComplete([self, coinRef, scale, collect]() mutable {
            // The scale ends at about the same moment as the move; killing it keeps it from
            // touching a coin that is already back in the pool.
            scale.Kill();
            if (DiamondBarUI* bar = self.Get()) bar->LandCoin(coinRef.Get(), collect);
          });
    }
    co_await engine::WaitForSeconds{kCoinLaunchGap};
  }
  co_await engine::WaitForSeconds{kCollectTail};
}

void DiamondBarUI::LandCoin(engine::GameObject* coin, const std::shared_ptr<Collect>& collect) {
  if (coin != nullptr) engine::ObjectPool::Current().Despawn(coin);
  CollectFlyIn::ShakeIcon(_sceneReferences._diamondImage.Get(), collect->iconScale);
  // The share is rounded down: from 100, five coins of 2.4 count 102, 104 and so on to 110, and
  // the last one then replaces that with the real 112.
  collect->shownAmount += static_cast<std::int32_t>(std::floor(collect->sharePerCoin));
  engine::Text* text = _sceneReferences._diamondAmountText.Get();
  if (text != nullptr) text->SetText(std::to_string(collect->shownAmount));
  collect->landedCount += 1;
  if (collect->landedCount >= collect->coinCount) {
    // The freeze ends and the real amount is written before the callback runs, so the caller finds
    // the bar settled and following updates again.
    _diamondBarFreezed = false;
    if (text != nullptr && _userController) text->SetText(std::to_string(_userController->GetDiamond()));
    VexoActionExtension::SafeInvoke(collect->onComplete);
  }
}

}  // namespace orvane
