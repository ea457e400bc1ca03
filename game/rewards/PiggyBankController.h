#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

class UserController;
class PopupController;
class NetworkController;
class AudioController;
class PurchaseController;
class RewardController;
class TimeController;
class SyncController;
class SessionDataController;

// The piggy bank: every won level that leaves the player at level 5 or above drops 200 gold into
// it, up to 2000. The gold is not the player's until the product PiggyBank is bought (allowed
// from 1000). This long-lived controller of the registry holds the rules, the automatic-show flag
// (set when the bank crosses 1000 or reaches 2000, so the menu shows the purchase popup once) and
// the events; the amount and the flag live in the profile.
class PiggyBankController : public engine::Component {
 public:
  static constexpr std::int32_t kCollectGoldPerLevel = 200;
  static constexpr std::int32_t kUnlockMinGold = 1000;
  static constexpr std::int32_t kUnlockMaxGold = 2000;
  static constexpr const char* kPiggyBankProductId = "orvane.piggybank";

  engine::Event<> OnPurchasePiggyBankStart;
  engine::Event<> OnPurchasePiggyBankSuccess;
  engine::Event<> OnPiggyBankPopupOpen;
  engine::Event<> OnPiggyBankPopupClose;
  engine::Event<> OnPiggyBankPurchased;

  void Start() override;
  void OnDestroy() override;

  // The player's level is above 4.
  bool IsPiggyBankAvailable() const;
  // Available and holding 2000 or more.
  bool IsPiggyBankFull() const;
  std::int32_t GetAppropriatePiggyBankUnlockMinGold() const { return kUnlockMinGold; }
  std::int32_t GetAppropriatePiggyBankUnlockMaxGold() const { return kUnlockMaxGold; }
  // After a won level (the collect popup calls it): adds 200 up to 2000 and sets the
  // automatic-show flag at the 1000 and 2000 crossings, uploading at once when the profile is not
  // fully synced. Nothing while the bank is not available.
  void IncreasePiggyBankCollectedGoldCount();
  // False while any popup is on screen, else the automatic-show flag.
  bool ShouldShowPiggyBankPopupAutomatic() const;
  // Clears the flag, then shows the purchase popup.
  void ShowPiggyBankPopupAutomatic();
  // Queues the purchase popup, whose callbacks raise this controller's events.
  void ShowPiggyBankPopup();

 private:
  void OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId, const std::string& transactionId,
                             const std::string& receipt, const std::string& currency, double amount, float priceInUsd,
                             bool alreadyPurchased);

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<SessionDataController> _sessionDataController;
  VexoLogController _logController{VexoLogLevels::Log, "PiggyBankController"};
};

}  // namespace orvane
