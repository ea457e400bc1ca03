#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One traffic lane of a course: depth, which side its cars start from, their speeds and waits.
struct CrowdCourseLane {
  float z = 0.0f;
  bool fromLeft = true;
  float minSpeed = 8.0f;
  float maxSpeed = 12.0f;
  float minWait = 2.0f;
  float maxWait = 4.0f;
};

struct CrowdCoursePoint {
  float x = 0.0f;
  float z = 0.0f;
};

struct CrowdCourseRing {
  float x = 0.0f;
  float z = 0.0f;
  std::int32_t count = 0;
};

// One course of the crowd runner: the checkpoints it runs through (the first is the start, the
// last the goal), the vagabond rings, traffic lanes, diamonds and bonuses along it, and the
// finish line.
struct CrowdCourse {
  std::int32_t id = 0;
  std::int32_t crowd = 10;  // members at the start, leader included
  std::vector<CrowdCoursePoint> checkpoints;
  std::vector<CrowdCourseRing> rings;
  std::vector<CrowdCourseLane> lanes;
  std::vector<CrowdCoursePoint> diamonds;
  std::vector<CrowdCoursePoint> bonuses;
  float finish = 0.0f;  // z of the finish line
};

// The courses of assets/arcade/CrowdCourses.json ({"courses": [...]}) and the reasons any was
// refused. A course that is not an object, lacks a member, has fewer than two checkpoints, starts
// outside [-66, -50] or not behind z = 0, puts anything off the course's width, a ring of 1 to 40,
// a lane with bounds the wrong way round or not positive, or its finish before its last
// checkpoint's approach, is refused with a line naming it; the others stay playable. Malformed
// JSON refuses the whole file with one line.
struct CrowdCourses {
  static constexpr float kHalfWidth = 6.0f;  // the course's walkable half width
  static constexpr float kStartMinZ = -66.0f;
  static constexpr float kStartMaxZ = -50.0f;
  static constexpr float kLongestZ = 600.0f;
  static constexpr float kCheckpointY = 0.8f;  // members stand 0.8 below their start checkpoint

  std::vector<CrowdCourse> courses;
  std::vector<std::string> errors;

  static CrowdCourses Parse(std::string_view text);
  static CrowdCourses LoadShipped();
  const CrowdCourse* Find(std::int32_t id) const;
  // The farthest z any course reaches (the floor is baked this long).
  float FarthestZ() const;
};

}  // namespace orvane
