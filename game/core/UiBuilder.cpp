#include "game/core/UiBuilder.h"

#include "engine/core/GameObject.h"

namespace orvane {

engine::Canvas* UiBuilder::Canvas(const std::string& name, engine::Transform* parent, int order) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->SetLayer(kUiLayer);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(order);
  canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution(kReferenceResolution);
  canvas->SetMatchWidthOrHeight(0.5f);
  return canvas;
}

engine::RectTransform* UiBuilder::Stretched(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->SetLayer(kUiLayer);
  engine::RectTransform* rt = go->GetRectTransform();
  rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return rt;
}

engine::RectTransform* UiBuilder::Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                       engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->SetLayer(kUiLayer);
  engine::RectTransform* rt = go->GetRectTransform();
  rt->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
  return rt;
}

}  // namespace orvane
