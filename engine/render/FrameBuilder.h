#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/font/TextLayout.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SpriteTable.h"

namespace engine {

class SpriteRenderer;
class WorldText;

class Camera;
class Engine;
class Light;
class MeshRenderer;
class Outlinable;
class ParticleSystem;
struct UiNode;
class UiSystem;

// Turns what the scenes of an engine hold into a FrameData, with no display and no game-specific
// code. Per camera (by depth; the first one clears to its background): every enabled mesh renderer
// on an active object whose layer the camera's culling mask takes, grouped into one batch per
// shape and material: meshes built by PrimitiveMesh share the unit solids (a capsule is a cylinder
// and two balls), any other mesh is a batch of its own, see-through colours batch apart; the
// outlines of enabled Outlinables around their target renderers; every particle of the playing
// particle systems as a camera-facing quad. A camera that draws over the UI fades each renderer
// by the canvas groups above it. The first active light (Light) lights the frame; when it casts
// shadows and the active render pipeline asset has them, the first world camera casts its opaque
// batches into a shadow map fitted to what it sees of them. Then the UI tree of the last layout pass, back to
// front: images as flat sprite shapes (SpriteTable) with their fills and symbols, texts laid out
// by the font module exactly as the UI measured them, canvas-group alphas, scissors for masks, and
// a darker tint on a button while a pointer holds it. World texts (WorldText) come first in the UI
// list, so the UI lies over them: each is centred on its object's screen point as the first world
// camera that takes its layer sees it, a line as tall on screen as `size` world units there.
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

  // The light's view and projection that take in the casters' bounds (`casterMin`, `casterMax`)
  // where the camera of `viewProjection` sees them, for a light from `directionToLight`.
  static Mat4 FitShadowViewProjection(const Mat4& viewProjection, const Vec3& casterMin, const Vec3& casterMax,
                                      const Vec3& directionToLight);

  // The pressed tint and the outline width at 1920 pixels of height, per unit of dilate shift.
  static constexpr float kPressedTint = 0.78f;
  static constexpr float kOutlinePixels = 7.0f;

 private:
  struct Scene {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Outlinable*> outlines;
    std::vector<ParticleSystem*> particles;
    std::vector<Light*> lights;
    std::vector<SpriteRenderer*> sprites;
    std::vector<WorldText*> texts;
  };
  void Gather(Engine& engine);
  void BuildCamera(const Camera& camera, std::size_t index, bool first);
  void BuildLight();
  void AddRenderer(std::vector<MeshBatch>& batches, const MeshRenderer& renderer, const Vec4& color,
                   float outlineWidth);
  void AddParticles(CameraPass& pass, const ParticleSystem& system);
  // A world sprite as a thin slab (a disc for the "Circle" sprite) in its colour, nearer the camera
  // by its sorting order.
  void AddSprite(CameraPass& pass, const SpriteRenderer& sprite);
  void BuildUi();
  void AddWorldTexts();
  void AddUiNodes(UiSystem& ui);
  void AddImage(const UiNode& node, float alpha, float tint);
  void AddText(const UiNode& node, float alpha, float tint);
  void AddQuad(const std::array<Vec2, 4>& corners, Vec2 size, Vec2 uvMin, Vec2 uvMax, const Vec4& color,
               const Vec4& params);
  // Starts a new command when the node's scissor or the face texture differs from the last one's.
  void SetCommand(const UiNode& node, const std::string& faceTexture);
  // The face texture a text node is drawn with; empty for its plain colour.
  static const std::string& FaceTextureOf(const UiNode& node);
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
