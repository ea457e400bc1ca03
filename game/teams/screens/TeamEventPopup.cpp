/*
 * Takes a team event popup from loading to one of three results: event data passed to the derived
 * class, a warning, or a close. LoadActiveEvent either asks for the event at once or subscribes to
 * the sync controller and waits for its result; a successful sync then leads on to the same
 * request. TakeTeamEventServices has to run before loading, since a missing guild controller ends
 * in the warning. The closing paths share _closeCallbackTaken, and the asynchronous handlers test
 * IsClosed before they touch the screen.
 */
#include "game/teams/screens/TeamEventPopup.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/teams/GuildController.h"
#include "game/teams/screens/TeamEventCountdown.h"

namespace orvane {

void TeamEventPopup::TakeTeamEventServices() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _popupController = registry->PopupController;
  _syncController = registry->SyncController;
  _timeController = registry->TimeController;
  _networkController = registry->NetworkController;
  _guildController = registry->GuildController;
  _supportLogController = registry->SupportLogController;
}

void TeamEventPopup::OnDestroy() {
  UnsubscribeSync();
  StopCountdown();
}

void TeamEventPopup::OnCloseButtonClicked() {
  // A second press while the popup is closing stops here, before it can play the sound or close
  // again.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, TakeCloseCallback());
}

void TeamEventPopup::LoadActiveEvent() {
  SetPreloader(true);
  const SyncController* sync = _syncController.Get();
  if (sync == nullptr || sync->IsUserFullySynced()) {
    RequestActiveGuildEvent();
    return;
  }
  // Subscribing comes before SyncNow, so a result raised inside that call is still heard.
  SubscribeSync();
  _syncController->SyncNow();
}

void TeamEventPopup::ShowWarning() {
  SetPreloader(false);
  const StatusParts parts = GetStatusParts();
  const NetworkController* network = _networkController.Get();
  if (engine::Text* text = parts.warningText.Get()) {
    text->SetText(network != nullptr && network->IsNetworkConnected() ? "Server Error!\nTry Again Later"
                                                                      : "No Connection");
  }
  if (engine::GameObject* warning = parts.warning.Get()) warning->SetActive(true);
}

bool TeamEventPopup::IsClosed() const {
  // IsDestroyed is tested first because the last test dereferences the game object.
  return IsDestroyed() || IsPopupAlreadyClosed() || !GetGameObject()->ActiveInHierarchy();
}

Popup::Action TeamEventPopup::TakeCloseCallback() {
  if (_closeCallbackTaken) return nullptr;
  _closeCallbackTaken = true;
  return _onClose;
}

void TeamEventPopup::CloseForMissingNetwork() {
  const NetworkController* network = _networkController.Get();
  const std::string message =
      network != nullptr && network->IsNetworkConnected() ? "连接服务器失败!\n请稍候重试" : "网络未连接!";
  // The lambda holds its own copies of the controller reference, the text and the callback, so it
  // needs nothing from this popup when it runs.
  engine::Ref<PopupController> popups = _popupController;
  // The overlay stays for the message that follows; the bar still hears the close.
  ClosePopup(false, [popups, message, onClose = TakeCloseCallback()] {
    VexoActionExtension::SafeInvoke(onClose);
    if (PopupController* p = popups.Get()) {
      p->ShowMessagePopup(std::make_shared<MessagePopupArgs>(message, nullptr, nullptr));
    }
  });
}

void TeamEventPopup::StartCountdown(std::function<void()> refresh) {
  // Stopping the previous countdown first keeps two refresh loops from running side by side.
  StopCountdown();
  _countdown = StartCoroutine(TeamEventCountdown(std::move(refresh)));
}

void TeamEventPopup::StopCountdown() {
  if (_countdown.IsRunning()) StopCoroutine(_countdown);
}

void TeamEventPopup::SubscribeSync() {
  SyncController* sync = _syncController.Get();
  if (sync == nullptr || _syncSubscribed) return;
  _syncSubscribed = true;
  sync->OnSyncSuccess.Subscribe(this, &TeamEventPopup::OnSyncSuccess);
  sync->OnSyncFail.Subscribe(this, &TeamEventPopup::OnSyncFail);
}

void TeamEventPopup::UnsubscribeSync() {
  if (!_syncSubscribed) return;
  _syncSubscribed = false;
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &TeamEventPopup::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &TeamEventPopup::OnSyncFail);
  }
}

void TeamEventPopup::OnSyncSuccess() {
  // Unsubscribing first keeps a later sync, started elsewhere, from requesting the event again.
  UnsubscribeSync();
  if (!IsClosed()) RequestActiveGuildEvent();
}

void TeamEventPopup::OnSyncFail() {
  UnsubscribeSync();
  if (!IsClosed()) ShowWarning();
}

void TeamEventPopup::RequestActiveGuildEvent() {
  GuildController* guild = _guildController.Get();
  if (guild == nullptr) {
    ShowWarning();
    return;
  }
  // The answer may come after the popup is gone, so the callback goes through a Ref and does
  // nothing once it no longer resolves.
  engine::Ref<TeamEventPopup> self(this);
  guild->GetActiveGuildEvent([self](ReturnCodes code, const GetActiveGuildEventResponseDTO* answer) {
    if (TeamEventPopup* popup = self.Get()) popup->OnActiveGuildEventReceived(code, answer);
  });
}

void TeamEventPopup::OnActiveGuildEventReceived(ReturnCodes code, const GetActiveGuildEventResponseDTO* answer) {
  if (IsClosed()) return;
  // The already-completed code counts as success too, but either code with a null answer still
  // gives the warning.
  if ((code != ReturnCodes::OK && code != AlreadyCompletedCode()) || answer == nullptr) {
    ShowWarning();
    return;
  }
  if (answer->activeGuildEventType != ShownEventType()) {
    ClosePopup(true, TakeCloseCallback());
    return;
  }
  SetPreloader(false);
  if (engine::GameObject* warning = GetStatusParts().warning.Get()) warning->SetActive(false);
  OnActiveEventReceived(*answer);
}

}  // namespace orvane
