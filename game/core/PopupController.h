#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Popup.h"
#include "game/core/PopupArgs.h"
#include "game/gameplay/PowerUpPopupPrefabs.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace orvane {

class UserController;
class ConfigController;
class CrownRushController;
class SupportLogController;
class InAppOfferController;
class IncrementalOfferController;
class TimeController;
class AdvertisementController;
struct SwitchAccountPopupArgs;
struct NoMovesPopupArgs;
struct PiggyBankCollectPopupArgs;
struct StarPopupArgs;
struct LevelEndRewardPopupArgs;
struct LevelResultPopupArgs;
struct PausePopupArgs;
struct BuyPowerUpPopupArgs;
struct CrownRushInfoPopupArgs;
struct StorePopupArgs;

// Every screen above a scene is a popup, and this persistent controller shows them: one at a
// time over a dim overlay, the others waiting in a first-in-first-out queue of argument records.
// A request while a popup is on screen (or still hiding) waits and is shown when that one has
// closed. Lives on the registry object for the whole run.
class PopupController : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Raised by TriggerOpenStore.
  engine::Event<> OnOpenStoreTriggered;

  // Set by the scene: the canvas that holds every popup, the rectangle inside it that follows the
  // safe area (every popup is created as its child) and the dim overlay behind the popup.
  struct SceneReferences {
    engine::Ref<engine::Canvas> popupCanvas;
    engine::Ref<engine::RectTransform> safeArea;
    engine::Ref<engine::Image> darkImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Appends the record and shows it at once if nothing else is up.
  void AddPopupToQueue(std::shared_ptr<PopupArgs> popupArgs);
  // Shows the oldest queued record when no popup is active.
  void ShowPopupFromQueue();
  // No popup active and something queued.
  bool IsPopupQueueAppropriateToShow() const;
  // Turns the overlay on and creates, arranges and shows the record's popup. A record without a
  // usable template is logged and skipped.
  void ShowPopup(std::shared_ptr<PopupArgs> popupArgs);
  // Drops every queued record; the popup on screen stays.
  void ClearPopupQueue();
  // Hides the active popup (0.2 s); then shows the next queued popup, or turns the overlay off
  // when `closeDark` (with `closeDark` false and nothing queued the overlay stays on), then runs
  // `onComplete`. Without an active popup only `onComplete` runs. A close asked for while the
  // active popup is already hiding starts no second hide: its `onComplete` runs after that hide.
  void CloseActivePopup(bool closeDark, Action onComplete);
  // Removes the active popup at once, without animation or hooks (a hide in progress is dropped
  // with its completion), then shows the next queued popup or turns the overlay off. Without an
  // active popup only `onComplete` runs. Always runs `onComplete`.
  void CloseActivePopupImmediate(Action onComplete);
  // Whether a popup is on screen, including one that is still hiding.
  bool IsPopupActive() const;
  Popup* GetCurrentActivePopup() const;
  void TriggerOpenStore();

  // The offer to switch to another account's profile. Until that popup is built this stands in
  // for it: it writes its support-log line, logs "SwitchAccountPopup is not available", keeps the
  // record (LastUnavailablePopupArgs) and runs the record's OnPopupClose in the next frame; neither
  // button's action runs, so nothing is switched or granted.
  void ShowSwitchAccountPopup(std::shared_ptr<SwitchAccountPopupArgs> switchAccountPopupArgs);
  // The record a stand-in above was given last; null before.
  const std::shared_ptr<PopupArgs>& LastUnavailablePopupArgs() const { return _lastUnavailablePopupArgs; }
  // The show operations of the level's continue, pause, result, star and piggy-bank popups. Their
  // popups are not built yet: each writes its support-log line, logs "<operation> is not
  // available" and in the next frame runs the record's close action, so its caller goes on as
  // after a popup closed without a choice (a record without one is left there).
  void ShowNoMovesPopup(std::shared_ptr<NoMovesPopupArgs> popupArgs);
  void ShowPiggyBankCollectPopup(std::shared_ptr<PiggyBankCollectPopupArgs> popupArgs);
  void ShowStarPopup(std::shared_ptr<StarPopupArgs> popupArgs);
  void ShowLevelSuccessRewardPopup(std::shared_ptr<LevelEndRewardPopupArgs> popupArgs);
  void ShowLevelSuccessPopup(std::shared_ptr<LevelResultPopupArgs> popupArgs);
  void ShowLevelFailedPopup(std::shared_ptr<LevelResultPopupArgs> popupArgs);
  void ShowPauseGamePopup(std::shared_ptr<PausePopupArgs> popupArgs);
  // The store. Until it is built this stands in for it like the operations above (support-log
  // line, "ShowStorePopup is not available", the record's close action in the next frame), so a
  // caller's return path after the store runs.
  void ShowStorePopup(std::shared_ptr<StorePopupArgs> popupArgs);
  // Queue the buy popup of a power-up and the UFO Rush info popup with their templates.
  void ShowBuyPowerUpPopup(std::shared_ptr<BuyPowerUpPopupArgs> popupArgs);
  void ShowCrownRushInfoPopup(std::shared_ptr<CrownRushInfoPopupArgs> popupArgs);

  void Awake() override;
  void Start() override;

 private:
  void ResetVariables();
  void SetOverlayActive(bool active);
  void OnActivePopupHidden(const engine::Ref<Popup>& hidden, const Action& onComplete);
  void ShowUnavailablePopup(const char* operation, std::shared_ptr<PopupArgs> popupArgs);
  engine::Routine ClosePopupWithoutChoice(std::shared_ptr<PopupArgs> popupArgs);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<CrownRushController> _crownRushController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<InAppOfferController> _inAppOfferController;
  engine::Ref<IncrementalOfferController> _incrementalOfferController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AdvertisementController> _advertisementController;

  engine::Ref<Popup> _activePopup;
  std::deque<std::shared_ptr<PopupArgs>> _popupQueue;

  // The active popup while its hide runs, and what later close requests asked for meanwhile.
  engine::Ref<Popup> _hidingPopup;
  bool _hidingCloseDark = false;
  std::vector<Action> _afterHideCallbacks;

  std::shared_ptr<PopupArgs> _lastUnavailablePopupArgs;
  // The popup templates (prefab names).
  std::string _buyPowerUpPopup{PowerUpPopupPrefabs::kBuyPowerUpPopup};
  std::string _crownRushInfoPopup{PowerUpPopupPrefabs::kCrownRushInfoPopup};
  void QueueWithTemplate(const char* operation, const std::string& popupPrefab, std::shared_ptr<PopupArgs> popupArgs);
};

}  // namespace orvane
