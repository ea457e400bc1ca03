/*
 * Creates the content rectangle of a vertical list under a view and connects it to a ScrollRect
 * placed on that view. The layout group arranges the rows, the fitter turns their combined height
 * into the content's height, and the ScrollRect moves the result.
 */
#include "game/core/UiLists.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/UiBuilder.h"

namespace orvane {

VerticalListParts BuildVerticalListContent(engine::RectTransform* view, float contentWidth, float spacing,
                                           const engine::RectOffset& padding) {
  VerticalListParts parts;
  // The height of 0 is only a starting value, since the fitter sets it from the rows.
  parts.content = UiBuilder::Rect("Content", view, {0.5f, 1.0f}, {0, 0}, {contentWidth, 0});
  // With the pivot on the top edge, added height extends downwards and the first row stays at the
  // top.
  parts.content->SetPivot({0.5f, 1.0f});
  auto* layout = parts.content->GetGameObject()->AddComponent<engine::VerticalLayoutGroup>();
  layout->SetSpacing(spacing);
  layout->SetPadding(padding);
  layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
  layout->SetChildControlWidth(false);
  layout->SetChildControlHeight(false);
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  parts.content->GetGameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  parts.scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
  parts.scroll->SetContent(parts.content);
  parts.scroll->SetHorizontal(false);
  return parts;
}

}  // namespace orvane
