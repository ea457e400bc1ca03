/*
 * Keeps the active render pipeline asset as a service of the current engine, read by reference and
 * replaced by copy.
 */
#include "engine/mesh/GraphicsSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct ActiveRenderPipeline {
  RenderPipelineAsset asset;
};
}  // namespace

const RenderPipelineAsset& GraphicsSettings::CurrentRenderPipeline() {
  return Engine::Instance().Service<ActiveRenderPipeline>().asset;
}

void GraphicsSettings::SetRenderPipeline(const RenderPipelineAsset& asset) {
  RenderPipelineAsset& active = Engine::Instance().Service<ActiveRenderPipeline>().asset;
  active = asset;
  // Only the stored copy is limited: 100 becomes 256, 8192 becomes 4096.
  active.shadowResolution = std::clamp(asset.shadowResolution, 256, 4096);
}

}  // namespace engine
