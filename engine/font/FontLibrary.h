#pragma once
#include <filesystem>
#include <optional>

#include "engine/font/FontFace.h"

namespace engine {

// The game's two faces, found once per process and kept until it ends: the text face, which covers
// the game's Chinese and English texts (WenQuanYi Micro Hei from Debian's fonts-wqy-microhei, else
// another installed font that has both), and the icon face the flat sprites take their symbols
// from (Font Awesome from fonts-font-awesome). Fontconfig finds them; the packages' own paths are
// the fall-back. A face that cannot be found is logged once and answers null: texts are then
// measured by the UI's estimate and drawn with no glyphs, sprites without their symbol.
class FontLibrary {
 public:
  static const FontFace* Text();
  static const FontFace* Icons();

  // Where the faces would be opened from; nothing when none is installed.
  static std::optional<std::filesystem::path> FindTextFontFile();
  static std::optional<std::filesystem::path> FindIconFontFile();
};

}  // namespace engine
