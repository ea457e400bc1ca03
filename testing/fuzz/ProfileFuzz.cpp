// The stored profile (the preference entry "current_user" and the file of the same name): parsed
// as the profile store parses it. A profile that loads must write a text that loads back to the
// same profile.
#include <optional>
#include <string>

#include "game/profile/User.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  std::string why;
  const std::optional<orvane::User> user = orvane::ParseUser(fuzz_support::Text(data, size), &why);
  if (!user) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  const std::string stored = orvane::SerializeUser(*user);
  const std::optional<orvane::User> back = orvane::ParseUser(stored, &why);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(orvane::SerializeUser(*back) == stored);
  return 0;
}
