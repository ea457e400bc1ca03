/*
 * Answers that the holiday offer is neither available nor due for its automatic popup, whatever
 * the profile holds, and logs each such call, so the side-bar button that asks at its start stays
 * hidden.
 */
#include "game/monetisation/SpecialOfferController.h"

#include "engine/core/Log.h"

namespace orvane {

bool SpecialOfferController::IsSpecialOfferAvailable() const {
  engine::Debug::Log("SpecialOfferController: the holiday offer is not in this build; it is not available");
  return false;
}

bool SpecialOfferController::ShouldShowSpecialOfferPopupAutomatic() const {
  engine::Debug::Log("SpecialOfferController: the holiday offer is not in this build; its automatic popup is not due");
  return false;
}

void SpecialOfferController::ShowSpecialOfferPopupAutomatic() {
  engine::Debug::Log("SpecialOfferController: the holiday offer is not in this build; nothing is shown");
}

}  // namespace orvane
