/*
 * Hooks drawing into the engine's frame loop: the constructor registers a system, and each enabled
 * run of it builds frame data at the target's size, binds the framebuffer and submits the data to
 * OpenGL.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/OffscreenTarget.h"

namespace engine {

namespace {
// Render phase: after the UI's layout pass (-1000) and the audio pump (-100).
constexpr int kRenderOrder = 1000;
}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(
      FramePhase::Render,
      [this] {
        if (enabled_) RenderNow();
      },
      kRenderOrder);
}

Renderer::~Renderer() { engine_.RemoveSystem(systemId_); }

// Ignores enabled_, which only the registered system checks, so a direct call draws even when that
// is off.
void Renderer::RenderNow() {
  try {
    const int width = target_ != nullptr ? target_->Width() : Screen::Width();
    const int height = target_ != nullptr ? target_->Height() : Screen::Height();
    const FrameData& frame = builder_.Build(engine_, width, height);
    if (target_ != nullptr)
      target_->Bind();
    else
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Submit(frame, builder_.Atlas());
  } catch (...) {
    Debug::LogCurrentException("Renderer");
  }
}

}  // namespace engine
