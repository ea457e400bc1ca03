#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/channel/ChannelAdService.h"

namespace platform {

// The channel's ad service of headless runs, tests and the desktop.
//
// Readiness is per placement: a placement follows its own schedule (SetReady, ScheduleReady) and
// otherwise the default (ready). A display lasts the ad duration on the engine's clock (30 s unless
// set, per placement or for all); when it ends, a display opened with a callback reports the next
// scripted result of its placement, else the default result (Success). A placement that stays
// until closed ("banner", and every native ad) never ends by itself. Opening a placement that is
// not ready shows nothing and reports NotReady at the next completions. Results are never
// reported inside Open. Every request is recorded, and every end of a display with its result.
class SimulatedChannelAdService final : public ChannelAdService {
 public:
  static constexpr std::int64_t kDefaultAdDurationMs = 30000;
  static constexpr const char* kBannerPlacement = "banner";

  enum class RequestKind { Open, OpenNative, Close };
  struct Request {
    RequestKind kind = RequestKind::Open;
    std::string placement;
    std::int64_t utcMs = 0;
    bool withCallback = false;
    std::int32_t width = 0, height = 0, x = 0, y = 0;  // OpenNative only
  };
  struct Result {
    std::string placement;
    std::int32_t result = 0;
    std::int64_t utcMs = 0;
  };

  bool IsReady(const std::string& placement) override;
  void Open(const std::string& placement, ChannelAdCallback callback) override;
  void OpenNative(const std::string& placement, std::int32_t width, std::int32_t height, std::int32_t x,
                  std::int32_t y) override;
  void Close(const std::string& placement) override;
  bool IsOpenInLevel(const std::string& placement, std::int32_t level) override;
  void DeliverCompletions() override;

  // Readiness of placements without a schedule of their own.
  void SetDefaultReady(bool ready) { defaultReady_ = ready; }
  // The placement's readiness from now on (its earlier schedule is dropped).
  void SetReady(const std::string& placement, bool ready);
  // The placement's readiness from `atUtcMs` of the engine's clock on.
  void ScheduleReady(const std::string& placement, std::int64_t atUtcMs, bool ready);
  // The result of the placement's next display that reports one; queued in order.
  void ScriptNextResult(const std::string& placement, std::int32_t result) { scripted_[placement].push_back(result); }
  void SetDefaultResult(std::int32_t result) { defaultResult_ = result; }
  void SetAdDurationMilliseconds(std::int64_t ms) { defaultDurationMs_ = ms < 0 ? 0 : ms; }
  void SetAdDurationMilliseconds(const std::string& placement, std::int64_t ms) {
    durationMs_[placement] = ms < 0 ? 0 : ms;
  }
  // IsOpenInLevel answers level >= minLevel for the placement (every level by default).
  void SetLevelGate(const std::string& placement, std::int32_t minLevel) { levelGates_[placement] = minLevel; }
  void SetStaysUntilClosed(const std::string& placement, bool stays);

  const std::vector<Request>& Requests() const { return requests_; }
  const std::vector<Result>& Results() const { return results_; }
  int OpenCount(const std::string& placement) const;
  bool IsShowing(const std::string& placement) const;

  // What is on the screen now, oldest first, as a phone's channel would draw it: a video (or a
  // display that ends by itself) with its remaining time, or a display that stays until closed
  // (the banner, native ads) with the rectangle it asked for, if any.
  struct Showing {
    std::string placement;
    std::optional<std::int64_t> remainingMs;           // none: stays until closed
    bool reportsResult = false;                        // opened with a callback
    std::int32_t result = 0;                           // what it will report when it ends
    std::int32_t width = 0, height = 0, x = 0, y = 0;  // OpenNative only
  };
  std::vector<Showing> Showings() const;
  // The level-gate questions asked, as (placement, level).
  const std::vector<std::pair<std::string, std::int32_t>>& LevelGateQuestions() const { return gateQuestions_; }

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedChannelAdService* Current() { return CurrentSimulated(); }

 private:
  struct Display {
    std::string placement;
    ChannelAdCallback callback;
    std::int32_t result = 0;
    std::optional<std::int64_t> endUtcMs;  // none: stays until closed
    std::int32_t width = 0, height = 0, x = 0, y = 0;
  };
  struct Pending {
    std::string placement;
    ChannelAdCallback callback;
    std::int32_t result = 0;
  };

  std::int64_t DurationOf(const std::string& placement) const;
  std::int32_t TakeResult(const std::string& placement);
  void Report(Pending&& pending);
  static std::int64_t NowUtcMs();

  bool defaultReady_ = true;
  std::map<std::string, std::vector<std::pair<std::int64_t, bool>>> readiness_;  // sorted by time
  std::map<std::string, std::deque<std::int32_t>> scripted_;
  std::int32_t defaultResult_ = ChannelAdResult::Success;
  std::int64_t defaultDurationMs_ = kDefaultAdDurationMs;
  std::map<std::string, std::int64_t> durationMs_;
  std::map<std::string, std::int32_t> levelGates_;
  std::set<std::string> staysUntilClosed_{kBannerPlacement};
  std::vector<Display> displays_;
  std::vector<Pending> due_;  // results to report at the next completions
  std::vector<Request> requests_;
  std::vector<Result> results_;
  std::vector<std::pair<std::string, std::int32_t>> gateQuestions_;
};

}  // namespace platform
