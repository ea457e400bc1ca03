/*
 * Turns the JSON sprite table into looks held in memory and answers lookups by name. Parse goes in
 * a fixed order: icon names first, then the default look, then the sprites, because looks refer to
 * icons and each sprite starts as a copy of the default. Entries with wrong values are logged and
 * parsing goes on. Find then hands out references into the table, which must outlive them.
 */
#include "engine/render/SpriteTable.h"

#include <cstdlib>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// Pairs start at offsets 1, 3, 5 and, for nine characters, 7. "#FF000080" gives 255, 0, 0, 128;
// "#102030" stops after three pairs and keeps alpha 255. A pair that fails leaves `out` unchanged.
bool ParseColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  unsigned value[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    char* end = nullptr;
    const std::string pair = text.substr(1 + i * 2, 2);
    value[i] = static_cast<unsigned>(std::strtoul(pair.c_str(), &end, 16));
    if (end == nullptr || *end != '\0') return false;
  }
  out = Color::FromBytes(static_cast<int>(value[0]), static_cast<int>(value[1]), static_cast<int>(value[2]),
                         static_cast<int>(value[3]));
  return true;
}

// Applies the members of one entry over `look`; false when a member has a wrong value.
bool ReadLook(const Json& j, const std::map<std::string, char32_t>& icons, SpriteLook& look, std::string& error) {
  if (!j.is_object()) {
    error = "an entry is not an object";
    return false;
  }
  if (j.contains("shape")) {
    // A shape that is not a string becomes empty text and ends in the unknown-shape error.
    const std::string shape = j["shape"].is_string() ? j["shape"].get<std::string>() : "";
    if (shape == "rect")
      look.shape = SpriteLook::Shape::Rect;
    else if (shape == "rounded")
      look.shape = SpriteLook::Shape::Rounded;
    else if (shape == "pill")
      look.shape = SpriteLook::Shape::Pill;
    else {
      error = "unknown shape \"" + shape + "\"";
      return false;
    }
  }
  for (auto [key, target] : {std::pair{"color", &look.color}, std::pair{"iconColor", &look.iconColor}}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_string() || !ParseColor(j[key].get<std::string>(), *target)) {
      error = std::string("bad ") + key;
      return false;
    }
  }
  for (auto [key, target] : {std::pair{"radius", &look.radius}, std::pair{"iconScale", &look.iconScale}}) {
    if (!j.contains(key)) continue;
    // Written as a negated >= so that NaN fails too; zero passes.
    if (!j[key].is_number() || !(j[key].get<float>() >= 0.0f)) {
      error = std::string("bad ") + key;
      return false;
    }
    *target = j[key].get<float>();
  }
  // A name whose code point was refused in Parse is absent from `icons` and fails here as unknown.
  if (j.contains("icon")) {
    const std::string name = j["icon"].is_string() ? j["icon"].get<std::string>() : "";
    auto it = icons.find(name);
    if (it == icons.end()) {
      error = "unknown icon \"" + name + "\"";
      return false;
    }
    look.icon = it->second;
  }
  return true;
}

}  // namespace

SpriteTable SpriteTable::LoadFromAssets() {
  auto text = Resources::LoadText("ui/sprites");
  if (!text) {
    Debug::LogError("Sprites: assets/ui/sprites.json is missing; every sprite is drawn as a plain panel");
    return SpriteTable();
  }
  return Parse(*text, "assets/ui/sprites.json");
}

SpriteTable SpriteTable::Parse(std::string_view json, std::string_view source) {
  SpriteTable table;
  auto parsed = ParseJson(json);
  if (!parsed || !parsed->is_object()) {
    Debug::LogError("Sprites: " + std::string(source) +
                    " is not a JSON object; every sprite is drawn as a plain panel");
    return table;
  }
  const Json& root = *parsed;
  std::map<std::string, char32_t> icons;
  if (root.contains("icons") && root["icons"].is_object()) {
    for (auto it = root["icons"].begin(); it != root["icons"].end(); ++it) {
      char* end = nullptr;
      const std::string hex = it.value().is_string() ? it.value().get<std::string>() : "";
      // "f005" gives 0xF005; "zz" stops at its first character, so *end is not the terminator.
      // Zero is refused because an icon of 0 means none, and 0x10FFFF is the last Unicode code
      // point.
      const unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
      if (hex.empty() || *end != '\0' || cp == 0 || cp > 0x10FFFF) {
        Debug::LogWarning("Sprites: icon \"" + it.key() + "\" in " + std::string(source) + " is not a code point");
        continue;
      }
      icons[it.key()] = static_cast<char32_t>(cp);
    }
  }
  std::string error;
  if (root.contains("default") && !ReadLook(root["default"], icons, table.default_, error)) {
    Debug::LogWarning("Sprites: the default look in " + std::string(source) + ": " + error);
  }
  if (root.contains("sprites") && root["sprites"].is_object()) {
    for (auto it = root["sprites"].begin(); it != root["sprites"].end(); ++it) {
      SpriteLook look = table.default_;
      if (!ReadLook(it.value(), icons, look, error)) {
        Debug::LogWarning("Sprites: \"" + it.key() + "\" in " + std::string(source) + ": " + error +
                          "; it takes the default look");
        // ReadLook may have set some members before it met the bad one, so the copy is started
        // afresh.
        look = table.default_;
      }
      table.looks_[it.key()] = look;
    }
  }
  return table;
}

const SpriteLook& SpriteTable::Find(const std::string& sprite) const {
  if (sprite.empty()) return plain_;
  auto it = looks_.find(sprite);
  if (it != looks_.end()) return it->second;
  // insert reports true only for a new name, so a sprite looked up every frame warns once;
  // reported_ is mutable to allow this in a const method.
  if (reported_.insert(sprite).second) {
    Debug::LogWarning("Sprites: no look for \"" + sprite + "\"; drawn as the default panel");
  }
  return default_;
}

}  // namespace engine
