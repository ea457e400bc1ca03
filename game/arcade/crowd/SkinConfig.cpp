/*
 * Reads the skin and rarity lists from JSON and keeps the records that pass their checks.
 * LoadShipped fetches the text and hands it to Parse, which runs CheckSkin or CheckRarity on each
 * record; these return a reason for refusal, or an empty string. Refusals are both logged and
 * stored in `errors`, so a caller gets the usable records and the complaints in one result.
 */
#include "game/arcade/crowd/SkinConfig.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace orvane {
namespace {

// Returns false for a missing field, a fraction such as 2.5 or a number outside 32 bits, and
// leaves `out` as it was.
bool ReadInt(const engine::Json& object, const char* name, std::int32_t& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return false;
  // Read as 64 bits first, so that 3000000000 is refused instead of being cut down to a different
  // number.
  const auto value = it->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// An empty string counts as present; a field that must not be empty needs its own test, as
// SkinPrefabName has.
bool ReadString(const engine::Json& object, const char* name, std::string& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Why a skin record is refused; empty when it is good.
std::string CheckSkin(const engine::Json& record, SkinConfig& skin) {
  // Checks stop at the first failure, so a record gets one reason. `skin` is filled along the way
  // and may be half set on refusal, so the caller has to discard it.
  if (!record.is_object()) return "is not an object";
  std::string name;
  if (!ReadString(record, "SkinType", name)) return "has no SkinType";
  const auto type = ParseSkinTypes(name);
  // None parses as a valid enum name but stands for no skin here, so it is refused like an unknown
  // one.
  if (!type || *type == SkinTypes::None) return "names the unknown skin \"" + name + "\"";
  skin.SkinType = *type;
  if (!ReadString(record, "SkinRarityType", name)) return "has no SkinRarityType";
  const auto rarity = ParseSkinRarityTypes(name);
  if (!rarity) return "names the unknown rarity \"" + name + "\"";
  skin.SkinRarityType = *rarity;
  if (!ReadString(record, "SkinPrefabName", skin.SkinPrefabName) || skin.SkinPrefabName.empty()) {
    return "has no SkinPrefabName";
  }
  // SkinBinder joins this name to its root folder with a slash, so a separator or ".." could lead
  // out of that folder. Two dots inside a name, as in "Runner..2", are refused too.
  if (skin.SkinPrefabName.find("..") != std::string::npos || skin.SkinPrefabName.find('/') != std::string::npos) {
    return "has a SkinPrefabName that is not a plain name";
  }
  if (!ReadString(record, "SkinName", skin.SkinName)) return "has no SkinName";
  if (!ReadString(record, "SkinPreviewSprite", skin.SkinPreviewSprite)) return "has no SkinPreviewSprite";
  // The result is ignored on purpose of the format: the silhouette is optional and stays empty
  // when absent.
  ReadString(record, "SkinSilhouetteSprite", skin.SkinSilhouetteSprite);
  if (!ReadInt(record, "SkinOrder", skin.SkinOrder)) return "has no whole-number SkinOrder";
  if (!ReadInt(record, "RequiredDiamondAmount", skin.RequiredDiamondAmount) || skin.RequiredDiamondAmount < 0) {
    return "has no RequiredDiamondAmount of 0 or more";
  }
  return {};
}

// Same contract as CheckSkin: an empty string means good, and `rarity` counts only then. A cost of
// 0 is accepted.
std::string CheckRarity(const engine::Json& record, SkinRarityConfig& rarity) {
  if (!record.is_object()) return "is not an object";
  std::string name;
  if (!ReadString(record, "SkinRarityType", name)) return "has no SkinRarityType";
  const auto type = ParseSkinRarityTypes(name);
  if (!type) return "names the unknown rarity \"" + name + "\"";
  rarity.SkinRarityType = *type;
  if (!ReadInt(record, "DiamondCost", rarity.DiamondCost) || rarity.DiamondCost < 0) {
    return "has no DiamondCost of 0 or more";
  }
  return {};
}

}  // namespace

SkinConfigs SkinConfigs::Parse(std::string_view text) {
  SkinConfigs out;
  const std::optional<engine::Json> parsed = engine::ParseJson(text);
  // Text that does not parse becomes a default Json, which fails the object test below, so both
  // kinds of bad file share one error path.
  const engine::Json root = parsed ? *parsed : engine::Json();
  // The order matters: each list is looked up only after the root is known to be an object that
  // contains it. A file with skins but no rarities loads nothing.
  if (!root.is_object() || !root.contains("skins") || !root["skins"].is_array() || !root.contains("rarities") ||
      !root["rarities"].is_array()) {
    out.errors.push_back(
        "SkinConfigs: the skin file is not a JSON object with lists of skins and rarities; no skin is loaded.");
    engine::Debug::LogError(out.errors.back());
    return out;
  }
  const engine::Json& skins = root["skins"];
  for (std::size_t i = 0; i < skins.size(); ++i) {
    SkinConfig skin;
    std::string why = CheckSkin(skins[i], skin);
    // Compared with accepted records only, so the first good record of a skin wins, and a refused
    // one does not block a later record of the same skin.
    if (why.empty() && std::any_of(out.skins.begin(), out.skins.end(),
                                   [&](const SkinConfig& s) { return s.SkinType == skin.SkinType; })) {
      why = "repeats " + ToString(skin.SkinType);
    }
    if (!why.empty()) {
      // The index counts from 0: "skin record 2" is the third in the list.
      out.errors.push_back("SkinConfigs: skin record " + std::to_string(i) + " " + why + "; it is left out.");
      engine::Debug::LogError(out.errors.back());
      continue;
    }
    out.skins.push_back(std::move(skin));
  }
  const engine::Json& rarities = root["rarities"];
  for (std::size_t i = 0; i < rarities.size(); ++i) {
    SkinRarityConfig rarity;
    // A refused rarity does not affect the skins already accepted.
    const std::string why = CheckRarity(rarities[i], rarity);
    if (!why.empty()) {
      out.errors.push_back("SkinConfigs: rarity record " + std::to_string(i) + " " + why + "; it is left out.");
      engine::Debug::LogError(out.errors.back());
      continue;
    }
    out.rarities.push_back(rarity);
  }
  return out;
}

SkinConfigs SkinConfigs::LoadShipped() {
  const auto text = engine::Resources::LoadText("arcade/SkinConfigs");
  if (!text) {
    // A missing file yields the same shape of result as a refused one: empty lists and one error.
    SkinConfigs out;
    out.errors.push_back("SkinConfigs: arcade/SkinConfigs.json is missing; no skin is loaded.");
    engine::Debug::LogError(out.errors.back());
    return out;
  }
  return Parse(*text);
}

}  // namespace orvane
