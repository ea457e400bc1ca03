/*
 * Gives tests a typed view of the business events and a text journal shared by both calls, so the
 * order of initialisation and events can be checked. Events are taken whether or not Initialize
 * came first.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/analytics/GameAnalyticsSdk.h"

namespace platform {

// GameAnalytics on this machine: records the initialisation (whether keys were set, never their
// values) and the business events.
class SimulatedGameAnalyticsSdk final : public GameAnalyticsSdk {
 public:
  // Filled by position in NewBusinessEventGooglePlay, so a field added or moved here must be
  // matched there.
  struct BusinessEvent {
    std::string currency;
    int amount = 0;
    std::string itemType, itemId, cartType, receipt, signature;
  };

  void Initialize(const std::string& gameKey, const std::string& secretKey) override;
  void NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& itemType,
                                  const std::string& itemId, const std::string& cartType, const std::string& receipt,
                                  const std::string& signature) override;

  bool Initialized() const { return initialized_; }
  // The live list, in call order; a later event may invalidate references to its elements.
  const std::vector<BusinessEvent>& BusinessEvents() const { return events_; }
  const std::vector<std::string>& JournalLines() const { return journal_; }

  static SimulatedGameAnalyticsSdk* Current() { return CurrentSimulated(); }

 private:
  bool initialized_ = false;
  std::vector<BusinessEvent> events_;
  std::vector<std::string> journal_;
};

}  // namespace platform
