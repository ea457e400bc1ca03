// The attribution SDK's conversion data, read as the AppsFlyer wrapper reads it: whatever the
// bytes, reading never throws, the tracker type is one the game knows (never None), and a referrer
// id comes only from an object whose "is_first_launch" is a JSON true.
#include <string>

#include "engine/core/Json.h"
#include "game/monetisation/AppsFlyerController.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string text(fuzz_support::Text(data, size));
  const orvane::TrackerTypes tracker = orvane::AppsFlyerController::TrackerTypeFromConversionData(text);
  FUZZ_CHECK(tracker == orvane::TrackerTypes::Organic || tracker == orvane::TrackerTypes::Google ||
             tracker == orvane::TrackerTypes::Facebook);
  const std::string referrer = orvane::AppsFlyerController::ReferrerIdFromConversionData(text);
  if (!referrer.empty()) {
    const std::optional<engine::Json> json = engine::ParseJson(text);
    FUZZ_CHECK(json && json->is_object() && json->contains("is_first_launch") &&
               json->at("is_first_launch").is_boolean() && json->at("is_first_launch").get<bool>());
  }
  return 0;
}
