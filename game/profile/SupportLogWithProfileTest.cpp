/*
 * Checks what the support log takes from the profile and the session: the tag string chosen by
 * level, payer state and total payment, and the player's details in the header of the export. The
 * fixture starts the profile, then registers the session data and steps the world once, so both
 * sources are in place before a test asks the log for anything.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/crypto/Base64.h"
#include "engine/storage/PersistentFiles.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "game/profile/ProfileTestSupport.h"

// The support log reads the player's details from the profile, which hands them in when it starts.

using orvane::SupportLogController;

namespace {

// A file that cannot be read gives an empty text, so a failed export shows up in the assertions on
// its content.
std::string FileText(const char* name) { return engine::PersistentFiles::ReadAllText(name).value_or(""); }

// With the profile store and the session data in place.
class SupportLogWithProfileTest : public ::testing::Test {
 protected:
  SupportLogWithProfileTest() {
    profile.Start();
    session = profile.registry->GetGameObject()->AddComponent<orvane::SessionDataController>();
    profile.registry->SessionDataController = session;
    profile.world.Step();
  }
  testing_support::ProfileWorld profile;
  orvane::SessionDataController* session = nullptr;
};

// The cases sit on both sides of each limit: 500 and 501, 2000 and 2001, 9.99 and 10. The tag for
// levels above 2000 replaces the one above 500, while the tag for a total of 10 joins the payer's
// tag.
TEST_F(SupportLogWithProfileTest, TagsFollowThePlayer) {
  struct Case {
    int level;
    bool payer;
    float paid;
    const char* tags;
  };
  // clang-format off
  const Case cases[] = {
      {500, false, 0, "#orvane#a2nd3"},
      {501, false, 0, "#orvane#t8ghd#a2nd3"},
      {2000, false, 0, "#orvane#t8ghd#a2nd3"},
      {2001, false, 0, "#orvane#h5erw#a2nd3"},
      {1, true, 9.99f, "#orvane#g9r3u#a2nd3"},
      {1, true, 10.0f, "#orvane#g9r3u#grgrgr#a2nd3"},
  };
  // clang-format on
  float paidSoFar = 0;
  for (const Case& c : cases) {
    profile.user->SetUserLevel(c.level);
    profile.user->SetIsPayer(c.payer);
    // All cases share one profile and payments can be added but not set, so just the missing part
    // is added: 9.99 first, then the step up to 10.
    if (c.paid > paidSoFar) {
      profile.user->AddTotalPaymentAmount(c.paid - paidSoFar);
      paidSoFar = c.paid;
    }
    EXPECT_EQ(profile.supportLog->GetTagString(), c.tags) << c.level << " " << c.payer << " " << c.paid;
  }
}

TEST_F(SupportLogWithProfileTest, ExportHeaderNamesThePlayer) {
  profile.user->SetNickname("Orvanaut");
  profile.user->SetUserLevel(42);
  session->AdvertisingIdentifier = "38400000-8cf0-11bd-b23e-10b96e40000d";
  // The return value is not needed: the call also writes the export file, which is what the test
  // decodes.
  profile.supportLog->GetBase64ProgressData();
  std::optional<std::string> text = engine::Base64Decode(FileText(SupportLogController::kExportFileName));
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("\n\nUsername: Orvanaut\n\nLevel: 42\n\nATT Status: Authorized\n\n"), std::string::npos);
  // The status line follows the identifier held by the session at the time of the export, so the
  // file has to be written and read again after the change.
  session->AdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";
  profile.supportLog->GetBase64ProgressData();
  text = engine::Base64Decode(FileText(SupportLogController::kExportFileName));
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("ATT Status: NotDetermined"), std::string::npos);
}

}  // namespace
