#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/MathUtil.h"

namespace engine {

// How a sprite looks when no picture is drawn for it: a flat shape in a colour, with an optional
// symbol from the icon font on top.
struct SpriteLook {
  enum class Shape { Rect, Rounded, Pill };
  Shape shape = Shape::Rounded;
  Color color{1, 1, 1, 1};
  float radius = 24.0f;  // corner radius of Rounded, in canvas units
  char32_t icon = 0;     // a code point of the icon face; 0 for none
  Color iconColor{1, 1, 1, 1};
  float iconScale = 0.6f;  // the symbol's size as a share of the shorter side
};

// The looks of the sprites the UI names, read from assets/ui/sprites.json:
//   {"default": {...}, "icons": {"star": "f005", ...},
//    "sprites": {"Splash": {"shape": "rect", "color": "#2E4A7D", "icon": "star",
//                           "iconColor": "#FFFFFF80", "iconScale": 0.3, "radius": 24}, ...}}
// Colours are "#RRGGBB" or "#RRGGBBAA"; shapes "rect", "rounded" or "pill". An image without a
// sprite name is a plain white rectangle (its colour tints it). A name the table lacks takes the
// default look, with one warning per name; a table that cannot be read leaves every sprite at the
// default, with one error.
class SpriteTable {
 public:
  SpriteTable() = default;
  // Reads the table from the game's assets ("ui/sprites").
  static SpriteTable LoadFromAssets();
  // Reads a table from its text; `source` names it in log lines.
  static SpriteTable Parse(std::string_view json, std::string_view source);

  const SpriteLook& Find(const std::string& sprite) const;
  std::size_t Size() const { return looks_.size(); }

 private:
  std::map<std::string, SpriteLook, std::less<>> looks_;
  SpriteLook default_;
  SpriteLook plain_{SpriteLook::Shape::Rect, {1, 1, 1, 1}, 0.0f, 0, {1, 1, 1, 1}, 0.6f};
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
