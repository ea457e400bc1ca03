#pragma once
#include <string>

namespace orvane {

// What Tenjin's deferred deep link tells about the install.
struct TenjinAttributionDTO {
  bool clicked_tenjin_link = false;
  bool is_first_session = false;
  std::string ad_network;
  std::string campaign_id;
  std::string advertising_id;
  std::string deferred_deeplink_url;
};

}  // namespace orvane
