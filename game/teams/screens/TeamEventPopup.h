#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Popup.h"
#include "game/profile/ReturnCodes.h"
#include "game/teams/GuildEventTypes.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class SyncController;
class TimeController;
class NetworkController;
class GuildController;
class SupportLogController;
struct GetActiveGuildEventResponseDTO;

// What the team chest and team tournament popups share: when they start they upload the profile
// (unless fully synced), then ask for the active team event; a failed upload or an unusable
// answer shows the warning, an answer naming another event closes the popup, and the event's own
// answer goes to `OnActiveEventReceived`. Answers that arrive after the popup closed are dropped.
// The record's close callback runs once however the popup goes, the no-network path included, so
// a bar's popup flag never outlives its popup.
class TeamEventPopup : public Popup {
 public:
  void OnDestroy() override;
  // Close button and back key.
  void OnCloseButtonClicked() override;

 protected:
  struct StatusParts {
    engine::Ref<engine::GameObject> preloader;
    engine::Ref<engine::GameObject> warning;
    engine::Ref<engine::Text> warningText;
  };
  // The event this popup shows, and the answer code that still carries that event's data.
  virtual GuildEventTypes ShownEventType() const = 0;
  virtual ReturnCodes AlreadyCompletedCode() const = 0;
  virtual StatusParts GetStatusParts() const = 0;
  // Shows or hides the preloader; the popup decides what else stops answering meanwhile.
  virtual void SetPreloader(bool visible) = 0;
  virtual void OnActiveEventReceived(const GetActiveGuildEventResponseDTO& answer) = 0;

  void TakeTeamEventServices();
  // Shows the preloader, then syncs (when needed) and asks for the active event.
  void LoadActiveEvent();
  void ShowWarning();
  bool IsClosed() const;
  // The record's close callback, handed out once.
  Action TakeCloseCallback();
  // A claim without network: closes keeping the overlay, tells the close callback, then shows the
  // message popup.
  void CloseForMissingNetwork();
  void StartCountdown(std::function<void()> refresh);
  void StopCountdown();

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<SupportLogController> _supportLogController;
  Action _onClose;

 private:
  void RequestActiveGuildEvent();
  void SubscribeSync();
  void UnsubscribeSync();
  void OnSyncSuccess();
  void OnSyncFail();
  void OnActiveGuildEventReceived(ReturnCodes code, const GetActiveGuildEventResponseDTO* answer);

  bool _closeCallbackTaken = false;
  bool _syncSubscribed = false;
  engine::Coroutine _countdown;
};

}  // namespace orvane
