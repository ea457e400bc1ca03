#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace orvane {

// A general touch tracker over the first touch, with start, drag and end events in screen widths
// (both axes divided by the screen's width). The menu keeps one but leaves it off
// (IsScrollActive); while on, it works only with its camera enabled. A touch that ends or is
// cancelled, and the application going to pause, end the tracking with OnScrollEnd.
class MenuScroll : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Camera> _scrollCamera;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  // Raw pointer position, start position, start time (real seconds).
  engine::Event<engine::Vec2, engine::Vec3, float> OnScrollStart;
  // Raw pointer position, current position, step since the previous frame, offset from the start.
  engine::Event<engine::Vec2, engine::Vec3, engine::Vec3, engine::Vec3> OnScrollDrag;
  // Raw pointer position, current position, offset from the start, duration (real seconds).
  engine::Event<engine::Vec2, engine::Vec3, engine::Vec3, float> OnScrollEnd;

  bool IsScrollActive = false;

  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Vec3 ToScreenWidths(engine::Vec2 position) const;
  void EndScroll(engine::Vec2 rawPosition);

  SceneReferences _sceneReferences;
  bool _isTouchDown = false;
  float _scrollPageStartTime = 0.0f;
  float _scrollPageTotalTime = 0.0f;
  engine::Vec2 _lastRawPosition{0.0f, 0.0f};
  engine::Vec3 _touchStartPos{0.0f};
  engine::Vec3 _touchCurrentPos{0.0f};
  engine::Vec3 _touchPreviousPos{0.0f};
  engine::Vec3 _touchTotalDragDelta{0.0f};
};

}  // namespace orvane
