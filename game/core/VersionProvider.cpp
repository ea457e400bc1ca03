/*
 * Reads the build description on first request and keeps it as a service of the current engine, so
 * later calls return the same object.
 */
#include "game/core/VersionProvider.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace orvane {
namespace {
struct LoadedVersion {
  std::optional<VersionProvider> provider;
};
}  // namespace

const VersionProvider& VersionProvider::Instance() {
  static const VersionProvider defaults;
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return defaults;
  LoadedVersion& loaded = e->Service<LoadedVersion>();
  // Empty means not read yet; a failed read stores the defaults, so the resource is not tried
  // again.
  if (!loaded.provider) {
    const std::optional<std::string> text = engine::Resources::LoadText(std::string(kResourceName));
    std::optional<VersionProvider> read = text ? engine::FromJson<VersionProvider>(*text) : std::nullopt;
    loaded.provider = read.value_or(VersionProvider{});
  }
  return *loaded.provider;
}

}  // namespace orvane
