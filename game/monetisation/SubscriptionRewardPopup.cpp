/*
 * Shows the daily membership reward and takes one tap on the claim button through network check,
 * profile sync, verification, grant and claim, then closes. Awake fetches the controllers,
 * ArrangePopup stores the reward and callbacks, and Start reads them to fill the rows, so they
 * must run in that order. Each stage starts the next from its answer, and a failed stage closes
 * the popup. The preloader keeps both buttons disabled while answers are awaited.
 */
#include "game/monetisation/SubscriptionRewardPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoLogController.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/monetisation/SubscriptionRewardPopupArgs.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"

namespace orvane {
namespace {
const VexoLogController kLog{VexoLogLevels::Log, "SubscriptionRewardPopup"};

void SetRow(const engine::Ref<engine::RectTransform>& row, bool active) {
  if (engine::RectTransform* rt = row.Get()) rt->GetGameObject()->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
  if (engine::Text* t = ref.Get()) t->SetText(text);
}
}  // namespace

// Hides all reward rows first; Start turns on those that the stored reward calls for.
void SubscriptionRewardPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _subscriptionController = registry->SubscriptionController;
    _timeController = registry->TimeController;
    _syncController = registry->SyncController;
  }
  SetRow(_sceneReferences._noAdsRewardRectTransform, false);
  SetRow(_sceneReferences._infiniteLifeRewardRectTransform, false);
  SetRow(_sceneReferences._goldRewardRectTransform, false);
}

// A record of another type is logged and ignored, which leaves the claim and close callbacks
// unset.
void SubscriptionRewardPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<SubscriptionRewardPopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("SubscriptionRewardPopup: arranged without its own record; it grants nothing");
    return;
  }
  _subscriptionReward = args->SubscriptionReward;
  _onClaim = args->OnClaim;
  _onClose = args->OnPopupClose;
}

void SubscriptionRewardPopup::Start() {
  // This makes both buttons interactable, so it has to come before the claim button is set from
  // the due state at the end; the other way round, a claimed reward could be tapped again.
  ShowPreloader(false);
  SetRow(_sceneReferences._noAdsRewardRectTransform, true);
  SetText(_sceneReferences._noAdsRewardText, "No Ads");
  if (_subscriptionReward.InfiniteLifeRewardMinutes > 0) {
    SetRow(_sceneReferences._infiniteLifeRewardRectTransform, true);
    // The reward is held in minutes and the formatter is given seconds: 60 minutes become 3600.
    SetText(_sceneReferences._infiniteLifeRewardText,
            TimeController::GetPrettyTimeText(_subscriptionReward.InfiniteLifeRewardMinutes * 60, false));
  }
  if (_subscriptionReward.GoldRewardAmount > 0) {
    SetRow(_sceneReferences._goldRewardRectTransform, true);
    SetText(_sceneReferences._goldRewardText, "+" + std::to_string(_subscriptionReward.GoldRewardAmount));
  }
  const SubscriptionController* subscription = _subscriptionController.Get();
  // A missing controller counts as not due, which gives a disabled "claimed" button and a visible
  // close button, so the player can still leave.
  const bool due = subscription != nullptr && subscription->CheckShowSubscriptionRewardPopupRequirements();
  if (engine::Button* close = _sceneReferences._closeButton.Get()) close->GetGameObject()->SetActive(!due);
  SetText(_sceneReferences._claimRewardText, due ? "claim" : "claimed");
  if (engine::Button* claim = _sceneReferences._claimRewardButton.Get()) claim->SetInteractable(due);
}

// Removes the sync handlers if the popup goes away during a sync, so the longer-lived sync
// controller does not call a destroyed object.
void SubscriptionRewardPopup::OnDestroy() { UnsubscribeSync(); }

void SubscriptionRewardPopup::ShowPreloader(bool show) {
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(show);
  for (const auto* button : {&_sceneReferences._claimRewardButton, &_sceneReferences._closeButton}) {
    if (engine::Button* b = button->Get()) b->SetInteractable(!show);
  }
}

void SubscriptionRewardPopup::OnClaimRewardButtonClicked() {
  PlayClickButtonAudio();
  // Disables both buttons before any request is made, so a second tap cannot start another claim
  // alongside this one.
  ShowPreloader(true);
  const NetworkController* network = _networkController.Get();
  if (network == nullptr || !network->IsNetworkConnected()) {
    PopupController* popups = _popupController.Get();
    if (popups == nullptr) return;
    // The callback runs once this popup is closing, so it captures a checked reference to the
    // popup controller and nothing of the popup itself.
    engine::Ref<PopupController> popupsRef(popups);
    ClosePopup(false, [popupsRef] {
      if (PopupController* p = popupsRef.Get()) {
        p->ShowMessagePopup(std::make_shared<MessagePopupArgs>(kNoNetworkText, nullptr, nullptr));
      }
    });
    return;
  }
  SyncController* sync = _syncController.Get();
  // An unsynced profile is synced before the backend is asked about the reward. Without a sync
  // controller, the verification goes ahead directly.
  if (sync == nullptr || sync->IsUserFullySynced()) {
    Verify();
    return;
  }
  // The flag and both handlers are in place before SyncNow, so even an answer given during that
  // call is received and cleaned up.
  _syncSubscribed = true;
  sync->OnSyncSuccess.Subscribe(this, &SubscriptionRewardPopup::OnSyncSuccess);
  sync->OnSyncFail.Subscribe(this, &SubscriptionRewardPopup::OnSyncFail);
  sync->SyncNow();
}

void SubscriptionRewardPopup::UnsubscribeSync() {
  // The flag makes repeated calls harmless: a sync answer unsubscribes first, and OnDestroy later
  // finds nothing to do.
  if (!_syncSubscribed) return;
  _syncSubscribed = false;
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &SubscriptionRewardPopup::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &SubscriptionRewardPopup::OnSyncFail);
  }
}

void SubscriptionRewardPopup::OnSyncSuccess() {
  // Unsubscribing first keeps a later, unrelated sync from starting a second verification.
  UnsubscribeSync();
  Verify();
}

void SubscriptionRewardPopup::OnSyncFail() {
  UnsubscribeSync();
  Close();
}

void SubscriptionRewardPopup::Verify() {
  SubscriptionController* subscription = _subscriptionController.Get();
  if (subscription == nullptr) {
    Close();
    return;
  }
  // The answer may come after the popup is destroyed; the reference is then empty and the answer
  // is dropped.
  engine::Ref<SubscriptionRewardPopup> self(this);
  subscription->VerifySubscriptionRewardsOnServer([self](bool verified) {
    if (SubscriptionRewardPopup* popup = self.Get()) popup->OnSubscriptionRewardsVerifiedOnServer(verified);
  });
}

void SubscriptionRewardPopup::OnSubscriptionRewardsVerifiedOnServer(bool isVerifiedOnServer) {
  kLog.Log(std::string("OnSubscriptionRewardsVerifiedOnServer isVerifiedOnServer -> ") +
           (isVerifiedOnServer ? "True" : "False"));
  if (!isVerifiedOnServer) {
    Close();
    return;
  }
  // The grant runs after verification and before the claim is sent, so it does not wait for the
  // claim's answer.
  VexoActionExtension::SafeInvoke(_onClaim);
  SubscriptionController* subscription = _subscriptionController.Get();
  if (subscription == nullptr) {
    Close();
    return;
  }
  engine::Ref<SubscriptionRewardPopup> self(this);
  subscription->ClaimSubscriptionRewardsOnServer([self](bool claimed) {
    if (SubscriptionRewardPopup* popup = self.Get()) popup->OnSubscriptionRewardsClaimedOnServer(claimed);
  });
}

void SubscriptionRewardPopup::OnSubscriptionRewardsClaimedOnServer(bool isClaimedOnServer) {
  kLog.Log(std::string("OnSubscriptionRewardsClaimedOnServer isClaimedOnServer -> ") +
           (isClaimedOnServer ? "True" : "False"));
  // The result is only logged here; the popup closes in the same way for a recorded and a refused
  // claim.
  Close();
}

void SubscriptionRewardPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  Close();
}

// Shared ending for the close button, a failed sync, a failed verification and an answered claim;
// it hands the stored close callback to ClosePopup.
void SubscriptionRewardPopup::Close() {
  ShowPreloader(false);
  ClosePopup(true, _onClose);
}

}  // namespace orvane
