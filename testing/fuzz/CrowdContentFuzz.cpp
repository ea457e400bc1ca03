// The crowd runner's course and skin files, from one input: every course it keeps has a crowd,
// at least two checkpoints running forward from a start behind z = 0, rings of 1 to 40 and lanes
// with ordered bounds; every skin kept names a known skin and rarity and a plain model name; every
// refused record left a reason.
#include <string>
#include <string_view>

#include "game/arcade/crowd/CrowdCourses.h"
#include "game/arcade/crowd/SkinConfig.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text = fuzz_support::Text(data, size);
  const orvane::CrowdCourses courses = orvane::CrowdCourses::Parse(text);
  for (const orvane::CrowdCourse& c : courses.courses) {
    FUZZ_CHECK(c.crowd >= 1 && c.crowd <= 200);
    FUZZ_CHECK(c.checkpoints.size() >= 2);
    FUZZ_CHECK(c.checkpoints.front().z < 0.0f);
    for (std::size_t i = 1; i < c.checkpoints.size(); ++i) FUZZ_CHECK(c.checkpoints[i].z > c.checkpoints[i - 1].z);
    for (const orvane::CrowdCourseRing& r : c.rings) FUZZ_CHECK(r.count >= 1 && r.count <= 40);
    for (const orvane::CrowdCourseLane& l : c.lanes) {
      FUZZ_CHECK(l.minSpeed > 0.0f && l.maxSpeed >= l.minSpeed);
      FUZZ_CHECK(l.minWait > 0.0f && l.maxWait >= l.minWait);
    }
    FUZZ_CHECK(courses.Find(c.id) == &c);
  }
  for (const std::string& e : courses.errors) FUZZ_CHECK(!e.empty());
  const orvane::SkinConfigs skins = orvane::SkinConfigs::Parse(text);
  for (const orvane::SkinConfig& s : skins.skins) {
    FUZZ_CHECK(s.SkinType != orvane::SkinTypes::None && orvane::IsDefined(s.SkinType));
    FUZZ_CHECK(orvane::IsDefined(s.SkinRarityType));
    FUZZ_CHECK(!s.SkinPrefabName.empty() && s.SkinPrefabName.find('/') == std::string::npos);
  }
  for (const orvane::SkinRarityConfig& r : skins.rarities) FUZZ_CHECK(r.DiamondCost >= 0);
  for (const std::string& e : skins.errors) FUZZ_CHECK(!e.empty());
  return 0;
}
