#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace orvane {

// The flying chest's two pictures: the chest and the bubble around it (the bubble wobbles).
class FlyingChestItem : public engine::Component {
 public:
  engine::Ref<engine::Image> ChestImage;
  engine::Ref<engine::Image> BubbleImage;
};

}  // namespace orvane
