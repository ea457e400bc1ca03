/*
 * Each frame, the live components are sorted into lists by type, turned into batches of instances
 * per camera, then into a light with its shadow fit, and last into one flat run of UI vertices cut
 * into draw commands. Build fixes that order: the shadow fit reads the batches the cameras have
 * just filled, and world texts look for their camera in the gathered, depth-sorted list. Mesh work
 * goes through FindBatch and Push, UI work through SetCommand and AddQuad. A command has to be
 * opened before its quads are added, because its range is measured from the length of the vertex
 * list. The scene lists hold plain pointers gathered afresh by each Build, while the frame's
 * buffers are kept and refilled.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/font/FontLibrary.h"
#include "engine/input/Input.h"
#include "engine/mesh/GraphicsSettings.h"
#include "engine/mesh/Light.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/Outlinable.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TextureLibrary.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Size is left out on purpose: it goes into each instance's matrix, so a 1x1x1 box and a 4x2x1 box
// share one batch.
bool SameSolid(const PrimitiveSource& a, const PrimitiveSource& b) {
  return a.type == b.type && a.segments == b.segments && a.rings == b.rings;
}

// Looks for a batch with the same key and adds an empty one if there is none. A non-null solid
// selects the shared kind, and mesh is then ignored. The reference points into the vector, so it
// holds only until the next call that may add a batch.
MeshBatch& FindBatch(std::vector<MeshBatch>& batches, const PrimitiveSource* solid,
                     const std::shared_ptr<const Mesh>& mesh, bool transparent, float outlineWidth) {
  for (MeshBatch& b : batches) {
    // Exact float comparison works here because widths are either 0 or already rounded to whole
    // pixels.
    if (b.transparent != transparent || b.outlineWidth != outlineWidth) continue;
    // Other meshes are compared by pointer, so two meshes with equal contents still get a batch
    // each.
    if (solid != nullptr ? (b.shared && SameSolid(b.solid, *solid)) : (!b.shared && b.mesh == mesh)) return b;
  }
  MeshBatch& b = batches.emplace_back();
  b.shared = solid != nullptr;
  if (solid != nullptr) {
    b.solid = *solid;
    // The batch stands for the unit solid; the real size is in the instance matrices and must not
    // be counted twice.
    b.solid.size = Vec3(1.0f);
  } else {
    b.mesh = mesh;
  }
  b.transparent = transparent;
  b.outlineWidth = outlineWidth;
  return b;
}

void Push(MeshBatch& batch, const Mat4& model, const Vec4& color) {
  MeshInstance& i = batch.instances.emplace_back();
  i.model = model;
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a scale
  // of (2, 1, 1) gives normal factors (0.5, 1, 1). The columns are not normalised here.
  const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
  i.normal0 = n[0];
  i.normal1 = n[1];
  i.normal2 = n[2];
  i.color = color;
}

// A stable pseudo-random number in [0, 1) for a particle and a channel.
float Hash01(std::uint64_t serial, std::uint64_t salt) {
  // Unsigned overflow wraps by definition, so the same serial and salt give the same number on
  // each call, with no state kept per particle.
  std::uint64_t x = serial * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 24 bits are what a float holds exactly, so the largest result is (2^24 - 1) / 2^24 and
  // rounding cannot bring it up to 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Fill method and origin as the shader reads them: method * 16 + origin * 2 + clockwise.
float FillCode(const Image& image) {
  // Real codes start at 0, so -1 can mark an image that is not filled.
  if (image.GetType() != Image::Type::Filled) return -1.0f;
  // Method 1, origin 2, clockwise gives 16 + 4 + 1 = 21. The origin has to stay below 8, or it
  // would spill into the method's part.
  return static_cast<float>(static_cast<int>(image.GetFillMethod()) * 16 + image.GetFillOrigin() * 2 +
                            (image.GetFillClockwise() ? 1 : 0));
}

// The product of the canvas-group alphas at and above an object.
float GroupAlpha(const GameObject* go) {
  // A disabled group counts as 1 and the walk goes on past it; two enabled groups of 0.5 give
  // 0.25.
  float alpha = 1.0f;
  for (const Transform* t = go->GetTransform(); t != nullptr; t = t->GetParent()) {
    if (const auto* group = t->GetGameObject()->GetComponent<CanvasGroup>()) {
      if (group->IsEnabled()) alpha *= group->GetAlpha();
    }
  }
  return alpha;
}

}  // namespace

FrameBuilder::FrameBuilder() : FrameBuilder(SpriteTable::LoadFromAssets()) {}
FrameBuilder::FrameBuilder(SpriteTable sprites) : sprites_(std::move(sprites)) {}

// Clearing keeps the lists' capacity. The pointers own nothing and are used only within the Build
// that gathered them.
void FrameBuilder::Gather(Engine& engine) {
  scene_.cameras.clear();
  scene_.renderers.clear();
  scene_.outlines.clear();
  scene_.particles.clear();
  scene_.lights.clear();
  scene_.sprites.clear();
  scene_.texts.clear();
  for (const auto& go : engine.Objects()) {
    if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
    for (const auto& c : go->Components()) {
      Component* component = c.get();
      if (component->IsDestroyed() || !component->IsEnabled()) continue;
      // The first cast that fits wins, so a component lands in at most one list; a new type
      // derived from one of these has to be tested before its base.
      if (auto* r = dynamic_cast<MeshRenderer*>(component)) {
        scene_.renderers.push_back(r);
      } else if (auto* p = dynamic_cast<ParticleSystem*>(component)) {
        // Systems without particles are dropped here, so they cause no empty batch later.
        if (p->ParticleCount() > 0) scene_.particles.push_back(p);
      } else if (auto* cam = dynamic_cast<Camera*>(component)) {
        scene_.cameras.push_back(cam);
      } else if (auto* o = dynamic_cast<Outlinable*>(component)) {
        scene_.outlines.push_back(o);
      } else if (auto* l = dynamic_cast<Light*>(component)) {
        scene_.lights.push_back(l);
      } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(component)) {
        scene_.sprites.push_back(sprite);
      } else if (auto* text = dynamic_cast<WorldText*>(component)) {
        scene_.texts.push_back(text);
      }
    }
  }
  // A stable sort keeps cameras of equal depth in object order, so which of them clears and casts
  // shadows does not flip between frames.
  std::stable_sort(scene_.cameras.begin(), scene_.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// The returned reference is to the builder's own frame, which the next Build overwrites.
const FrameData& FrameBuilder::Build(Engine& engine, int width, int height) {
  frame_.width = width;
  frame_.height = height;
  Gather(engine);
  // Keep the passes' buffers from frame to frame.
  if (frame_.cameras.size() > scene_.cameras.size()) frame_.cameras.resize(scene_.cameras.size());
  // Sized before the loop because BuildCamera writes to its pass by index.
  frame_.cameras.resize(scene_.cameras.size());
  // Stays true until a camera that does not draw over the UI has been built. With the order
  // overlay, world A, world B, only A clears and casts shadows.
  bool first = true;
  for (std::size_t i = 0; i < scene_.cameras.size(); ++i) {
    BuildCamera(*scene_.cameras[i], i, first && !scene_.cameras[i]->drawOverUi);
    if (!scene_.cameras[i]->drawOverUi) first = false;
  }
  BuildLight();
  // Vertices written before an atlas restart hold texture coordinates of the old glyph places, so
  // the whole list is built again. BuildUi empties its lists first, so nothing is doubled.
  const unsigned generation = atlas_.Generation();
  BuildUi();
  if (atlas_.Generation() != generation) BuildUi();  // the atlas started afresh half-way
  return frame_;
}

void FrameBuilder::BuildCamera(const Camera& camera, std::size_t index, bool first) {
  CameraPass& pass = frame_.cameras[index];
  // Only the instances are cleared: the batches stay in place so that FindBatch meets them again
  // and reuses their memory.
  for (MeshBatch& b : pass.batches) b.instances.clear();
  for (MeshBatch& b : pass.outlines) b.instances.clear();
  for (ParticleBatch& b : pass.particles) b.instances.clear();

  const Transform* t = camera.GetTransform();
  pass.viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  pass.position = t->GetPosition();
  pass.forward = t->Forward();
  pass.right = t->Right();
  pass.up = t->Up();
  pass.orthographic = camera.orthographic;
  pass.clearColor = first;
  pass.overUi = camera.drawOverUi;
  pass.castsShadows = first;
  pass.background = camera.backgroundColor;
  const unsigned mask = camera.cullingMask;
  // The mask on the layer keeps the shift inside 32 bits, as a larger shift is undefined. Layer 3
  // tests bit value 8.
  auto visible = [mask](const Component& c) { return (mask & (1u << (c.GetGameObject()->GetLayer() & 31))) != 0; };

  for (const MeshRenderer* r : scene_.renderers) {
    if (!visible(*r)) continue;
    Vec4 color = ToVec4(r->GetColor());
    if (pass.overUi) {
      // The fade comes before AddRenderer, which sorts by alpha: an opaque mesh under a group of
      // 0.5 moves to a transparent batch.
      color.a *= GroupAlpha(r->GetGameObject());
      if (color.a <= 0.002f) continue;
    }
    AddRenderer(pass.batches, *r, color, 0.0f);
  }
  const float outlineScale = static_cast<float>(frame_.height) / 1920.0f;
  for (const Outlinable* o : scene_.outlines) {
    const OutlineParameters& p = o->GetOutlineParameters();
    if (!p.enabled || !visible(*o)) continue;
    // At 1920 pixels of height a shift of 1 gives 7 pixels; at 960 it gives 3.5, rounded to 4. The
    // floor of 2 also keeps the width from being 0, which AddRenderer reads as no outline.
    const float width = std::max(2.0f, std::round(kOutlinePixels * std::max(p.dilateShift, 0.25f) * outlineScale));
    // The outline's own layer decides whether the camera takes it; the target's layer is not
    // looked at.
    for (const Ref<MeshRenderer>& target : o->GetTargets()) {
      const MeshRenderer* r = target.Get();
      if (r == nullptr || !r->IsActiveAndEnabled()) continue;
      AddRenderer(pass.outlines, *r, ToVec4(p.color), width);
    }
  }
  for (const SpriteRenderer* sprite : scene_.sprites) {
    // Sprites are drawn by world cameras only.
    if (visible(*sprite) && !pass.overUi) AddSprite(pass, *sprite);
  }
  for (const ParticleSystem* p : scene_.particles) {
    if (visible(*p)) AddParticles(pass, *p);
  }
  // Batches that stayed empty this frame go; the others keep their buffers.
  std::erase_if(pass.batches, [](const MeshBatch& b) { return b.instances.empty(); });
  std::erase_if(pass.outlines, [](const MeshBatch& b) { return b.instances.empty(); });
  std::erase_if(pass.particles, [](const ParticleBatch& b) { return b.instances.empty(); });
}

void FrameBuilder::BuildLight() {
  LightPass& light = frame_.light;
  // Starting from defaults means that an early return below leaves no shadow data of the frame
  // before.
  light = LightPass{};
  const Light* sun = scene_.lights.empty() ? nullptr : scene_.lights.front();
  if (sun == nullptr) return;
  light.directionToLight = sun->DirectionToLight();
  // A negative intensity counts as 0 rather than taking light away.
  light.color = Vec3(sun->color.r, sun->color.g, sun->color.b) * std::max(sun->intensity, 0.0f);
  const RenderPipelineAsset& pipeline = GraphicsSettings::CurrentRenderPipeline();
  const float strength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
  // From here on only shadows are at stake: returning leaves the direction and colour in force.
  if (sun->shadows == LightShadows::None || !pipeline.mainLightShadows || strength <= 0.0f) return;
  // At most one pass carries the flag, since Build hands out first to a single camera.
  CameraPass* caster = nullptr;
  for (CameraPass& pass : frame_.cameras) {
    if (pass.castsShadows) caster = &pass;
  }
  if (caster == nullptr) return;
  // The bounds of the opaque casters.
  Vec3 lo(std::numeric_limits<float>::max());
  // The bounds start inside out, so the first caster replaces both ends and an untouched pair
  // shows that there was none.
  Vec3 hi(-std::numeric_limits<float>::max());
  for (const MeshBatch& b : caster->batches) {
    if (b.transparent) continue;
    // Unit solids reach 0.5 from their centre; any other mesh is taken to reach 1 unit from its
    // origin along each of its axes.
    const float half = b.shared ? 0.5f : 1.0f;
    for (const MeshInstance& i : b.instances) {
      const Vec3 centre(i.model[3]);
      // Summing the absolute columns gives the upright box around a turned one: a unit cube turned
      // 45 degrees about y has extents of about (0.707, 0.5, 0.707).
      const Vec3 extent = (glm::abs(Vec3(i.model[0])) + glm::abs(Vec3(i.model[1])) + glm::abs(Vec3(i.model[2]))) * half;
      lo = glm::min(lo, centre - extent);
      hi = glm::max(hi, centre + extent);
    }
  }
  // Without opaque casters the pass gives up its flag too, so the pass and the light agree that
  // there is no shadow map.
  if (lo.x > hi.x) {
    caster->castsShadows = false;
    return;
  }
  light.shadowResolution = pipeline.shadowResolution;
  light.softShadows = pipeline.softShadows && sun->shadows == LightShadows::Soft;
  light.shadowStrength = strength;
  light.shadowViewProjection = FitShadowViewProjection(caster->viewProjection, lo, hi, light.directionToLight);
}

Mat4 FrameBuilder::FitShadowViewProjection(const Mat4& viewProjection, const Vec3& casterMin, const Vec3& casterMax,
                                           const Vec3& directionToLight) {
  const Vec3 toLight = glm::normalize(directionToLight);
  const Vec3 centre = (casterMin + casterMax) * 0.5f;
  // Half the box's diagonal, kept above zero so that the light's eye point below differs from its
  // target.
  const float radius = std::max(glm::length(casterMax - casterMin) * 0.5f, 0.01f);
  // With a nearly vertical light the y axis would be almost parallel to the view direction and
  // lookAt would break down, so z takes over as up.
  const Vec3 up = std::abs(toLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The eye sits two radii from the centre, so the whole box lies in front of it, between one and
  // three radii away.
  const Mat4 view = glm::lookAt(centre + toLight * radius * 2.0f, centre, up);
  auto bounds = [&view](const Vec3* points, int count, Vec3& lo, Vec3& hi) {
    lo = Vec3(std::numeric_limits<float>::max());
    hi = Vec3(-std::numeric_limits<float>::max());
    for (int k = 0; k < count; ++k) {
      const Vec3 p(view * Vec4(points[k], 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  };
  Vec3 boxCorners[8];
  for (int k = 0; k < 8; ++k) {
    // Bits 0, 1 and 2 of k choose the maximum in x, y and z: k = 5 is maximum x, minimum y,
    // maximum z.
    boxCorners[k] = Vec3((k & 1) ? casterMax.x : casterMin.x, (k & 2) ? casterMax.y : casterMin.y,
                         (k & 4) ? casterMax.z : casterMin.z);
  }
  Vec3 casterLo, casterHi;
  bounds(boxCorners, 8, casterLo, casterHi);
  // What the camera sees: its frustum, cut to the depths the casters' box spans along its view.
  const Mat4 inverse = glm::inverse(viewProjection);
  // Takes clip coordinates with z from -1 (near) to 1 (far) back to the world; the division by w
  // undoes the perspective.
  auto unproject = [&inverse](float x, float y, float z) {
    const Vec4 p = inverse * Vec4(x, y, z, 1.0f);
    return Vec3(p) / p.w;
  };
  const Vec3 nearCentre = unproject(0, 0, -1);
  // Taken from the matrix alone, near centre to far centre, so it serves perspective and
  // orthographic cameras alike.
  const Vec3 forward = glm::normalize(unproject(0, 0, 1) - nearCentre);
  float depthLo = std::numeric_limits<float>::max();
  float depthHi = -std::numeric_limits<float>::max();
  for (const Vec3& corner : boxCorners) {
    const float d = glm::dot(corner - nearCentre, forward);
    depthLo = std::min(depthLo, d);
    depthHi = std::max(depthHi, d);
  }
  Vec3 frustum[8];
  int n = 0;
  for (float y : {-1.0f, 1.0f}) {
    for (float x : {-1.0f, 1.0f}) {
      const Vec3 a = unproject(x, y, -1);
      const Vec3 b = unproject(x, y, 1);
      // The edge's length measured along the view direction, kept above zero because it divides
      // below.
      const float span = std::max(glm::dot(b - a, forward), 1e-4f);
      // With a span of 100 and casters between depths 20 and 30, the edge is kept from 20% to 30%.
      // The clamp stops it at the frustum's ends; a box wholly in front of the near plane or
      // beyond the far one collapses the slice to that end.
      const float from = std::clamp(depthLo - glm::dot(a - nearCentre, forward), 0.0f, span);
      const float to = std::clamp(depthHi - glm::dot(a - nearCentre, forward), 0.0f, span);
      frustum[n++] = a + (b - a) * (from / span);
      frustum[n++] = a + (b - a) * (to / span);
    }
  }
  Vec3 seenLo, seenHi;
  bounds(frustum, 8, seenLo, seenHi);
  // Cutting to the overlap spends the map's texels on what is seen. Only x and y are cut: a caster
  // outside the view but on the same light ray as a visible point has the same x and y, so its
  // shadow is kept.
  const Vec2 lo(std::max(casterLo.x, seenLo.x), std::max(casterLo.y, seenLo.y));
  Vec2 hi(std::min(casterHi.x, seenHi.x), std::min(casterHi.y, seenHi.y));
  // If the two areas do not overlap, hi falls below lo; a width of 0.01 keeps the projection from
  // dividing by zero or flipping.
  hi = glm::max(hi, lo + Vec2(0.01f));
  // Light space looks down -Z: the casters nearest the light have the largest z.
  const float margin = 0.05f * radius + 0.01f;
  // The depth range comes from the whole caster box. With a radius of 5 and z from -15 to -5 the
  // margin is 0.26, so near is 4.74 and far is 15.26.
  return glm::ortho(lo.x, hi.x, lo.y, hi.y, -casterHi.z - margin, -casterLo.z + margin) * view;
}

// Adds one renderer as one to three instances. An outlineWidth of 0 means the mesh itself; any
// other value means its outline.
void FrameBuilder::AddRenderer(std::vector<MeshBatch>& batches, const MeshRenderer& renderer, const Vec4& color,
                               float outlineWidth) {
  std::shared_ptr<const Mesh> mesh = renderer.GetMesh();
  if (!mesh || mesh->indices.empty()) return;
  const Mat4& world = renderer.GetTransform()->LocalToWorldMatrix();
  // Outlines stay in non-transparent batches whatever their alpha, and the 0.999 bound lets an
  // alpha a rounding step below 1 count as opaque.
  const bool transparent = outlineWidth == 0.0f && color.a < 0.999f;
  if (!mesh->primitive) {
    Push(FindBatch(batches, nullptr, mesh, transparent, outlineWidth), world, color);
    return;
  }
  const PrimitiveSource& source = *mesh->primitive;
  if (source.type != PrimitiveType::Capsule) {
    // The size is applied before the object's own transform, which turns the unit solid into the
    // wanted one.
    Push(FindBatch(batches, &source, nullptr, transparent, outlineWidth), glm::scale(world, source.size), color);
    return;
  }
  // A capsule: a cylinder between two balls of its diameter.
  const float d = source.size.x;
  // Height 2 and diameter 0.5 leave a body of 1.5: the ball centres lie at -0.75 and 0.75 and the
  // tips at -1 and 1. If the height is no more than the diameter, the body is 0 and both balls
  // coincide.
  const float body = std::max(0.0f, source.size.y - d);
  PrimitiveSource ball{PrimitiveType::Sphere, Vec3(1.0f), source.segments, source.rings};
  // Rings are part of the batch key, so a fixed 0 lets capsules with different ring counts share a
  // tube batch when their segments agree.
  PrimitiveSource tube{PrimitiveType::Cylinder, Vec3(1.0f), source.segments, 0};
  // Both balls are pushed before the tube is looked up, as that lookup may grow the vector and
  // leave this reference dangling.
  MeshBatch& balls = FindBatch(batches, &ball, nullptr, transparent, outlineWidth);
  for (float end : {-0.5f, 0.5f}) {
    Push(balls, glm::scale(glm::translate(world, Vec3(0, end * body, 0)), Vec3(d)), color);
  }
  if (body > 0.0f) {
    Push(FindBatch(batches, &tube, nullptr, transparent, outlineWidth), glm::scale(world, Vec3(d, body, d)), color);
  }
}

void FrameBuilder::AddSprite(CameraPass& pass, const SpriteRenderer& sprite) {
  Vec4 color = ToVec4(sprite.GetColor());
  if (color.a <= 0.002f) return;
  const Vec2 size = sprite.GetSize().value_or(Vec2(1.0f));
  // Higher sorting orders sit a little nearer the camera (the 2D scenes look along +z).
  const Mat4 world = glm::translate(Mat4(1.0f), Vec3(0, 0, -0.002f * static_cast<float>(sprite.GetSortingOrder()))) *
                     sprite.GetTransform()->LocalToWorldMatrix();
  const bool transparent = color.a < 0.999f;
  if (sprite.GetSprite() == "Circle") {
    static const PrimitiveSource disc{PrimitiveType::Cylinder, Vec3(1.0f), 24, 0};
    // The cylinder stands along y. It is scaled first, then turned about x so that its thin axis
    // points along z and its depth, size.y, becomes the sprite's height.
    const Mat4 model = world * glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0)) *
                       glm::scale(Mat4(1.0f), Vec3(size.x, 0.02f, size.y));
    Push(FindBatch(pass.batches, &disc, nullptr, transparent, 0.0f), model, color);
    return;
  }
  static const PrimitiveSource slab{PrimitiveType::Box, Vec3(1.0f), 0, 0};
  // Sprites share the mesh batches, so opaque ones also count as casters when BuildLight gathers
  // its bounds.
  Push(FindBatch(pass.batches, &slab, nullptr, transparent, 0.0f),
       world * glm::scale(Mat4(1.0f), Vec3(size.x, size.y, 0.02f)), color);
}

void FrameBuilder::AddParticles(CameraPass& pass, const ParticleSystem& system) {
  // A particle flies out from the system in its own direction, slowing down, shrinking and fading
  // over its life; glowing materials add their light.
  const bool additive = system.material && system.material->HasFloat("_MKGlowTexStrength");
  // A pass holds at most two particle batches, one additive and one not, shared by all its
  // systems.
  ParticleBatch* batch = nullptr;
  for (ParticleBatch& b : pass.particles) {
    if (b.additive == additive) batch = &b;
  }
  if (batch == nullptr) {
    batch = &pass.particles.emplace_back();
    batch->additive = additive;
  }
  Color tint = system.startColor;
  if (system.material && system.material->HasColor("_Color")) {
    const Color m = system.material->GetColor("_Color");
    tint = Color(tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a);
  }
  // Positions are worked out from where the system is now, so moving it carries along the
  // particles already in flight.
  const Vec3 origin = system.GetTransform()->GetPosition();
  const float lifetime = std::max(system.startLifetime, 1e-3f);
  const float reach = 1.2f * std::max(system.startSize, 0.05f);
  const auto& ages = system.ParticleAges();
  for (std::size_t i = 0; i < ages.size(); ++i) {
    // The random values hang on the serial, not on the index, so a particle keeps its path when
    // its place in the list changes.
    const std::uint64_t serial = system.FirstParticleSerial() + i;
    const float t = std::clamp(ages[i] / lifetime, 0.0f, 1.0f);
    // An even z and an even angle give directions spread evenly over a sphere; r is the radius of
    // the circle at that height.
    const float z = Hash01(serial, 1) * 2.0f - 1.0f;
    const float phi = Hash01(serial, 2) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // Height is squeezed from -1..1 to -0.2..1, so most particles rise. The result is no longer of
    // unit length.
    const Vec3 dir(r * std::cos(phi), z * 0.6f + 0.4f, r * std::sin(phi));
    // Each particle goes 0.5 to 1.5 times the reach, fast at first: at half its life it has
    // covered 1 - 0.25 = 75% of its way.
    const float travel = reach * (0.5f + Hash01(serial, 3)) * (1.0f - (1.0f - t) * (1.0f - t));
    ParticleInstance& p = batch->instances.emplace_back();
    p.position = origin + dir * travel;
    // A start size of 1 shrinks from 0.25 to 0.1 over the life, while alpha falls to 0.
    p.size = 0.25f * std::max(system.startSize, 0.05f) * (1.0f - 0.6f * t);
    p.color = Vec4(tint.r, tint.g, tint.b, tint.a * (1.0f - t));
  }
}

// ---------------------------------------------------------------------------------------------
// UI

void FrameBuilder::CollectPressed() {
  // Emptied first, so without a UI system nothing stays pressed from the frame before.
  pressed_.clear();
  UiSystem* ui = UiSystem::Find();
  if (ui == nullptr) return;
  auto note = [&](int id) {
    if (const PointerEventData* data = ui->Events().FindPointer(id)) {
      if (GameObject* go = data->pointerPress.Get()) pressed_.insert(go);
    }
  };
  for (const Touch& touch : Input::Touches()) {
    // A finger that lifts this frame no longer counts, so the tint goes at once.
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled) note(touch.fingerId);
  }
}

bool FrameBuilder::IsPressed(const UiNode& node) const {
  if (pressed_.empty()) return false;
  // Looking upwards lets a label or icon inside a pressed button darken along with it.
  for (const Transform* t = node.rect; t != nullptr; t = t->GetParent()) {
    if (pressed_.count(t->GetGameObject()) != 0) return true;
  }
  return false;
}

void FrameBuilder::BuildUi() {
  frame_.uiVertices.clear();
  frame_.uiCommands.clear();
  AddWorldTexts();
  if (UiSystem* ui = UiSystem::Find()) AddUiNodes(*ui);
  if (!frame_.uiCommands.empty()) {
    UiCommand& last = frame_.uiCommands.back();
    // SetCommand closes a command when the next one opens; the last has no successor, so it is
    // closed here.
    last.vertexCount = frame_.uiVertices.size() - last.firstVertex;
  }
  // A command may end up without vertices, for instance when its text had nothing to draw. The
  // others keep valid ranges, since firstVertex counts from the start of the whole list.
  std::erase_if(frame_.uiCommands, [](const UiCommand& c) { return c.vertexCount == 0; });
}

void FrameBuilder::AddUiNodes(UiSystem& ui) {
  CollectPressed();
  for (const UiNode& node : ui.Nodes()) {
    const Graphic* graphic = node.graphic;
    if (graphic == nullptr || graphic->IsDestroyed() || !graphic->IsActiveAndEnabled()) continue;
    if (!IsAlive(node.gameObject) || !node.gameObject->ActiveInHierarchy()) continue;
    // This already holds the graphic's own alpha, so AddImage and AddText must not multiply by it
    // again.
    const float alpha = node.alpha * graphic->GetColor().a;
    if (alpha <= 0.002f) continue;
    if (node.clipped && (node.clipRect.width <= 0.0f || node.clipRect.height <= 0.0f)) continue;
    const float tint = IsPressed(node) ? kPressedTint : 1.0f;
    const bool text = dynamic_cast<const Text*>(graphic) != nullptr;
    // Has to come before the node's quads, and AddText reads back from the open command whether a
    // face texture applies.
    SetCommand(node, text ? FaceTextureOf(node) : std::string());
    if (text) {
      AddText(node, alpha, tint);
    } else if (dynamic_cast<const Image*>(graphic) != nullptr) {
      AddImage(node, alpha, tint);
    }
  }
}

void FrameBuilder::AddWorldTexts() {
  if (scene_.texts.empty()) return;
  const FontFace* face = FontLibrary::Text();
  if (face == nullptr) return;
  // All world texts go into one command; a UI node with the same state that follows simply
  // continues it.
  SetCommand(UiNode{}, std::string());
  for (const WorldText* text : scene_.texts) {
    if (text->GetText().empty() || text->GetColor().a <= 0.002f) continue;
    const unsigned layerBit = 1u << (text->GetGameObject()->GetLayer() & 31);
    const Camera* camera = nullptr;
    // The list is sorted by depth, so the match with the lowest depth is taken.
    for (const Camera* c : scene_.cameras) {
      if (!c->drawOverUi && (c->cullingMask & layerBit) != 0) {
        camera = c;
        break;
      }
    }
    if (camera == nullptr) continue;
    const Vec3 at = text->GetTransform()->GetPosition();
    const Vec3 centre = camera->WorldToScreenPoint(at);
    if (centre.z <= 0.0f) continue;  // behind the camera
    // Projecting a second point, one text size higher along the camera's up, gives the line height
    // in pixels: if the two land 24 pixels apart, the text is laid out at 24.
    const Vec3 above = camera->WorldToScreenPoint(at + camera->GetTransform()->Up() * text->GetSize());
    const float pixels = glm::length(Vec2(above) - Vec2(centre));
    if (pixels < 1.0f) continue;
    TextLayout::Layout(*face, text->GetText(), pixels, 0.0f, false, laid_, false);
    const Color& c = text->GetColor();
    const Vec4 color(c.r, c.g, c.b, c.a);
    // Screen y grows upwards, so a block of 100 x 20 starts 50 to the left of the centre and 10
    // above it.
    const Vec2 topLeft = Vec2(centre) + Vec2(-laid_.size.x, laid_.size.y) * 0.5f;
    for (const PlacedGlyph& pg : laid_.glyphs) {
      const AtlasGlyph g = atlas_.Get(*face, pg.glyph, static_cast<int>(std::lround(pg.size)));
      if (g.size.x <= 0.0f) continue;
      // Lines are centred one by one: a line of 60 in a block of 100 starts 20 in.
      const float left = (laid_.size.x - laid_.lines[pg.line].width) * 0.5f + pg.pen.x + g.offset.x;
      const float down = pg.pen.y - g.offset.y;
      auto px = [&](float x, float y) { return topLeft + Vec2(x, -y); };
      std::array<Vec2, 4> quad = {px(left, down + g.size.y), px(left, down), px(left + g.size.x, down),
                                  px(left + g.size.x, down + g.size.y)};
      // One corner sets the shift for all four, so the quad moves without changing size: a corner
      // at 10.3 moves everything by -0.3.
      const Vec2 snap = glm::round(quad[0]) - quad[0];
      for (Vec2& corner : quad) corner += snap;
      AddQuad(quad, g.size, g.uvMin, g.uvMax, color, Vec4(1, 0, 1, -1));
    }
  }
}

const std::string& FrameBuilder::FaceTextureOf(const UiNode& node) {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string kNone;
  // The unchecked cast relies on the caller having found that the graphic is a Text.
  const auto& text = static_cast<const Text&>(*node.graphic);
  const Material* material = text.GetMaterial().get();
  if (material == nullptr) return kNone;
  const std::string& name = material->GetTexture(Text::kFaceTexProperty);
  // A name the texture library does not know falls back to the plain colour.
  return !name.empty() && TextureLibrary::Find(name) != nullptr ? name : kNone;
}

void FrameBuilder::SetCommand(const UiNode& node, const std::string& faceTexture) {
  UiCommand wanted;
  wanted.firstVertex = frame_.uiVertices.size();
  wanted.faceTexture = faceTexture;
  if (node.clipped) {
    wanted.scissor = true;
    // The scissor grows outwards to whole pixels so that partly covered ones stay: x 10.4 with
    // width 20.2 ends at 30.6 and becomes 10 to 31, a width of 21.
    wanted.x = static_cast<int>(std::floor(node.clipRect.x));
    wanted.y = static_cast<int>(std::floor(node.clipRect.y));
    wanted.width = static_cast<int>(std::ceil(node.clipRect.x + node.clipRect.width)) - wanted.x;
    wanted.height = static_cast<int>(std::ceil(node.clipRect.y + node.clipRect.height)) - wanted.y;
  }
  if (!frame_.uiCommands.empty()) {
    UiCommand& last = frame_.uiCommands.back();
    // Only the last command is compared: joining an earlier one would change the drawing order.
    if (last.scissor == wanted.scissor && last.faceTexture == wanted.faceTexture &&
        (!wanted.scissor ||
         (last.x == wanted.x && last.y == wanted.y && last.width == wanted.width && last.height == wanted.height))) {
      return;
    }
    last.vertexCount = frame_.uiVertices.size() - last.firstVertex;
  }
  frame_.uiCommands.push_back(std::move(wanted));
}

// Appends one quad. In params, x is 0 for an image, 1 for a glyph and 2 for a glyph with a face
// texture; y is the corner radius, z the filled fraction and w the FillCode value.
void FrameBuilder::AddQuad(const std::array<Vec2, 4>& c, Vec2 size, Vec2 uvMin, Vec2 uvMax, const Vec4& color,
                           const Vec4& params) {
  // Corners: bottom-left, top-left, top-right, bottom-right; texture rows run top to bottom.
  const Vec2 local[4] = {{0, 0}, {0, size.y}, {size.x, size.y}, {size.x, 0}};
  const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
  // Two triangles sharing the diagonal from corner 0 to corner 2, written as six full vertices
  // since there is no index list.
  for (int k : {0, 1, 2, 0, 2, 3}) {
    UiVertex& v = frame_.uiVertices.emplace_back();
    v.position = c[static_cast<std::size_t>(k)];
    v.local = local[k];
    v.size = size;
    v.uv = uv[k];
    v.color = color;
    v.params = params;
  }
}

void FrameBuilder::AddImage(const UiNode& node, float alpha, float tint) {
  const auto& image = static_cast<const Image&>(*node.graphic);
  const SpriteLook& look = sprites_.Find(image.GetSprite());
  const Color& c = image.GetColor();
  const Vec4 color(look.color.r * c.r * tint, look.color.g * c.g * tint, look.color.b * c.b * tint,
                   look.color.a * alpha);
  // Edge lengths rather than coordinate differences, so a rotated image keeps its true size.
  const Vec2 size(glm::length(node.corners[3] - node.corners[0]), glm::length(node.corners[1] - node.corners[0]));
  if (size.x < 0.5f || size.y < 0.5f) return;
  const float scale = node.canvas != nullptr ? node.canvas->GetScaleFactor() : 1.0f;
  float radius = 0.0f;
  switch (look.shape) {
    case SpriteLook::Shape::Rect: radius = 0.0f; break;
    case SpriteLook::Shape::Rounded: radius = look.radius * scale; break;
    case SpriteLook::Shape::Pill: radius = 0.5f * std::min(size.x, size.y); break;
  }
  // More than half the shorter side would make the corners overlap: an image of 100 x 30 gets at
  // most 15.
  radius = std::min(radius, 0.5f * std::min(size.x, size.y));
  const Vec4 params(0.0f, radius, image.GetType() == Image::Type::Filled ? image.GetFillAmount() : 1.0f,
                    FillCode(image));
  // Only the shape is skipped when its colour is see-through; the symbol below has a colour of its
  // own and may still be drawn.
  if (color.a > 0.002f) AddQuad(node.corners, size, Vec2(0), Vec2(1.0f / GlyphAtlas::kSize), color, params);

  const FontFace* icons = look.icon != 0 ? FontLibrary::Icons() : nullptr;
  if (icons == nullptr) return;
  const std::uint32_t glyph = icons->GlyphIndex(look.icon);
  // Index 0 means that the font has no glyph for this character.
  if (glyph == 0) return;
  const float em = std::min(size.x, size.y) * look.iconScale;
  const AtlasGlyph g = atlas_.Get(*icons, glyph, static_cast<int>(std::lround(em)));
  if (g.size.x <= 0.0f) return;
  // The symbol's ink box centred on the image.
  const Vec2 ux = (node.corners[3] - node.corners[0]) / size.x;
  const Vec2 uy = (node.corners[1] - node.corners[0]) / size.y;
  const Vec2 centre = (node.corners[0] + node.corners[2]) * 0.5f;
  const Vec2 half = g.size * 0.5f;
  const std::array<Vec2, 4> quad = {centre - ux * half.x - uy * half.y, centre - ux * half.x + uy * half.y,
                                    centre + ux * half.x + uy * half.y, centre + ux * half.x - uy * half.y};
  const Color& ic = look.iconColor;
  AddQuad(quad, g.size, g.uvMin, g.uvMax, Vec4(ic.r * tint, ic.g * tint, ic.b * tint, ic.a * alpha), Vec4(1, 0, 1, -1));
}

void FrameBuilder::AddText(const UiNode& node, float alpha, float tint) {
  const auto& text = static_cast<const Text&>(*node.graphic);
  if (text.GetText().empty()) return;
  const FontFace* face = FontLibrary::Text();
  if (face == nullptr) return;
  UiSystem* ui = UiSystem::Find();
  // The rectangle is in layout units while the node's corners are in pixels; the steps below
  // convert between the two.
  const Rect rect = ui != nullptr ? ui->RectOf(node.rect) : Rect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const bool wrap = text.GetHorizontalOverflow() == Text::HorizontalOverflow::Wrap;
  const float fontSize = static_cast<float>(text.GetFontSize());
  // Laid out at the unscaled font size, so line breaks do not depend on the screen's scale.
  TextLayout::Layout(*face, text.GetText(), fontSize, rect.width, wrap, laid_, text.GetRichText());
  // Text units to pixels, along the rectangle's own axes.
  const Vec2 ux = (node.corners[3] - node.corners[0]) / rect.width;
  const Vec2 uy = (node.corners[1] - node.corners[0]) / rect.height;
  const float scale = glm::length(ux);
  const Vec2 align = AnchorFractions(text.GetAlignment());
  // A rectangle of height 100 with text of height 40 and a fraction of 0.5 starts the text 30
  // down.
  const float top = (rect.height - laid_.size.y) * align.y;
  const Color& c = text.GetColor();
  const Vec4 color(c.r * tint, c.g * tint, c.b * tint, alpha);
  // Atlas glyphs are measured in pixels and this takes them back to text units: at scale 1.5 a
  // glyph 30 pixels wide is 20 units.
  const float inv = scale > 0.0f ? 1.0f / scale : 0.0f;
  // A face texture spans each glyph once, times its scale, scrolled by its speeds.
  const bool faced = !frame_.uiCommands.empty() && !frame_.uiCommands.back().faceTexture.empty();
  Vec2 faceScale(1.0f), faceOffset(0.0f);
  if (faced) {
    // The material can be dereferenced because a non-empty face texture comes only from a text
    // that has one.
    const Material& m = *text.GetMaterial();
    faceScale = Vec2(m.GetFloat(Text::kFaceTexScaleXProperty), m.GetFloat(Text::kFaceTexScaleYProperty));
    // Wrapping at an hour keeps the number small enough for a float to scroll smoothly after a
    // long run.
    const auto seconds = static_cast<float>(std::fmod(Time::RealtimeSinceStartup(), 3600.0));
    faceOffset = Vec2(m.GetFloat(Text::kFaceUVSpeedXProperty), m.GetFloat(Text::kFaceUVSpeedYProperty)) * seconds;
    // Keeps the fraction only, in both directions of scrolling: 1.5 becomes 0.5 and -0.25 becomes
    // 0.75.
    faceOffset -= glm::floor(faceOffset);
  }
  for (const PlacedGlyph& pg : laid_.glyphs) {
    // Rasterised at its size on screen: 20 units at scale 1.5 asks for a 30 pixel glyph.
    const AtlasGlyph g = atlas_.Get(*face, pg.glyph, static_cast<int>(std::lround(pg.size * scale)));
    if (g.size.x <= 0.0f) continue;
    const float left = (rect.width - laid_.lines[pg.line].width) * align.x + pg.pen.x + g.offset.x * inv;
    const float down = top + pg.pen.y - g.offset.y * inv;  // the glyph's top edge, down from the rect's top
    const float w = g.size.x * inv;
    const float h = g.size.y * inv;
    // From (x right, y down from the top) to the screen.
    auto at = [&](float x, float y) { return node.corners[1] + ux * x - uy * y; };
    std::array<Vec2, 4> quad = {at(left, down + h), at(left, down), at(left + w, down), at(left + w, down + h)};
    // Whole pixels keep the glyphs sharp.
    const Vec2 snap = glm::round(quad[0]) - quad[0];
    for (Vec2& corner : quad) corner += snap;
    // An index, not a pointer, because adding the quad may move the vertex list.
    const std::size_t firstVertex = frame_.uiVertices.size();
    // A glyph with a colour of its own replaces the text's colour but still takes the tint and the
    // node's alpha.
    const Vec4 glyphColor =
        pg.colored ? Vec4(pg.color.r * tint, pg.color.g * tint, pg.color.b * tint, pg.color.a * alpha) : color;
    AddQuad(quad, g.size, g.uvMin, g.uvMax, glyphColor, Vec4(faced ? 2 : 1, 0, 1, -1));
    if (!faced) continue;
    // The quad's corners are its own (0, 0) to its size: the face runs over the glyph.
    for (std::size_t k = firstVertex; k < frame_.uiVertices.size(); ++k) {
      UiVertex& v = frame_.uiVertices[k];
      // Dividing by the size gives 0 to 1 over the glyph; with scale 2 and offset 0.5 the face
      // runs from 0.5 to 2.5.
      v.faceUv = v.local / glm::max(v.size, Vec2(1e-4f)) * faceScale + faceOffset;
    }
  }
}

}  // namespace engine
