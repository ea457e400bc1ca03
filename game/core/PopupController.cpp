#include "game/core/PopupController.h"

#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/core/Routine.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/BuyPowerUpPopupArgs.h"
#include "game/gameplay/CrownRushController.h"
#include "game/gameplay/CrownRushInfoPopupArgs.h"
#include "game/gameplay/LevelEndRewardPopupArgs.h"
#include "game/gameplay/LevelResultPopupArgs.h"
#include "game/gameplay/NoMovesPopupArgs.h"
#include "game/gameplay/PausePopupArgs.h"
#include "game/gameplay/PreLevelPowerUpPopupArgs.h"
#include "game/menu/LifePopupArgs.h"
#include "game/menu/SwitchAccountPopupArgs.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/rewards/LifeController.h"
#include "game/rewards/PiggyBankCollectPopupArgs.h"
#include "game/rewards/StarPopupArgs.h"
#include "game/teams/GoldHelpPopupArgs.h"

namespace orvane {

void PopupController::Awake() { ResetVariables(); }

void PopupController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _configController = registry->ConfigController;
  _crownRushController = registry->CrownRushController;
  _supportLogController = registry->SupportLogController;
  _inAppOfferController = registry->InAppOfferController;
  _incrementalOfferController = registry->IncrementalOfferController;
  _timeController = registry->TimeController;
  _advertisementController = registry->AdvertisementController;
  _lifeController = registry->LifeController;
}

void PopupController::ResetVariables() {
  _popupQueue.clear();
  _activePopup.Reset();
  _hidingPopup.Reset();
  _hidingCloseDark = false;
  _afterHideCallbacks.clear();
}

void PopupController::AddPopupToQueue(std::shared_ptr<PopupArgs> popupArgs) {
  if (!popupArgs) {
    engine::Debug::LogError("PopupController: a popup was requested without its record; it is not shown");
    return;
  }
  _popupQueue.push_back(std::move(popupArgs));
  ShowPopupFromQueue();
}

void PopupController::ShowPopupFromQueue() {
  if (!IsPopupQueueAppropriateToShow()) return;
  std::shared_ptr<PopupArgs> next = std::move(_popupQueue.front());
  _popupQueue.pop_front();
  ShowPopup(std::move(next));
}

bool PopupController::IsPopupQueueAppropriateToShow() const { return !IsPopupActive() && !_popupQueue.empty(); }

void PopupController::ShowPopup(std::shared_ptr<PopupArgs> popupArgs) {
  if (!popupArgs) return;
  SetOverlayActive(true);
  engine::Transform* parent = _sceneReferences.safeArea.Get();
  if (parent == nullptr) {
    engine::Debug::LogWarning("PopupController: no safe-area rectangle; the popup is created at the root");
  }
  engine::GameObject* instance = engine::Resources::Instantiate(popupArgs->PopupPrefab, parent);
  Popup* popup = instance != nullptr ? instance->GetComponent<Popup>() : nullptr;
  if (popup == nullptr) {
    engine::Debug::LogError("PopupController: the popup template \"" + popupArgs->PopupPrefab +
                            "\" is missing or has no Popup at its root; the request is skipped");
    if (instance != nullptr) engine::Destroy(instance);
    if (!_popupQueue.empty()) {
      ShowPopupFromQueue();
    } else if (!IsPopupActive()) {
      SetOverlayActive(false);
    }
    return;
  }
  popup->ArrangePopup(popupArgs);
  if (popupArgs->ShowWithoutScale) {
    popup->Show(false);
  } else {
    popup->GetTransform()->SetLocalScale(engine::Vec3(0.0f));
    popup->Show(true);
  }
  _activePopup = popup;
}

void PopupController::ClearPopupQueue() { _popupQueue.clear(); }

void PopupController::CloseActivePopup(bool closeDark, Action onComplete) {
  Popup* popup = _activePopup.Get();
  if (popup == nullptr) {
    VexoActionExtension::SafeInvoke(onComplete);
    return;
  }
  if (_hidingPopup == popup) {
    // Already on its way out: a second hide would end by closing whatever is shown next.
    _hidingCloseDark = _hidingCloseDark || closeDark;
    if (onComplete) _afterHideCallbacks.push_back(std::move(onComplete));
    return;
  }
  _hidingPopup = popup;
  _hidingCloseDark = closeDark;
  _afterHideCallbacks.clear();
  engine::Ref<PopupController> self(this);
  engine::Ref<Popup> hidden(popup);
  popup->Hide([self, hidden, onComplete = std::move(onComplete)] {
    if (PopupController* controller = self.Get()) controller->OnActivePopupHidden(hidden, onComplete);
  });
}

void PopupController::OnActivePopupHidden(const engine::Ref<Popup>& hidden, const Action& onComplete) {
  // An immediate close took this popup away already; its hide has nothing left to do.
  if (_activePopup != hidden || _hidingPopup != hidden) return;
  const bool closeDark = _hidingCloseDark;
  std::vector<Action> later = std::move(_afterHideCallbacks);
  _afterHideCallbacks.clear();
  _hidingPopup.Reset();
  _hidingCloseDark = false;
  _activePopup.Reset();
  if (!_popupQueue.empty()) {
    ShowPopupFromQueue();
  } else if (closeDark) {
    SetOverlayActive(false);
  }
  VexoActionExtension::SafeInvoke(onComplete);
  for (const Action& action : later) VexoActionExtension::SafeInvoke(action);
}

void PopupController::CloseActivePopupImmediate(Action onComplete) {
  if (Popup* popup = _activePopup.Get()) {
    engine::Destroy(popup->GetGameObject());
    _activePopup.Reset();
    _hidingPopup.Reset();
    _hidingCloseDark = false;
    _afterHideCallbacks.clear();
    if (!_popupQueue.empty()) {
      ShowPopupFromQueue();
    } else {
      SetOverlayActive(false);
    }
  }
  VexoActionExtension::SafeInvoke(onComplete);
}

bool PopupController::IsPopupActive() const { return _activePopup.Get() != nullptr; }

Popup* PopupController::GetCurrentActivePopup() const { return _activePopup.Get(); }

void PopupController::TriggerOpenStore() {
  if (OnOpenStoreTriggered.HasSubscribers()) VexoActionExtension::SafeInvoke(OnOpenStoreTriggered);
}

// ---- Show operations of the menu's popups ---------------------------------------------------

void PopupController::SupportLog(const std::string& operation) {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(operation, typeid(PopupController), SupportLogType::INFO);
  }
}

void PopupController::ShowLifePopup(std::shared_ptr<LifePopupArgs> args) {
  SupportLog("ShowLifePopup");
  if (!args) {
    engine::Debug::LogError("PopupController: ShowLifePopup without its record; nothing is shown");
    return;
  }
  AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  if (ads != nullptr && time != nullptr) {
    const int passed = time->GetClientUTCTimestamp() - ads->LastEnergyOpenTime;
    engine::Debug::Log("时间差为:" + std::to_string(passed));
    const LifeController* lives = _lifeController.Get();
    if (passed >= GameConstants::TOKEN_ENERGY_POPUPOFFER_INTERVAL && lives != nullptr && lives->IsLifeEmpty()) {
      engine::Ref<AdvertisementController> adsRef(ads);
      engine::Ref<TimeController> timeRef(_timeController);
      AutoShowOfferPopup([adsRef, timeRef] {
        if (adsRef && timeRef) adsRef->LastEnergyOpenTime = timeRef->GetClientUTCTimestamp();
      });
    }
  }
  args->PopupPrefab = _lifePopup;
  AddPopupToQueue(std::move(args));
}

void PopupController::ShowPreLevelPowerUpPopup(std::shared_ptr<PreLevelPowerUpPopupArgs> args) {
  SupportLog("ShowPreLevelPowerUpPopup");
  if (!args) {
    engine::Debug::LogError("PopupController: ShowPreLevelPowerUpPopup without its record; nothing is shown");
    return;
  }
  const CrownRushController* crownRush = _crownRushController.Get();
  args->PopupPrefab =
      crownRush != nullptr && crownRush->IsCrownRushAvailable() ? _preLevelPowerUpPopupAB : _preLevelPowerUpPopup;
  AddPopupToQueue(std::move(args));
}

void PopupController::AutoShowOfferPopup(Action callback) {
  InAppOfferController* offers = _inAppOfferController.Get();
  if (offers == nullptr) return;
  if (offers->IsInAppOfferAvailable(InAppOfferTypes::StarterOffer) &&
      offers->ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes::StarterOffer)) {
    offers->ShowInAppOfferPopupAutomatic(InAppOfferTypes::StarterOffer);
  } else if (offers->IsInAppOfferFinished(InAppOfferTypes::StarterOffer)) {
    if (IncrementalOfferController* incremental = _incrementalOfferController.Get()) {
      incremental->ShowIncrementalOfferPopupAutomatic();
    }
  } else {
    return;
  }
  VexoActionExtension::SafeInvoke(callback);
}

void PopupController::ShowStorePopup(std::shared_ptr<StorePopupArgs> args) {
  if (args) {
    args->ShowWithoutScale = true;
    engine::Debug::Log("ShowStorePopup: location " + ToString(args->ShowStoreLocation));
  }
  ShowUnavailablePopup("ShowStorePopup", std::move(args));
}

void PopupController::ShowMessagePopup(std::shared_ptr<MessagePopupArgs> args) {
  ShowUnavailablePopup("ShowMessagePopup", std::move(args));
}

void PopupController::ShowGoldHelpPopup(std::shared_ptr<GoldHelpPopupArgs> args) {
  ShowUnavailablePopup("ShowGoldHelpPopup", std::move(args));
}

void PopupController::ShowSettingsPopup(std::shared_ptr<PopupArgs> args) {
  ShowUnavailablePopup("ShowSettingsPopup", args ? std::move(args) : std::make_shared<PopupArgs>());
}

void PopupController::ShowLeaderboardPopup(std::shared_ptr<PopupArgs> args) {
  ShowUnavailablePopup("ShowLeaderboardPopup", args ? std::move(args) : std::make_shared<PopupArgs>());
}

void PopupController::ShowNicknamePopup(std::shared_ptr<PopupArgs> args) {
  ShowUnavailablePopup("ShowNicknamePopup", args ? std::move(args) : std::make_shared<PopupArgs>());
}

void PopupController::ShowBuyPowerUpPopup(std::shared_ptr<BuyPowerUpPopupArgs> args) {
  if (args) {
    engine::Debug::Log("ShowBuyPowerUpPopup: " + ToString(args->PowerUpType) + " at " +
                       ToString(args->ShowBuyPowerUpLocation));
  }
  ShowUnavailablePopup("ShowBuyPowerUpPopup", std::move(args));
}

void PopupController::ShowCrownRushInfoPopup(std::shared_ptr<CrownRushInfoPopupArgs> args) {
  ShowUnavailablePopup("ShowCrownRushInfoPopup", std::move(args));
}

void PopupController::ShowSwitchAccountPopup(std::shared_ptr<SwitchAccountPopupArgs> switchAccountPopupArgs) {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("ShowSwitchAccountPopupPopup", typeid(PopupController), SupportLogType::INFO);
  }
  engine::Debug::LogWarning("SwitchAccountPopup is not available");
  if (!switchAccountPopupArgs) return;
  _lastUnavailablePopupArgs = switchAccountPopupArgs;
  StartCoroutine(ClosePopupWithoutChoice(std::move(switchAccountPopupArgs)));
}

void PopupController::SetOverlayActive(bool active) {
  if (engine::Image* overlay = _sceneReferences.darkImage.Get()) overlay->GetGameObject()->SetActive(active);
}

void PopupController::ShowNoMovesPopup(std::shared_ptr<NoMovesPopupArgs> popupArgs) {
  ShowUnavailablePopup("ShowNoMovesPopup", std::move(popupArgs));
}

void PopupController::ShowPiggyBankCollectPopup(std::shared_ptr<PiggyBankCollectPopupArgs> popupArgs) {
  ShowUnavailablePopup("ShowPiggyBankCollectPopup", std::move(popupArgs));
}

void PopupController::ShowStarPopup(std::shared_ptr<StarPopupArgs> popupArgs) {
  ShowUnavailablePopup("ShowStarPopup", std::move(popupArgs));
}

void PopupController::ShowLevelSuccessRewardPopup(std::shared_ptr<LevelEndRewardPopupArgs> popupArgs) {
  ShowUnavailablePopup("ShowLevelSuccessRewardPopup", std::move(popupArgs));
}

void PopupController::ShowLevelSuccessPopup(std::shared_ptr<LevelResultPopupArgs> popupArgs) {
  ShowUnavailablePopup("ShowLevelSuccessPopup", std::move(popupArgs));
}

void PopupController::ShowLevelFailedPopup(std::shared_ptr<LevelResultPopupArgs> popupArgs) {
  ShowUnavailablePopup("ShowLevelFailedPopup", std::move(popupArgs));
}

void PopupController::ShowPauseGamePopup(std::shared_ptr<PausePopupArgs> popupArgs) {
  ShowUnavailablePopup("ShowPauseGamePopup", std::move(popupArgs));
}

void PopupController::ShowUnavailablePopup(const char* operation, std::shared_ptr<PopupArgs> popupArgs) {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(operation, typeid(PopupController), SupportLogType::INFO);
  }
  engine::Debug::LogWarning(std::string(operation) + " is not available");
  if (!popupArgs) return;
  _lastUnavailablePopupArgs = popupArgs;
  StartCoroutine(ClosePopupWithoutChoice(std::move(popupArgs)));
}

engine::Routine PopupController::ClosePopupWithoutChoice(std::shared_ptr<PopupArgs> popupArgs) {
  co_await engine::NextFrame{};
  VexoActionExtension::SafeInvoke(popupArgs->OnPopupClose);
}

}  // namespace orvane
