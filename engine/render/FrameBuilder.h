#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/font/TextLayout.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SpriteTable.h"

namespace engine {

class Camera;
class Engine;
class MeshRenderer;
class Outlinable;
class ParticleSystem;
struct UiNode;

// Turns what the scenes of an engine hold into a FrameData, with no display and no game-specific
// code. Per camera (by depth; the first one clears to its background): every enabled mesh renderer
// on an active object whose layer the camera's culling mask takes, grouped into one batch per
// shape and material: meshes built by PrimitiveMesh share the unit solids (a capsule is a cylinder
// and two balls), any other mesh is a batch of its own, see-through colours batch apart; the
// outlines of enabled Outlinables around their target renderers; every particle of the playing
// particle systems as a camera-facing quad. Then the UI tree of the last layout pass, back to
// front: images as flat sprite shapes (SpriteTable) with their fills and symbols, texts laid out
// by the font module exactly as the UI measured them, canvas-group alphas, scissors for masks, and
// a darker tint on a button while a pointer holds it.
//
// Life cycle: one per renderer; Build may run every frame, reusing its buffers. A missing font
// leaves texts undrawn (the font module logs it once).
class FrameBuilder {
 public:
  FrameBuilder();
  explicit FrameBuilder(SpriteTable sprites);

  // Builds the frame for a framebuffer of `width` x `height` pixels (the engine's screen size).
  const FrameData& Build(Engine& engine, int width, int height);
  const FrameData& Frame() const { return frame_; }
  GlyphAtlas& Atlas() { return atlas_; }
  const SpriteTable& Sprites() const { return sprites_; }

  // The pressed tint and the outline width at 1920 pixels of height, per unit of dilate shift.
  static constexpr float kPressedTint = 0.78f;
  static constexpr float kOutlinePixels = 7.0f;

 private:
  struct Scene {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Outlinable*> outlines;
    std::vector<ParticleSystem*> particles;
  };
  void Gather(Engine& engine);
  void BuildCamera(const Camera& camera, std::size_t index);
  void AddRenderer(std::vector<MeshBatch>& batches, const MeshRenderer& renderer, const Vec4& color,
                   float outlineWidth);
  void AddParticles(CameraPass& pass, const ParticleSystem& system);
  void BuildUi();
  void AddImage(const UiNode& node, float alpha, float tint);
  void AddText(const UiNode& node, float alpha, float tint);
  void AddQuad(const std::array<Vec2, 4>& corners, Vec2 size, Vec2 uvMin, Vec2 uvMax, const Vec4& color,
               const Vec4& params);
  void SetScissor(const UiNode& node);
  void CollectPressed();
  bool IsPressed(const UiNode& node) const;

  SpriteTable sprites_;
  GlyphAtlas atlas_;
  FrameData frame_;
  Scene scene_;
  std::unordered_set<const void*> pressed_;
  LaidOutText laid_;
};

}  // namespace engine
