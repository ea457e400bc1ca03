/*
 * Plays the part of a payment channel: an order is recorded, given an outcome and, where that
 * outcome has an answer, queued with a due time. Order, CompletePending and AnswerThePlayer all
 * feed that one queue, and callbacks run only from DeliverCompletions. Orders without an answer
 * yet are parked oldest first, apart for scripted waiting and for the player. Lost codes take a
 * separate path: LostCodes loads the list once, and changes to it go through SaveLostCodes.
 */
#include "platform/channel/SimulatedChannelPaymentService.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PersistentFiles.h"
#include "platform/channel/LostOrderFile.h"

namespace platform {

// Without an engine the time is 0: an answer without delay is then due at once, while one with a
// delay of 2000 stays queued.
std::int64_t SimulatedChannelPaymentService::NowUtcMs() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetClock().UtcNowMilliseconds() : 0;
}

void SimulatedChannelPaymentService::Order(std::int32_t payCode, ChannelPayCallback callback) {
  ordered_.push_back(payCode);
  // A scripted outcome goes before the player, and while the player is asked the default outcome
  // is not used.
  if (scripted_.empty() && asksThePlayer_) {
    askedOfThePlayer_.push_back({std::move(callback), payCode});
    return;
  }
  SimulatedPayOutcome outcome = defaultOutcome_;
  if (!scripted_.empty()) {
    outcome = scripted_.front();
    scripted_.pop_front();
  }
  // Fixed at order time: at clock 5000 with a delay of 2000 the answer is due at 7000, even if the
  // delay is changed afterwards.
  const std::int64_t due = NowUtcMs() + answerDelayMs_;
  switch (outcome) {
    case SimulatedPayOutcome::Success: QueueAnswer(std::move(callback), ChannelPayStatus::Success, payCode, due); break;
    case SimulatedPayOutcome::Cancel: QueueAnswer(std::move(callback), ChannelPayStatus::Cancel, payCode, due); break;
    case SimulatedPayOutcome::Decline: QueueAnswer(std::move(callback), ChannelPayStatus::Failure, payCode, due); break;
    case SimulatedPayOutcome::Pending: pending_.push_back({std::move(callback), payCode}); break;
    // The callback is dropped here and never called; the order can only be found again through the
    // lost codes.
    case SimulatedPayOutcome::Lost: AddLostOrder(payCode); break;
    case SimulatedPayOutcome::Duplicate:
      // The first call must copy the callback and only the second may move it, or one of the two
      // answers would go out with a moved-from callback.
      QueueAnswer(callback, ChannelPayStatus::Success, payCode, due);
      QueueAnswer(std::move(callback), ChannelPayStatus::Success, payCode, due);
      break;
  }
}

void SimulatedChannelPaymentService::QueueAnswer(ChannelPayCallback callback, std::int32_t status, std::int32_t payCode,
                                                 std::int64_t dueUtcMs) {
  answers_.push_back({std::move(callback), status, payCode, dueUtcMs});
}

// The answer is due immediately, without the answer delay, but still waits for the next
// DeliverCompletions. `status` is passed on unchecked.
bool SimulatedChannelPaymentService::CompletePending(std::int32_t status) {
  if (pending_.empty()) return false;
  PendingOrder order = std::move(pending_.front());
  pending_.pop_front();
  QueueAnswer(std::move(order.callback), status, order.payCode, NowUtcMs());
  return true;
}

std::optional<std::int32_t> SimulatedChannelPaymentService::PayCodeAskedOfThePlayer() const {
  if (askedOfThePlayer_.empty()) return std::nullopt;
  return askedOfThePlayer_.front().payCode;
}

bool SimulatedChannelPaymentService::AnswerThePlayer(bool pay) {
  if (askedOfThePlayer_.empty()) return false;
  PendingOrder order = std::move(askedOfThePlayer_.front());
  askedOfThePlayer_.pop_front();
  QueueAnswer(std::move(order.callback), pay ? ChannelPayStatus::Success : ChannelPayStatus::Cancel, order.payCode,
              NowUtcMs());
  return true;
}

bool SimulatedChannelPaymentService::LosePending() {
  if (pending_.empty()) return false;
  // The code is copied before the pop destroys the order, and the callback goes with it
  // unanswered.
  const std::int32_t payCode = pending_.front().payCode;
  pending_.pop_front();
  AddLostOrder(payCode);
  return true;
}

void SimulatedChannelPaymentService::DeliverCompletions() {
  if (answers_.empty()) return;
  // Answers due now leave the queue before any callback runs, so a callback may order again; an
  // answer queued during this pass waits for the next frame.
  const std::int64_t now = NowUtcMs();
  std::vector<QueuedAnswer> due;
  for (auto it = answers_.begin(); it != answers_.end();) {
    // Due answers keep their queue order and are not sorted by time: with dues of 300 and 200 in
    // the queue, a pass at 400 delivers the 300 first.
    if (it->dueUtcMs <= now) {
      due.push_back(std::move(*it));
      it = answers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& answer : due) {
    // An order may come without a callback; its answer has left the queue all the same.
    if (!answer.callback) continue;
    // The due answers are no longer in answers_, so an exception that got out here would lose the
    // ones after it.
    try {
      answer.callback(answer.status, answer.payCode, kDefaultUserData);
    } catch (...) {
      engine::Debug::LogCurrentException("channel pay callback");
    }
  }
}

// The request is counted even when there is no list. None means the channel has no such list,
// which is different from an empty one; otherwise the caller gets a copy.
std::optional<std::vector<std::int32_t>> SimulatedChannelPaymentService::LostPayCodes() {
  ++lostRequestCount_;
  if (!hasLostOrderList_) return std::nullopt;
  return LostCodes();
}

// LostCodes must run before SaveLostCodes, which relies on the list being loaded. If the write
// fails, the code still stays in the list in memory.
void SimulatedChannelPaymentService::AddLostOrder(std::int32_t payCode) {
  LostCodes().push_back(payCode);
  SaveLostCodes();
}

bool SimulatedChannelPaymentService::Clear(std::int32_t payCode) { return ClearAll({payCode}); }

// Each mention removes one entry, the earliest: clearing {10} from {10, 15, 10} leaves {15, 10},
// and {10, 10} leaves {15}. Codes not in the list are still recorded as cleared and are no
// failure. False means the write failed and the list was put back.
bool SimulatedChannelPaymentService::ClearAll(const std::vector<std::int32_t>& payCodes) {
  if (payCodes.empty()) return true;
  cleared_.insert(cleared_.end(), payCodes.begin(), payCodes.end());
  // How many of each code go, then one pass that keeps the rest in order.
  std::unordered_map<std::int32_t, std::size_t> toRemove;
  for (const std::int32_t code : payCodes) ++toRemove[code];
  std::vector<std::int32_t>& codes = LostCodes();
  const std::vector<std::int32_t> kept = codes;
  const std::size_t before = codes.size();
  // The counts are captured by reference because the algorithm may copy the predicate, and copies
  // must share them.
  std::erase_if(codes, [&toRemove](std::int32_t code) {
    const auto it = toRemove.find(code);
    if (it == toRemove.end() || it->second == 0) return false;
    --it->second;
    return true;
  });
  // Nothing matched, so the file already agrees with the list and is not written.
  if (codes.size() == before) return true;
  if (SaveLostCodes()) return true;
  // The list stays as the file holds it, so this run and the next see the same orders.
  codes = kept;
  return false;
}

std::vector<std::int32_t>& SimulatedChannelPaymentService::LostCodes() {
  if (lostCodes_) return *lostCodes_;
  // Set before the file is touched, so a missing or damaged file is looked at only once. Whether
  // the list is stored is also settled here: if the first use comes without an engine, it stays in
  // memory for this service's whole life.
  lostCodes_.emplace();
  persistent_ = engine::Engine::Current() != nullptr;
  if (!persistent_ || !engine::PersistentFiles::Exists(LostOrderFile::kFileName)) return *lostCodes_;
  const std::optional<std::string> text = engine::PersistentFiles::ReadAllText(LostOrderFile::kFileName);
  // This text is logged when the file could not be read at all; Parse puts its own reason in its
  // place when it rejects the content.
  std::string error = "the file cannot be read";
  std::optional<std::vector<std::int32_t>> codes = text ? LostOrderFile::Parse(*text, &error) : std::nullopt;
  if (codes) {
    *lostCodes_ = std::move(*codes);
    return *lostCodes_;
  }
  // Keep the damaged list for a person to look at; the channel goes on with an empty one.
  const std::filesystem::path path = engine::PersistentFiles::Path(LostOrderFile::kFileName);
  std::filesystem::path aside = path;
  aside += ".corrupt";
  std::error_code ignored;
  // The overload with an error code does not throw; whether or not the rename works, the list
  // starts empty.
  std::filesystem::rename(path, aside, ignored);
  engine::Debug::LogError(std::string("Simulated channel: the lost-order file is not usable (") + error +
                          "); it is kept as " + aside.filename().string() + " and the list starts empty");
  return *lostCodes_;
}

bool SimulatedChannelPaymentService::SaveLostCodes() {
  // With nowhere to store the list, memory is all there is, so this counts as success and ClearAll
  // does not roll back.
  if (!persistent_ || engine::Engine::Current() == nullptr) return true;
  std::string error;
  if (!engine::PersistentFiles::WriteAllText(LostOrderFile::kFileName, LostOrderFile::Serialize(*lostCodes_), &error)) {
    engine::Debug::LogError("Simulated channel: the lost-order file could not be written (" + error + ")");
    return false;
  }
  return true;
}

}  // namespace platform
