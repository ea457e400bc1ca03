#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pixels of a texture: RGBA, 8 bits a channel, rows from the bottom. Sampled with wrapping, so a
// texture meant to scroll should meet itself at its edges.
struct Texture2D {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  unsigned version = 0;  // set by the library; a renderer uploads again when it changes
};

// The textures of one engine by name, which material texture properties name. Scene content
// registers them; a renderer reads them. Main thread only.
class TextureLibrary {
 public:
  // Adds or replaces a texture. One whose pixels do not match its size (or of no size) is refused
  // with a log line, and the name keeps what it had.
  static bool Register(const std::string& name, Texture2D texture);
  // Null for an unknown name.
  static const Texture2D* Find(std::string_view name);
};

}  // namespace engine
