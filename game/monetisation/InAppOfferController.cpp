#include "game/monetisation/InAppOfferController.h"

#include <string>

#include "engine/core/Log.h"

namespace orvane {
namespace {
void NotBuilt(const std::string& what) {
  engine::Debug::Log("InAppOfferController: the starter and remove-ads offers are not in this build; " + what);
}
}  // namespace

void InAppOfferController::ArrangeInAppOfferType() { NotBuilt("the current offer stays as it is"); }

bool InAppOfferController::IsInAppOfferAvailable(InAppOfferTypes type) const {
  NotBuilt(ToString(type) + " is not available");
  return false;
}

bool InAppOfferController::IsInAppOfferFinished(InAppOfferTypes type) const {
  NotBuilt(ToString(type) + " is not finished");
  return false;
}

bool InAppOfferController::ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes type) const {
  NotBuilt("the automatic popup of " + ToString(type) + " is not due");
  return false;
}

void InAppOfferController::ShowInAppOfferPopupAutomatic(InAppOfferTypes type) {
  NotBuilt(ToString(type) + " is not shown");
}

}  // namespace orvane
