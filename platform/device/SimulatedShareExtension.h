#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/device/ShareExtension.h"

namespace platform {

// One share the game asked for, with its four arguments.
struct SharedText {
  ShareContext context;
  std::string title;
  std::string text;
  std::string chooserTitle;
};

// The share sheet of headless runs, tests and the desktop: nothing leaves the process; every
// share is recorded with one log line naming its title and length (never the text, which carries
// the player's invite link). The desktop front end follows OnShared to put the text on the
// clipboard and show it.
class SimulatedShareExtension : public ShareExtension {
 public:
  void ShareText(const ShareContext& context, const std::string& title, const std::string& text,
                 const std::string& chooserTitle) override;

  const std::vector<SharedText>& Shares() const { return shares_; }
  void Clear() { shares_.clear(); }
  // Called with each share as it is recorded (the desktop's overlay); empty for none.
  std::function<void(const SharedText&)> OnShared;

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedShareExtension* Current() { return CurrentSimulated(); }

 private:
  std::vector<SharedText> shares_;
};

}  // namespace platform
