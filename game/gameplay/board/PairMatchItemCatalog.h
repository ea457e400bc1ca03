#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/gameplay/board/PairMatchItemConfig.h"

namespace orvane {

// The configurations of the item kinds the game ships. Their source is the text asset "items"
// (assets/items.json: a JSON array of PairMatchItemConfig records); the game loads the compact
// form "items.compact" that tools/gen_items_catalog.py transcribes from it (one tab-separated
// line per record, read without building a document; the generator's --check and a test keep the
// two equal). Every record of either form is checked (known pack, kind and category, a safe
// template name, finite preview values, a positive finite mass, at least one part with a known
// primitive, positive finite sizes, colour channels in [0, 1]); a record that fails is logged as
// a warning and skipped, and a second record of a kind already listed is skipped the same way, so
// a lookup never meets two answers.
class PairMatchItemCatalog {
 public:
  static constexpr std::string_view kAssetName = "items";
  static constexpr std::string_view kCompactAssetName = "items.compact";
  // The first line of the compact form: this tag, its version and the number of records.
  static constexpr std::string_view kCompactTag = "pair-match-items";
  static constexpr std::string_view kCompactVersion = "1";

  // The shipped catalogue of the running engine, read once on first use and kept for the engine's
  // lifetime. Without a running engine: an empty catalogue.
  static const PairMatchItemCatalog& Current();
  // Whether `config` is an entry of the running engine's catalogue, already read (so that it lives
  // as long as the engine). Reads nothing.
  static bool IsCurrentEntry(const PairMatchItemConfig& config);

  // Reads the shipped compact asset, or the JSON asset (with a warning) when the compact one is
  // missing. A missing or unreadable asset gives an empty catalogue and an error in the log.
  static PairMatchItemCatalog Load();
  // Reads catalogue JSON text; `source` names it in log lines.
  static PairMatchItemCatalog Parse(std::string_view text, std::string_view source = kAssetName);
  // Reads the compact form. A text without the tag line of this version gives an empty catalogue
  // and an error; a line that is no sound record is skipped like a JSON record.
  static PairMatchItemCatalog ParseCompact(std::string_view text, std::string_view source = kCompactAssetName);

  // Why one record is not a sound configuration; empty when it is. Works on the raw JSON so that
  // integers that are no enumeration member, or do not fit one, are caught before conversion.
  static std::string Validate(const engine::Json& record);

  // Every accepted configuration, in the order of the asset.
  const std::vector<PairMatchItemConfig>& Configs() const { return _configs; }
  // The configuration of a kind; null when the catalogue has none (or the value is no member).
  const PairMatchItemConfig* Find(PairMatchItemTypes type) const;
  bool Contains(PairMatchItemTypes type) const { return Find(type) != nullptr; }
  std::size_t Size() const { return _configs.size(); }
  // How many records the last read skipped.
  int SkippedCount() const { return _skippedCount; }

 private:
  static constexpr int kNoIndex = -1;

  // Validate, keeping the record it read.
  static std::string ValidateInto(const engine::Json& record, PairMatchItemConfig& config);
  // Adds a checked record read from either form, unless `reason` (why it is unsound) is set or its
  // kind is already listed; those are logged and counted as skipped.
  void Accept(std::string reason, PairMatchItemConfig&& config, std::size_t recordIndex, const std::string& sourceName);

  std::vector<PairMatchItemConfig> _configs;
  std::array<int, kPairMatchItemTypesCount> _indexByType{};
  int _skippedCount = 0;

  PairMatchItemCatalog();
};

}  // namespace orvane
