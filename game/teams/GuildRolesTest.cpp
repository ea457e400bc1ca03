/*
 * Checks the team permission rules against a table of actor and target pairs, then how the badge
 * controller turns ids into picture names. The role tests build their data with Team, so a name
 * that is neither "lead" nor the given co-leader reads as a plain member. The badge test also
 * reads the sprite sheet under ORVANE_ASSETS_DIR, which the build must define.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "game/teams/GuildBadgeController.h"
#include "game/teams/GuildRoles.h"

namespace orvane {
namespace {

GuildDTO Team(const std::string& coLeader) {
  GuildDTO team;
  team.leaderMemberId = "lead";
  team.coLeaderMemberId = coLeader;
  return team;
}

TEST(GuildRolesTest, WhoMayDoWhatOnWhichRow) {
  const GuildDTO team = Team("co");
  struct Case {
    const char* actor;
    const char* target;
    bool kick, promote, demote;
  };
  // The row "lead" on "co" expects true, false, true: a co-leader can be kicked or demoted, but
  // not promoted again.
  const Case cases[] = {
      {"lead", "plain", true, true, false},    {"lead", "co", true, false, true},
      {"lead", "lead", false, false, false},   {"co", "plain", true, false, false},
      {"co", "co", false, false, false},       {"co", "lead", false, false, false},
      {"plain", "other", false, false, false}, {"plain", "co", false, false, false},
      {"plain", "lead", false, false, false},  {"plain", "plain", false, false, false},
  };
  for (const Case& c : cases) {
    // Names the pair in a failure message, as all rows share the same three expectations.
    SCOPED_TRACE(std::string(c.actor) + " on " + c.target);
    EXPECT_EQ(GuildRoles::CanKick(team, c.actor, c.target), c.kick);
    EXPECT_EQ(GuildRoles::CanPromote(team, c.actor, c.target), c.promote);
    EXPECT_EQ(GuildRoles::CanDemote(team, c.actor, c.target), c.demote);
  }
  struct TeamCase {
    const char* actor;
    bool settings;
  };
  for (const TeamCase c : {TeamCase{"lead", true}, TeamCase{"co", true}, TeamCase{"plain", false}}) {
    EXPECT_EQ(GuildRoles::CanChangeSettings(team, c.actor), c.settings) << c.actor;
    EXPECT_EQ(GuildRoles::CanHandleApplications(team, c.actor), c.settings) << c.actor;
    EXPECT_TRUE(GuildRoles::CanLeave(team, c.actor));
  }
}

TEST(GuildRolesTest, WithoutACoLeaderAnEmptyIdIsAPlainMemberAndPromotingAsksNothing) {
  const GuildDTO team = Team("");
  EXPECT_EQ(GuildRoles::RoleOf(team, ""), GuildRoles::Role::Member);
  EXPECT_FALSE(GuildRoles::PromoteNeedsQuestion(team));
  EXPECT_TRUE(GuildRoles::PromoteNeedsQuestion(Team("co")));
  EXPECT_TRUE(GuildRoles::CanPromote(team, "lead", "x"));
}

TEST(GuildBadgeControllerTest, BadgeIdsPickTheirPictureAndBadIdsARandomOne) {
  // A fixed seed makes draws from this generator repeat from run to run.
  engine::Random::InitState(7);
  GuildBadgeController badges;
  EXPECT_EQ(badges.GetTotalBadgeCount(), 80);
  EXPECT_EQ(badges.GetAppropriateBadge(1), "GuildBadge1");
  EXPECT_EQ(badges.GetAppropriateBadge(80), "GuildBadge80");
  // 0 and 81 are the nearest ids outside 1 to 80; -3 covers negative input.
  for (int id : {0, -3, 81}) {
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i) {
      const std::string& sprite = badges.GetAppropriateBadge(id);
      // With position 0, rfind can match only at the start, which makes this a prefix test.
      EXPECT_EQ(sprite.rfind("GuildBadge", 0), 0u);
      drawn.insert(sprite);
    }
    // Two different pictures within 40 draws are enough to pass; repeats are allowed.
    EXPECT_GT(drawn.size(), 1u) << id << " draws a different picture each time";
  }
  std::set<int> ids;
  // 2000 draws over 80 ids average 25 each, so an even draw is very unlikely to miss one.
  for (int i = 0; i < 2000; ++i) {
    const int id = badges.GetRandomBadgeId();
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 80);
    ids.insert(id);
    EXPECT_EQ(badges.GetAppropriateBadge(id), "GuildBadge" + std::to_string(id));
  }
  EXPECT_EQ(ids.size(), 80u) << "every badge can be drawn";

  // Every picture is on the UI sheet, each one different.
  std::ifstream file(std::string(ORVANE_ASSETS_DIR) + "/ui/sprites.json");
  const engine::Json sheet = engine::Json::parse(file);
  std::set<std::string> looks;
  for (int id = 1; id <= badges.GetTotalBadgeCount(); ++id) {
    const std::string& name = badges.GetAppropriateBadge(id);
    ASSERT_TRUE(sheet["sprites"].contains(name)) << name;
    // Compares sheet entries by their dumped text: two names with the same entry would collapse
    // into one, and the count would fall below 80.
    looks.insert(sheet["sprites"][name].dump());
  }
  EXPECT_EQ(looks.size(), 80u);
}

}  // namespace
}  // namespace orvane
