#pragma once
#include <string>

namespace platform {

// Facts about the device the game runs on.
class SystemInfo {
 public:
  // The operating system's own description: its name, release and machine ("Linux 6.1.0-18-amd64
  // x86_64"); "Linux" alone when the system does not say more.
  static std::string OperatingSystem();
  // The device's model as the system names its machine ("x86_64"); "Unknown" when it does not say.
  static std::string DeviceModel();
};

}  // namespace platform
