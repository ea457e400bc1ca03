#pragma once
#include <string>

#include "engine/core/MathUtil.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace orvane {

// Building blocks for the user-interface content that the game writes as code (popup templates,
// screens of a scene): rectangles on the user-interface layer, pictures, texts and buttons, each
// placed by its anchored position and size around a centre anchor unless said otherwise.
struct UiBuilder {
  static constexpr int kUiLayer = 5;

  // A rectangle anchored at `anchor` (normalised), with a centred pivot.
  static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 position,
                                     engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f});
  // A rectangle that fills its parent.
  static engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent);
  // Makes a prefab's root the full-size rectangle of a popup, with the canvas group that carries
  // its fade.
  static engine::CanvasGroup* PopupRoot(engine::GameObject& root);
  // A picture of a sprite (empty: a plain rectangle tinted by `color`).
  static engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite,
                                engine::Vec2 position, engine::Vec2 size,
                                engine::Color color = engine::Color(1, 1, 1, 1));
  // A horizontally filled picture, for bars.
  static engine::Image* FillBar(const std::string& name, engine::Transform* parent, const std::string& sprite,
                                engine::Vec2 position, engine::Vec2 size);
  static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                             int fontSize, engine::Vec2 position, engine::Vec2 size,
                             engine::Color color = engine::Color(1, 1, 1, 1));
  // A button on a picture, with an optional caption.
  static engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& sprite,
                                const std::string& caption, engine::Vec2 position, engine::Vec2 size);
};

}  // namespace orvane
