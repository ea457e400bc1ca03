/*
 * Logs each request and lifts nothing. No flight state is kept between calls, so preparing or
 * destroying has no effect on a later start.
 */
#include "game/gameplay/CrownRushUfoController.h"

#include "engine/core/Log.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

void CrownRushUfoController::PrepareCrownRushUfo() {
  engine::Debug::Log("CrownRushUfoController: PrepareCrownRushUfo is not available");
}

void CrownRushUfoController::StartUseCrownRushUfo(CrownRushTiers crownRushTier, Action onUseCrownRushUfo) {
  engine::Debug::Log("CrownRushUfoController: StartUseCrownRushUfo(" + ToString(crownRushTier) +
                     ") is not available; the flight ends at once");
  // A caller that goes on only from this callback would wait forever without it.
  VexoActionExtension::SafeInvoke(onUseCrownRushUfo);
}

void CrownRushUfoController::DestroyCrownRushUfo() {
  engine::Debug::Log("CrownRushUfoController: DestroyCrownRushUfo is not available");
}

}  // namespace orvane
