/*
 * Turns tab taps and horizontal swipes into page changes, moving a strip of pages sideways and
 * laying out the tab bar to match. Awake fetches the services; Start subscribes to them and opens
 * the first page. Update feeds the first touch to OnDragBegin, OnDrag and OnDragEnd, which share
 * the start position, start time and threshold flags. Taps and finished drags meet in
 * SetCurrentMenuPage, which swaps the open page and its tab, then has ScrollToMenuPage tween the
 * strip to rest. A drag kills that tween before it moves the strip itself.
 */
#include "game/menu/MenuUI.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoCoroutineController.h"
#include "game/gameplay/powerups/PowerUpCollectItemCollector.h"
#include "game/menu/BaseMenuPage.h"
#include "game/menu/MenuScrollItemUI.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/CrossPromotionController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"
#include "game/rewards/PurchaseReward.h"
#include "game/rewards/RewardController.h"

namespace orvane {
namespace {

// Share of the finger's movement that reaches the strip once it is more than two page widths from
// the centre.
constexpr float kScrollMultiplierBeyondEdge = 0.4f;
// Both swipe thresholds are shares of the screen width. On a 1000 pixel screen a quick swipe must
// pass 100 pixels and a slow one 500.
constexpr float kQuickSwipeThreshold = 0.1f;
constexpr float kSlowSwipeThreshold = 0.5f;
constexpr engine::Vec2 kBottomBarWithBanner{0.0f, 50.0f};
constexpr engine::Vec2 kBottomBarWithoutBanner{0.0f, 0.0f};

// The bounds match the lookup in PageAt and ItemAt, which add 2 to get an index from 0 to 4. A
// page added outside this range would be refused everywhere.
bool IsPageValue(MenuPages page) {
  const auto v = static_cast<int>(page);
  return v >= -2 && v <= 2;
}

// The damped step toward `target` (critically damped spring, as the engine's smooth damp of the
// phone builds it); `velocity` carries the spring's state from frame to frame.
engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                        float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  // A frame without elapsed time moves nothing and keeps the velocity; it would also divide by
  // zero in the overshoot branch.
  if (deltaTime <= 0.0f) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // The polynomial approximates exp(x), so decay is close to exp(-x). With a smooth time of 0.1
  // and a frame of 0.02, omega is 20, x is 0.4 and decay about 0.67; from rest at 0 toward 10 the
  // step lands near 0.62.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vec2 change = current - target;
  const engine::Vec2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  engine::Vec2 output = target + (change + temp) * decay;
  // A positive dot product means the step went past the target. It is then cut to the target and
  // the velocity becomes zero, so the strip does not swing back.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------

void MenuUI::Awake() {
  // Without a registry the references stay empty, and each use of a service below checks for that.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _crossPromotionController = registry->CrossPromotionController;
    _configController = registry->ConfigController;
    _rewardController = registry->RewardController;
    _purchaseController = registry->PurchaseController;
    _advertisementController = registry->AdvertisementController;
  }
  InitializeVariables();
}

void MenuUI::InitializeVariables() {
  _isTouchDown = false;
  _isHorizontalDragThresholdDistanceReached = false;
  _isVerticalDragThresholdDistanceReached = false;
  _isDraging = false;
  _dragStartTime = 0.0f;
  _dragStartPos = _lastDragPos = _dragReferenceVelocity = engine::Vec2(0.0f, 0.0f);
  _bottomBarSequence.Kill();
  _bottomBarSequence = {};
  _scrollPageTweener.Kill();
  _scrollPageTweener = {};
  _currentMenuPage = MenuPages::MainMenu;
  // Drags stay off until ArrangeUI has placed the pages and turns them on.
  IsDragActive = false;
  _vectorL = engine::Vec3(-83.1f, 26.0f, 0.0f);
  _vectorR = engine::Vec3(83.1f, 26.0f, 0.0f);
}

void MenuUI::Start() {
  RegisterEvents();
  ArrangeUI();
}

void MenuUI::OnDestroy() {
  UnregisterEvents();
  IsDragActive = false;
  _bottomBarSequence.Kill();
  _scrollPageTweener.Kill();
}

// Each subscription made here has its counterpart in UnregisterEvents; the two lists must change
// together.
void MenuUI::RegisterEvents() {
  if (CrossPromotionController* promotion = _crossPromotionController.Get()) {
    promotion->OnCrossPromotionVideoOpened.Subscribe(this, &MenuUI::OnCrossPromotionVideoOpened);
    promotion->OnCrossPromotionVideoClosed.Subscribe(this, &MenuUI::OnCrossPromotionVideoClosed);
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemStarted.Subscribe(this, &MenuUI::OnPurchaseItemStarted);
  }
  if (RewardController* rewards = _rewardController.Get()) {
    rewards->OnPurchaseRewardClaimed.Subscribe(this, &MenuUI::OnPurchaseRewardClaimed);
  }
}

void MenuUI::UnregisterEvents() {
  if (CrossPromotionController* promotion = _crossPromotionController.Get()) {
    promotion->OnCrossPromotionVideoOpened.Unsubscribe(this, &MenuUI::OnCrossPromotionVideoOpened);
    promotion->OnCrossPromotionVideoClosed.Unsubscribe(this, &MenuUI::OnCrossPromotionVideoClosed);
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemStarted.Unsubscribe(this, &MenuUI::OnPurchaseItemStarted);
  }
  if (RewardController* rewards = _rewardController.Get()) {
    rewards->OnPurchaseRewardClaimed.Unsubscribe(this, &MenuUI::OnPurchaseRewardClaimed);
  }
}

// Hides both variants of the life page's parts, so ArrangeUI can show one without knowing which
// was visible before.
void MenuUI::ResetUI() {
  for (const auto& go : _sceneReferences._lifeParents) {
    if (go) go->SetActive(false);
  }
  for (const auto& go : _sceneReferences._energyParents) {
    if (go) go->SetActive(false);
  }
}

void MenuUI::ArrangeUI() {
  ResetUI();
  if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowBanner();
  const UserController* user = _userController.Get();
  // Only status 1 selects the energy variant; a missing user falls back to lives.
  const bool energy = user != nullptr && user->GetEnergyABStatus() == 1;
  if (engine::Text* label = _sceneReferences._lifeMenuScrollItemText.Get()) label->SetText(energy ? "Energy" : "Lifes");
  for (const auto& go : energy ? _sceneReferences._energyParents : _sceneReferences._lifeParents) {
    if (go) go->SetActive(true);
  }
  // All tabs get the plain look first. Done after OpenMenuPage, this would wipe the selected look
  // of the current tab.
  for (const auto& item : _sceneReferences._menuScrollItemUIList) {
    if (item) item->PrepareScrollItem();
  }
  if (engine::RectTransform* bar = _sceneReferences._bottomBarRectTransform.Get()) {
    // The bar is raised by 50 units unless the user is known to have ads removed, so a missing
    // user also gets the raised position.
    bar->SetAnchoredPosition(user != nullptr && user->IsAdsRemoved() ? kBottomBarWithoutBanner : kBottomBarWithBanner);
  }
  IsDragActive = true;
  // Called directly because SetCurrentMenuPage opens a page only when it differs from the current
  // one, and here they are the same.
  OpenMenuPage(_currentMenuPage, false);
  ScrollToMenuPage(_currentMenuPage);
  engine::Ref<MenuUI> self(this);
  // The first tab layout waits until after the fixed update and then takes whichever page is
  // current, in case it changed meanwhile. The reference covers a pager destroyed before the call.
  // A duration of 0 places the tabs without a visible slide.
  VexoCoroutineController::DoAfterFixedUpdate([self] {
    if (MenuUI* pager = self.Get()) pager->PlayBottomBarAnimation(pager->CurrentMenuPage(), 0.0f);
  });
}

// ---- Pages ------------------------------------------------------------------------------------

float MenuUI::PageWidth() const {
  // Width in canvas units, not pixels. Without a canvas it is 0, which puts every page's rest
  // position at 0.
  engine::RectTransform* canvas = _sceneReferences._canvasRectTransform.Get();
  return canvas != nullptr ? engine::RectLayout::GetSize(canvas).x : 0.0f;
}

BaseMenuPage* MenuUI::PageAt(MenuPages page) const {
  if (!IsPageValue(page)) return nullptr;
  // Page values run from -2 to 2 and list positions from 0 to 4, so value -2 reads the first entry
  // and 2 the fifth. The list's order must follow the page values; a shorter list gives null.
  const auto index = static_cast<std::size_t>(static_cast<int>(page) + 2);
  return index < _sceneReferences._menuPageList.size() ? _sceneReferences._menuPageList[index].Get() : nullptr;
}

MenuScrollItemUI* MenuUI::ItemAt(MenuPages page) const {
  if (!IsPageValue(page)) return nullptr;
  const auto index = static_cast<std::size_t>(static_cast<int>(page) + 2);
  return index < _sceneReferences._menuScrollItemUIList.size() ? _sceneReferences._menuScrollItemUIList[index].Get()
                                                               : nullptr;
}

void MenuUI::SetCurrentMenuPage(MenuPages page) {
  if (!IsPageValue(page)) {
    // Refused before anything changes: the current page stays open where it is.
    engine::Debug::LogError("MenuUI: there is no menu page " + ToString(page) + "; the page stays as it is");
    return;
  }
  const MenuPages old = _currentMenuPage;
  _currentMenuPage = page;
  if (page != old) {
    // The old page and tab must be left before OpenMenuPage, which overwrites both references with
    // the new ones.
    if (BaseMenuPage* current = _currentBaseMenuPage.Get()) current->HidePage();
    if (MenuScrollItemUI* item = _currentMenuScrollItem.Get()) item->UnselectScrollItem();
    OpenMenuPage(page, true);
    PlayBottomBarAnimation(page, kBottomBarSeconds);
  }
  // Also runs when the page is unchanged, which brings the strip back to rest after a drag too
  // short to change pages.
  ScrollToMenuPage(page);
}

void MenuUI::OpenMenuPage(MenuPages page, bool openWithAnim) {
  if (!IsPageValue(page)) {
    // Pages are indexed by their value; another value would read past the page list.
    engine::Debug::LogError("MenuUI: there is no menu page " + ToString(page) + "; no page is opened");
    return;
  }
  BaseMenuPage* basePage = PageAt(page);
  // Stored even when null, so a page missing from the list leaves no reference to the previous
  // one.
  _currentBaseMenuPage = basePage;
  if (basePage != nullptr) basePage->ShowPage();
  MenuScrollItemUI* item = ItemAt(page);
  _currentMenuScrollItem = item;
  if (item != nullptr) item->SelectScrollItem(openWithAnim);
}

// The strip moves against the page value, by one page width plus the gap for each page. With a
// width of 1000 and a multiplier of 0.1, value -2 rests at 200 + 2000 = 2200 and value 1 at -1100.
float MenuUI::PageRestX(MenuPages page, float pageWidth) const {
  const auto p = static_cast<float>(static_cast<int>(page));
  return -(_scrollPageOffsetMultiplier * pageWidth * p) - pageWidth * p;
}

void MenuUI::ScrollToMenuPage(MenuPages page) {
  // An older snap is stopped first, so two tweens never pull the strip toward different pages.
  _scrollPageTweener.Kill();
  engine::RectTransform* strip = _sceneReferences._scrollRectTransform.Get();
  if (strip == nullptr) return;
  engine::Ref<MenuUI> self(this);
  _scrollPageTweener = engine::Tween::AnchorPosX(strip, PageRestX(page, PageWidth()), kSnapSeconds)
                           .SetEase(engine::Ease::OutExpo)
                           .SetLink(this)
                           .OnComplete([self, page] {
                             if (MenuUI* pager = self.Get()) pager->OnScrollPageSnap(page);
                           });
}

// Each row holds one divisor per tab, and a tab's x is the page width divided by it. A larger
// divisor lies nearer to zero: at a width of 1000, 12.2597 gives about 82 and 2.3995 about 417.
// The order is that of the tab list.
std::array<float, 5> MenuUI::BottomBarDivisors(MenuPages page) {
  switch (page) {
    case MenuPages::StoreMenu: return {-4.0136f, -11.6256f, 4.0136f, 4.0136f, 2.399f};
    case MenuPages::LifeMenu: return {-2.391f, -5.8889f, 12.2597f, 4.0136f, 2.3995f};
    case MenuPages::MainMenu: return {-4.0136f, -3.9898f, 4.0136f, 4.0136f, 2.3995f};
    case MenuPages::GuildMenu: return {-2.391f, -3.9898f, -12.2597f, 6.0474f, 2.3995f};
    case MenuPages::LeaderboardMenu: return {-2.391f, -3.9898f, -12.2597f, 12.2597f, 3.0035f};
  }
  return {-2.391f, -3.9898f, 0.0f, 4.0136f, 2.3995f};
}

void MenuUI::PlayBottomBarAnimation(MenuPages page, float duration) {
  _bottomBarSequence.Kill();
  const std::array<float, 5> divisors = BottomBarDivisors(page);
  const float width = PageWidth();
  _bottomBarSequence = engine::Tween::Sequence();
  _bottomBarSequence.SetLink(this);
  // Stops at the shorter of the two lists, so a bar with fewer than five tabs is laid out as far
  // as it goes.
  for (std::size_t i = 0; i < divisors.size() && i < _sceneReferences._menuScrollItemUIList.size(); ++i) {
    MenuScrollItemUI* item = _sceneReferences._menuScrollItemUIList[i].Get();
    engine::RectTransform* rect = item != nullptr ? item->RectTransform() : nullptr;
    if (rect == nullptr) continue;
    // A divisor of 0 stands for position 0 and must not reach the division.
    const float x = divisors[i] == 0.0f ? 0.0f : width / divisors[i];
    // Every tween is inserted at time 0, so the tabs slide together and not one after another.
    _bottomBarSequence.Insert(0.0f, engine::Tween::AnchorPosX(rect, x, duration).SetEase(engine::Ease::OutExpo));
  }
}

void MenuUI::DisableAllCollectItemParents() {
  engine::Transform* parent = _sceneReferences._collectItemsParent.Get();
  if (parent == nullptr) return;
  // Only the direct children are switched off; the parent itself stays active.
  for (engine::Transform* child : parent->Children()) child->GetGameObject()->SetActive(false);
}

void MenuUI::OnMenuPageButtonClicked(MenuPages page) {
  BaseMenuPage* current = _currentBaseMenuPage.Get();
  // A page that restricts scrolling blocks tab taps as well as drags, so it cannot be left through
  // the bar meanwhile.
  if (current != nullptr && current->IsScrollRestricted()) return;
  SetCurrentMenuPage(page);
}

// ---- Touches ----------------------------------------------------------------------------------

void MenuUI::Update() {
  // Placed before the touch check so the marker follows the page in frames without a touch. It
  // sits at the left point on every page but the main menu.
  if (engine::RectTransform* marker = _sceneReferences._indicatorRectTransform.Get()) {
    const engine::Vec3& at = _currentMenuPage != MenuPages::MainMenu ? _vectorL : _vectorR;
    marker->SetAnchoredPosition({at.x, at.y});
  }
  if (engine::Input::TouchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  // Remembered for SimulateTouchUp, which has no touch to read.
  _lastPointerPos = touch.position;
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (!_isTouchDown) {
        _isTouchDown = true;
        OnDragBegin(touch.position);
      }
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      if (_isTouchDown) OnDrag(touch.position);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // A cancelled touch ends the drag as a lifted one does; otherwise the press would stay held
      // and the strip would stay off its page until some later touch ended.
      if (_isTouchDown) {
        _isTouchDown = false;
        OnDragEnd(touch.position);
      }
      break;
  }
}

void MenuUI::OnApplicationPause(bool paused) {
  if (paused) SimulateTouchUp();
}

void MenuUI::SimulateTouchUp() {
  // With the press cleared, a later Ended phase of the same touch does not run OnDragEnd again.
  _isTouchDown = false;
  OnDragEnd(_lastPointerPos);
}

// Both thresholds and the swipe length are measured from this start. The threshold flags are not
// reset here but at the end of the previous drag.
void MenuUI::OnDragBegin(engine::Vec2 position) {
  _dragStartPos = position;
  _lastDragPos = position;
  _dragStartTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

// Once reached, the threshold stays reached until the drag ends, even if the finger comes back.
bool MenuUI::IsHorizontalDragThresholdDistanceReached(engine::Vec2 position) {
  if (_isHorizontalDragThresholdDistanceReached) return true;
  const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
  if (std::abs(position.x - _dragStartPos.x) / width > _scrollHorizontalStartDistanceOffset) {
    _isHorizontalDragThresholdDistanceReached = true;
    // Restarting the step from here keeps the distance spent on reaching the threshold from
    // shifting the strip in one jump.
    _lastDragPos = position;
  }
  return _isHorizontalDragThresholdDistanceReached;
}

bool MenuUI::IsVerticalDragThresholdDistanceReached(engine::Vec2 position) {
  if (_isVerticalDragThresholdDistanceReached) return true;
  // On the main menu, or once the drag counts as horizontal, vertical movement no longer matters.
  // Elsewhere, a touch that first passes the vertical limit is kept from turning pages until it
  // ends.
  if (_currentMenuPage == MenuPages::MainMenu || _isHorizontalDragThresholdDistanceReached ||
      !IsPageValue(_currentMenuPage)) {
    return false;
  }
  // The vertical distance is divided by the width too, so both offsets use the same scale in
  // pixels.
  const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
  if (std::abs(position.y - _dragStartPos.y) / width > _scrollVerticalStartDistanceOffset) {
    _isVerticalDragThresholdDistanceReached = true;
  }
  return _isVerticalDragThresholdDistanceReached;
}

// Drags must start outside the first sixth and the last tenth of the height. On a 1200 pixel high
// screen, starts from 200 to 1080 count, both ends included.
bool MenuUI::IsDragStartInValidArea() const {
  const auto height = static_cast<float>(engine::Screen::Height());
  return _dragStartPos.y >= height / 6.0f && _dragStartPos.y <= height - height / 10.0f;
}

bool MenuUI::IsDragPossible(engine::Vec2 position) {
  // Both checks run before any early return because they update the flags. Horizontal goes first,
  // so it wins when both limits are passed in the same frame.
  const bool horizontal = IsHorizontalDragThresholdDistanceReached(position);
  const bool vertical = IsVerticalDragThresholdDistanceReached(position);
  const bool inArea = IsDragStartInValidArea();
  if (!horizontal || vertical || !inArea) return false;
  BaseMenuPage* page = _currentBaseMenuPage.Get();
  if (page != nullptr && page->IsScrollRestricted()) return false;
  const PopupController* popups = _popupController.Get();
  if (popups != nullptr && popups->IsPopupActive()) return false;
  return IsDragActive;
}

float MenuUI::GetAppropriateScrollMultiplier() const {
  const engine::RectTransform* strip = _sceneReferences._scrollRectTransform.Get();
  if (strip == nullptr) return 1.0f;
  return std::abs(strip->GetAnchoredPosition().x) > 2.0f * PageWidth() ? kScrollMultiplierBeyondEdge : 1.0f;
}

void MenuUI::OnDrag(engine::Vec2 position) {
  if (!IsDragPossible(position)) return;
  // OnScrollPageStart is raised once per drag, at the first movement that passes all checks.
  if (!_isDraging) {
    _isDraging = true;
    OnScrollPageStart();
  }
  _scrollPageTweener.Kill();
  engine::RectTransform* strip = _sceneReferences._scrollRectTransform.Get();
  if (strip != nullptr) {
    const float screenWidth = static_cast<float>(std::max(1, engine::Screen::Width()));
    const engine::Vec2 current = strip->GetAnchoredPosition();
    // The finger's step becomes a share of the screen and then canvas units: 108 pixels on a 1080
    // pixel screen with a canvas width of 540 ask for 54 units.
    const float targetX =
        GetAppropriateScrollMultiplier() * ((position.x - _lastDragPos.x) / screenWidth * PageWidth()) + current.x;
    strip->SetAnchoredPosition(SmoothDamp(current, {targetX, current.y}, _dragReferenceVelocity, _scrollSmoothTime,
                                          engine::Time::DeltaTime()));
  }
  // The next step counts from here. What smoothing has not yet covered is not added to the next
  // target; only the velocity carries over.
  _lastDragPos = position;
}

void MenuUI::OnDragEnd(engine::Vec2 position) {
  const float screenWidth = static_cast<float>(std::max(1, engine::Screen::Width()));
  const float dx = (position.x - _dragStartPos.x) / screenWidth;
  const float elapsed = static_cast<float>(engine::Time::RealtimeSinceStartup()) - _dragStartTime;
  // Checked before the flags are cleared below, since it depends on the thresholds reached during
  // this drag.
  if (IsDragPossible(position)) {
    const float threshold = elapsed < _scrollTimeLimit ? kQuickSwipeThreshold : kSlowSwipeThreshold;
    MenuPages next = _currentMenuPage;
    // Swipes lead only between the main menu and the store. A movement of 150 pixels to the right
    // on a 1000 pixel screen gives 0.15, which opens the store if quick but not if slow.
    if (dx > threshold && _currentMenuPage == MenuPages::MainMenu) {
      next = MenuPages::StoreMenu;
    } else if (dx < -threshold && _currentMenuPage == MenuPages::StoreMenu) {
      next = MenuPages::MainMenu;
    }
    SetCurrentMenuPage(next);
  }
  _isHorizontalDragThresholdDistanceReached = false;
  _isVerticalDragThresholdDistanceReached = false;
  _isDraging = false;
  OnScrollPageEnd();
}

// ---- Events of other services -----------------------------------------------------------------

void MenuUI::OnCrossPromotionVideoOpened(CrossPromotionTypes) { IsDragActive = false; }

// The flag gates drags only; tab taps do not look at it.
void MenuUI::OnCrossPromotionVideoClosed(CrossPromotionTypes) { IsDragActive = true; }

void MenuUI::OnPurchaseItemStarted(ProductTypes) {
  const ConfigController* config = _configController.Get();
  if (config != nullptr && config->CollectPowerUpABStatus == 1) DisableAllCollectItemParents();
}

// The page open at the time of the claim decides where the power-ups are collected: the main
// menu's tab button from the store, the play button from the main menu. On other pages nothing is
// collected here.
void MenuUI::OnPurchaseRewardClaimed(const PurchaseReward& reward) {
  const ConfigController* config = _configController.Get();
  if (config == nullptr || config->CollectPowerUpABStatus != 1) return;
  if (_currentMenuPage == MenuPages::StoreMenu) {
    if (auto* target = _sceneReferences._mainMenuPageButtonUI.Get())
      target->CollectPowerUpList(reward.PowerUpRewardList);
  } else if (_currentMenuPage == MenuPages::MainMenu) {
    if (auto* target = _sceneReferences._mainMenuPlayButtonUI.Get())
      target->CollectPowerUpList(reward.PowerUpRewardList);
  }
}

}  // namespace orvane
