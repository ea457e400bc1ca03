/*
 * Keeps named textures in a service of the engine, so they belong to that engine and not to the
 * process. Registering creates the service when needed, while a lookup only searches and gives
 * null without an engine or a service.
 */
#include "engine/particles/TextureLibrary.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Textures {
  std::map<std::string, Texture2D, std::less<>> byName;
  unsigned versions = 0;
};
}  // namespace

bool TextureLibrary::Register(const std::string& name, Texture2D texture) {
  // A 2x2 texture needs 2 * 2 * 4 = 16 bytes. Widening before the multiplication keeps large sizes
  // from overflowing int.
  const std::size_t expected =
      texture.width > 0 && texture.height > 0
          ? static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4
          : 0;
  if (expected == 0 || texture.rgba.size() != expected) {
    Debug::LogError("Texture " + name + ": refused, its pixels do not match " + std::to_string(texture.width) + "x" +
                    std::to_string(texture.height));
    return false;
  }
  Textures& textures = Engine::Instance().Service<Textures>();
  // One counter serves all names, so a replacement gets a different version from the texture it
  // replaces.
  texture.version = ++textures.versions;
  textures.byName[name] = std::move(texture);
  return true;
}

const Texture2D* TextureLibrary::Find(std::string_view name) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return nullptr;
  Textures* textures = engine->FindService<Textures>();
  if (textures == nullptr) return nullptr;
  auto it = textures->byName.find(name);
  return it == textures->byName.end() ? nullptr : &it->second;
}

}  // namespace engine
