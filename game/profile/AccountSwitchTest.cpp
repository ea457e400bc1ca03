/*
 * Checks that switching to another account replaces the local profile with the server's data and
 * leaves no old change waiting for upload. The fixture first fills a profile with values that
 * differ from the server response, so leftovers are visible. The tests then read the values, the
 * delta companions, the log lines and the stored profile, and call CheckDefaultVariables again to
 * stand in for a later start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/core/SessionDataController.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/UserDataServerResponseDTO.h"

namespace {

using namespace orvane;

class AccountSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session controller is registered and the log listener attached before the world starts,
    // so both are in place from the first start onwards.
    world.registry->SessionDataController = session =
        world.registry->GetGameObject()->AddComponent<SessionDataController>();
    world.supportLog->OnLineLogged.Subscribe([this](const std::string& line) { lines.push_back(line); });
    user = &world.Start();
    // The profile on the phone before the switch, with changes not yet uploaded.
    user->SetUserLevel(30);
    // Gold, power-ups, usage and packs are changed through the controller so that there are
    // pending changes which the switch has to drop.
    user->AddGold(900);
    user->SetNickname("Local");
    user->SetTotalPlayTime(77);
    user->IncreasePowerUpAmount(PowerUpTypes::Magnet, 4);
    user->IncreasePowerUpUsageAmount(PowerUpTypes::Hint, 2);
    user->AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack3);
    user->SetIsLoggedInWithGameCenter(false);
  }
  // The level of 12, gold of 40 and Hint stock of 7 are unlike the local values, and the empty
  // nickname tests that an empty server value still replaces "Local".
  UserDataServerResponseDTO Other() const {
    UserDataServerResponseDTO d;
    d.deviceUniqueId = "other-device-1234";
    d.nickname = "";
    d.currentLevel = 12;
    d.gold = 40;
    d.gameCenterId = "gc-7";
    d.powerUps = {{PowerUpTypes::Hint, 7}};
    return d;
  }
  // Matches any part of a line, so it can prove both that a shortened id was logged and that the
  // full one was not.
  bool Logged(const std::string& part) const {
    for (const auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  testing_profile::ProfileWorld world;
  SessionDataController* session = nullptr;
  UserController* user = nullptr;
  std::vector<std::string> lines;
};

TEST_F(AccountSwitchTest, TheProfileIsRebuiltFromTheOtherAccount) {
  // Taken before the switch, since only a comparison with the old number shows that the profile
  // was replaced.
  const std::uint64_t generation = user->ProfileGeneration();
  user->SwitchLocalUserDataWithServerResponse(Other());

  EXPECT_NE(user->ProfileGeneration(), generation);
  EXPECT_EQ(user->GetNickname(), "") << "the server's nickname, even when empty";
  EXPECT_EQ(user->GetUserLevel(), 12);
  EXPECT_EQ(user->GetGold(), 40);
  EXPECT_EQ(user->GetTotalPlayTime(), 0) << "what the backend does not hold starts anew";
  EXPECT_EQ(user->GetGameCenterId(), "gc-7");
  EXPECT_FALSE(user->GetIsLoggedInWithGameCenter()) << "the switch leaves the Game Center sign-in alone";
  // The server's list replaces the local one entirely: the Magnets added in SetUp are gone and are
  // not merged with the 7 Hints.
  EXPECT_EQ(user->GetPowerUpList(), (std::vector<PowerUpDTO>{{PowerUpTypes::Hint, 7}}));
  ASSERT_TRUE(user->GetReachLevelQuest().has_value());
  EXPECT_EQ(user->GetReachLevelQuest()->requiredLevel, 15);

  std::string k1, k2, k3;
  // The expected keys are derived from the server's device id, which ties the stored email and
  // password to the other account.
  user->GenerateAndReturnAppropriateKeys("other-device-1234", k1, k2, k3);
  EXPECT_TRUE(user->IsUserHaveEmailPassword());
  EXPECT_EQ(user->GetUserEmail(), k1 + "@" + k2 + ".com");
  EXPECT_EQ(user->GetUserPassword(), k3);

  // Every companion is empty: nothing of the old profile goes up as a change of the new one.
  EXPECT_EQ(user->GetGoldDelta(), 0);
  EXPECT_EQ(user->GetSessionCountDelta(), 0);
  EXPECT_EQ(user->GetFullLifeTimestampDelta(), 0);
  EXPECT_TRUE(user->GetLevelsDelta().empty());
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
  EXPECT_TRUE(user->GetPowerUpUsageListDelta().empty());
  EXPECT_TRUE(user->GetPairMatchPackInventoryDelta().empty());
  EXPECT_TRUE(user->GetLifeInventoryDelta().empty());

  // Only the first eight characters of the device id, "other-de", may appear in the log.
  EXPECT_TRUE(Logged("Device Unique Id After Switch User Data From Server: other-de"));
  EXPECT_FALSE(Logged("other-device-1234"));
  EXPECT_FALSE(Logged(k1)) << "keys are never logged";

  // Saved forced; the next start finds the switched profile and seeds no companion.
  EXPECT_TRUE(user->HasPendingSave());
  user->FlushPendingSave();
  const auto stored = ParseUser(engine::Preferences::GetString("current_user"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Level, 12);
  EXPECT_EQ(stored->Key2, k2);
  // A start may fill in defaults, and a companion seeded here would later go up as a change the
  // player never made.
  user->CheckDefaultVariables();
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
}

// An account whose backend copy holds no power-ups keeps the new profile's starting stock, and its
// companion stays empty at every later start.
TEST_F(AccountSwitchTest, AnAccountWithoutPowerUpsKeepsTheStartingStockWithoutAChange) {
  UserDataServerResponseDTO d = Other();
  d.powerUps.clear();
  // Without a device id in the response, the switch falls back on the session's advertising
  // identifier, which therefore has to be set before the call.
  d.deviceUniqueId.clear();
  session->AdvertisingIdentifier = "38400000-8cf0-11bd-b23e-10b96e40000d";
  user->SwitchLocalUserDataWithServerResponse(d);
  EXPECT_EQ(user->GetDeviceUniqueId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
  ASSERT_EQ(user->GetPowerUpList().size(), 4u);
  // SetUp added 4 Magnets, so an equal amount of 3 in all four entries shows a new profile's stock
  // and not the old one.
  for (const PowerUpDTO& entry : user->GetPowerUpList()) EXPECT_EQ(entry.powerUpAmount, 3);
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
  user->CheckDefaultVariables();
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
  std::string k1, k2, k3;
  user->GenerateAndReturnAppropriateKeys("38400000-8cf0-11bd-b23e-10b96e40000d", k1, k2, k3);
  // The password follows from the fallback identifier too, so device id and keys belong together.
  EXPECT_EQ(user->GetUserPassword(), k3);
}

}  // namespace
