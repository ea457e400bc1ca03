#pragma once
#include <string>
#include <utility>

#include "platform/channel/ChannelCoreService.h"

namespace platform {

// The channel's core service of headless runs, tests and the desktop: counts the pages opened and
// answers a fixed device id that a test may change.
class SimulatedChannelCoreService final : public ChannelCoreService {
 public:
  static constexpr const char* kDefaultDeviceId = "simulated-channel-device";

  void OpenPrivacyPolicy() override { ++privacyPolicyOpenCount_; }
  void OpenUserAgreementWebPage() override { ++userAgreementOpenCount_; }
  std::string DeviceId() override { return deviceId_; }

  void SetDeviceId(std::string deviceId) { deviceId_ = std::move(deviceId); }
  int PrivacyPolicyOpenCount() const { return privacyPolicyOpenCount_; }
  int UserAgreementOpenCount() const { return userAgreementOpenCount_; }

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedChannelCoreService* Current() { return CurrentSimulated(); }

 private:
  std::string deviceId_ = kDefaultDeviceId;
  int privacyPolicyOpenCount_ = 0;
  int userAgreementOpenCount_ = 0;
};

}  // namespace platform
