#pragma once
#include <array>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/menu/MenuPages.h"
#include "game/monetisation/CrossPromotionTypes.h"
#include "game/profile/ProductTypes.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace orvane {

class BaseMenuPage;
class MenuScrollItemUI;
class PowerUpCollectItemCollector;
class UserController;
class PopupController;
class CrossPromotionController;
class ConfigController;
class RewardController;
class PurchaseController;
class AdvertisementController;
struct PurchaseReward;

// The menu's pager: five pages side by side on one horizontal strip, the tab bar under them, and
// the swipe that changes between the main and store pages. Setting CurrentMenuPage is the one way
// to change page; the strip then snaps to the page in 0.8 s (OutExpo) and OnScrollPageSnap follows
// when the snap ends, also when the page did not change. A horizontal drag is bracketed by
// OnScrollPageStart and OnScrollPageEnd (the end comes for every touch release, drag or not), so
// pages with vertical lists can freeze them meanwhile.
//
// Touches: only the first touch counts, read every frame. A drag follows the finger once it has
// moved more than 5 % of the screen width sideways; a vertical move of 5 % that comes first keeps
// the pager still for that touch (never on the main page); a drag that starts in the lowest sixth
// or the top tenth of the screen, while a popup is up, while the page restricts scrolling or while
// paging is switched off (IsDragActive) does not move it. A lifted or cancelled touch, and the
// application pausing, end the drag.
//
// Lives with the menu scene. Paging is off until the pager has arranged itself at its start, and
// off again once it is destroyed.
class MenuUI : public engine::Component {
 public:
  struct SceneReferences {
    // The page strip (moved along x) and the canvas whose width is the page width.
    engine::Ref<engine::RectTransform> _scrollRectTransform;
    engine::Ref<engine::RectTransform> _canvasRectTransform;
    engine::Ref<engine::RectTransform> _bottomBarRectTransform;
    // The tab bar's selection marker.
    engine::Ref<engine::RectTransform> _indicatorRectTransform;
    // The pages and their tab items in list-index order (StoreMenu first).
    std::vector<engine::Ref<BaseMenuPage>> _menuPageList;
    std::vector<engine::Ref<MenuScrollItemUI>> _menuScrollItemUIList;
    engine::Ref<engine::Text> _lifeMenuScrollItemText;
    std::vector<engine::Ref<engine::GameObject>> _lifeParents;
    std::vector<engine::Ref<engine::GameObject>> _energyParents;
    engine::Ref<engine::Transform> _collectItemsParent;
    engine::Ref<PowerUpCollectItemCollector> _mainMenuPageButtonUI;
    engine::Ref<PowerUpCollectItemCollector> _mainMenuPlayButtonUI;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  engine::Event<> OnScrollPageStart;
  engine::Event<> OnScrollPageEnd;
  engine::Event<MenuPages> OnScrollPageSnap;

  // Settings of the component.
  float _scrollHorizontalStartDistanceOffset = 0.05f;
  float _scrollVerticalStartDistanceOffset = 0.05f;
  float _scrollTimeLimit = 0.2f;
  float _scrollSmoothTime = 0.01f;
  float _scrollPageOffsetMultiplier = 0.02f;

  static constexpr float kSnapSeconds = 0.8f;
  static constexpr float kBottomBarSeconds = 0.8f;

  MenuPages CurrentMenuPage() const { return _currentMenuPage; }
  // Changes page: the old page hides, the new one shows, its tab is selected with animation and
  // the tabs move (0.8 s); then, whether or not the page changed, the strip snaps to it.
  void SetCurrentMenuPage(MenuPages page);

  // Paging allowed; pages switch it off while they must not be left (the store's preloader).
  bool IsDragActive = false;
  // A horizontal page drag is under way; pages ignore taps meanwhile.
  bool IsDraging() const { return _isDraging; }

  // Shows `page` and selects its tab, without moving the strip. A value outside -2..2 is refused
  // with a log line.
  void OpenMenuPage(MenuPages page, bool openWithAnim);
  // Moves the five tab items to W / divisor (W the canvas width) in `duration` (OutExpo).
  void PlayBottomBarAnimation(MenuPages page, float duration);
  // The snap tween of the strip to x = -(1 + offset multiplier) x W x page.
  void ScrollToMenuPage(MenuPages page);
  void DisableAllCollectItemParents();

  // The tab buttons: each opens its page unless the current page restricts scrolling.
  void OnStoreMenuPageButtonClicked() { OnMenuPageButtonClicked(MenuPages::StoreMenu); }
  void OnLifeMenuPageButtonClicked() { OnMenuPageButtonClicked(MenuPages::LifeMenu); }
  void OnMainMenuPageButtonClicked() { OnMenuPageButtonClicked(MenuPages::MainMenu); }
  void OnGuildMenuPageButtonClicked() { OnMenuPageButtonClicked(MenuPages::GuildMenu); }
  void OnLeaderboardMenuPageButtonClicked() { OnMenuPageButtonClicked(MenuPages::LeaderboardMenu); }

  // The divisors of the tab items (store, lives, main, guild, leaderboard) for a page; 0 places the
  // item at the centre.
  static std::array<float, 5> BottomBarDivisors(MenuPages page);
  // The strip's resting x for a page and a page width.
  float PageRestX(MenuPages page, float pageWidth) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void InitializeVariables();
  void RegisterEvents();
  void UnregisterEvents();
  void ArrangeUI();
  void ResetUI();
  void OnMenuPageButtonClicked(MenuPages page);
  float PageWidth() const;
  BaseMenuPage* PageAt(MenuPages page) const;
  MenuScrollItemUI* ItemAt(MenuPages page) const;

  void OnDragBegin(engine::Vec2 position);
  void OnDrag(engine::Vec2 position);
  void OnDragEnd(engine::Vec2 position);
  bool IsDragPossible(engine::Vec2 position);
  bool IsHorizontalDragThresholdDistanceReached(engine::Vec2 position);
  bool IsVerticalDragThresholdDistanceReached(engine::Vec2 position);
  bool IsDragStartInValidArea() const;
  float GetAppropriateScrollMultiplier() const;
  void SimulateTouchUp();

  void OnCrossPromotionVideoOpened(CrossPromotionTypes type);
  void OnCrossPromotionVideoClosed(CrossPromotionTypes type);
  void OnPurchaseItemStarted(ProductTypes productType);
  void OnPurchaseRewardClaimed(const PurchaseReward& reward);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<CrossPromotionController> _crossPromotionController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<AdvertisementController> _advertisementController;

  MenuPages _currentMenuPage = MenuPages::MainMenu;
  bool _isDraging = false;
  bool _isTouchDown = false;
  bool _isHorizontalDragThresholdDistanceReached = false;
  bool _isVerticalDragThresholdDistanceReached = false;
  float _dragStartTime = 0.0f;
  engine::Vec2 _dragStartPos{0.0f, 0.0f};
  engine::Vec2 _lastDragPos{0.0f, 0.0f};
  engine::Vec2 _lastPointerPos{0.0f, 0.0f};
  engine::Vec2 _dragReferenceVelocity{0.0f, 0.0f};
  engine::Sequence _bottomBarSequence;
  engine::Tween _scrollPageTweener;
  engine::Ref<BaseMenuPage> _currentBaseMenuPage;
  engine::Ref<MenuScrollItemUI> _currentMenuScrollItem;
  engine::Vec3 _vectorL{0.0f};
  engine::Vec3 _vectorR{0.0f};
};

}  // namespace orvane
