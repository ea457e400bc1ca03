#pragma once
#include <memory>

#include "engine/render/FrameBuilder.h"
#include "engine/render/GlRenderer.h"

namespace engine {

class Engine;
class OffscreenTarget;

// The desktop front end's drawing: in the last phase of every frame (FramePhase::Render, after the
// UI's layout pass) it builds the frame from what the engine's scenes hold and draws it into the
// window or an off-screen target, at the engine's screen size. Create it with the OpenGL context
// current and the engine alive; destroy it before either (it unhooks itself). A frame whose
// drawing throws is logged and skipped.
class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Where frames go: an off-screen target, or the window's framebuffer when null.
  void SetTarget(OffscreenTarget* target) { target_ = target; }
  // Off: the render phase draws nothing (a screenshot run draws its last frame only).
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Builds and draws one frame now.
  void RenderNow();

  FrameBuilder& Builder() { return builder_; }
  const RenderStats& LastStats() const { return gl_.LastStats(); }

 private:
  Engine& engine_;
  FrameBuilder builder_;
  GlRenderer gl_;
  OffscreenTarget* target_ = nullptr;
  bool enabled_ = true;
  int systemId_ = 0;
};

}  // namespace engine
