/*
 * Checks that a grant to a type the profile lacks starts from the initial three, while a held type
 * only gains the amount. Gold must stay the same, and each grant must raise PowerUpBought in call
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/gameplay/PowerUpController.h"
#include "game/monetisation/MonetisationTestSupport.h"

using namespace orvane;
using orvane::testing_monetisation::StartedGame;

namespace {

// Reads the profile directly, because the controller's look-up would create a missing entry. A
// result of -1 tells a missing entry from an empty stock.
std::int32_t Stock(const UserController& user, PowerUpTypes type) {
  for (const PowerUpDTO& entry : user.GetPowerUpList()) {
    if (entry.powerUpType == type) return entry.powerUpAmount;
  }
  return -1;
}

TEST(PowerUpControllerTest, AGrantWithoutGoldCreatesAMissingTypeWithThreeFirst) {
  StartedGame game;
  UserController& user = game.User();
  PowerUpController& powerUps = *game.Registry().PowerUpController;
  std::vector<PowerUpTypes> bought;
  powerUps.PowerUpBought.Subscribe([&](PowerUpTypes type) { bought.push_back(type); });
  // Magnet is left out on purpose and ends at 3 + 2 = 5; Hint goes from 1 to 3. The delta is
  // emptied so that it holds only what the grants record.
  user.SetPowerUpList({{PowerUpTypes::Hint, 1}});
  user.SetPowerUpListDelta({});
  const int gold = user.GetGold();
  powerUps.BuyPowerUpWithoutGold(PowerUpTypes::Magnet, 2);
  powerUps.BuyPowerUpWithoutGold(PowerUpTypes::Hint, 2);
  EXPECT_EQ(Stock(user, PowerUpTypes::Magnet), 5);
  EXPECT_EQ(Stock(user, PowerUpTypes::Hint), 3);
  EXPECT_EQ(user.GetGold(), gold);
  EXPECT_EQ(bought, (std::vector<PowerUpTypes>{PowerUpTypes::Magnet, PowerUpTypes::Hint}));
  const auto& delta = user.GetPowerUpListDelta();
  const auto magnet = std::find_if(delta.begin(), delta.end(), [](const PowerUpDTO& d) { return d.powerUpType == PowerUpTypes::Magnet; });
  ASSERT_NE(magnet, delta.end());
  EXPECT_EQ(magnet->powerUpAmount, 5);
}

}  // namespace
