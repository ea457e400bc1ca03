/*
 * Plays a channel's ads against the engine's clock. Open either queues a NotReady result in due_
 * or adds an entry to displays_; Close and the passing of time take entries out again. Results
 * reach callbacks only through DeliverCompletions, which has to be called regularly for timed
 * displays to end. Requests and results are logged beside this for tests to read.
 */
#include "platform/channel/SimulatedChannelAdService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

std::int64_t SimulatedChannelAdService::NowUtcMs() {
  engine::Engine* e = engine::Engine::Current();
  // Without an engine the time stays at 0, so a display with a positive duration does not run out.
  return e != nullptr ? e->GetClock().UtcNowMilliseconds() : 0;
}

void SimulatedChannelAdService::SetReady(const std::string& placement, bool ready) {
  readiness_[placement] = {{NowUtcMs(), ready}};
}

void SimulatedChannelAdService::ScheduleReady(const std::string& placement, std::int64_t atUtcMs, bool ready) {
  auto& schedule = readiness_[placement];
  // upper_bound places a new entry after those of the same time, so the one scheduled last wins in
  // IsReady.
  const auto at = std::upper_bound(schedule.begin(), schedule.end(), atUtcMs,
                                   [](std::int64_t t, const auto& entry) { return t < entry.first; });
  schedule.insert(at, {atUtcMs, ready});
}

void SimulatedChannelAdService::SetStaysUntilClosed(const std::string& placement, bool stays) {
  if (stays) {
    staysUntilClosed_.insert(placement);
  } else {
    staysUntilClosed_.erase(placement);
  }
}

bool SimulatedChannelAdService::IsReady(const std::string& placement) {
  const auto found = readiness_.find(placement);
  if (found == readiness_.end()) return defaultReady_;
  const std::int64_t now = NowUtcMs();
  bool ready = defaultReady_;
  // The last entry not after now decides, which relies on the time order. With true at 1000 and
  // false at 5000, a clock of 3000 gives true, and 500 gives the default.
  for (const auto& [at, value] : found->second) {
    if (at > now) break;
    ready = value;
  }
  return ready;
}

std::int64_t SimulatedChannelAdService::DurationOf(const std::string& placement) const {
  const auto found = durationMs_.find(placement);
  return found != durationMs_.end() ? found->second : defaultDurationMs_;
}

// Uses up one scripted result per call; once the queue is empty the default applies again.
std::int32_t SimulatedChannelAdService::TakeResult(const std::string& placement) {
  auto found = scripted_.find(placement);
  if (found == scripted_.end() || found->second.empty()) return defaultResult_;
  const std::int32_t result = found->second.front();
  found->second.pop_front();
  return result;
}

void SimulatedChannelAdService::Open(const std::string& placement, ChannelAdCallback callback) {
  const std::int64_t now = NowUtcMs();
  requests_.push_back({RequestKind::Open, placement, now, static_cast<bool>(callback)});
  if (!IsReady(placement)) {
    // Without a callback nothing is queued, so such an attempt shows in the requests but not in
    // the results.
    if (callback) due_.push_back({placement, std::move(callback), ChannelAdResult::NotReady});
    return;
  }
  Display display{placement, std::move(callback), 0, std::nullopt};
  // Opened at 1000 with the default 30000 ms, the display ends at 31000. The end is fixed here, so
  // later duration changes do not touch it.
  if (staysUntilClosed_.count(placement) == 0) display.endUtcMs = now + DurationOf(placement);
  // Tested on display.callback, since the parameter has been moved from. A display without a
  // callback leaves the script untouched for the next one that reports.
  if (display.callback) display.result = TakeResult(placement);
  displays_.push_back(std::move(display));
}

void SimulatedChannelAdService::OpenNative(const std::string& placement, std::int32_t width, std::int32_t height,
                                           std::int32_t x, std::int32_t y) {
  requests_.push_back({RequestKind::OpenNative, placement, NowUtcMs(), false, width, height, x, y});
  // Shown without asking IsReady, and with no end time, so only Close removes it.
  displays_.push_back({placement, nullptr, 0, std::nullopt, width, height, x, y});
}

void SimulatedChannelAdService::Close(const std::string& placement) {
  requests_.push_back({RequestKind::Close, placement, NowUtcMs()});
  // A display closed before its end reports a failure to its callback.
  for (auto it = displays_.begin(); it != displays_.end();) {
    if (it->placement != placement) {
      ++it;
      continue;
    }
    // Failed replaces the result chosen at opening, and a scripted one is not put back in its
    // queue.
    if (it->callback) due_.push_back({it->placement, std::move(it->callback), ChannelAdResult::Failed});
    it = displays_.erase(it);
  }
}

bool SimulatedChannelAdService::IsOpenInLevel(const std::string& placement, std::int32_t level) {
  gateQuestions_.emplace_back(placement, level);
  const auto found = levelGates_.find(placement);
  // The gate level itself passes: with a gate of 5, level 5 may open and level 4 may not.
  return found == levelGates_.end() || level >= found->second;
}

// Counts attempts, including those refused as not ready.
int SimulatedChannelAdService::OpenCount(const std::string& placement) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) {
    return r.placement == placement && (r.kind == RequestKind::Open || r.kind == RequestKind::OpenNative);
  }));
}

bool SimulatedChannelAdService::IsShowing(const std::string& placement) const {
  return std::any_of(displays_.begin(), displays_.end(), [&](const Display& d) { return d.placement == placement; });
}

std::vector<SimulatedChannelAdService::Showing> SimulatedChannelAdService::Showings() const {
  const std::int64_t now = NowUtcMs();
  std::vector<Showing> showings;
  for (const Display& d : displays_) {
    Showing s{d.placement, std::nullopt, static_cast<bool>(d.callback), d.result, d.width, d.height, d.x, d.y};
    // Held at 0 because a display whose time is up stays listed until the next DeliverCompletions.
    if (d.endUtcMs) s.remainingMs = std::max<std::int64_t>(0, *d.endUtcMs - now);
    showings.push_back(std::move(s));
  }
  return showings;
}

void SimulatedChannelAdService::Report(Pending&& pending) {
  // Logged before the callback runs, so the callback already sees its own result in Results().
  results_.push_back({pending.placement, pending.result, NowUtcMs()});
  if (!pending.callback) return;
  try {
    pending.callback(pending.result, ChannelAdParams{});
  } catch (...) {
    engine::Debug::LogCurrentException("channel ad callback");
  }
}

void SimulatedChannelAdService::DeliverCompletions() {
  // Everything due now leaves the lists before any callback runs, so a callback may open again;
  // what it opens reports in a later frame.
  const std::int64_t now = NowUtcMs();
  std::vector<Pending> due = std::move(due_);
  // A moved-from vector has no guaranteed content, so it is cleared before callbacks can add to
  // it.
  due_.clear();
  for (auto it = displays_.begin(); it != displays_.end();) {
    // Ended displays join behind the queued results, in the order they were opened. Displays
    // without an end time are passed over.
    if (it->endUtcMs && *it->endUtcMs <= now) {
      due.push_back({it->placement, std::move(it->callback), it->result});
      it = displays_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& pending : due) Report(std::move(pending));
}

}  // namespace platform
