#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

// A picture in the world: a sprite of the sprite table (assets/ui/sprites.json) drawn on the
// object's x-y plane, tinted by a colour whose alpha fades it. Without a drawn size it is one unit
// square times the object's scale; with one (the lock halves, a path) it is that many units.
// Higher sorting orders are drawn over lower ones. It is kept in the scene model; the desktop front
// end draws it, headless runs read it.
class SpriteRenderer : public Component {
 public:
  ~SpriteRenderer() override;

  const std::string& GetSprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // The drawn size in world units before the object's scale; none for the unit square.
  const std::optional<Vec2>& GetSize() const { return size_; }
  void SetSize(const Vec2& size) { size_ = size; }
  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  std::string sprite_;
  Color color_;
  std::optional<Vec2> size_;
  int sortingOrder_ = 0;
};

}  // namespace engine
