#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/debug/SROptions.h"

namespace orvane {

// What the debug panel shows, free of any display: the options' entries grouped by category (the
// categories in the order they are first declared) and, within one, by ascending sort value (ties
// keep their declaration order). Fields are read each time a line is asked for, so the panel
// always shows the values as they are; changes and presses act at once through the entries.
class DebugPanelModel {
 public:
  explicit DebugPanelModel(const SROptions& options = SROptions::Current());

  struct Group {
    std::string category;
    std::vector<const DebugEntry*> entries;
  };
  const std::vector<Group>& Groups() const { return _groups; }
  // Every entry in panel order.
  std::vector<const DebugEntry*> Ordered() const;

  // The entry named "Category/Display name", or null.
  const DebugEntry* Find(std::string_view path) const;

  // A field's value as the panel shows it: a number, "true"/"false", or a pack's name.
  static std::string ValueText(const DebugEntry& field);
  // The text a tester typed for a field, as its value; nothing when it is no value of that field
  // (not a whole number, not true/false/1/0, no pack's name or number).
  static std::optional<int> ParseValue(const DebugEntry& field, std::string_view text);
  // "Category/Display name", and " = value" for a field.
  static std::string ListLine(const DebugEntry& entry);

 private:
  std::vector<Group> _groups;
};

}  // namespace orvane
