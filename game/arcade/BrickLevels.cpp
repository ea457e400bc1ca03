/*
 * Turns the level file's JSON text into playable levels and keeps a reason for each record it
 * drops. LoadShipped fetches the text and hands it to Parse, which runs CheckLevel on the records
 * in file order; CheckLevel fills the level while it tests it. A bad record costs only itself, and
 * its reason goes both to the errors list and to the log.
 */
#include "game/arcade/BrickLevels.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/arcade/BlockType.h"

namespace orvane {
namespace {

// `out` is written only on success, so the caller's default survives a failure. The range is
// tested in 64 bits before narrowing: 2147483648 is refused, not wrapped to a negative number.
bool ReadInt(const engine::Json& object, const char* name, std::int32_t& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return false;
  const auto value = it->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// Why a level record is refused; empty when it is good.
std::string CheckLevel(const engine::Json& record, BrickLevel& level) {
  if (!record.is_object()) return "is not an object";
  // Read before the other fields, so that Parse can name the id when a later field is refused.
  if (!ReadInt(record, "id", level.id)) return "has no whole-number id";
  if (!ReadInt(record, "balls", level.balls) || level.balls < 1 || level.balls > 100) {
    return "needs 1 to 100 balls";
  }
  auto blocks = record.find("blocks");
  if (blocks == record.end() || !blocks->is_array()) return "has no list of blocks";
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    const engine::Json& b = (*blocks)[i];
    BlockDTO dto;
    const std::string where = "block " + std::to_string(i) + " ";
    if (!b.is_object() || !ReadInt(b, "x", dto.x) || !ReadInt(b, "y", dto.y) || !ReadInt(b, "type", dto.type) ||
        !ReadInt(b, "health", dto.health)) {
      return where + "is not a record of whole numbers x, y, type and health";
    }
    const auto type = ToBlockType(dto.type);
    if (!type || *type == BlockType::Empty) return where + "has the unknown type " + std::to_string(dto.type);
    if (dto.health < 0) return where + "has the negative health " + std::to_string(dto.health);
    // Columns run from 0 to 6, but rows from -12 to 11, so a negative y is valid.
    if (dto.x < 0 || dto.x >= BrickLevels::kColumns || dto.y < -BrickLevels::kRows || dto.y >= BrickLevels::kRows) {
      return where + "lies outside the field";
    }
    level.blocks.push_back(dto);
  }
  return {};
}

}  // namespace

BrickLevels BrickLevels::Parse(std::string_view text) {
  BrickLevels out;
  // The last argument turns exceptions off; malformed text comes back as a discarded value.
  engine::Json root = engine::Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("levels") || !root["levels"].is_array()) {
    out.errors.push_back("BrickLevels: the level file is not a JSON object with a list of levels; no level is loaded.");
    engine::Debug::LogError(out.errors.back());
    return out;
  }
  const engine::Json& levels = root["levels"];
  for (std::size_t i = 0; i < levels.size(); ++i) {
    BrickLevel level;
    const std::string why = CheckLevel(levels[i], level);
    // Compared only with levels already accepted: the first good record keeps the id, and a
    // refused one does not reserve it.
    if (why.empty() && out.Find(level.id) != nullptr) {
      out.errors.push_back("BrickLevels: level record " + std::to_string(i) + " (id " + std::to_string(level.id) +
                           ") repeats an id; it is left out.");
    } else if (!why.empty()) {
      // An id still at its default of 0 is left out of the message.
      out.errors.push_back("BrickLevels: level record " + std::to_string(i) +
                           (level.id != 0 ? " (id " + std::to_string(level.id) + ")" : std::string()) + " " + why +
                           "; it is left out.");
    } else {
      out.levels.push_back(std::move(level));
      continue;
    }
    engine::Debug::LogError(out.errors.back());
  }
  return out;
}

BrickLevels BrickLevels::LoadShipped() {
  const auto text = engine::Resources::LoadText("arcade/BrickLevels");
  if (!text) {
    BrickLevels out;
    out.errors.push_back("BrickLevels: arcade/BrickLevels.json is missing; no level is loaded.");
    engine::Debug::LogError(out.errors.back());
    return out;
  }
  return Parse(*text);
}

// The pointer leads into `levels` and may dangle once that vector grows or goes away.
const BrickLevel* BrickLevels::Find(std::int32_t id) const {
  for (const BrickLevel& l : levels) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

}  // namespace orvane
