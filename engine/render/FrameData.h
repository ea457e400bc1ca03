#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/mesh/Mesh.h"

namespace engine {

// One drawn copy of a solid: where it stands (the solid's unit shape scaled into place), how its
// normals turn, and its colour.
struct MeshInstance {
  Mat4 model{1.0f};
  Vec3 normal0{1, 0, 0};
  Vec3 normal1{0, 1, 0};
  Vec3 normal2{0, 0, 1};
  Vec4 color{1, 1, 1, 1};
};

// Every copy of one shape drawn with one material in one draw call. A shape is either one of the
// shared unit solids (PrimitiveSource with unit size) or a mesh of its own.
struct MeshBatch {
  bool shared = true;
  PrimitiveSource solid;
  std::shared_ptr<const Mesh> mesh;  // when not shared
  bool transparent = false;
  float outlineWidth = 0.0f;  // pixels, for outline batches
  std::vector<MeshInstance> instances;
};

struct ParticleInstance {
  Vec3 position{0, 0, 0};
  float size = 1.0f;
  Vec4 color{1, 1, 1, 1};
};

struct ParticleBatch {
  bool additive = false;
  std::vector<ParticleInstance> instances;
};

// What one camera draws, in order: its clear, the opaque batches, the transparent ones, the
// outlines on top, then the particles. The cameras over the UI draw after it.
struct CameraPass {
  Mat4 viewProjection{1.0f};
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  bool orthographic = false;
  bool clearColor = true;  // the first camera clears to its background; later ones keep the picture
  bool overUi = false;
  bool castsShadows = false;  // its opaque batches fill the light's shadow map, and it receives it
  Color background{0, 0, 0, 1};
  std::vector<MeshBatch> batches;
  std::vector<MeshBatch> outlines;
  std::vector<ParticleBatch> particles;
};

// The light of the frame: where it comes from, its colour, and the shadow map the first world
// camera's opaque batches cast (shadowResolution 0: no shadows).
struct LightPass {
  Vec3 directionToLight{-0.35f, 0.85f, -0.45f};
  Vec3 color{1.0f, 0.97f, 0.92f};
  int shadowResolution = 0;
  bool softShadows = false;
  float shadowStrength = 0.0f;
  Mat4 shadowViewProjection{1.0f};  // world to the shadow map's clip space
};

// One corner of a UI quad. `local` is the point in the quad's own pixels (0 to size), which the
// shader uses for rounded corners and fills; `params` is (mode, corner radius, fill amount, fill
// code) with mode 0 a shape, 1 a glyph, 2 a glyph painted with its command's face texture at
// `faceUv`.
struct UiVertex {
  Vec2 position{0, 0};
  Vec2 local{0, 0};
  Vec2 size{0, 0};
  Vec2 uv{0, 0};
  Vec4 color{1, 1, 1, 1};
  Vec4 params{0, 0, 1, 0};
  Vec2 faceUv{0, 0};
};

// A run of UI triangles drawn with one scissor state and one face texture (a TextureLibrary name;
// empty for none).
struct UiCommand {
  std::size_t firstVertex = 0;
  std::size_t vertexCount = 0;
  bool scissor = false;
  int x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
  std::string faceTexture;
};

// Everything one frame draws, built on the CPU and submitted to OpenGL as it stands.
struct FrameData {
  int width = 0;
  int height = 0;
  std::vector<CameraPass> cameras;
  LightPass light;
  std::vector<UiVertex> uiVertices;
  std::vector<UiCommand> uiCommands;

  std::size_t MeshInstanceCount() const {
    std::size_t n = 0;
    for (const CameraPass& c : cameras) {
      for (const MeshBatch& b : c.batches) n += b.instances.size();
    }
    return n;
  }
};

}  // namespace engine
