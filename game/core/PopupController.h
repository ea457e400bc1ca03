#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Popup.h"
#include "game/core/PopupArgs.h"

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
class LifeController;

struct RateUsPopupArgs;
struct TournamentPopupArgs;
struct GuildUpdatePopupArgs;
struct GuildInfoBasicPopupArgs;
struct GuildInfoAdvancedPopupArgs;
struct GuildLeaveTeamAlertPopupArgs;
struct GuildChangeTeamAlertPopupArgs;
struct GuildQuestionPopupArgs;
struct GuildBadgeSelectPopupArgs;
struct GuildJoinStarChestPopupArgs;
struct GuildStarChestPopupArgs;
struct GuildStarChestRewardPopupArgs;
struct GuildJoinStarTournamentPopupArgs;
struct GuildTournamentPopupArgs;
struct FlyingChestRewardPopupArgs;
struct PurchaseResponsePopupArgs;
struct StarPopupArgs;
struct LevelResultPopupArgs;
struct LevelEndRewardPopupArgs;
struct PausePopupArgs;
struct MessagePopupArgs;
struct NoMovesPopupArgs;
struct InfinityLevelEndPopupArgs;
struct StorePopupArgs;
struct BuyPowerUpPopupArgs;
struct PreLevelPowerUpPopupArgs;
struct CrownRushInfoPopupArgs;
struct LifePopupArgs;
struct QuestRewardPopupArgs;
struct GoldHelpPopupArgs;
struct SubscriptionRewardPopupArgs;
struct SubscriptionOfferPopupArgs;
struct InAppOfferPopupArgs;
struct SpecialOfferPopupArgs;
struct IncrementalOfferPopupArgs;
struct PiggyBankPopupArgs;
struct PiggyBankCollectPopupArgs;
struct SwitchAccountPopupArgs;
struct InviteFriendsPopupArgs;
struct WheelOfFortunePopupArgs;
struct DailyRewardPopupArgs;

// Every screen above a scene is a popup, and this persistent controller shows them: one at a
// time over a dim overlay, the others waiting in a first-in-first-out queue of argument records.
// A request while a popup is on screen (or still hiding) waits and is shown when that one has
// closed. Lives on the registry object for the whole run.
//
// It holds the template of every popup kind (PopupTemplates.def) and offers one show operation
// per kind (defined with the composition root, game/GamePopups.cpp, as each names the argument
// record of the folder whose popup it shows; each folder's front door names its templates): each
// writes its line to the support log, makes its checks, puts its template on the
// caller's record and queues it. A kind whose popup is not in this build (its template field is
// empty) is logged as "<PopupClass> is not available" and, in the next frame, turns the overlay off
// when nothing else is up or waiting and runs the record's OnPopupClose, so the caller's flow goes
// on as after a close without a choice; a store asked for
// by the continue popup also queues that continue popup again first, as the store does when it
// closes. Nothing is granted on that path.
class PopupController : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Raised by TriggerOpenStore.
  engine::Event<> OnOpenStoreTriggered;

  // Set by the scene: the canvas that holds every popup, the rectangle inside it that follows the
  // safe area (every popup is created as its child) and the dim overlay behind the popup.
  struct SceneReferences {
    engine::Ref<engine::Canvas> _popupCanvas;
    engine::Ref<engine::RectTransform> _safeArea;
    engine::Ref<engine::Image> _darkImage;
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

  // The templates: the prefab name of each popup kind, set by the scene; empty for a kind whose
  // popup this build does not have.
#define POPUP_TEMPLATE(field, PopupClass) std::string field;
#define POPUP_SHOW(Operation, ArgsRecord, field, PopupClass, logText, withoutScale, acceptsMissingRecord)
#include "game/core/PopupTemplates.def"

  // The show operations that only log, set their template and queue. Those that accept a missing
  // record (nickname, settings, help, contact, leaderboard, consent) then use a record without
  // callbacks; the others log a missing record as an error and show nothing.
#define POPUP_TEMPLATE(field, PopupClass)
#define POPUP_SHOW(Operation, ArgsRecord, field, PopupClass, logText, withoutScale, acceptsMissingRecord) \
  void Operation(std::shared_ptr<ArgsRecord> args);
#include "game/core/PopupTemplates.def"

  // Before it queues the level-failed popup: when 60 s or more passed since the last automatic
  // offer shown on this path (AdvertisementController::LastFailOpenTime), the automatic offer goes
  // first, and its showing stamps the time.
  void ShowLevelFailedPopup(std::shared_ptr<LevelResultPopupArgs> args);
  // The same with LastEnergyOpenTime, and only when the player has no life left.
  void ShowLifePopup(std::shared_ptr<LifePopupArgs> args);
  // The one-more-chance template when the configuration's PauseOneMoreChanceABStatus is 1.
  void ShowPauseGamePopup(std::shared_ptr<PausePopupArgs> args);
  // The UFO Rush template while UFO Rush is available.
  void ShowPreLevelPowerUpPopup(std::shared_ptr<PreLevelPowerUpPopupArgs> args);
  // Logs the quest type of the reward.
  void ShowQuestRewardPopup(std::shared_ptr<QuestRewardPopupArgs> args);

  // The automatic offer: the starter offer while it is available and due; otherwise, once it is
  // bought, the incremental offer. `callback` runs after either, and not when neither applies.
  void AutoShowOfferPopup(Action callback);
  // The record the not-available path was given last; null before.
  const std::shared_ptr<PopupArgs>& LastUnavailablePopupArgs() const { return _lastUnavailablePopupArgs; }
  // The record the popup shown last was arranged with; null before.
  const std::shared_ptr<PopupArgs>& LastShownPopupArgs() const { return _lastShownPopupArgs; }

  void Awake() override;
  void Start() override;

 private:
  void ResetVariables();
  void SetOverlayActive(bool active);
  void OnActivePopupHidden(const engine::Ref<Popup>& hidden, const Action& onComplete);
  void LogShow(std::string_view text);
  // Sets the template and queues the record, or takes the stand-in path when the template is
  // not in this build.
  void QueueWithTemplate(std::shared_ptr<PopupArgs> args, const std::string& templateName, std::string_view popupClass,
                         bool withoutScale);
  void RunNotAvailable(std::shared_ptr<PopupArgs> args, std::string_view popupClass);
  engine::Routine InvokeNextFrame(Action action);
  std::int32_t Now() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<CrownRushController> _crownRushController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<InAppOfferController> _inAppOfferController;
  engine::Ref<IncrementalOfferController> _incrementalOfferController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<LifeController> _lifeController;

  engine::Ref<Popup> _activePopup;
  std::deque<std::shared_ptr<PopupArgs>> _popupQueue;

  // The active popup while its hide runs, and what later close requests asked for meanwhile.
  engine::Ref<Popup> _hidingPopup;
  bool _hidingCloseDark = false;
  std::vector<Action> _afterHideCallbacks;

  std::shared_ptr<PopupArgs> _lastUnavailablePopupArgs;
  std::shared_ptr<PopupArgs> _lastShownPopupArgs;
};

}  // namespace orvane
