#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/SystemActions.h"

namespace platform {

// One request to the operating system, as the simulated phone recorded it.
struct SystemActionRequest {
  enum class Kind : std::uint8_t { MoveTaskToBack, OpenUrl };
  Kind kind = Kind::MoveTaskToBack;
  std::string url;  // OpenUrl only
  double time = 0;  // real seconds since the engine started
};

// The system of headless runs and tests: nothing leaves the process, every request is recorded.
// The desktop front end records the same way and also acts on its window.
class SimulatedSystemActions : public SystemActions {
 public:
  void MoveTaskToBack() override;
  void OpenUrl(const std::string& url) override;

  const std::vector<SystemActionRequest>& Requests() const { return requests_; }
  int CountOf(SystemActionRequest::Kind kind) const;
  void Clear() { requests_.clear(); }

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedSystemActions* Current() { return CurrentSimulated(); }

 private:
  std::vector<SystemActionRequest> requests_;
};

}  // namespace platform
