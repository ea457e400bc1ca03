/*
 * Reads the item configurations from an asset and serves them by item kind. Current loads the
 * catalogue on first use and keeps it with the running engine; Load prefers the compact
 * tab-separated asset and turns to the JSON one only if that is missing. Both parsers make of each
 * record a configuration and a reason for refusal, empty if there is none, and hand the two to
 * Accept, which alone adds entries. A bad record is skipped with a warning, while a bad document
 * or header yields an empty catalogue. Entries are handed out by address, so the table must stay
 * unchanged once it is loaded.
 */
#include "game/gameplay/board/PairMatchItemCatalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace orvane {

namespace {

// One catalogue per engine, read on first use.
struct CatalogService {
  // Empty means not read yet. A failed load leaves a catalogue without entries here, so it is not
  // tried again on each access.
  std::optional<PairMatchItemCatalog> catalog;
};

bool IsFinite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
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
  // Works on the raw record because the JSON library's number conversion would cut 3.7 to 3
  // without complaint. The result is the reason for refusal, or empty; a null member counts as
  // absent.
  auto it = record.find(field);
  if (it == record.end() || it->is_null()) return required ? std::string(field) + " is missing" : std::string();
  // The JSON library keeps non-negative integers as unsigned. Values above INT64_MAX are refused
  // before the conversion, which would wrap them: 18446744073709551615 would arrive as -1.
  if (it->is_number_unsigned()) {
    if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX) || !toMember(it->get<std::int64_t>())) {
      return std::string(field) + " " + it->dump() + " is no member";
    }
    return {};
  }
  if (!it->is_number_integer()) return std::string(field) + " is not an integer";
  if (!toMember(it->get<std::int64_t>())) return std::string(field) + " " + it->dump() + " is no member";
  return {};
}

// Gives the first fault found, with the part's index counted from 0, or an empty string.
std::string CheckPart(const PairMatchItemShapePart& part, std::size_t index) {
  auto fail = [index](const std::string& reason) { return "part " + std::to_string(index) + ": " + reason; };
  if (!IsPairMatchItemPrimitive(part.primitive)) return fail("unknown primitive \"" + part.primitive + "\"");
  if (!IsPositive(part.size)) return fail("size " + Describe(part.size) + " is not finite and positive");
  // For a capsule, y is the full height with its round ends and x the diameter. Height 1.0 with
  // diameter 1.0 passes, height 0.9 does not.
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

// Both formats end in this check, so a configuration meets the same rules whichever asset it came
// from.
std::string CheckConfig(const PairMatchItemConfig& config) {
  if (config.PairMatchItemPrefabName.empty()) return "PairMatchItemPrefabName is empty";
  // With both kinds of slash refused the name stays a single path component; "fruit/acorn" is
  // turned down.
  if (!engine::IsSafeRelativeName(config.PairMatchItemPrefabName) ||
      config.PairMatchItemPrefabName.find('/') != std::string::npos ||
      config.PairMatchItemPrefabName.find('\\') != std::string::npos) {
    return "PairMatchItemPrefabName \"" + config.PairMatchItemPrefabName + "\" is not a plain template name";
  }
  // Only finiteness is asked of the preview values; zero or negative ones pass.
  if (!IsFinite(config.PreviewPosition) || !IsFinite(config.PreviewRotation) || !IsFinite(config.PreviewScale)) {
    return "a preview value is not finite";
  }
  const PairMatchItemShape& shape = config.Shape;
  if (!std::isfinite(shape.mass) || shape.mass <= 0)
    return "mass " + std::to_string(shape.mass) + " is not finite and positive";
  if (shape.parts.empty()) return "the shape has no parts";
  for (std::size_t i = 0; i < shape.parts.size(); ++i) {
    if (std::string reason = CheckPart(shape.parts[i], i); !reason.empty()) return reason;
  }
  return {};
}

// The lines of a compact catalogue, without comments ("#...") and empty lines.
class CompactLines {
 public:
  // Keeps a view and copies nothing, so the text must outlive this object and the lines taken from
  // it.
  explicit CompactLines(std::string_view text) : _rest(text) {}
  bool Next(std::string_view& line) {
    while (!_rest.empty()) {
      const std::size_t end = _rest.find('\n');
      // Without a final line break `end` is npos and substr takes all that is left, so the last
      // line is not lost.
      line = _rest.substr(0, end);
      _rest.remove_prefix(end == std::string_view::npos ? _rest.size() : end + 1);
      // Lets files with CRLF line ends read the same. A line holding only the carriage return
      // becomes empty and is skipped below.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Only a '#' in the first column makes a comment; further along it is ordinary text.
      if (!line.empty() && line.front() != '#') return true;
    }
    return false;
  }

 private:
  std::string_view _rest;
};

// The tab-separated fields of one line.
class CompactFields {
 public:
  explicit CompactFields(std::string_view line) : _rest(line), _done(false) {}
  bool Next(std::string_view& field) {
    // The flag is needed because an empty rest does not mean the end: "a" followed by a tab holds
    // two fields, "a" and an empty one.
    if (_done) return false;
    const std::size_t end = _rest.find('\t');
    field = _rest.substr(0, end);
    if (end == std::string_view::npos) {
      _done = true;
    } else {
      _rest.remove_prefix(end + 1);
    }
    return true;
  }
  // True as soon as the last field has been handed out, not only after a call of Next has failed.
  bool AtEnd() const { return _done; }
  // How many fields the whole line holds.
  static std::size_t Count(std::string_view line) {
    // Agrees with what Next yields: two tabs make three fields, and an empty line counts as one
    // empty field.
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
  }

 private:
  std::string_view _rest;
  bool _done;
};

bool ParseCompactWhole(std::string_view field, std::int64_t& out) {
  const char* end = field.data() + field.size();
  auto [next, error] = std::from_chars(field.data(), end, out);
  // The whole field must be used up, so "12x" fails, as do an empty field and a number too large
  // for 64 bits. `out` may have been written even on failure ("12x" leaves 12), so the result must
  // be tested first.
  return error == std::errc() && next == end;
}

// A plain decimal ("-0.215", "72.6", "3") of at most 15 digits, read exactly as std::from_chars reads
// it: such a mantissa and its power of ten are both exact doubles, so their quotient is the
// correctly rounded value. Anything else (exponents, more digits) is left to std::from_chars.
bool ParsePlainDecimal(std::string_view field, double& out) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t at = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (negative) ++at;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool point = false;
  bool digitBeforePoint = false;
  for (; at < field.size(); ++at) {
    const char c = field[at];
    if (c >= '0' && c <= '9') {
      // Leading zeros count too: "0.215" uses four digits. The limit keeps the mantissa below
      // 2^53, where doubles hold every integer, and fractionDigits within the table.
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) {
        ++fractionDigits;
      } else {
        digitBeforePoint = true;
      }
    } else if (c == '.' && !point && digitBeforePoint) {
      point = true;
    } else {
      return false;
    }
  }
  // Forms such as "5." and "-" are not decided here; the caller tries them with std::from_chars.
  if (!digitBeforePoint || (point && fractionDigits == 0)) return false;
  // For "-0.215" the mantissa is 215 with three fraction digits: 215 / 1000 = 0.215, negated
  // below.
  const double value = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  // The sign is applied to the double, so "-0" becomes negative zero, as std::from_chars gives it.
  out = negative ? -value : value;
  return true;
}

// Fields of a record line before its parts, and per part.
constexpr std::size_t kCompactRecordFields = 17;
// One for the primitive, three each for size, offset and rotation, and four for the colour. The 17
// before them are three enumerations, two texts, the order, nine preview numbers, the mass and the
// part count. Both constants must change together with the reading order in ReadCompactRecord.
constexpr std::size_t kCompactPartFields = 14;

// Reads the fields of one compact record into `config`; the reason it cannot, or empty. An empty
// number field keeps the field's default, as an absent JSON member does; numbers follow the same
// type and range rules as the JSON mapping.
std::string ReadCompactRecord(std::string_view line, PairMatchItemConfig& config) {
  const std::size_t fieldCount = CompactFields::Count(line);
  // Two parts make 17 + 2 * 14 = 45 fields; 46 are refused. The first comparison keeps the
  // unsigned subtraction from wrapping. Once this holds, the reads below cannot run out of fields,
  // which is why they ignore the result of Next.
  if (fieldCount < kCompactRecordFields || (fieldCount - kCompactRecordFields) % kCompactPartFields != 0) {
    return "the line holds " + std::to_string(fieldCount) + " fields, not a record";
  }
  CompactFields fields(line);
  std::string_view field;
  std::string failure;
  // Keeps the first fault only. Reading goes on after it, so the later fields stay in step.
  auto fail = [&](const char* name, const std::string& why) {
    if (failure.empty()) failure = std::string(name) + ": " + why;
  };
  auto whole = [&](const char* name, auto& out, auto toMember) {
    fields.Next(field);
    if (field.empty()) return;
    std::int64_t v = 0;
    if (!ParseCompactWhole(field, v)) return fail(name, "\"" + std::string(field) + "\" is not a whole number");
    auto member = toMember(v);
    if (!member) return fail(name, std::string(field) + " is no member");
    out = *member;
  };
  auto real = [&](const char* name, float& out) {
    fields.Next(field);
    if (field.empty()) return;
    double v = 0;
    // The quick reader takes the common forms; the rest, such as "1e-3", goes to std::from_chars,
    // which must use the whole field.
    if (!ParsePlainDecimal(field, v)) {
      const char* end = field.data() + field.size();
      auto [next, error] = std::from_chars(field.data(), end, v);
      if (error != std::errc() || next != end) return fail(name, "\"" + std::string(field) + "\" is not a number");
    }
    // Written as a negated comparison so that NaN fails as well. Infinity and values like 1e39,
    // beyond the range of a float, are refused before the narrowing.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
      return fail(name, "the number " + std::string(field) + " is out of range");
    }
    out = static_cast<float>(v);
  };
  auto text = [&](std::string& out) {
    fields.Next(field);
    // An empty text field does overwrite the default, unlike an empty number.
    out.assign(field);
  };
  auto vec3 = [&](const char* name, engine::Vec3& v) {
    real(name, v.x);
    real(name, v.y);
    real(name, v.z);
  };
  whole("PairMatchPack", config.PairMatchPack, &ToPairMatchPacks);
  bool hasType = false;
  // The converter is not called for an empty field, so the flag tells a missing kind from a given
  // one. A field that is no number has already set `failure`, which the test below leaves in
  // place.
  whole("PairMatchItemType", config.PairMatchItemType, [&hasType](std::int64_t v) {
    hasType = true;
    return ToPairMatchItemTypes(v);
  });
  if (!hasType && failure.empty()) failure = "PairMatchItemType is missing";
  whole("PairMatchCategory", config.PairMatchCategory, &ToPairMatchCategories);
  text(config.PairMatchItemPrefabName);
  text(config.PairMatchItemName);
  whole("PreviewOrder", config.PreviewOrder, [](std::int64_t v) -> std::optional<int> {
    // Tested in 64 bits, since the cast to int would otherwise change a larger value silently.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  });
  vec3("PreviewPosition", config.PreviewPosition);
  vec3("PreviewRotation", config.PreviewRotation);
  vec3("PreviewScale", config.PreviewScale);
  real("Shape mass", config.Shape.mass);
  fields.Next(field);
  std::int64_t partCount = -1;
  // A negative count turns into a huge unsigned value here and so cannot match.
  if (!ParseCompactWhole(field, partCount) ||
      static_cast<std::uint64_t>(partCount) != (fieldCount - kCompactRecordFields) / kCompactPartFields) {
    return "the part count \"" + std::string(field) + "\" does not match the line";
  }
  // The count has just been matched with the fields present, so the line's own length bounds this
  // allocation.
  config.Shape.parts.resize(static_cast<std::size_t>(partCount));
  for (PairMatchItemShapePart& part : config.Shape.parts) {
    text(part.primitive);
    vec3("part size", part.size);
    vec3("part offset", part.offset);
    vec3("part rotation", part.rotation);
    real("part colour", part.color.r);
    real("part colour", part.color.g);
    real("part colour", part.color.b);
    real("part colour", part.color.a);
  }
  return failure;
}

}  // namespace

// Each kind starts as not listed; a table of zeros would send them all to entry 0.
PairMatchItemCatalog::PairMatchItemCatalog() { _indexByType.fill(kNoIndex); }

// Without a running engine the shared empty catalogue is returned, so callers always get a valid
// reference.
const PairMatchItemCatalog& PairMatchItemCatalog::Current() {
  static const PairMatchItemCatalog empty;
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return empty;
  auto& service = e->Service<CatalogService>();
  if (!service.catalog) service.catalog = Load();
  return *service.catalog;
}

// Compares addresses, not contents: an equal copy held elsewhere is no entry. PairMatchItem relies
// on this to choose between pointing and copying. It only looks for an existing service and never
// starts a load.
bool PairMatchItemCatalog::IsCurrentEntry(const PairMatchItemConfig& config) {
  engine::Engine* e = engine::Engine::Current();
  const CatalogService* service = e != nullptr ? e->FindService<CatalogService>() : nullptr;
  if (service == nullptr || !service->catalog) return false;
  const std::vector<PairMatchItemConfig>& configs = service->catalog->_configs;
  // std::less orders pointers to unrelated objects consistently, which the built-in < does not
  // promise.
  const std::less<const PairMatchItemConfig*> before;
  return !configs.empty() && !before(&config, configs.data()) && before(&config, configs.data() + configs.size());
}

PairMatchItemCatalog PairMatchItemCatalog::Load() {
  // The choice depends only on whether the asset is there. A compact asset that is present but
  // malformed gives an empty catalogue and does not lead to the JSON one.
  if (std::optional<std::string> compact = engine::Resources::LoadText(std::string(kCompactAssetName))) {
    return ParseCompact(*compact, kCompactAssetName);
  }
  engine::Debug::LogWarning("PairMatchItemCatalog: the asset \"" + std::string(kCompactAssetName) +
                            "\" is missing; reading \"" + std::string(kAssetName) + "\"");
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

// `config` may be partly filled when a reason is returned, so it counts only if the result is
// empty.
std::string PairMatchItemCatalog::ValidateInto(const engine::Json& record, PairMatchItemConfig& config) {
  if (!record.is_object()) return "the record is not an object";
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
  // A wrong type deeper in the record throws; turned into a reason here, it costs this one record
  // and not the whole load.
  try {
    from_json(record, config);
  } catch (const nlohmann::json::exception& error) {
    return std::string("a member has the wrong type (") + error.what() + ")";
  }
  return CheckConfig(config);
}

void PairMatchItemCatalog::Accept(std::string reason, PairMatchItemConfig&& config, std::size_t recordIndex,
                                  const std::string& sourceName) {
  // Of two records for the same kind the first wins. The reason is tested first because only an
  // accepted record is sure to hold a kind that fits the index table.
  if (reason.empty() && _indexByType[static_cast<std::size_t>(config.PairMatchItemType)] != kNoIndex) {
    reason = ToString(config.PairMatchItemType) + " is already listed";
  }
  if (!reason.empty()) {
    engine::Debug::LogWarning("PairMatchItemCatalog: skipped record " + std::to_string(recordIndex) + " of \"" +
                              sourceName + "\": " + reason);
    ++_skippedCount;
    return;
  }
  // Taken before the push, so it is the new entry's position. It differs from recordIndex once a
  // record is skipped: if record 1 is refused, record 2 becomes entry 1.
  _indexByType[static_cast<std::size_t>(config.PairMatchItemType)] = static_cast<int>(_configs.size());
  _configs.push_back(std::move(config));
}

PairMatchItemCatalog PairMatchItemCatalog::Parse(std::string_view text, std::string_view source) {
  PairMatchItemCatalog catalog;
  const std::string sourceName(source);
  std::string why;
  std::optional<engine::Json> document = engine::ParseJson(text, &why);
  if (!document || !document->is_array()) {
    engine::Debug::LogError("PairMatchItemCatalog: \"" + sourceName + "\" is not a JSON array of item configurations" +
                            (why.empty() ? "" : " (" + why + ")") + "; no item kinds are available");
    return catalog;
  }
  catalog._configs.reserve(document->size());
  std::size_t index = 0;
  for (const engine::Json& record : *document) {
    PairMatchItemConfig config;
    std::string reason = ValidateInto(record, config);
    // The index advances for refused records too, so warnings name the position in the file,
    // counted from 0.
    catalog.Accept(std::move(reason), std::move(config), index++, sourceName);
  }
  return catalog;
}

PairMatchItemCatalog PairMatchItemCatalog::ParseCompact(std::string_view text, std::string_view source) {
  PairMatchItemCatalog catalog;
  const std::string sourceName(source);
  auto refuse = [&](const std::string& why) {
    engine::Debug::LogError("PairMatchItemCatalog: \"" + sourceName + "\" is not a compact item catalogue (" + why +
                            "); no item kinds are available");
    catalog = PairMatchItemCatalog();
    return catalog;
  };
  CompactLines lines(text);
  std::string_view line;
  if (!lines.Next(line)) return refuse("it is empty");
  // The first line that is neither empty nor a comment must hold exactly three fields: tag,
  // version and record count.
  CompactFields header(line);
  std::string_view tag, version, count;
  if (!header.Next(tag) || tag != kCompactTag)
    return refuse("it does not start with \"" + std::string(kCompactTag) + "\"");
  std::int64_t declared = 0;
  if (!header.Next(version) || version != kCompactVersion) return refuse("not version " + std::string(kCompactVersion));
  if (!header.Next(count) || !ParseCompactWhole(count, declared) || declared < 0 || !header.AtEnd()) {
    return refuse("the record count is missing");
  }
  // The declared count only sizes the table; a file cannot make it allocate more than its lines.
  catalog._configs.reserve(static_cast<std::size_t>(std::min<std::int64_t>(declared, kPairMatchItemTypesCount)));
  // Views into `text`, which stays in place until every reader has been joined.
  std::vector<std::string_view> records;
  while (lines.Next(line)) records.push_back(line);
  // Reading a record decides nothing and logs nothing, so the shipped catalogue's hundreds of
  // records are read in slices side by side; they are then taken, and any refusal logged, one
  // after the other in the file's order, as a single reader would.
  struct Read {
    PairMatchItemConfig config;
    std::string reason;
  };
  // Full size before a thread starts: each slice writes only its own elements, and nothing
  // reallocates, so no lock is needed.
  std::vector<Read> read(records.size());
  auto readSlice = [&records, &read](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      read[i].reason = ReadCompactRecord(records[i], read[i].config);
      if (read[i].reason.empty()) read[i].reason = CheckConfig(read[i].config);
    }
  };
  constexpr std::size_t kRecordsPerSlice = 128;
  constexpr std::size_t kMostSlices = 4;
  // 100 records give 0, raised to one slice; 300 give two; 1000 give 7, lowered to four.
  const std::size_t slices = std::clamp<std::size_t>(records.size() / kRecordsPerSlice, 1, kMostSlices);
  // Rounded up so that no record is left over. 515 records in four slices make 129 each, starting
  // at 0, 129, 258 and 387, and the last slice holds 128.
  const std::size_t perSlice = (records.size() + slices - 1) / slices;
  std::vector<std::exception_ptr> failures(slices);
  auto readGuarded = [&readSlice, &failures, &records, perSlice](std::size_t slice) {
    const std::size_t begin = std::min(records.size(), slice * perSlice);
    try {
      readSlice(begin, std::min(records.size(), begin + perSlice));
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is kept in the
      // slice's own slot and thrown again on the calling thread.
      failures[slice] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread reads slice 0 itself.
  for (std::size_t slice = 1; slice < slices; ++slice) {
    try {
      helpers.emplace_back(readGuarded, slice);
    } catch (const std::system_error&) {
      readGuarded(slice);  // no thread to be had: this one reads the slice
    }
  }
  readGuarded(0);
  // Must come before the results are used and before the locals the helpers refer to go away.
  // Destroying a thread that is not joined would also end the program.
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    // If several slices failed, the lowest one's exception is thrown and the others are dropped.
    if (failure) std::rethrow_exception(failure);
  }
  std::size_t index = 0;
  // One thread in file order, so the same duplicate wins however the reading was sliced.
  for (Read& record : read) {
    catalog.Accept(std::move(record.reason), std::move(record.config), index++, sourceName);
  }
  // A wrong count costs no records; it only hints at a cut or hand-edited file. Refused records
  // are counted too, so skipping alone does not raise this warning.
  if (static_cast<std::int64_t>(index) != declared) {
    engine::Debug::LogWarning("PairMatchItemCatalog: \"" + sourceName + "\" declares " + std::to_string(declared) +
                              " records but holds " + std::to_string(index));
  }
  return catalog;
}

const PairMatchItemConfig* PairMatchItemCatalog::Find(PairMatchItemTypes type) const {
  // Keeps a value outside the enumeration from indexing past the table.
  if (!IsDefined(type)) return nullptr;
  const int index = _indexByType[static_cast<std::size_t>(type)];
  // Null for a kind without an entry. Otherwise the pointer leads into this catalogue's table and
  // must not outlive it.
  return index == kNoIndex ? nullptr : &_configs[static_cast<std::size_t>(index)];
}

}  // namespace orvane
