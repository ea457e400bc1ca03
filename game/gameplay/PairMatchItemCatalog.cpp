/*
 * Turns a JSON array of item records into a lookup by item type. Current loads the asset on first
 * use and keeps the result with the running engine; Parse walks the records, and ValidateInto
 * checks each one before it is stored. A bad or repeated record is skipped, counted and logged as
 * a warning, while a missing asset or a document that is not an array gives an empty catalogue and
 * an error. Find goes through _indexByType into _configs, so the two have to be filled together.
 */
#include "game/gameplay/PairMatchItemCatalog.h"

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace orvane {

namespace {

// One catalogue per engine, read on first use.
struct CatalogService {
  // Empty until the first call of Current. A failed load fills it too, with an empty catalogue, so
  // the asset is not read again on later calls.
  std::optional<PairMatchItemCatalog> catalog;
};

bool IsFinite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The finite test is needed beside the comparisons because infinity also passes `> 0`.
bool IsPositive(const engine::Vec3& v) { return IsFinite(v) && v.x > 0 && v.y > 0 && v.z > 0; }
bool IsUnit(float channel) { return std::isfinite(channel) && channel >= 0 && channel <= 1; }

std::string Describe(const engine::Vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Checks an enumeration member of the raw record: an integer that is a member. `required` members
// must be present.
template <class Enum>
std::string CheckEnumMember(const engine::Json& record, const char* field, bool required,
                            std::optional<Enum> (*toMember)(std::int64_t)) {
  auto it = record.find(field);
  if (it == record.end() || it->is_null()) return required ? std::string(field) + " is missing" : std::string();
  // The range test has to come before the conversion: 18446744073709551615 would turn into -1 as a
  // signed number and be looked up as that.
  if (it->is_number_unsigned()) {
    if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX) || !toMember(it->get<std::int64_t>())) {
      return std::string(field) + " " + it->dump() + " is no member";
    }
    return {};
  }
  // Parsed non-negative integers were settled above, so negative ones pass this line; 3.0 is a
  // float and is refused although its value is whole.
  if (!it->is_number_integer()) return std::string(field) + " is not an integer";
  if (!toMember(it->get<std::int64_t>())) return std::string(field) + " " + it->dump() + " is no member";
  return {};
}

std::string CheckPart(const PairMatchItemShapePart& part, std::size_t index) {
  auto fail = [index](const std::string& reason) { return "part " + std::to_string(index) + ": " + reason; };
  if (!IsPairMatchItemPrimitive(part.primitive)) return fail("unknown primitive \"" + part.primitive + "\"");
  if (!IsPositive(part.size)) return fail("size " + Describe(part.size) + " is not finite and positive");
  // For a capsule, x is the diameter and y the full height: size (1, 0.5, 1) is refused, (1, 1, 1)
  // passes.
  if (part.primitive == "capsule" && part.size.y < part.size.x) {
    return fail("capsule height " + std::to_string(part.size.y) + " is below its diameter");
  }
  if (!IsFinite(part.offset)) return fail("offset is not finite");
  if (!IsFinite(part.rotation)) return fail("rotation is not finite");
  if (!IsUnit(part.color.r) || !IsUnit(part.color.g) || !IsUnit(part.color.b) || !IsUnit(part.color.a)) {
    return fail("colour channels must lie in [0, 1]");
  }
  return {};
}

std::string CheckConfig(const PairMatchItemConfig& config) {
  if (config.PairMatchItemPrefabName.empty()) return "PairMatchItemPrefabName is empty";
  // The name becomes the last segment of the path made by PairMatchItemPrefabPath, so a separator
  // in it would place the template in another folder.
  if (!engine::IsSafeRelativeName(config.PairMatchItemPrefabName) ||
      config.PairMatchItemPrefabName.find('/') != std::string::npos ||
      config.PairMatchItemPrefabName.find('\\') != std::string::npos) {
    return "PairMatchItemPrefabName \"" + config.PairMatchItemPrefabName + "\" is not a plain template name";
  }
  if (!IsFinite(config.PreviewPosition) || !IsFinite(config.PreviewRotation) || !IsFinite(config.PreviewScale)) {
    return "a preview value is not finite";
  }
  const PairMatchItemShape& shape = config.Shape;
  if (!std::isfinite(shape.mass) || shape.mass <= 0) return "mass " + std::to_string(shape.mass) + " is not finite and positive";
  if (shape.parts.empty()) return "the shape has no parts";
  for (std::size_t i = 0; i < shape.parts.size(); ++i) {
    if (std::string reason = CheckPart(shape.parts[i], i); !reason.empty()) return reason;
  }
  return {};
}

}  // namespace

// Index 0 is a real entry, so unused slots need a mark of their own; left at zero they would point
// at the first configuration.
PairMatchItemCatalog::PairMatchItemCatalog() { _indexByType.fill(kNoIndex); }

const PairMatchItemCatalog& PairMatchItemCatalog::Current() {
  // Static because a reference to it is returned. With an engine present, the reference points
  // into that engine's service instead.
  static const PairMatchItemCatalog empty;
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return empty;
  auto& service = e->Service<CatalogService>();
  if (!service.catalog) service.catalog = Load();
  return *service.catalog;
}

PairMatchItemCatalog PairMatchItemCatalog::Load() {
  std::optional<std::string> text = engine::Resources::LoadText(std::string(kAssetName));
  if (!text) {
    engine::Debug::LogError("PairMatchItemCatalog: the asset \"" + std::string(kAssetName) +
                            "\" is missing; no item kinds are available");
    return PairMatchItemCatalog();
  }
  return Parse(*text, kAssetName);
}

std::string PairMatchItemCatalog::Validate(const engine::Json& record) {
  PairMatchItemConfig config;
  return ValidateInto(record, config);
}

std::string PairMatchItemCatalog::ValidateInto(const engine::Json& record, PairMatchItemConfig& config) {
  if (!record.is_object()) return "the record is not an object";
  // The enumeration members are tested on the raw record, so their numbers are known to be members
  // before from_json fills `config`. Pack and category may be absent or null; the item type may
  // not.
  if (auto r = CheckEnumMember<PairMatchItemTypes>(record, "PairMatchItemType", true, &ToPairMatchItemTypes);
      !r.empty()) {
    return r;
  }
  if (auto r = CheckEnumMember<PairMatchPacks>(record, "PairMatchPack", false, &ToPairMatchPacks); !r.empty()) {
    return r;
  }
  if (auto r = CheckEnumMember<PairMatchCategories>(record, "PairMatchCategory", false, &ToPairMatchCategories);
      !r.empty()) {
    return r;
  }
  if (auto it = record.find("Shape"); it == record.end() || it->is_null()) return "Shape is missing";
  // A wrong type arrives as an exception and leaves as a reason, so one bad record does not end
  // the whole parse. `config` may be half filled then, and is usable only when the returned reason
  // is empty.
  try {
    from_json(record, config);
  } catch (const nlohmann::json::exception& error) {
    return std::string("a member has the wrong type (") + error.what() + ")";
  }
  return CheckConfig(config);
}

PairMatchItemCatalog PairMatchItemCatalog::Parse(std::string_view text, std::string_view source) {
  PairMatchItemCatalog catalog;
  const std::string sourceName(source);
  std::optional<engine::Json> document = engine::ParseJson(text);
  if (!document || !document->is_array()) {
    engine::Debug::LogError("PairMatchItemCatalog: \"" + sourceName +
                            "\" is not a JSON array of item configurations; no item kinds are available");
    return catalog;
  }
  catalog._configs.reserve(document->size());
  std::size_t index = 0;
  for (const engine::Json& record : *document) {
    // Counted before any check, so the number in a warning is the record's position in the array,
    // from 0, with skipped records included.
    const std::size_t recordIndex = index++;
    auto skip = [&](const std::string& reason) {
      engine::Debug::LogWarning("PairMatchItemCatalog: skipped record " + std::to_string(recordIndex) + " of \"" +
                                sourceName + "\": " + reason);
      ++catalog._skippedCount;
    };
    PairMatchItemConfig config;
    if (std::string reason = ValidateInto(record, config); !reason.empty()) {
      skip(reason);
      continue;
    }
    const auto slot = static_cast<std::size_t>(config.PairMatchItemType);
    // The first record of a type wins; later ones are skipped and counted like invalid ones.
    if (catalog._indexByType[slot] != kNoIndex) {
      skip(ToString(config.PairMatchItemType) + " is already listed");
      continue;
    }
    // Read before push_back, size() is the position the configuration is about to take: the third
    // one stored gets 2. In the other order each slot would point one past its own entry.
    catalog._indexByType[slot] = static_cast<int>(catalog._configs.size());
    catalog._configs.push_back(std::move(config));
  }
  return catalog;
}

// IsDefined guards the array access against a number cast to the type. The result points into
// _configs, so it must not outlive this catalogue.
const PairMatchItemConfig* PairMatchItemCatalog::Find(PairMatchItemTypes type) const {
  if (!IsDefined(type)) return nullptr;
  const int index = _indexByType[static_cast<std::size_t>(type)];
  return index == kNoIndex ? nullptr : &_configs[static_cast<std::size_t>(index)];
}

}  // namespace orvane
