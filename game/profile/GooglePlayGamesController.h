#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace orvane {

// Play Games sign-in, as far as the menu reaches it after a successful sync: the daily automatic
// sign-in. Sign-in is not in this build yet: the automatic sign-in is never due (with a log line)
// and a request answers false. A long-lived controller of the registry.
class GooglePlayGamesController : public engine::Component {
 public:
  bool ShouldConnectToGooglePlayGamesAutomatic() const;
  void ConnectToGooglePlayGamesAutomatic(std::function<void(bool)> onConnectToGooglePlayGamesAutomatic);
};

}  // namespace orvane
