/*
 * Runs the daily chest popup from the tap to the collected reward. ArrangePopup takes the menu's
 * callbacks and the laid-out scales, and Start sets the chests breathing from those scales, so it
 * has to come later. A tap tells the menu that a claim started and sends it; the answer then
 * either opens the tapped chest or closes the popup. The pending flag ties the two menu callbacks
 * together: it is set with the start and cleared by the one report that ends it, made on collect,
 * on a refusal or on destruction.
 */
#include "game/rewards/DailyRewardPopup.h"

#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/rewards/ChestReveal.h"
#include "game/rewards/DailyRewardController.h"
#include "game/rewards/DailyRewardPopupArgs.h"

namespace orvane {

// Without a registry the references stay empty, and a later tap then does nothing more than move
// the preloader.
void DailyRewardPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _dailyRewardController = registry->DailyRewardController;
    _networkController = registry->NetworkController;
    _popupController = registry->PopupController;
    _supportLogController = registry->SupportLogController;
  }
}

// Has to run while the chests stand at their designed scale, because Start and OpenChest both work
// from the values kept here. It also clears the opened state and the tapped chest.
void DailyRewardPopup::RememberLayout() {
  _isChestOpened = false;
  _dailyReward.reset();
  if (const engine::RectTransform* preloader = _sceneReferences._preloader.Get()) {
    _preloaderPosition = preloader->GetAnchoredPosition();
  }
  for (int i = 0; i < kChestCount; ++i) {
    if (const engine::RectTransform* rect = _sceneReferences._chests[i].rectTransform.Get()) {
      _chestPositions[i] = rect->GetAnchoredPosition();
      _chestScales[i] = rect->GetLocalScale();
    }
  }
  _tappedChest = -1;
}

void DailyRewardPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  RememberLayout();
  if (!popupArgs) return;
  _onClose = popupArgs->OnPopupClose;
  // Arguments of another type still deliver their close callback; the claim callbacks are then
  // left as they were.
  if (auto* args = dynamic_cast<DailyRewardPopupArgs*>(popupArgs.get())) {
    _onStart = args->OnClaimDailyRewardStart;
    _onSuccess = args->OnClaimDailyRewardSuccess;
  }
}

void DailyRewardPopup::Start() {
  if (_isChestOpened) return;
  for (int i = 0; i < kChestCount; ++i) {
    engine::RectTransform* rect = _sceneReferences._chests[i].rectTransform.Get();
    if (rect == nullptr) continue;
    // Each chest shrinks to 0.925 of its own scale in half a second and grows back in the next,
    // without end. Unscaled time keeps it moving when game time is slowed or stopped.
    _breathing[i] = engine::Tween::Scale(rect, _chestScales[i] * kBreathScale, kBreathSeconds)
                        .SetLoops(-1, engine::LoopType::Yoyo)
                        .SetUpdate(engine::UpdateType::Unscaled)
                        .SetLink(this);
  }
}

// The last chance to end a started claim: a popup closed by the back key while waiting, or after
// opening but before collect, reports to the menu here.
void DailyRewardPopup::OnDestroy() {
  for (engine::Tween& breath : _breathing) breath.Kill();
  _opening.Kill();
  FinishPendingStart();
}

void DailyRewardPopup::FinishPendingStart() {
  if (!_startPending) return;
  // Cleared before the call, so a callback that leads back here cannot report a second time.
  _startPending = false;
  VexoActionExtension::SafeInvoke(_onSuccess, static_cast<const DailyReward*>(nullptr));
}

bool DailyRewardPopup::IsPopupClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy() || IsPopupAlreadyClosed();
}

void DailyRewardPopup::SetPreloader(bool waiting) {
  if (engine::RectTransform* preloader = _sceneReferences._preloader.Get()) {
    preloader->GetGameObject()->SetActive(waiting);
  }
  auto set = [waiting](const engine::Ref<engine::Button>& button) {
    if (engine::Button* b = button.Get()) b->SetInteractable(!waiting);
  };
  set(_sceneReferences._closeButton);
  set(_sceneReferences._claimButton);
  for (const Chest& chest : _sceneReferences._chests) set(chest.button);
}

void DailyRewardPopup::OnChestClicked(int chest) {
  // The pending flag rejects a second tap while a claim is under way, so one popup sends one claim
  // at a time.
  if (chest < 0 || chest >= kChestCount || _isChestOpened || _startPending || IsPopupClosed()) return;
  _tappedChest = chest;
  const Chest& tapped = _sceneReferences._chests[chest];
  if (engine::RectTransform* preloader = _sceneReferences._preloader.Get()) {
    if (const engine::RectTransform* rect = tapped.rectTransform.Get()) {
      preloader->SetAnchoredPosition(rect->GetAnchoredPosition());
    }
  }
  const NetworkController* network = _networkController.Get();
  DailyRewardController* daily = _dailyRewardController.Get();
  // A missing controller is treated like a missing connection. The menu has not been told of a
  // start yet, so there is nothing to end on this path.
  if (network == nullptr || daily == nullptr || !network->IsNetworkConnected()) {
    CloseWithMessage();
    return;
  }
  SetPreloader(true);
  // Set before the menu and the controller are called, so that an answer or a destruction during
  // either call already finds a start to end.
  _startPending = true;
  VexoActionExtension::SafeInvoke(_onStart);
  // The answer can come after the popup is destroyed. The reference then yields null and the
  // answer is dropped here, where a plain this would dangle.
  engine::Ref<DailyRewardPopup> self(this);
  daily->ClaimDailyReward(
      [self](ReturnCodes code, const ClaimDailyRewardResponseDTO&, const std::optional<DailyReward>& reward) {
        if (DailyRewardPopup* popup = self.Get()) popup->OnClaimDailyReward(static_cast<int>(code), reward);
      });
}

void DailyRewardPopup::CloseWithMessage() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<NetworkController> network = _networkController;
  engine::Ref<PopupController> popupsRef(popups);
  // The message is shown from the close callback, when this popup may no longer exist, so the
  // lambda holds references and not this. The connection is asked again at that moment, and that
  // answer picks the text.
  popups->CloseActivePopup(false, [network, popupsRef] {
    PopupController* controller = popupsRef.Get();
    if (controller == nullptr) return;
    const NetworkController* net = network.Get();
    const bool connected = net != nullptr && net->IsNetworkConnected();
    controller->ShowMessagePopup(
        std::make_shared<MessagePopupArgs>(connected ? kServerFailText : kNoNetworkText, nullptr, nullptr));
  });
}

void DailyRewardPopup::OnClaimDailyReward(int code, const std::optional<DailyReward>& reward) {
  _dailyReward = reward;
  const bool closed = IsPopupClosed();
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("DailyReward Claim Response. Return Code: " + ToString(static_cast<ReturnCodes>(code)) +
                 " - Is Popup Closed: " + (closed ? "True" : "False"),
             typeid(DailyRewardPopup), SupportLogType::INFO);
  }
  // A closed popup only logs. Its pending start is left to OnDestroy.
  if (closed) return;
  SetPreloader(false);
  if (code != static_cast<int>(ReturnCodes::OK) || !reward) {
    FinishPendingStart();
    ClosePopup(true, _onClose);
    return;
  }
  // The start stays pending although the reward is here, because the menu hears of the reward only
  // on collect.
  _isChestOpened = true;
  OpenChest();
}

void DailyRewardPopup::OpenChest() {
  if (engine::Button* close = _sceneReferences._closeButton.Get()) close->GetGameObject()->SetActive(false);
  for (int i = 0; i < kChestCount; ++i) {
    // The breath has to end before the scale is written, or it would go on changing it under the
    // opening.
    _breathing[i].Kill(true);
    if (engine::Button* button = _sceneReferences._chests[i].button.Get()) button->SetInteractable(false);
    if (engine::RectTransform* rect = _sceneReferences._chests[i].rectTransform.Get()) {
      rect->SetLocalScale(_chestScales[i]);
    }
  }
  const DailyReward& reward = *_dailyReward;
  std::string sprite;
  std::string text;
  // Gold wins over power-ups, and of several power-ups the first alone is shown. 30 gold reads
  // "30", two shuffles read "x2".
  if (reward.GoldRewardAmount > 0) {
    sprite = _sceneReferences._goldSprite;
    text = std::to_string(reward.GoldRewardAmount);
  } else if (!reward.PowerUpRewardList.empty()) {
    const PowerUpDTO& first = reward.PowerUpRewardList.front();
    switch (first.powerUpType) {
      case PowerUpTypes::Hint: sprite = _sceneReferences._hintSprite; break;
      case PowerUpTypes::Shuffle: sprite = _sceneReferences._shuffleSprite; break;
      case PowerUpTypes::Magnet: sprite = _sceneReferences._magnetSprite; break;
      case PowerUpTypes::ExtraTime: sprite = _sceneReferences._timeSprite; break;
      default: break;
    }
    text = "x" + std::to_string(first.powerUpAmount);
  }
  if (engine::Image* image = _sceneReferences._rewardImage.Get()) image->SetSprite(sprite);
  if (engine::Text* label = _sceneReferences._rewardText.Get()) label->SetText(text);

  ChestReveal::Parts parts;
  const Chest& tapped = _sceneReferences._chests[_tappedChest];
  parts.tappedChestButton = tapped.button;
  parts.tappedChestRectTransform = tapped.rectTransform;
  parts.tappedChestImage = tapped.image;
  parts.tappedChestOpenSprite = tapped.openSprite;
  for (int i = 0; i < kChestCount; ++i) {
    // The tapped chest goes in separately above, so the list holds the other two.
    if (i != _tappedChest) parts.otherChestImages.push_back(_sceneReferences._chests[i].image);
  }
  parts.tutorialText = _sceneReferences._tutorialText;
  parts.rewardCardRectTransform = _sceneReferences._rewardCardRectTransform;
  parts.rewardCardCanvasGroup = _sceneReferences._rewardCardCanvasGroup;
  parts.congratulationsText = _sceneReferences._congratulationsText;
  parts.collectButton = _sceneReferences._claimButton;
  // Kept so that OnDestroy can stop an opening that is still playing.
  _opening = ChestReveal::Play(parts, this);
}

void DailyRewardPopup::OnClaimButtonClicked() {
  if (!_isChestOpened || !_dailyReward || IsPopupClosed()) return;
  // Cleared first, or OnDestroy would follow the reward with a report of none.
  _startPending = false;
  // A local copy keeps the pointer valid for the whole call, even if the callback changes the
  // popup. It ends with this method, so a listener must copy what it wants to keep.
  const DailyReward reward = *_dailyReward;
  VexoActionExtension::SafeInvoke(_onSuccess, &reward);
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void DailyRewardPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
