/*
 * Drives the gold counter through a fly-in whose progress lives in one shared Collect record.
 * CollectCoin ends whatever is running, waits one fixed step and starts a routine that launches
 * the coins; a coin's flight ends in LandCoin, which raises the shown number, and the last landing
 * goes through FinishCollect. The flight callbacks share ownership of the record, so it outlives
 * the routine that made it. Gold has to be granted before that routine begins, because the closing
 * number is read there.
 */
#include "game/menu/GoldBarUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/menu/CollectFlyIn.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr float kCoinLaunchGap = 0.05f;
constexpr float kCollectTail = 1.0f;
constexpr float kCoinPopScale = 1.75f;
constexpr float kCoinRestScale = 1.25f;
}  // namespace

void GoldBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _audioController = registry->AudioController;
    _configController = registry->ConfigController;
  }
  if (engine::GameObject* parent = _sceneReferences._goldCollectItemParent.Get()) parent->SetActive(true);
  if (engine::RectTransform* icon = _sceneReferences._goldImage.Get()) _initialGoldImageScale = icon->GetLocalScale();
  _collectGoldCoroutine = {};
  _collectingGolds.clear();
  // The stored gold is shown before subscribing, as the event reports later changes only.
  UpdateGoldText();
  if (UserController* user = _userController.Get()) user->OnGoldUpdated.Subscribe(this, &GoldBarUI::OnGoldUpdated);
}

void GoldBarUI::OnDestroy() {
  if (UserController* user = _userController.Get()) user->OnGoldUpdated.Unsubscribe(this, &GoldBarUI::OnGoldUpdated);
  // This can still run the completion callback of a fly-in that the scene's end cuts off.
  CompleteCollectGoldAnimationsImmediately();
  _collectAmountFadeTween.Kill();
}

void GoldBarUI::OnGoldUpdated(std::int32_t) {
  if (!_goldBarFreezed) UpdateGoldText();
}

void GoldBarUI::UpdateGoldText() {
  engine::Text* text = _sceneReferences._goldAmountText.Get();
  const UserController* user = _userController.Get();
  if (text != nullptr && user != nullptr) text->SetText(std::to_string(user->GetGold()));
}

std::int32_t GoldBarUI::ShownAmount() const {
  const UserController* user = _userController.Get();
  return CollectFlyIn::ReadCounter(_sceneReferences._goldAmountText.Get(), user != nullptr ? user->GetGold() : 0);
}

bool GoldBarUI::IsCollectPowerUpABActive() const {
  // Only the value 1 switches it on; a missing config counts as off.
  const ConfigController* config = _configController.Get();
  return config != nullptr && config->CollectPowerUpABStatus == 1;
}

void GoldBarUI::OnGoldButtonClicked(int showStoreLocation) {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // A number that maps to no known location falls back to the main menu.
  const auto location = ToShowStoreLocations(showStoreLocation).value_or(ShowStoreLocations::MainMenu);
  popups->ShowStorePopup(std::make_shared<StorePopupArgs>(location, nullptr, nullptr, nullptr));
}

void GoldBarUI::CollectCoin(std::int32_t coinAmount, bool showCollectAmountText, engine::Vec2 collectStartPos,
                            Action onCollectComplete) {
  if (coinAmount <= 0) {
    _goldBarFreezed = false;
    return;
  }
  // The earlier coins land within this call, so the new fly-in counts on from the number they
  // leave.
  CompleteCollectGoldAnimationsImmediately();
  if (IsCollectPowerUpABActive()) {
    if (engine::GameObject* parent = _sceneReferences._goldCollectItemParent.Get()) parent->SetActive(true);
  }
  StartCoroutine(
      StartCollectAfterFixedStep(coinAmount, showCollectAmountText, collectStartPos, std::move(onCollectComplete)));
}

// The arguments are taken by value because the routine resumes after CollectCoin has returned.
engine::Routine GoldBarUI::StartCollectAfterFixedStep(std::int32_t coinAmount, bool showCollectAmountText,
                                                      engine::Vec2 collectStartPos, Action onCollectComplete) {
  co_await engine::WaitForFixedUpdate{};
  _collectGoldCoroutine = StartCoroutine(CollectGoldRoutine(coinAmount, collectStartPos, std::move(onCollectComplete)));
  if (showCollectAmountText) PlayCollectAmountText(coinAmount);
}

engine::Routine GoldBarUI::CollectGoldRoutine(std::int32_t coinAmount, engine::Vec2 collectStartPos,
                                              Action onCollectComplete) {
  auto collect = std::make_shared<Collect>();
  // There are never more coins than gold, so each is worth at least 1: 3 gold makes three coins,
  // 250 makes five of 50.
  collect->coinCount = std::min<std::int32_t>(coinAmount, kMaxCoins);
  collect->sharePerCoin = static_cast<float>(coinAmount) / static_cast<float>(collect->coinCount);
  // Counting starts from the number on screen, which lags behind the stored gold while the bar is
  // frozen. The stored gold becomes the closing number, so gold granted after this point is not in
  // it.
  collect->shownAmount = ShownAmount();
  collect->finalAmount = _userController ? _userController->GetGold() : 0;
  collect->onComplete = std::move(onCollectComplete);
  _activeCollect = collect;
  // coinCount is read again on each pass: a failed spawn lowers it and leaves launchedCount alone,
  // which still brings the loop to its end.
  while (collect->launchedCount < collect->coinCount) {
    LaunchCoin(collect, collectStartPos);
    co_await engine::WaitForSeconds{kCoinLaunchGap};
  }
  co_await engine::WaitForSeconds{kCollectTail};
  _collectGoldCoroutine = {};
}

void GoldBarUI::LaunchCoin(const std::shared_ptr<Collect>& collect, engine::Vec2 collectStartPos) {
  engine::RectTransform* container = _sceneReferences._goldCollectItemContainer.Get();
  engine::GameObject* coin = engine::ObjectPool::Current().Spawn(_sceneReferences._goldCollectItemTemplate,
                                                                 engine::Vec3(0.0f), engine::kQuatIdentity, container);
  if (coin == nullptr) {
    // No coin to fly: the fly-in counts one coin fewer, so it still ends.
    collect->coinCount -= 1;
    // If the coins already launched have all landed, no later landing would end the fly-in. When
    // no coin spawns at all, the count falls to 0 and 0 >= 0 ends it here.
    if (collect->landedCount >= collect->coinCount) FinishCollect(collect);
    return;
  }
  collect->launchedCount += 1;
  engine::Ref<engine::GameObject> coinRef(coin);
  engine::Vec2 start(0.0f, 0.0f);
  if (collectStartPos != engine::Vec2(0.0f, 0.0f) && container != nullptr) {
    const engine::Vec3 local = container->InverseTransformPoint(engine::Vec3(collectStartPos, 0.0f));
    start = {local.x, local.y};
  }
  const engine::Vec2 scatter(engine::Random::Range(_randomMinX, _randomMaxX),
                             engine::Random::Range(_randomMinY, _randomMaxY));
  // With the switch on, the coins share one start point; otherwise each gets its own offset, in
  // the same local units as the start.
  const engine::Vec2 local = IsCollectPowerUpABActive() ? start : start + scatter;
  engine::Transform* t = coin->GetTransform();
  t->SetLocalPosition(engine::Vec3(local, 0.0f));
  // The flight looks the bar up again on arrival and does nothing if it is gone.
  engine::Ref<GoldBarUI> self(this);
  CollectFlyIn::Flight fly =
      CollectFlyIn::Fly(t, _sceneReferences._goldImage.Get(), kCoinPopScale, kCoinRestScale, [self, coinRef, collect] {
        if (GoldBarUI* bar = self.Get()) bar->LandCoin(coinRef, collect);
      });
  CoinFlight flight{coinRef, fly.scale, fly.move};
  const bool listed = std::any_of(_collectingGolds.begin(), _collectingGolds.end(),
                                  [&](const CoinFlight& f) { return f.coin == coinRef; });
  if (!listed) _collectingGolds.push_back(std::move(flight));
}

void GoldBarUI::StopCoinScale(const engine::Ref<engine::GameObject>& coin) {
  for (CoinFlight& flight : _collectingGolds) {
    if (flight.coin == coin) flight.scale.Kill();
  }
}

void GoldBarUI::LandCoin(const engine::Ref<engine::GameObject>& coin, const std::shared_ptr<Collect>& collect) {
  // The scale must stop while the coin is still listed, because the erase below drops the handle
  // to it.
  StopCoinScale(coin);
  std::erase_if(_collectingGolds, [&](const CoinFlight& f) { return f.coin == coin; });
  if (engine::GameObject* go = coin.Get()) engine::ObjectPool::Current().Despawn(go);
  CollectFlyIn::ShakeIcon(_sceneReferences._goldImage.Get(), _initialGoldImageScale);
  // Only whole gold is added: 7 gold in five coins is 1.4 each, so the counter rises by 1 per
  // landing and the closing number supplies the remainder.
  collect->shownAmount += static_cast<std::int32_t>(std::floor(collect->sharePerCoin));
  if (engine::Text* text = _sceneReferences._goldAmountText.Get()) text->SetText(std::to_string(collect->shownAmount));
  collect->landedCount += 1;
  if (collect->landedCount >= collect->coinCount) FinishCollect(collect);
}

// A landing, a failed launch and a cut-short fly-in can all lead here; the flag keeps the callback
// to one run.
void GoldBarUI::FinishCollect(const std::shared_ptr<Collect>& collect) {
  if (collect->finished) return;
  collect->finished = true;
  if (_activeCollect == collect) _activeCollect.reset();
  // The bar is unfrozen and its number set before the callback runs, so a callback that freezes
  // the bar again is not undone afterwards.
  _goldBarFreezed = false;
  if (engine::Text* text = _sceneReferences._goldAmountText.Get()) text->SetText(std::to_string(collect->finalAmount));
  VexoActionExtension::SafeInvoke(collect->onComplete);
}

void GoldBarUI::CompleteCollectGoldAnimationsImmediately() {
  if (_collectGoldCoroutine.IsRunning()) StopCoroutine(_collectGoldCoroutine);
  _collectGoldCoroutine = {};
  // Coins not launched yet never will be: the fly-in ends with its last coin in flight.
  std::shared_ptr<Collect> interrupted = std::move(_activeCollect);
  // Lowering the count before the flights complete lets the last of them meet the end condition:
  // with two of five coins out, the second landing finishes the fly-in.
  if (interrupted) interrupted->coinCount = interrupted->launchedCount;
  // Completing a coin's flight lands it, which takes it off the list; work on a copy.
  std::vector<CoinFlight> flying = _collectingGolds;
  for (auto it = flying.rbegin(); it != flying.rend(); ++it) {
    it->scale.Kill(true);
    it->move.Kill(true);
  }
  _collectingGolds.clear();
  // This covers a fly-in with no landing left to end it: its launched coins were already down, or
  // none had left yet.
  if (interrupted && interrupted->landedCount >= interrupted->coinCount) FinishCollect(interrupted);
}

void GoldBarUI::PlayCollectAmountText(std::int32_t coinAmount) {
  CollectFlyIn::PlayAmountText(_sceneReferences._goldCollectAmountText.Get(), "+" + std::to_string(coinAmount),
                               _collectAmountFadeTween);
}

}  // namespace orvane
