#pragma once
#include "engine/core/MathUtil.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Canvas;

// The base of everything a canvas draws (images and texts): a colour and whether the element
// takes pointer raycasts. A graphic takes raycasts whatever its colour's alpha, so an invisible
// graphic still blocks the touches behind it unless raycastTarget is off.
class Graphic : public UiBehaviour {
 public:
  Graphic() : UiBehaviour(Kind::Graphic) {}

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // The colour's alpha alone (what fades tween).
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool GetRaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // The root canvas this graphic is drawn on, or null when it is not under an enabled canvas.
  Canvas* GetCanvas() const;

 private:
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine
