/*
 * Turns the JSON text of the crowd-runner courses into checked records and looks them up by id.
 * LoadShipped fetches the text and hands it to Parse, which passes each record to CheckCourse;
 * that fills a course through the small readers and returns the reason for a refusal, an empty
 * string meaning accepted. A refused record is logged, noted in errors and skipped, so the others
 * still load. Later code leans on these checks, above all on each accepted course having at least
 * two checkpoints.
 */
#include "game/arcade/crowd/CrowdCourses.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace orvane {
namespace {

// Accepts whole numbers as well as fractions and leaves out untouched on failure. The limit of one
// million also keeps the narrowing to float well within range.
bool ReadNumber(const engine::Json& object, const char* name, float& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return false;
  const double value = it->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > 1e6) return false;
  out = static_cast<float>(value);
  return true;
}

// Reads through 64 bits so that a value such as 2147483648 fails the range test instead of
// wrapping when it is narrowed.
bool ReadInt(const engine::Json& object, const char* name, std::int32_t& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return false;
  const auto value = it->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// Returns null both for a missing member and for one that is not an array. The pointer leads into
// the record and is valid only as long as the record is.
const engine::Json* List(const engine::Json& record, const char* name) {
  auto it = record.find(name);
  return it != record.end() && it->is_array() ? &*it : nullptr;
}

bool OnCourse(float x, float z) {
  return std::fabs(x) <= CrowdCourses::kHalfWidth && z >= CrowdCourses::kStartMinZ && z <= CrowdCourses::kLongestZ;
}

// Returns an empty string on success, otherwise the reason. An empty list is accepted, and points
// read before a bad one stay in out, so the caller must drop the course on failure.
std::string ReadPoints(const engine::Json& record, const char* name, std::vector<CrowdCoursePoint>& out) {
  const engine::Json* list = List(record, name);
  if (list == nullptr) return std::string("has no list of ") + name;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const engine::Json& p = (*list)[i];
    CrowdCoursePoint point;
    if (!p.is_object() || !ReadNumber(p, "x", point.x) || !ReadNumber(p, "z", point.z)) {
      return std::string(name) + " " + std::to_string(i) + " is not a point with x and z";
    }
    if (!OnCourse(point.x, point.z)) return std::string(name) + " " + std::to_string(i) + " lies off the course";
    out.push_back(point);
  }
  return {};
}

// Stops at the first broken rule, which leaves the course half filled; it may be used only when
// the returned text is empty. The order matters, since later checks use checkpoints that earlier
// ones have validated.
std::string CheckCourse(const engine::Json& record, CrowdCourse& course) {
  if (!record.is_object()) return "is not an object";
  if (!ReadInt(record, "id", course.id)) return "has no whole-number id";
  if (!ReadInt(record, "crowd", course.crowd) || course.crowd < 1 || course.crowd > 200) {
    return "needs a crowd of 1 to 200";
  }
  if (std::string why = ReadPoints(record, "checkpoints", course.checkpoints); !why.empty()) return why;
  // Must come before front() below and before the access to the second-to-last checkpoint in the
  // finish check, both of which need these entries to exist.
  if (course.checkpoints.size() < 2) return "needs at least two checkpoints (the start and the goal)";
  const float startZ = course.checkpoints.front().z;
  if (startZ < CrowdCourses::kStartMinZ || startZ > CrowdCourses::kStartMaxZ) {
    return "starts at z " + std::to_string(startZ) + ", outside [-66, -50]";
  }
  for (std::size_t i = 1; i < course.checkpoints.size(); ++i) {
    // Equal depths are refused too: -60, -40, -40 fails at the third checkpoint.
    if (course.checkpoints[i].z <= course.checkpoints[i - 1].z) return "has checkpoints that do not run forward";
  }
  if (std::string why = ReadPoints(record, "diamonds", course.diamonds); !why.empty()) return why;
  if (std::string why = ReadPoints(record, "bonuses", course.bonuses); !why.empty()) return why;
  const engine::Json* rings = List(record, "rings");
  if (rings == nullptr) return "has no list of rings";
  for (std::size_t i = 0; i < rings->size(); ++i) {
    const engine::Json& r = (*rings)[i];
    CrowdCourseRing ring;
    if (!r.is_object() || !ReadNumber(r, "x", ring.x) || !ReadNumber(r, "z", ring.z) ||
        !ReadInt(r, "count", ring.count)) {
      return "ring " + std::to_string(i) + " is not a ring with x, z and count";
    }
    if (ring.count < 1 || ring.count > 40) return "ring " + std::to_string(i) + " needs 1 to 40 vagabonds";
    if (!OnCourse(ring.x, ring.z)) return "ring " + std::to_string(i) + " lies off the course";
    course.rings.push_back(ring);
  }
  const engine::Json* lanes = List(record, "lanes");
  if (lanes == nullptr) return "has no list of lanes";
  for (std::size_t i = 0; i < lanes->size(); ++i) {
    const engine::Json& l = (*lanes)[i];
    CrowdCourseLane lane;
    // A lane that is not an object gets the end iterator, so find is called on objects only and
    // the combined test below can treat it like a missing side.
    auto side = l.is_object() ? l.find("from") : l.end();
    if (!l.is_object() || !ReadNumber(l, "z", lane.z) || side == l.end() || !side->is_string() ||
        !ReadNumber(l, "minSpeed", lane.minSpeed) || !ReadNumber(l, "maxSpeed", lane.maxSpeed) ||
        !ReadNumber(l, "minWait", lane.minWait) || !ReadNumber(l, "maxWait", lane.maxWait)) {
      return "lane " + std::to_string(i) + " is not a lane with z, from, speeds and waits";
    }
    const std::string from = side->get<std::string>();
    if (from != "left" && from != "right")
      return "lane " + std::to_string(i) + " starts from the unknown side \"" + from + "\"";
    lane.fromLeft = from == "left";
    // Equal bounds are allowed and give a fixed speed; zero is not. The waits below follow the
    // same pattern.
    if (!(lane.minSpeed > 0.0f) || lane.maxSpeed < lane.minSpeed || lane.maxSpeed > 60.0f) {
      return "lane " + std::to_string(i) + " has speeds that are not 0 < min <= max <= 60";
    }
    if (!(lane.minWait > 0.0f) || lane.maxWait < lane.minWait || lane.maxWait > 60.0f) {
      return "lane " + std::to_string(i) + " has waits that are not 0 < min <= max <= 60";
    }
    // A lane has a depth but no x of its own, so 0 is passed and only z is really tested.
    if (!OnCourse(0.0f, lane.z)) return "lane " + std::to_string(i) + " lies off the course";
    course.lanes.push_back(lane);
  }
  if (!ReadNumber(record, "finish", course.finish)) return "has no finish";
  // With checkpoints at -60, 0 and 100 the finish may lie from 90 to 600. With -60, 95 and 100 it
  // must also be beyond 95, so 92 is refused although it is within 10 of the goal.
  if (course.finish > CrowdCourses::kLongestZ || course.finish < course.checkpoints.back().z - 10.0f ||
      course.finish <= course.checkpoints[course.checkpoints.size() - 2].z) {
    return "has its finish line off its last stretch";
  }
  return {};
}

}  // namespace

CrowdCourses CrowdCourses::Parse(std::string_view text) {
  CrowdCourses out;
  const std::optional<engine::Json> parsed = engine::ParseJson(text);
  const engine::Json* courses = nullptr;
  // The list pointer leads into parsed, which therefore has to stay alive until the loop below is
  // done.
  if (parsed && parsed->is_object()) courses = List(*parsed, "courses");
  if (courses == nullptr) {
    out.errors.push_back(
        "CrowdCourses: the course file is not a JSON object with a list of courses; no course is loaded.");
    engine::Debug::LogError(out.errors.back());
    return out;
  }
  for (std::size_t i = 0; i < courses->size(); ++i) {
    CrowdCourse course;
    std::string why = CheckCourse((*courses)[i], course);
    // Find sees only the courses accepted so far, so the first valid record keeps an id, and the
    // id of a refused record can still be used by a later one.
    if (why.empty() && out.Find(course.id) != nullptr) why = "repeats the id " + std::to_string(course.id);
    if (!why.empty()) {
      // The id is added only if the record has a whole-number one. It is read as 64 bits, so an id
      // refused for being too large can still be named.
      out.errors.push_back(
          "CrowdCourses: course record " + std::to_string(i) +
          ((*courses)[i].is_object() && (*courses)[i].contains("id") && (*courses)[i]["id"].is_number_integer()
               ? " (id " + std::to_string((*courses)[i]["id"].get<std::int64_t>()) + ")"
               : std::string()) +
          " " + why + "; it is left out.");
      engine::Debug::LogError(out.errors.back());
      continue;
    }
    out.courses.push_back(std::move(course));
  }
  return out;
}

// Missing text gives an empty set with one logged error, so callers need to handle having no
// courses.
CrowdCourses CrowdCourses::LoadShipped() {
  const auto text = engine::Resources::LoadText("arcade/CrowdCourses");
  if (!text) {
    CrowdCourses out;
    out.errors.push_back("CrowdCourses: arcade/CrowdCourses.json is missing; no course is loaded.");
    engine::Debug::LogError(out.errors.back());
    return out;
  }
  return Parse(*text);
}

// Returns null for an unknown id. The pointer leads into the courses vector, so adding courses or
// destroying this object invalidates it.
const CrowdCourse* CrowdCourses::Find(std::int32_t id) const {
  for (const CrowdCourse& course : courses) {
    if (course.id == id) return &course;
  }
  return nullptr;
}

// Never returns less than 100, even with no courses. It takes the larger of finish and goal
// because the finish may lie up to 10 before the goal: 295 and 300 give 300. Each course must have
// a checkpoint for back() to be valid.
float CrowdCourses::FarthestZ() const {
  float z = 100.0f;
  for (const CrowdCourse& course : courses) z = std::max(z, std::max(course.finish, course.checkpoints.back().z));
  return z;
}

}  // namespace orvane
