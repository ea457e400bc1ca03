#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/channel/ChannelStatisticsService.h"

namespace platform {

// The channel's statistics service of headless runs, tests and the desktop: keeps a journal of
// every event sent, in order, with the engine clock's time, so a test or a tester sees what a run
// sent (`orvane --channel-journal` prints it at exit).
class SimulatedChannelStatisticsService final : public ChannelStatisticsService {
 public:
  enum class Kind { Custom, LevelStarted, LevelFinished, LevelFailed };
  struct Entry {
    Kind kind = Kind::Custom;
    std::string eventId;                            // custom events
    std::map<std::string, std::string> attributes;  // custom events
    std::string level;                              // level events
    std::string score;                              // finished and failed
    std::int64_t utcMs = 0;
  };

  void CustomEvent(const std::string& eventId, const std::map<std::string, std::string>& attributes) override;
  void LevelStarted(const std::string& level) override;
  void LevelFinished(const std::string& level, const std::string& score) override;
  void LevelFailed(const std::string& level, const std::string& score) override;

  const std::vector<Entry>& Journal() const { return journal_; }
  void ClearJournal() { journal_.clear(); }
  // Custom events `eventId` that carry the attribute key = value.
  int CountCustomEvents(const std::string& eventId, const std::string& key, const std::string& value) const;
  // One line per entry: `custom shop shop_click=150 Gold`, `level_started 5`,
  // `level_finished 5 score=`, `level_failed 5 score=`.
  static std::string FormatEntry(const Entry& entry);
  std::vector<std::string> JournalLines() const;

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedChannelStatisticsService* Current() { return CurrentSimulated(); }

 private:
  void Add(Entry entry);

  std::vector<Entry> journal_;
};

}  // namespace platform
