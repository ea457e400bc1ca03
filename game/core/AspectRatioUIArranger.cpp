/*
 * Shifts a UI element by Offset, once at Awake, on screens whose aspect ratio is below
 * MinAspectRatio.
 */
#include "game/core/AspectRatioUIArranger.h"

#include "engine/core/GameObject.h"
#include "game/core/CommonUtil.h"

namespace orvane {

void AspectRatioUIArranger::Awake() {
  const float aspectRatio = CommonUtil::AspectRatio();
  engine::RectTransform* rt = GetGameObject()->GetRectTransform();
  // The negated comparison also turns away NaN.
  if (rt == nullptr || !(aspectRatio > 0.0f) || aspectRatio >= MinAspectRatio) return;
  rt->SetAnchoredPosition(rt->GetAnchoredPosition() + Offset);
}

}  // namespace orvane
