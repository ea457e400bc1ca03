#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/FeatureBackendRecords.h"

namespace orvane {

class TimeController;
class UserController;
class NetworkController;
class SupportLogController;

// Free gold of the store screens: 100 gold, then again six hours later. The claim is settled on
// the phone: ClaimFreeGold builds the success answer itself and hands it to the same handler a
// backend answer would reach (the backend request exists and is never sent). A long-lived
// controller of the registry.
//
// Clocks: the due time is written on the device's UTC clock and compared with the server-time
// clock. Until the server time is known (it reads 0 while no time service has answered) the
// device's UTC clock stands in for it, both for the remaining time and for an AlreadyClaimed
// answer, so a claimed free gold comes back even on a build whose time service is unreachable.
class FreeGoldController : public engine::Component {
 public:
  static constexpr std::int32_t kFreeGoldAmount = 100;
  static constexpr int kFreeGoldIntervalMinutes = 360;

  // Raised after every claim: true when the claim succeeded.
  engine::Event<bool> OnFreeGoldClaimed;

  void Start() override;

  // Seconds until free gold is due; 0 when it is.
  std::int32_t GetRemainingTimestampToNextFreeGold() const;
  bool IsFreeGoldClaimable() const;
  // Raises OnFreeGoldClaimed(false) and changes nothing when not due; else settles the claim.
  void ClaimFreeGold();
  // The answer handler: OK grants 100 gold and stamps the next claim six hours ahead;
  // AlreadyClaimed only stamps the remaining time; anything else changes nothing.
  void OnClaimFreeGoldRequestComplete(const ClaimFreeGoldResponseDTO& response);

 private:
  // The server time, or the device's UTC time while the server time is not known.
  std::int64_t ReferenceTime() const;

  engine::Ref<TimeController> _timeController;
  engine::Ref<UserController> _userController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SupportLogController> _supportLogController;
  VexoLogController _logController{VexoLogLevels::Log, "FreeGoldController"};
};

}  // namespace orvane
