/*
 * Defines the operations that show popups: each logs its name, settles which template applies and
 * hands the argument record to QueueWithTemplate. Simple kinds are generated from
 * PopupTemplates.def by a macro, while those that depend on a controller's state are written out
 * below. The level-failed and life popups may first offer a purchase through AutoShowOfferPopup,
 * limited by timestamps kept on the advertisement controller. RunNotAvailable is the path for a
 * popup that cannot be shown, and it still delivers the close callback, one frame later.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/arcade/InfinityLevelEndPopupArgs.h"
#include "game/core/ConfigController.h"
#include "game/core/GameConstants.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/BuyPowerUpPopupArgs.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/gameplay/rush/CrownRushController.h"
#include "game/gameplay/rush/CrownRushInfoPopupArgs.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/LevelEndRewardPopupArgs.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/menu/LifePopupArgs.h"
#include "game/menu/RateUsPopupArgs.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/InAppOfferPopupArgs.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/IncrementalOfferPopupArgs.h"
#include "game/monetisation/PurchaseResponsePopupArgs.h"
#include "game/monetisation/HolidayOfferPopupArgs.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/monetisation/SubscriptionOfferPopupArgs.h"
#include "game/monetisation/SubscriptionRewardPopupArgs.h"
#include "game/profile/SwitchAccountPopupArgs.h"
#include "game/rankings/InviteFriendsPopupArgs.h"
#include "game/rankings/TournamentPopupArgs.h"
#include "game/rewards/DailyRewardPopupArgs.h"
#include "game/rewards/FlyingChestRewardPopupArgs.h"
#include "game/rewards/LifeController.h"
#include "game/rewards/PiggyBankCollectPopupArgs.h"
#include "game/rewards/PiggyBankPopupArgs.h"
#include "game/rewards/QuestRewardPopupArgs.h"
#include "game/rewards/StarPopupArgs.h"
#include "game/rewards/WheelOfFortunePopupArgs.h"
#include "game/teams/GoldHelpPopupArgs.h"
#include "game/teams/GuildBadgeSelectPopupArgs.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildInfoBasicPopupArgs.h"
#include "game/teams/GuildJoinStarChestPopupArgs.h"
#include "game/teams/GuildJoinStarTournamentPopupArgs.h"
#include "game/teams/GuildLeaveTeamAlertPopupArgs.h"
#include "game/teams/GuildQuestionPopupArgs.h"
#include "game/teams/GuildStarChestPopupArgs.h"
#include "game/teams/GuildStarChestRewardPopupArgs.h"
#include "game/teams/GuildTournamentPopupArgs.h"
#include "game/teams/GuildUpdatePopupArgs.h"

// The show operation of every popup kind, kept with the composition root because each one names
// the argument record (and sometimes the controllers) of the folder whose popup it shows; the
// queue, the overlay and the not-available path's mechanics stay with PopupController itself.

namespace orvane {

// The show operations.

#define POPUP_TEMPLATE(field, PopupClass)
// Expands to one show method per POPUP_SHOW entry of the included list; POPUP_TEMPLATE is defined
// as nothing, so those entries vanish here. A null record becomes a plain PopupArgs where the
// entry accepts that, and otherwise stays null on its way to the queue. The class name is passed
// on as text.
#define POPUP_SHOW(Operation, ArgsRecord, field, PopupClass, logText, withoutScale, acceptsMissingRecord) \
  void PopupController::Operation(std::shared_ptr<ArgsRecord> args) {                                     \
    LogShow(logText);                                                                                     \
    std::shared_ptr<PopupArgs> record = std::move(args);                                                  \
    if (!record && (acceptsMissingRecord)) record = std::make_shared<PopupArgs>();                        \
    QueueWithTemplate(std::move(record), field, #PopupClass, withoutScale);                               \
  }
#include "game/core/PopupTemplates.def"

// Tries an automatic offer before queueing the failed popup, and queues the popup whether or not
// the offer was shown.
void PopupController::ShowLevelFailedPopup(std::shared_ptr<LevelResultPopupArgs> args) {
  LogShow("ShowLevelFailedPopup");
  AdvertisementController* ads = _advertisementController.Get();
  const std::int32_t now = Now();
  // Without an advertisement controller the last time counts as 0, so the difference is the whole
  // clock value. With a clock of 5000 and a last time of 4400 it is 600. The subtraction is done
  // in 64 bits.
  const std::int64_t sinceLastOffer = std::int64_t{now} - (ads != nullptr ? ads->LastFailOpenTime : 0);
  engine::Debug::Log("失败时间差为:" + std::to_string(sinceLastOffer));
  if (sinceLastOffer >= GameConstants::TOKEN_FAIL_POPUPOFFER_INTERVAL) {
    // The callback holds Ref handles rather than raw pointers and checks both before writing. It
    // takes a fresh time from the controller instead of reusing `now`, and it is what restarts the
    // interval.
    engine::Ref<AdvertisementController> adsRef(ads);
    engine::Ref<PopupController> self(this);
    AutoShowOfferPopup([adsRef, self] {
      AdvertisementController* target = adsRef.Get();
      PopupController* controller = self.Get();
      if (target != nullptr && controller != nullptr) target->LastFailOpenTime = controller->Now();
    });
  }
  QueueWithTemplate(std::move(args), _levelFailedPopup, "LevelEndPopup", false);
}

// Works like the level-failed popup but with its own timestamp and interval, so an offer made on
// one path does not delay the other.
void PopupController::ShowLifePopup(std::shared_ptr<LifePopupArgs> args) {
  LogShow("ShowLifePopup");
  AdvertisementController* ads = _advertisementController.Get();
  const std::int32_t now = Now();
  const std::int64_t sinceLastOffer = std::int64_t{now} - (ads != nullptr ? ads->LastEnergyOpenTime : 0);
  engine::Debug::Log("时间差为:" + std::to_string(sinceLastOffer));
  const LifeController* lives = _lifeController.Get();
  // The offer also needs a life controller that reports no lives left; opening the popup with
  // lives remaining leaves the timestamp alone.
  if (sinceLastOffer >= GameConstants::TOKEN_ENERGY_POPUPOFFER_INTERVAL && lives != nullptr && lives->IsLifeEmpty()) {
    engine::Ref<AdvertisementController> adsRef(ads);
    engine::Ref<PopupController> self(this);
    AutoShowOfferPopup([adsRef, self] {
      AdvertisementController* target = adsRef.Get();
      PopupController* controller = self.Get();
      if (target != nullptr && controller != nullptr) target->LastEnergyOpenTime = controller->Now();
    });
  }
  QueueWithTemplate(std::move(args), _lifePopup, "LifePopup", false);
}

void PopupController::ShowPauseGamePopup(std::shared_ptr<PausePopupArgs> args) {
  LogShow("ShowPauseGamePopup");
  const ConfigController* config = _configController.Get();
  // Only the value 1 selects the alternative template; a null configuration controller or another
  // status keeps the regular one. Both templates are queued under the same class name.
  const bool oneMoreChance = config != nullptr && config->PauseOneMoreChanceABStatus == 1;
  QueueWithTemplate(std::move(args), oneMoreChance ? _pauseGamePopupOneMoreChanceAB : _pauseGamePopup, "PauseGamePopup",
                    false);
}

void PopupController::ShowPreLevelPowerUpPopup(std::shared_ptr<PreLevelPowerUpPopupArgs> args) {
  LogShow("ShowPreLevelPowerUpPopup");
  const CrownRushController* crownRush = _crownRushController.Get();
  // A null crown rush controller counts as not available, which selects the regular template.
  const bool withCrownRush = crownRush != nullptr && crownRush->IsCrownRushAvailable();
  QueueWithTemplate(std::move(args), withCrownRush ? _preLevelPowerUpPopupAB : _preLevelPowerUpPopup,
                    "PreLevelPowerUpPopup", false);
}

void PopupController::ShowQuestRewardPopup(std::shared_ptr<QuestRewardPopupArgs> args) {
  // The record is read for the log line before the next line moves it away; a null record logs an
  // empty type.
  LogShow("ShowChestRewardPopup: Popup Type -> " + (args ? ToString(args->QuestReward.QuestType) : std::string()));
  QueueWithTemplate(std::move(args), _questRewardPopup, "QuestRewardPopup", false);
}

// Picks between the starter offer and the incremental offer. The starter offer goes first if it is
// available and due to be shown automatically; once it is finished the incremental offer takes its
// place. The callback belongs to these two branches and runs after the offer has been requested.
void PopupController::AutoShowOfferPopup(Action callback) {
  InAppOfferController* inAppOffers = _inAppOfferController.Get();
  if (inAppOffers != nullptr && inAppOffers->IsInAppOfferAvailable(InAppOfferTypes::StarterOffer) &&
      inAppOffers->ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes::StarterOffer)) {
    inAppOffers->ShowInAppOfferPopupAutomatic(InAppOfferTypes::StarterOffer);
  } else if (inAppOffers != nullptr && inAppOffers->IsInAppOfferFinished(InAppOfferTypes::StarterOffer)) {
    if (IncrementalOfferController* incremental = _incrementalOfferController.Get()) {
      incremental->ShowIncrementalOfferPopupAutomatic();
    }
  } else {
    // Leaves without the callback, for example when the starter offer is available but not due.
    // The caller's timestamp then stays as it was, so the next failed level or empty life bar asks
    // again.
    return;
  }
  VexoActionExtension::SafeInvoke(callback);
}

// Stands in for showing and closing a popup. The record must not be null, because its close
// callback is read below.
void PopupController::RunNotAvailable(std::shared_ptr<PopupArgs> args, std::string_view popupClass) {
  const std::string line = std::string(popupClass) + " is not available";
  engine::Debug::LogWarning("PopupController: " + line);
  LogShow(line);
  _lastUnavailablePopupArgs = args;
  // The store returns to the continue popup that opened it, as the store itself does when it
  // closes, before the caller's close callback.
  std::shared_ptr<RewardedPopupProperties> returnTo;
  if (auto* store = dynamic_cast<StorePopupArgs*>(args.get())) returnTo = store->RewardedPopup;
  engine::Ref<PopupController> self(this);
  // The coroutine captures copies of the callback and the continue data, so it does not need the
  // record itself. Waiting a frame lets the calling code finish before its close callback runs.
  StartCoroutine(InvokeNextFrame([self, returnTo, onClose = args->OnPopupClose] {
    PopupController* controller = self.Get();
    // As after the popup's own close: with nothing else to show, the overlay goes off (a caller
    // that closed its popup without the overlay for this one left it on).
    if (controller != nullptr && !controller->IsPopupActive() && controller->_popupQueue.empty()) {
      // Both conditions matter: a popup on screen or one still waiting in the queue needs the
      // overlay to stay on.
      controller->SetOverlayActive(false);
    }
    if (returnTo && controller != nullptr) {
      // The continue popup is rebuilt from the stored properties, with its move callbacks, star
      // count and fail counts carried over.
      controller->ShowNoMovesPopup(std::make_shared<NoMovesPopupArgs>(
          returnTo->OnGetMoreMoves, returnTo->OnNotGetMoreMoves, returnTo->CollectedStarCount,
          returnTo->ConsecutiveFailAmountInLevel, returnTo->ProgressiveLostCountInLevel, returnTo->FailType, nullptr,
          nullptr));
    }
    // Stands outside the controller checks, so the caller hears of the close even if the popup
    // controller is gone by then.
    VexoActionExtension::SafeInvoke(onClose);
  }));
}

}  // namespace orvane
