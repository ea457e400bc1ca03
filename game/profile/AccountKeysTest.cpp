/*
 * Checks how a profile gets its account keys and device id, and when it reports an install. The
 * keys come from hashing an id with three configured suffixes, and the stored keys then form the
 * account's email and password. The install test runs against a scripted backend and counts
 * requests, since a report that should not be sent shows only there.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Settings.h"
#include "engine/storage/Preferences.h"
#include "game/core/CommonUtil.h"
#include "game/core/SessionDataController.h"
#include "game/profile/ProfileTestSupport.h"
#include "testing/BackendTestSupport.h"

namespace {

using namespace orvane;
using testing_support::BackendScript;

std::string Suffix(int n) {
  return engine::Settings::GetString(std::string(UserController::kAccountKeySuffixSettings[n]));
}

TEST(AccountKeysTest, KeysAreTheFirst62HexDigitsOfTheIdAndItsSuffix) {
  testing_support::ProfileWorld world;
  UserController& user = world.Start();
  // Checked first because empty suffixes would hash the same text three times and give three equal
  // keys.
  for (int n = 0; n < 3; ++n) ASSERT_EQ(Suffix(n).size(), 5u) << "suffix " << n + 1;

  std::string k1, k2, k3;
  user.GenerateAndReturnAppropriateKeys("device-7", k1, k2, k3);
  const std::string keys[] = {k1, k2, k3};
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(keys[n].size(), 62u);
    EXPECT_EQ(keys[n].find_first_not_of("0123456789abcdef"), std::string::npos);
    // SHA-256 gives 64 hex digits, so each key is the hash without its last two.
    EXPECT_EQ(keys[n], CommonUtil::ComputeSha256Hash("device-7" + Suffix(n)).substr(0, 62));
  }
  // A set drops duplicates, so a size of 3 means that no two keys are equal.
  EXPECT_EQ(std::set<std::string>(std::begin(keys), std::end(keys)).size(), 3u) << "one key per suffix";

  std::string again1, again2, again3;
  user.GenerateAndReturnAppropriateKeys("device-7", again1, again2, again3);
  EXPECT_EQ(again1 + again2 + again3, k1 + k2 + k3) << "equal ids give equal keys";
  user.GenerateAndReturnAppropriateKeys("device-8", again1, again2, again3);
  EXPECT_NE(again1, k1);

  // The first two keys are joined as they are around the @ sign, and the password is its key
  // unchanged.
  EXPECT_EQ(UserController::CreateAndReturnUserEmailFromKeys("abc", "def"), "abc@def.com");
  EXPECT_EQ(UserController::CreateAndReturnUserPasswordFromKeys("pw"), "pw");
}

TEST(AccountKeysTest, ANewProfileHasNoKeysUntilTheyAreStored) {
  testing_support::ProfileWorld world;
  UserController& user = world.Start();
  EXPECT_FALSE(user.IsUserHaveEmailPassword());
  EXPECT_EQ(user.GetUserId(), "");
  EXPECT_FALSE(user.IsUserRegistered());

  // Two keys would already make an email address, but the password comes from the third, so the
  // account still counts as incomplete.
  user.SetUserEmailPassword("k1", "k2", "");
  EXPECT_FALSE(user.IsUserHaveEmailPassword()) << "all three keys are needed";
  user.SetUserEmailPassword("k1", "k2", "k3");
  EXPECT_TRUE(user.IsUserHaveEmailPassword());
  EXPECT_EQ(user.GetUserEmail(), "k1@k2.com");
  EXPECT_EQ(user.GetUserPassword(), "k3");
  // The save is flushed before Preferences is read, so the check sees the persisted profile and
  // not just the one in memory.
  user.FlushPendingSave();
  const auto stored = ParseUser(engine::Preferences::GetString("current_user"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Key3, "k3");
}

TEST(AccountKeysTest, ZeroOrEmptyAdvertisingIdsGiveFreshGuidsOthersPassThrough) {
  testing_support::ProfileWorld world;
  UserController& user = world.Start();
  std::set<std::string> guids;
  // Each form appears twice, so four distinct results show that even a repeated input is not
  // answered from an earlier GUID.
  for (const char* id : {"", "00000000-0000-0000-0000-000000000000", "", "00000000-0000-0000-0000-000000000000"}) {
    const std::string made = user.GetDeviceUniqueIdFromAdvertisingIdentifier(id);
    // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(made.size(), 36u);
    EXPECT_NE(made, id);
    guids.insert(made);
  }
  EXPECT_EQ(guids.size(), 4u) << "a new GUID on every call";
  // The second id differs from the zero id only in its last digit, and "x" is no GUID at all. Both
  // come back unchanged, so only the empty and all-zero forms are replaced.
  for (const char* id : {"38400000-8cf0-11bd-b23e-10b96e40000d", "00000000-0000-0000-0000-000000000001", "x"}) {
    EXPECT_EQ(user.GetDeviceUniqueIdFromAdvertisingIdentifier(id), id);
  }
}

// The install report goes once per profile, only with a real advertising identifier, and only an
// accepted answer marks it sent.
TEST(AccountKeysTest, TheInstallReportIsSentUntilTheBackendAcceptsIt) {
  testing_support::BackendWorld w;
  auto* session = w.profile.registry->GetGameObject()->AddComponent<SessionDataController>();
  w.profile.registry->SessionDataController = session;
  UserController& user = w.profile.Start();
  const char* kPath = "/app/sendGameInstallRequest";

  for (const char* id : {"", "00000000-0000-0000-0000-000000000000"}) {
    session->AdvertisingIdentifier = id;
    user.SendGameInstallRequest();
  }
  // The steps let a wrongly sent request arrive before the count of zero is checked.
  w.world().Step(3);
  EXPECT_EQ(w.backend.RequestCount(kPath), 0u);

  session->AdvertisingIdentifier = "38400000-8cf0-11bd-b23e-10b96e40000d";
  BackendScript refused;
  refused.code = 28;
  // The script covers only the next request, so the later attempt gets the backend's ordinary
  // accepting answer.
  w.backend.ScriptNext(kPath, refused);
  user.SendGameInstallRequest();
  ASSERT_TRUE(w.StepUntil([&] { return w.network->LastExchange() && w.network->LastExchange()->IsDone(); }));
  // One further step after the exchange is done gives the controller time to handle the answer
  // before its flag is read.
  w.world().Step();
  EXPECT_EQ(w.backend.RequestCount(kPath), 1u);
  EXPECT_FALSE(user.GetIsInstallRequestSent());
  EXPECT_EQ(w.backend.LastBody(kPath).at("adId"), "38400000-8cf0-11bd-b23e-10b96e40000d");

  // The refusal left the flag unset, so this call sends again.
  user.SendGameInstallRequest();
  ASSERT_TRUE(w.StepUntil([&] { return user.GetIsInstallRequestSent(); }));
  user.SendGameInstallRequest();
  w.world().Step(5);
  // Three calls with a real identifier make two requests: one refused, one accepted, and none once
  // the flag is set.
  EXPECT_EQ(w.backend.RequestCount(kPath), 2u);
}

}  // namespace
