// Tenjin's deferred deep-link answer, a dictionary of texts: the input's lines are its entries
// ("key=value"). Whatever they hold, reading never throws, the two flags are true only for the
// text "true" in any case, and the copied fields are the answer's own values.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>

#include "game/monetisation/TenjinController.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {
bool IsTrue(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s == "true";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  std::map<std::string, std::string> answer;
  std::istringstream lines{std::string(fuzz_support::Text(data, size))};
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    answer[line.substr(0, eq)] = line.substr(eq + 1);
  }
  const orvane::VexoLogController log(orvane::VexoLogLevels::Log, "TenjinController");
  const orvane::TenjinAttributionDTO dto = orvane::TenjinController::ReadDeferredDeeplink(answer, log);
  auto value = [&answer](const char* key) {
    auto it = answer.find(key);
    return it != answer.end() ? it->second : std::string();
  };
  FUZZ_CHECK(dto.clicked_tenjin_link == IsTrue(value("clicked_tenjin_link")));
  FUZZ_CHECK(dto.is_first_session == IsTrue(value("is_first_session")));
  FUZZ_CHECK(dto.ad_network == value("ad_network"));
  FUZZ_CHECK(dto.campaign_id == value("campaign_id"));
  FUZZ_CHECK(dto.advertising_id == value("advertising_id"));
  FUZZ_CHECK(dto.deferred_deeplink_url == value("deferred_deeplink_url"));
  return 0;
}
