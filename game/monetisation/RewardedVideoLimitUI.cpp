/*
 * Keeps a label equal to the user controller's remaining rewarded video limit. Start looks up the
 * controller, subscribes to its change event and draws the first value; later events redraw it
 * until OnDestroy unsubscribes.
 */
#include "game/monetisation/RewardedVideoLimitUI.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

void RewardedVideoLimitUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _advertisementController = registry->AdvertisementController;
  }
  if (UserController* user = _userController.Get()) {
    user->OnRewardedVideoRemainingLimitChanged.Subscribe(this,
                                                         &RewardedVideoLimitUI::OnRewardedVideoRemainingLimitChanged);
  }
  // The event reports changes only, so the starting value has to be drawn here.
  ShowRemainingLimit();
}

void RewardedVideoLimitUI::OnDestroy() {
  if (UserController* user = _userController.Get()) {
    user->OnRewardedVideoRemainingLimitChanged.Unsubscribe(this,
                                                           &RewardedVideoLimitUI::OnRewardedVideoRemainingLimitChanged);
  }
}

// The amount of the change is ignored: the total is read again, so the label cannot drift from the
// profile.
void RewardedVideoLimitUI::OnRewardedVideoRemainingLimitChanged(std::int32_t /*change*/) { ShowRemainingLimit(); }

void RewardedVideoLimitUI::ShowRemainingLimit() {
  engine::Text* text = _sceneReferences._remainingRewardedVideoLimitText.Get();
  const UserController* user = _userController.Get();
  // Without a label or a profile the text stays as the layout made it.
  if (text == nullptr || user == nullptr) return;
  text->SetText(std::to_string(user->GetRewardedVideoRemainingLimit()));
}

}  // namespace orvane
