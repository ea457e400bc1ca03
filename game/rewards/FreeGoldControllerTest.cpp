/*
 * Checks free gold claims in a running game world: the first claim and its wait, a server clock
 * that differs from the device clock, and what answers other than OK change. The fixture collects
 * the flags raised by OnFreeGoldClaimed in claims, and the tests compare them, the user's gold,
 * the due time and the support log with what each claim should leave behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/TimeController.h"
#include "game/profile/ReturnCodes.h"
#include "game/rewards/FreeGoldController.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

class FreeGoldControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.started);
    ASSERT_NE(game.Registry().FreeGoldController.Get(), nullptr);
    // Keeps the results in order, so the vector's length also shows how often the event was
    // raised.
    FreeGold().OnFreeGoldClaimed.Subscribe([this](bool success) { claims.push_back(success); });
    // Drops lines logged during start-up, so HasSupportLine finds just what the test causes.
    game.supportLines.clear();
  }
  FreeGoldController& FreeGold() { return *game.Registry().FreeGoldController; }
  TimeController& Time() { return *game.Registry().TimeController; }

  GameWorld game;
  std::vector<bool> claims;
};

TEST_F(FreeGoldControllerTest, ANeverClaimedProfileClaimsAtOnceAndWaitsSixHoursOnTheDeviceClock) {
  // No server time yet: the time service of this build never answers.
  Time().SetServerTime(0);
  game.User().SetFreeGoldNextClaimTimestamp(0);
  game.User().SetGold(40);
  EXPECT_TRUE(FreeGold().IsFreeGoldClaimable());
  const int now = Time().GetClientUTCTimestamp();
  FreeGold().ClaimFreeGold();
  EXPECT_EQ(claims, std::vector<bool>{true});
  EXPECT_EQ(game.User().GetGold(), 140);
  // 360 minutes x 60 = 21600 s after the device time read before the claim.
  EXPECT_EQ(game.User().GetFreeGoldNextClaimTimestamp(), now + 21600);
  // Measured on the device clock until the server time is known, so it comes back.
  EXPECT_EQ(FreeGold().GetRemainingTimestampToNextFreeGold(), 21600);
  EXPECT_TRUE(game.HasSupportLine("Free Gold Claimed. Return Code: OK"));
  EXPECT_TRUE(game.HasSupportLine("Free Gold Claimed. Gold: 100"));

  // Not due: false, and nothing changes.
  FreeGold().ClaimFreeGold();
  EXPECT_EQ(claims, (std::vector<bool>{true, false}));
  EXPECT_EQ(game.User().GetGold(), 140);
  EXPECT_EQ(game.User().GetFreeGoldNextClaimTimestamp(), now + 21600);

  game.world.Clock().AdvanceSeconds(21600);
  EXPECT_TRUE(FreeGold().IsFreeGoldClaimable());
}

TEST_F(FreeGoldControllerTest, OnceTheServerTimeIsKnownTheDueTimeIsComparedWithIt) {
  game.User().SetFreeGoldNextClaimTimestamp(0);
  const int now = Time().GetClientUTCTimestamp();
  struct Case {
    int serverLag;  // how far the server clock is behind the device clock
    int remaining;
  };
  // The claim stamps now + 21600 on the device clock. A server 600 s behind has 22200 s to go, one
  // 600 s ahead has 21000.
  for (Case c : {Case{600, 21600 + 600}, Case{-600, 21600 - 600}, Case{0, 21600}}) {
    game.User().SetFreeGoldNextClaimTimestamp(0);
    Time().SetServerTime(now - c.serverLag);
    FreeGold().ClaimFreeGold();
    EXPECT_EQ(FreeGold().GetRemainingTimestampToNextFreeGold(), c.remaining) << c.serverLag;
    // Both server times are measured against now + 21600: one second before it the gold is not
    // claimable, exactly at it it is.
    Time().SetServerTime(now - c.serverLag + c.remaining - 1);
    EXPECT_FALSE(FreeGold().IsFreeGoldClaimable()) << c.serverLag;
    Time().SetServerTime(now - c.serverLag + c.remaining);
    EXPECT_TRUE(FreeGold().IsFreeGoldClaimable()) << c.serverLag;
  }
}

TEST_F(FreeGoldControllerTest, TheAnswerCodesGrantStampOrChangeNothing) {
  const int now = Time().GetClientUTCTimestamp();
  struct Case {
    ReturnCodes code;
    int serverTime;
    bool raised;
    int gold;
    int next;
  };
  for (Case c :
       {Case{ReturnCodes::AlreadyClaimed, now - 50, true, 10, now - 50 + 3000},
        // Without server time the remaining seconds count from the device clock.
        Case{ReturnCodes::AlreadyClaimed, 0, true, 10, now + 3000}, Case{ReturnCodes::InvalidHash, now, false, 10, 77},
        Case{ReturnCodes::InternalServerError, now, false, 10, 77}}) {
    claims.clear();
    game.User().SetGold(10);
    // 77 is a marker: finding it again afterwards shows that the answer left the due time alone.
    game.User().SetFreeGoldNextClaimTimestamp(77);
    Time().SetServerTime(c.serverTime);
    ClaimFreeGoldResponseDTO answer;
    answer.serverReturnCode = static_cast<std::int32_t>(c.code);
    // Sent with each code, but used just for AlreadyClaimed, where it is added to the clock: now -
    // 50 + 3000.
    answer.freeGoldRemainingClaimTimestamp = 3000;
    // Called directly, because ClaimFreeGold itself builds nothing but OK answers.
    FreeGold().OnClaimFreeGoldRequestComplete(answer);
    EXPECT_EQ(claims, std::vector<bool>{c.raised}) << ToString(c.code);
    EXPECT_EQ(game.User().GetGold(), c.gold) << ToString(c.code);
    EXPECT_EQ(game.User().GetFreeGoldNextClaimTimestamp(), c.next) << ToString(c.code);
    EXPECT_TRUE(game.HasSupportLine("Free Gold Claimed. Return Code: " + ToString(c.code)));
  }
  // None of these codes reaches the grant, so its log line must be missing after the whole loop.
  EXPECT_FALSE(game.HasSupportLine("Free Gold Claimed. Gold: 100"));
}

}  // namespace
