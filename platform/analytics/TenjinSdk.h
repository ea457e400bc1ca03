#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedTenjinSdk;

// The Tenjin attribution SDK as the game uses it. GetInstance gives whether an instance for the
// key exists afterwards; the other calls act on that instance. The deferred deep link is answered
// later, on the main thread, as a string-to-string dictionary.
class TenjinSdk : public ServiceSlot<TenjinSdk, SimulatedTenjinSdk> {
 public:
  using DeeplinkHandler = std::function<void(const std::map<std::string, std::string>&)>;
  virtual ~TenjinSdk() = default;
  virtual bool GetInstance(const std::string& apiKey) = 0;
  virtual void OptIn() = 0;
  virtual void Connect(const std::string& deepLinkUri) = 0;
  virtual void SendEvent(const std::string& eventName) = 0;
  virtual void Transaction(const std::string& productId, const std::string& currency, int quantity, double unitPrice,
                           const std::string& purchaseData, const std::string& signature) = 0;
  virtual void GetDeeplink(DeeplinkHandler handler) = 0;
};

extern template class ServiceSlot<TenjinSdk, SimulatedTenjinSdk>;

}  // namespace platform
