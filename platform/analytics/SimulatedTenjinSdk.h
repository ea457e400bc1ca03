/*
 * Lets a test follow the game's Tenjin calls through counters, typed lists and a journal, and play
 * the server's part for the deep link. The calls are independent: none checks that GetInstance or
 * OptIn came first. GetDeeplink only stores its handler, and AnswerDeeplink later runs it on the
 * caller's thread, before returning.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/analytics/TenjinSdk.h"

namespace platform {

// Tenjin on this machine: records the connects, events and transactions; a deep-link request
// waits until a test answers it.
class SimulatedTenjinSdk final : public TenjinSdk {
 public:
  // Filled by position in Transaction, so the field order here must match the order of the values
  // there.
  struct TransactionRecord {
    std::string productId, currency;
    int quantity = 0;
    double unitPrice = 0;
    std::string purchaseData, signature;
  };

  bool GetInstance(const std::string& apiKey) override;
  void OptIn() override { optedIn_ = true; }
  void Connect(const std::string& deepLinkUri) override;
  void SendEvent(const std::string& eventName) override;
  void Transaction(const std::string& productId, const std::string& currency, int quantity, double unitPrice,
                   const std::string& purchaseData, const std::string& signature) override;
  void GetDeeplink(DeeplinkHandler handler) override;

  // Answers the pending deep-link request; false when none is pending.
  bool AnswerDeeplink(const std::map<std::string, std::string>& data);

  int ConnectCount() const { return connects_; }
  // Counts requests, not answers: two requests before one answer give 2, while only the later
  // handler runs.
  int DeeplinkRequests() const { return deeplinkRequests_; }
  const std::vector<std::string>& Events() const { return events_; }
  const std::vector<TransactionRecord>& Transactions() const { return transactions_; }
  const std::vector<std::string>& JournalLines() const { return journal_; }

  static SimulatedTenjinSdk* Current() { return CurrentSimulated(); }

 private:
  bool instance_ = false;
  bool optedIn_ = false;
  int connects_ = 0;
  int deeplinkRequests_ = 0;
  // Empty when nothing waits; this is what AnswerDeeplink tests.
  DeeplinkHandler pending_;
  std::vector<std::string> events_;
  std::vector<TransactionRecord> transactions_;
  std::vector<std::string> journal_;
};

}  // namespace platform
