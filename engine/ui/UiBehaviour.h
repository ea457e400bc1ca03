#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// The base of the UI components that shape the layout or the picture (canvases, graphics, groups,
// layout helpers). While active and enabled it is known to the UI system, which reads it in every
// layout pass; it must sit on an object made with GameObject::CreateUI.
class UiBehaviour : public Component {
 public:
  enum class Kind { Canvas, Graphic, CanvasGroup, LayoutGroup, ContentSizeFitter, LayoutElement, RectMask2D, SafeArea };

  explicit UiBehaviour(Kind kind) : kind_(kind) {}
  Kind GetKind() const { return kind_; }
  // The rectangle of the owning object; null when the object is not a UI object.
  RectTransform* GetRectTransform() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Tells the layout that what this component contributes changed (setters call it).
  void MarkLayoutChanged() const {
    if (RectTransform* rt = GetRectTransform()) rt->MarkLayoutChanged();
  }

 private:
  Kind kind_;
};

}  // namespace engine
