#pragma once
#include <string>

namespace engine {

// One rendering quality: what the renderer spends on the main light's shadows. A game keeps one
// asset per quality grade and makes the one it wants active.
struct RenderPipelineAsset {
  std::string name = "Default";
  bool mainLightShadows = true;
  int shadowResolution = 2048;  // the shadow map's side in texels
  bool softShadows = true;      // filtered edges (soft lights only); hard edges otherwise
};

// The render pipeline asset the renderer draws with, one per engine (the default asset until a
// game sets one). Headless runs keep it too, though nothing draws there.
class GraphicsSettings {
 public:
  static const RenderPipelineAsset& CurrentRenderPipeline();
  // A resolution outside 256 to 4096 is clamped into it.
  static void SetRenderPipeline(const RenderPipelineAsset& asset);
};

}  // namespace engine
