#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/FrameData.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

// Counts of what the last Submit sent to OpenGL.
struct RenderStats {
  int drawCalls = 0;
  std::size_t meshInstances = 0;
  std::size_t uiVertices = 0;
};

// Draws FrameData with OpenGL 3.3 core: one instanced draw call per mesh batch (the unit solids
// are made once), a stencil pass and an outline pass per outline batch, one call per particle
// batch and one per UI run (scissor and face texture). Lit by the frame's directional light and a
// sky-and-ground ambient; with shadows, the first world camera's opaque batches are drawn once
// more, depth only, into a square shadow map (a depth texture compared in the shader: one sample
// for hard edges, nine for soft ones). The world cameras draw first, then the UI, then the cameras
// over the UI.
// Needs a current OpenGL 3.3 context for its whole life (create and destroy it with the context
// current); it never changes the context's other state between frames.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws into the framebuffer that is bound (0 for the window) at frame.width x frame.height.
  void Submit(const FrameData& frame, GlyphAtlas& atlas);
  const RenderStats& LastStats() const { return stats_; }

 private:
  struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ebo = 0;
    int indexCount = 0;
    std::weak_ptr<const Mesh> source;  // for meshes of their own
  };
  GpuMesh& SharedSolid(const PrimitiveSource& solid);
  GpuMesh& OwnMesh(const std::shared_ptr<const Mesh>& mesh);
  GpuMesh Upload(const Mesh& mesh);
  void Release(GpuMesh& mesh);
  void DrawBatch(const MeshBatch& batch, std::size_t instanceOffset);
  void DrawCamera(const CameraPass& pass, const LightPass& light, int width, int height);
  void EnsureShadowMap(int resolution);
  void ReleaseShadowMap();
  void DrawShadowMap(const CameraPass& pass, const LightPass& light);
  // The texture of a TextureLibrary name, uploaded when new or changed; 0 when unknown.
  unsigned FaceTexture(const std::string& name);
  void DrawUi(const FrameData& frame, GlyphAtlas& atlas);
  void UploadAtlas(GlyphAtlas& atlas);

  struct FaceTextureGpu {
    unsigned texture = 0;
    unsigned version = 0;
  };
  unsigned meshProgram_ = 0;
  unsigned shadowProgram_ = 0;
  unsigned shadowFramebuffer_ = 0;
  unsigned shadowTexture_ = 0;
  int shadowResolution_ = 0;
  unsigned targetFramebuffer_ = 0;
  std::map<std::string, FaceTextureGpu> faceTextures_;
  unsigned outlineProgram_ = 0;
  unsigned particleProgram_ = 0;
  unsigned uiProgram_ = 0;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  unsigned particleVao_ = 0;
  unsigned particleQuad_ = 0;
  unsigned particleBuffer_ = 0;
  unsigned uiVao_ = 0;
  unsigned uiBuffer_ = 0;
  unsigned atlasTexture_ = 0;
  unsigned atlasGeneration_ = ~0u;
  std::map<std::tuple<int, int, int>, GpuMesh> solids_;
  std::map<const Mesh*, GpuMesh> ownMeshes_;
  std::vector<MeshInstance> staging_;
  RenderStats stats_;
};

}  // namespace engine
