#pragma once
#include <string>
#include <vector>

#include "platform/device/EmailComposer.h"

namespace platform {

// One mail the game asked to compose.
struct ComposedEmail {
  std::string address;
  std::string subject;
  std::string body;
  std::string attachmentPath;
};

// The composer of headless runs, tests and the desktop: nothing leaves the process; every mail is
// recorded, and one log line names its subject, address and attachment (never the body, which
// carries the player's support tag).
class SimulatedEmailComposer : public EmailComposer {
 public:
  void SendEmailWithAttachment(const std::string& address, const std::string& subject, const std::string& body,
                               const std::string& attachmentPath) override;

  const std::vector<ComposedEmail>& Mails() const { return mails_; }
  void Clear() { mails_.clear(); }

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedEmailComposer* Current() { return CurrentSimulated(); }

 private:
  std::vector<ComposedEmail> mails_;
};

}  // namespace platform
