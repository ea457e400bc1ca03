#pragma once
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

// The user-interface pieces the scene builders are made of. Every object is on the user-interface
// layer.
struct UiBuilder {
  // The layer of user-interface objects (also the layer of the touch areas that keep a touch on
  // the interface from reaching a board).
  static constexpr int kUiLayer = 5;
  // The size the game's screens are laid out for.
  static constexpr engine::Vec2 kReferenceResolution{1080, 1920};

  // A canvas that scales with the screen from the reference resolution, halfway between width and
  // height, drawn above canvases of lower `order`.
  static engine::Canvas* Canvas(const std::string& name, engine::Transform* parent, int order);
  // A rectangle that fills its parent.
  static engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent);
  // A rectangle of `size` anchored at `anchor` of its parent, its centre `position` away from it.
  static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                     engine::Vec2 position, engine::Vec2 size);
  // Makes a prefab's root the full-size rectangle of a popup, with the canvas group that carries
  // its fade.
  static engine::CanvasGroup* PopupRoot(engine::GameObject& root);
  // A Rect with an image of `sprite` (empty: a plain rectangle) tinted by `color`.
  static engine::Image* Image(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size, const std::string& sprite,
                              engine::Color color = engine::Color(1, 1, 1, 1));
  // A centred Image filled horizontally from the left, empty at first and taking no touches, for bars.
  static engine::Image* FillBar(const std::string& name, engine::Transform* parent, const std::string& sprite,
                                engine::Vec2 position, engine::Vec2 size);
  // A Rect with a text that takes no touches.
  static engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size, const std::string& text, int fontSize,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                             engine::Color color = engine::Color(1, 1, 1, 1));
  // An Image of `sprite` that is pressed as a button, with an optional centred caption.
  static engine::Button* Button(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size, const std::string& sprite,
                                const std::string& caption = "");
};

}  // namespace orvane
