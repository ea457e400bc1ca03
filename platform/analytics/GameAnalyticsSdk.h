#pragma once
#include <string>
#include <vector>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedGameAnalyticsSdk;

// The GameAnalytics SDK as the game uses it: initialisation and the store business event.
class GameAnalyticsSdk : public ServiceSlot<GameAnalyticsSdk, SimulatedGameAnalyticsSdk> {
 public:
  virtual ~GameAnalyticsSdk() = default;
  virtual void Initialize(const std::string& gameKey, const std::string& secretKey) = 0;
  virtual void NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& itemType,
                                          const std::string& itemId, const std::string& cartType,
                                          const std::string& receipt, const std::string& signature) = 0;
};

extern template class ServiceSlot<GameAnalyticsSdk, SimulatedGameAnalyticsSdk>;

}  // namespace platform
