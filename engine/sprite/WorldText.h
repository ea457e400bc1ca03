#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

// A line of text in the world (a brick's health, a crowd's count), centred on its object and
// facing the camera; `size` is the height of a line in world units. Kept in the scene model and
// drawn by the desktop front end over the sprites of the same sorting order.
class WorldText : public Component {
 public:
  ~WorldText() override;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float GetSize() const { return size_; }
  void SetSize(float size) { size_ = size; }
  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  std::string text_;
  Color color_;
  float size_ = 0.4f;
  int sortingOrder_ = 1;
};

}  // namespace engine
