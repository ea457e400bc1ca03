/*
 * Guards and writes the win-streak tier kept in the user profile. A reset or raise first fetches
 * its controllers, then passes the availability check, then stores the new tier through the user
 * controller and logs it. The two raises differ only in the tier they count from and share one
 * routine for clamping, storing and logging.
 */
#include "game/gameplay/rush/CrownRushController.h"

#include <algorithm>

#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/SessionDataController.h"
#include "game/profile/UserController.h"

namespace orvane {

void CrownRushController::Start() { TakeCollaborators(); }

void CrownRushController::TakeCollaborators() {
  // Returns early only when all three refs are set, so a call made before Start, or after a failed
  // lookup, tries the registry again.
  if (_userController && _configController && _sessionDataController) return;
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _configController = registry->ConfigController;
  _sessionDataController = registry->SessionDataController;
}

bool CrownRushController::IsCrownRushAvailable() const {
  // A missing user or config controller counts as unavailable, so ResetLaserRushTier and RaiseFrom
  // can use the user controller after this check without a null test of their own.
  const UserController* user = _userController.Get();
  const ConfigController* config = _configController.Get();
  if (user == nullptr || config == nullptr) return false;
  return config->UfoRushABStatus == 1 && user->GetUserLevel() >= config->UfoRushMinLevel;
}

void CrownRushController::ResetLaserRushTier() {
  TakeCollaborators();
  if (!IsCrownRushAvailable()) return;
  UserController* user = _userController.Get();
  // The warning does not end the call: None is stored anyway, which also corrects a stored value
  // below None.
  if (static_cast<int>(user->GetCrownRushTier()) <= static_cast<int>(CrownRushTiers::None)) {
    _logController.Log(VexoLogLevels::Warning, "Already Min Crown Rush Tier!");
  }
  user->SetCrownRushTier(CrownRushTiers::None);
  _logController.Log(VexoLogLevels::Warning, "Crown Rush Tier Reset To -> " + ToString(CrownRushTiers::None));
}

void CrownRushController::RaiseCrownRushTierFromSessionData() {
  TakeCollaborators();
  const SessionDataController* session = _sessionDataController.Get();
  RaiseFrom(session != nullptr ? session->CurrentCrownRushTier : CrownRushTiers::None);
}

void CrownRushController::RaiseCrownRushTier() {
  TakeCollaborators();
  const UserController* user = _userController.Get();
  RaiseFrom(user != nullptr ? user->GetCrownRushTier() : CrownRushTiers::None);
}

void CrownRushController::RaiseFrom(CrownRushTiers crownRushTier) {
  if (!IsCrownRushAvailable()) return;
  // Tier3 and anything above it keep this start value, so the top tier is stored and logged again
  // rather than passed.
  CrownRushTiers raised = CrownRushTiers::Tier3;
  if (static_cast<int>(crownRushTier) < static_cast<int>(CrownRushTiers::Tier3)) {
    // A tier below none (a bad stored value) counts as none.
    const int from = std::max(static_cast<int>(crownRushTier), static_cast<int>(CrownRushTiers::None));
    // Adding one relies on the tiers having consecutive values.
    raised = static_cast<CrownRushTiers>(from + 1);
  } else {
    _logController.Log(VexoLogLevels::Warning, "Already Max Crown Rush Tier!");
  }
  _userController->SetCrownRushTier(raised);
  _logController.Log(VexoLogLevels::Warning, "Crown Rush Tier Raised To -> " + ToString(raised));
}

int CrownRushController::TripleCountOfTier(CrownRushTiers crownRushTier) {
  switch (crownRushTier) {
    case CrownRushTiers::Tier3: return 8;
    case CrownRushTiers::Tier2: return 4;
    // Tier1 lands here and gives 2. At three items to a triple, the results 2, 4 and 8 stand for
    // 6, 12 and 24 lifted items.
    default: return static_cast<int>(crownRushTier) > static_cast<int>(CrownRushTiers::None) ? 2 : 0;
  }
}

}  // namespace orvane
