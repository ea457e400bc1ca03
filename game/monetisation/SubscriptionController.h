#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/SubscriptionTypes.h"
#include "game/rewards/SubscriptionReward.h"

namespace orvane {

class UserController;
class PopupController;
class NetworkController;
class PurchaseController;
class RewardController;
class TimeController;

// The membership: a subscription that removes ads and gives a daily reward of infinite lives and
// gold. A long-lived controller of the registry. It turns a bought pack into the profile's
// subscription type (the end time and the started event only with the app store's information),
// ends a lapsed subscription when the purchase service comes up, decides when the daily reward is
// due (once per UTC day), has the backend verify and then record each claim, and opens the offer
// and reward popups.
//
// Each verification and claim answers the callback of its own call, exactly once: a second call
// made before the first answer never takes over the first one's callback, so one answer can never
// run a claim twice.
class SubscriptionController : public engine::Component {
 public:
  static constexpr const char* kLastShowBasicOfferKey = "LastShowSubscriptionBasicOfferPopupTime";

  engine::Event<> SubscriptionStarted;
  engine::Event<> SubscriptionEnded;
  engine::Event<> SubscriptionOfferPopupClosed;

  void Start() override;
  void OnDestroy() override;

  // Called with a bought product whose reward carries a subscription.
  void StartSubscription(ProductTypes productType);
  void EndSubscription();
  // When the purchase service is up and the player has a subscription: ends it unless the store
  // says it is subscribed and not expired.
  void EndSubscriptionIfNotActive();
  bool CheckSubscriptionActiveFromType() const;
  bool CheckSubscriptionActiveFromTime() const;
  static SubscriptionTypes GetSubscriptionTypeFromProductType(ProductTypes productType);
  static ProductTypes GetProductTypeFromSubscriptionType(SubscriptionTypes subscriptionType);

  // A subscription and no claim on this UTC day yet.
  bool CheckShowSubscriptionRewardPopupRequirements() const;
  // Queues the reward popup; its claim action grants the reward after `onClaim(reward)`, its close
  // action answers `onClose(claimed)`.
  void ShowSubscriptionRewardPopup(std::function<void(SubscriptionReward)> onClaim, std::function<void(bool)> onClose);
  // Code 0: true; code 5: stamps the claim now and false; anything else false, unstamped.
  void VerifySubscriptionRewardsOnServer(std::function<void(bool)> callback);
  // Code 0: stamps the claim now and true; anything else false.
  void ClaimSubscriptionRewardsOnServer(std::function<void(bool)> callback);

  // No popup on screen, no subscription, not the first session, and no basic offer on this UTC day.
  bool CheckShowSubscriptionBasicOfferPopupRequirements() const;
  void ShowSubscriptionBasicOfferPopup();
  void ShowSubscriptionAdvancedOfferPopup();

 private:
  std::int32_t Now() const;
  SubscriptionTypes CurrentType() const;
  void OnPurchaseInitialized();

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<TimeController> _timeController;
  VexoLogController _logController{VexoLogLevels::Log, "SubscriptionController"};
};

}  // namespace orvane
