/*
 * Arranges the debug entries into the panel's groups and converts field values to and from text.
 * The constructor stores pointers to the options' own entries, and listing and lookup walk the
 * groups in order. The text functions are static and work on one entry at a time, so they need no
 * model.
 */
#include "game/debug/DebugPanelModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/EnumTable.h"
#include "game/profile/PairMatchPacks.h"

namespace orvane {

DebugPanelModel::DebugPanelModel(const SROptions& options) {
  for (const DebugEntry& entry : options.Entries()) {
    // A linear search keeps the groups in the order their categories first appear, which a map
    // sorted by name would lose.
    auto group =
        std::find_if(_groups.begin(), _groups.end(), [&](const Group& g) { return g.category == entry.category; });
    if (group == _groups.end()) group = _groups.insert(_groups.end(), Group{entry.category, {}});
    // Only the address is kept, so the options must outlive this model and their entry list must
    // not be rebuilt.
    group->entries.push_back(&entry);
  }
  for (Group& group : _groups) {
    std::stable_sort(group.entries.begin(), group.entries.end(),
                     [](const DebugEntry* a, const DebugEntry* b) { return a->sort < b->sort; });
  }
}

std::vector<const DebugEntry*> DebugPanelModel::Ordered() const {
  std::vector<const DebugEntry*> all;
  for (const Group& group : _groups) all.insert(all.end(), group.entries.begin(), group.entries.end());
  return all;
}

const DebugEntry* DebugPanelModel::Find(std::string_view path) const {
  for (const Group& group : _groups) {
    for (const DebugEntry* entry : group.entries) {
      if (entry->Path() == path) return entry;
    }
  }
  return nullptr;
}

std::string DebugPanelModel::ValueText(const DebugEntry& field) {
  // A field without a read function counts as zero, so a yes/no field shows "false".
  const int value = field.read ? field.read() : 0;
  switch (field.kind) {
    case DebugEntry::Kind::YesNoField: return value != 0 ? "true" : "false";
    case DebugEntry::Kind::PackField: {
      const std::string name(engine::EnumName(static_cast<PairMatchPacks>(value)));
      return name.empty() ? std::to_string(value) : name;
    }
    default: return std::to_string(value);
  }
}

std::optional<int> DebugPanelModel::ParseValue(const DebugEntry& field, std::string_view text) {
  auto number = [&text]() -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops after 12 and is refused, as are an empty text
    // and a number too large for int. "-5" passes.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
  };
  switch (field.kind) {
    case DebugEntry::Kind::Button: return std::nullopt;
    case DebugEntry::Kind::IntegerField: return number();
    case DebugEntry::Kind::YesNoField:
      if (text == "true" || text == "1") return 1;
      if (text == "false" || text == "0") return 0;
      return std::nullopt;
    case DebugEntry::Kind::PackField: {
      // Names are tried before numbers, so a pack can be given either way.
      if (std::optional<PairMatchPacks> pack = ParsePairMatchPacks(text)) return static_cast<int>(*pack);
      std::optional<int> value = number();
      // The range check matters because the write casts this number straight to the enum.
      if (value && *value >= 0 && *value <= static_cast<int>(kLastPairMatchPack)) return value;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string DebugPanelModel::ListLine(const DebugEntry& entry) {
  return entry.IsField() ? entry.Path() + " = " + ValueText(entry) : entry.Path();
}

}  // namespace orvane
