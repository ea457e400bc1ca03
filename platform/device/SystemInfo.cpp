/*
 * Builds short device descriptions from the system's uname call, with fixed fallback words when it
 * fails or leaves a field empty.
 */
#include "platform/device/SystemInfo.h"

#include <sys/utsname.h>

namespace platform {

std::string SystemInfo::OperatingSystem() {
  utsname info{};
  if (uname(&info) != 0) return "Linux";
  std::string text = info.sysname;
  if (text.empty()) text = "Linux";
  // An empty field is skipped together with its space, so no stray blank is left.
  if (info.release[0] != '\0') text += std::string(" ") + info.release;
  if (info.machine[0] != '\0') text += std::string(" ") + info.machine;
  return text;
}

std::string SystemInfo::DeviceModel() {
  utsname info{};
  if (uname(&info) != 0 || info.machine[0] == '\0') return "Unknown";
  return info.machine;
}

}  // namespace platform
