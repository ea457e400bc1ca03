#pragma once
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedSystemActions;

// What the game asks of the operating system around it: sending the app's activity to the
// background (the Android back key on the menu; the app keeps running and does not quit) and
// opening an address with whatever the system opens it with (store pages, web pages, mail links).
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place (the desktop front end minimises its window).
class SystemActions : public ServiceSlot<SystemActions, SimulatedSystemActions> {
 public:
  virtual ~SystemActions() = default;

  // Sends the app to the background; the game keeps its state.
  virtual void MoveTaskToBack() = 0;
  // Opens `url`; an empty address is ignored with a log line.
  virtual void OpenUrl(const std::string& url) = 0;
};

extern template class ServiceSlot<SystemActions, SimulatedSystemActions>;

}  // namespace platform
