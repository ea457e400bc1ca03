#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orvane {

// The root of the magnet template: the two points where pulled items gather and the part that
// carries them away. Set by the template's builder.
class MagnetItem : public engine::Component {
 public:
  engine::Ref<engine::Transform> LeftCollectTransform;
  engine::Ref<engine::Transform> RightCollectTransform;
  engine::Ref<engine::Transform> CollectItemsParentTransform;
};

}  // namespace orvane
