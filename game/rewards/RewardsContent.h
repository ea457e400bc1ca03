#pragma once

namespace orvane {

class PopupController;

// The front door of the rewards: registers their popups (RewardPopupTemplates) with the engine's
// resources and names them on the registry's popup controller. The composition root calls it
// once, when it builds the registry.
void RegisterRewardsContent(PopupController& popups);

}  // namespace orvane
