#pragma once
// Helpers for the UI tests: building rectangles and tapping them with injected touches.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

using namespace engine;

// A canvas on a 1080 x 1920 screen, one pixel per unit unless a reference resolution is given.
inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  GameObject* go = GameObject::CreateUI(name);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  return canvas;
}

inline RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                               Vec2 anchoredPosition, Vec2 sizeDelta) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rt = go->GetRectTransform();
  rt->Set(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  return rt;
}

// A centred-anchor rectangle with an image (a raycast target).
inline Image* MakeImage(const std::string& name, Transform* parent, Vec2 anchoredPosition, Vec2 size) {
  RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchoredPosition, size);
  return rt->GetGameObject()->AddComponent<Image>();
}

// Presses a finger at a screen point for one frame and lifts it in the next.
inline void Tap(testing_support::HeadlessWorld& world, Vec2 screenPoint, int finger = 0) {
  Input::PressFinger(finger, screenPoint);
  world.Step();
  Input::ReleaseFinger(finger, screenPoint);
  world.Step();
}

inline void Tap(testing_support::HeadlessWorld& world, RectTransform* rt, int finger = 0) {
  Tap(world, RectLayout::GetScreenCenter(rt), finger);
}

}  // namespace testing_support
