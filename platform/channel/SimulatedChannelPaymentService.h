#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel/ChannelPaymentService.h"

namespace platform {

// What the simulated payment screen does with an order.
enum class SimulatedPayOutcome {
  Success,    // paid: answered with ChannelPayStatus::Success
  Cancel,     // the player closed the payment screen: ChannelPayStatus::Cancel
  Decline,    // the payment failed: ChannelPayStatus::Failure
  Pending,    // no answer yet; a test answers it (CompletePending) or loses it (LosePending)
  Lost,       // paid, but the answer never reaches the game: the code joins the lost codes
  Duplicate,  // paid, and the success answer arrives twice
};

// The channel's payment service of headless runs, tests and the desktop. Orders are answered by
// the scripted outcomes in turn (ScriptNextOutcome), then by the default outcome (Success unless
// changed), after the answer delay on the engine's clock, and never before the next frame's
// completions. Every order, lost-code request and clear is recorded.
//
// The lost codes are kept in the data folder (LostOrderFile), written atomically on every change
// and read at first use, so they outlive the run as a phone's channel keeps them. A file that
// cannot be read is logged and kept aside as "<name>.corrupt"; the list then starts empty. A write
// that fails is logged, and the clear that made it answers false. Without an engine the list
// lives in memory only.
class SimulatedChannelPaymentService final : public ChannelPaymentService {
 public:
  static constexpr const char* kDefaultUserData = "simulated";

  void Order(std::int32_t payCode, ChannelPayCallback callback) override;
  std::optional<std::vector<std::int32_t>> LostPayCodes() override;
  bool Clear(std::int32_t payCode) override;
  // One pass over the list and one write, however many codes.
  bool ClearAll(const std::vector<std::int32_t>& payCodes) override;
  bool SupportsExitDialog() override { return supportsExitDialog_; }
  void OpenExitDialog() override { ++exitDialogOpenCount_; }
  void DeliverCompletions() override;

  // The outcome of the next order not yet scripted; queued in order.
  void ScriptNextOutcome(SimulatedPayOutcome outcome) { scripted_.push_back(outcome); }
  void SetDefaultOutcome(SimulatedPayOutcome outcome) { defaultOutcome_ = outcome; }
  // How long the payment screen stays up, in milliseconds of the engine's clock (0 by default).
  void SetAnswerDelayMilliseconds(std::int64_t ms) { answerDelayMs_ = ms < 0 ? 0 : ms; }
  void SetSupportsExitDialog(bool supports) { supportsExitDialog_ = supports; }
  // False: LostPayCodes answers none, as a channel without such a list does.
  void SetHasLostOrderList(bool has) { hasLostOrderList_ = has; }
  // A paid order whose answer was lost, as if from an earlier run.
  void AddLostOrder(std::int32_t payCode);

  // On the desktop the player answers: an order without a scripted outcome waits for the payment
  // dialog instead of taking the default outcome (scripted outcomes still decide on their own).
  void SetAsksThePlayer(bool asks) { asksThePlayer_ = asks; }
  // The pay code of the oldest order that waits for the player's answer, if any.
  std::optional<std::int32_t> PayCodeAskedOfThePlayer() const;
  // The player's answer to that order: paid (Success) or cancelled (Cancel), delivered at the next
  // completions; false when no order waits.
  bool AnswerThePlayer(bool pay);

  // Orders waiting with the outcome Pending, oldest first.
  int PendingCount() const { return static_cast<int>(pending_.size()); }
  // Answers the oldest pending order with `status` (at the next completions); false when none.
  bool CompletePending(std::int32_t status);
  // The oldest pending order was paid and its answer lost; false when none.
  bool LosePending();

  const std::vector<std::int32_t>& OrderedPayCodes() const { return ordered_; }
  const std::vector<std::int32_t>& ClearedPayCodes() const { return cleared_; }
  int LostPayCodesRequestCount() const { return lostRequestCount_; }
  int ExitDialogOpenCount() const { return exitDialogOpenCount_; }
  // Answers queued and not yet delivered.
  int QueuedAnswerCount() const { return static_cast<int>(answers_.size()); }

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedChannelPaymentService* Current() { return CurrentSimulated(); }

 private:
  struct QueuedAnswer {
    ChannelPayCallback callback;
    std::int32_t status = 0;
    std::int32_t payCode = 0;
    std::int64_t dueUtcMs = 0;
  };
  struct PendingOrder {
    ChannelPayCallback callback;
    std::int32_t payCode = 0;
  };

  void QueueAnswer(ChannelPayCallback callback, std::int32_t status, std::int32_t payCode, std::int64_t dueUtcMs);
  std::vector<std::int32_t>& LostCodes();
  bool SaveLostCodes();
  static std::int64_t NowUtcMs();

  std::deque<SimulatedPayOutcome> scripted_;
  SimulatedPayOutcome defaultOutcome_ = SimulatedPayOutcome::Success;
  std::int64_t answerDelayMs_ = 0;
  bool supportsExitDialog_ = false;
  bool hasLostOrderList_ = true;
  std::vector<QueuedAnswer> answers_;
  std::deque<PendingOrder> pending_;
  bool asksThePlayer_ = false;
  std::deque<PendingOrder> askedOfThePlayer_;
  std::optional<std::vector<std::int32_t>> lostCodes_;  // read at first use
  bool persistent_ = false;
  std::vector<std::int32_t> ordered_;
  std::vector<std::int32_t> cleared_;
  int lostRequestCount_ = 0;
  int exitDialogOpenCount_ = 0;
};

}  // namespace platform
