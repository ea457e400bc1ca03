/*
 * Checks the course loader through its public results: the list of playable courses and the list
 * of error strings. One test loads the shipped courses and checks where they start and finish. The
 * other builds JSON text from a known good record with one field swapped, parses it, and expects
 * the bad record to cost exactly one error while its neighbours stay. The helper Course supplies
 * those records, so a new rule in the loader must still accept its unpatched output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/arcade/crowd/CrowdCourses.h"

namespace orvane {
namespace {

// A good course with one field replaced by `patch` ("name": value) when given.
std::string Course(int id, const std::string& patch = "") {
  // Each entry starts with its quoted name, because the patch is matched against the start of the
  // entry. The last checkpoint is at z 120 and the finish at 118.
  std::string fields[] = {
      "\"id\": " + std::to_string(id),
      "\"crowd\": 10",
      "\"checkpoints\": [{\"x\": 0, \"z\": -60}, {\"x\": 0, \"z\": 40}, {\"x\": 0, \"z\": 120}]",
      "\"rings\": [{\"x\": 2, \"z\": -30, \"count\": 6}]",
      "\"lanes\": [{\"z\": 10, \"from\": \"left\", \"minSpeed\": 6, \"maxSpeed\": 9, \"minWait\": 2, \"maxWait\": 4}]",
      "\"diamonds\": [{\"x\": 1, \"z\": 0}]",
      "\"bonuses\": []",
      "\"finish\": 118",
  };
  std::string out = "{";
  // The key is the patch up to its first colon, quotes included: `"crowd": 0` gives `"crowd"`,
  // which replaces the entry `"crowd": 10`. An empty patch gives an empty key that would match
  // every entry, hence the test for empty below.
  const std::string key = patch.substr(0, patch.find(':'));
  for (const std::string& f : fields) {
    if (out.size() > 1) out += ", ";
    out += !patch.empty() && f.rfind(key, 0) == 0 ? patch : f;
  }
  return out + "}";
}

TEST(CrowdCoursesTest, TheShippedCoursesLoadAndStartBehindTheHazardGate) {
  const CrowdCourses courses = CrowdCourses::LoadShipped();
  EXPECT_TRUE(courses.errors.empty());
  // Stops the test here if few courses loaded; over an empty list the loop below would pass
  // without checking anything.
  ASSERT_GE(courses.courses.size(), 3u);
  for (const CrowdCourse& c : courses.courses) {
    EXPECT_LT(c.checkpoints.front().z, 0.0f);
    EXPECT_NEAR(c.checkpoints.front().z, -60.0f, 2.0f);
    EXPECT_GE(c.finish, c.checkpoints.back().z - 10.0f);
  }
}

TEST(CrowdCoursesTest, ABadCourseIsRefusedByNameAndTheOthersStayPlayable) {
  struct Case {
    std::string patch;
    std::string reason;
  };
  // The reason also pins which rule answers: a start at z -45 is reported as a bad start, but one
  // at z -80 as off the course.
  const Case cases[] = {
      {"\"crowd\": 0", "needs a crowd of 1 to 200"},
      {"\"crowd\": \"ten\"", "needs a crowd of 1 to 200"},
      {"\"checkpoints\": [{\"x\": 0, \"z\": -60}]", "needs at least two checkpoints"},
      {"\"checkpoints\": [{\"x\": 0, \"z\": -45}, {\"x\": 0, \"z\": 40}]", "starts at z"},
      {"\"checkpoints\": [{\"x\": 0, \"z\": -80}, {\"x\": 0, \"z\": 40}]", "checkpoints 0 lies off the course"},
      {"\"checkpoints\": [{\"x\": 0, \"z\": -55}, {\"x\": 0, \"z\": -58}]", "do not run forward"},
      {"\"checkpoints\": [{\"x\": 9, \"z\": -60}, {\"x\": 0, \"z\": 40}]", "checkpoints 0 lies off the course"},
      {"\"rings\": [{\"x\": 0, \"z\": 0, \"count\": 0}]", "ring 0 needs 1 to 40 vagabonds"},
      {"\"rings\": [{\"x\": 0, \"z\": 0}]", "ring 0 is not a ring"},
      {"\"lanes\": [{\"z\": 10, \"from\": \"up\", \"minSpeed\": 6, \"maxSpeed\": 9, \"minWait\": 2, \"maxWait\": 4}]",
       "unknown side \"up\""},
      {"\"lanes\": [{\"z\": 10, \"from\": \"left\", \"minSpeed\": 9, \"maxSpeed\": 6, \"minWait\": 2, \"maxWait\": 4}]",
       "lane 0 has speeds"},
      {"\"lanes\": [{\"z\": 10, \"from\": \"left\", \"minSpeed\": 6, \"maxSpeed\": 9, \"minWait\": 0, \"maxWait\": 4}]",
       "lane 0 has waits"},
      {"\"diamonds\": [{\"x\": 1}]", "diamonds 0 is not a point"},
      {"\"bonuses\": {}", "has no list of bonuses"},
      {"\"finish\": 10", "finish line off its last stretch"},
      {"\"finish\": null", "has no finish"},
  };
  for (const Case& c : cases) {
    // The bad record sits between two good ones, so the test shows that parsing goes on after a
    // refusal. Records count from 0, so the message names record 1 with id 2.
    const std::string text = "{\"courses\": [" + Course(1) + ", " + Course(2, c.patch) + ", " + Course(3) + "]}";
    const CrowdCourses courses = CrowdCourses::Parse(text);
    ASSERT_EQ(courses.courses.size(), 2u) << c.patch;
    EXPECT_EQ(courses.courses[0].id, 1);
    EXPECT_EQ(courses.courses[1].id, 3);
    ASSERT_EQ(courses.errors.size(), 1u) << c.patch;
    EXPECT_NE(courses.errors[0].find("course record 1 (id 2)"), std::string::npos) << courses.errors[0];
    EXPECT_NE(courses.errors[0].find(c.reason), std::string::npos) << courses.errors[0];
  }
  // A repeated id and a record that is no object are refused too; malformed JSON refuses the file.
  const CrowdCourses repeated = CrowdCourses::Parse("{\"courses\": [" + Course(1) + ", " + Course(1) + ", 5]}");
  EXPECT_EQ(repeated.courses.size(), 1u);
  EXPECT_EQ(repeated.errors.size(), 2u);
  // In turn: cut-off JSON, empty text, courses given as an object, and a root that is an array.
  for (const char* text : {"{\"courses\": [", "", "{\"courses\": {}}", "[1, 2]"}) {
    const CrowdCourses broken = CrowdCourses::Parse(text);
    EXPECT_TRUE(broken.courses.empty());
    EXPECT_EQ(broken.errors.size(), 1u) << text;
  }
}

}  // namespace
}  // namespace orvane
