/*
 * Builds UI objects from code: canvases, rectangles, images, fill bars, labels and buttons. Each
 * builder creates or takes a game object, puts it on the UI layer, adds its component and returns
 * that component or the rectangle, so callers can nest further parts under it. The richer ones are
 * layered on the simpler: Image and Label start from Rect, FillBar and Button start from Image,
 * and Button adds a Label for its caption.
 */
#include "game/core/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {

engine::Canvas* UiBuilder::Canvas(const std::string& name, engine::Transform* parent, int order) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->SetLayer(kUiLayer);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(order);
  canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution(kReferenceResolution);
  // Halfway between the two, so the scale follows screen width and height equally when the
  // screen's shape differs from the reference.
  canvas->SetMatchWidthOrHeight(0.5f);
  return canvas;
}

engine::RectTransform* UiBuilder::Stretched(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->SetLayer(kUiLayer);
  engine::RectTransform* rt = go->GetRectTransform();
  // Anchors at opposite corners with zero offset and zero extra size make the rectangle fill its
  // parent and follow its size.
  rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return rt;
}

engine::RectTransform* UiBuilder::Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                       engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->SetLayer(kUiLayer);
  engine::RectTransform* rt = go->GetRectTransform();
  // Both anchors are the same point, so the size is absolute and does not change with the parent.
  // With the pivot in the middle, the position is that of the rectangle's centre relative to the
  // anchor.
  rt->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
  return rt;
}

engine::CanvasGroup* UiBuilder::PopupRoot(engine::GameObject& root) {
  root.SetLayer(kUiLayer);
  // A root without a RectTransform skips the stretching but still gets the layer and the
  // CanvasGroup.
  if (engine::RectTransform* rect = root.GetRectTransform()) rect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return root.AddComponent<engine::CanvasGroup>();
}

engine::Image* UiBuilder::Image(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size, const std::string& sprite,
                                engine::Color color) {
  auto* image = Rect(name, parent, anchor, position, size)->GetGameObject()->AddComponent<engine::Image>();
  // An empty name leaves the image's sprite unset, and the colour is applied either way.
  if (!sprite.empty()) image->SetSprite(sprite);
  image->SetColor(color);
  return image;
}

engine::Image* UiBuilder::FillBar(const std::string& name, engine::Transform* parent, const std::string& sprite,
                                  engine::Vec2 position, engine::Vec2 size) {
  engine::Image* image = Image(name, parent, {0.5f, 0.5f}, position, size, sprite);
  image->SetType(engine::Image::Type::Filled);
  image->SetFillMethod(engine::Image::FillMethod::Horizontal);
  // Starts empty; the caller raises the amount through the returned image.
  image->SetFillAmount(0.0f);
  image->SetRaycastTarget(false);
  return image;
}

engine::Text* UiBuilder::Label(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, const std::string& text, int fontSize,
                               engine::TextAnchor alignment, engine::Color color) {
  auto* label = Rect(name, parent, anchor, position, size)->GetGameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(alignment);
  label->SetColor(color);
  // Labels do not take pointer hits, so a caption lying over a button does not catch the press
  // meant for it.
  label->SetRaycastTarget(false);
  return label;
}

engine::Button* UiBuilder::Button(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                  engine::Vec2 position, engine::Vec2 size, const std::string& sprite,
                                  const std::string& caption) {
  engine::Image* image = Image(name, parent, anchor, position, size, sprite);
  // Sits on the same object as the image, which unlike a fill bar or label is not taken out of
  // raycasts here.
  auto* button = image->GetGameObject()->AddComponent<engine::Button>();
  if (!caption.empty()) {
    // The caption is a child of the button's image, covers its full size and takes 40% of its
    // height as font size, cut to a whole number: a height of 96 gives 38.
    Label(name + "Text", image->GetTransform(), {0.5f, 0.5f}, {0, 0}, size, caption, static_cast<int>(size.y * 0.4f));
  }
  return button;
}

}  // namespace orvane
