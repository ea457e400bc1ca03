#pragma once

namespace engine {
class GameObject;
}

namespace orvane {

class CrossPromotionController;

// The cross-promotion overlay on the registry's object: a canvas above the popups with the video
// surface and its player, the skip countdown, the skip and close buttons, the progress bar, the
// bottom bar with the promoted game's texts and play button, and the end card; wired to
// `controller`. It also registers the packaged promotion clips ("CrossPromotion/Videos/...").
void BuildCrossPromotionOverlay(engine::GameObject& registryObject, CrossPromotionController& controller);

}  // namespace orvane
