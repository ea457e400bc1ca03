/*
 * Keeps a journal of statistics events in memory, so that tests can ask what was reported. The
 * event methods each build an entry and pass it to Add, which stamps the time and appends it; the
 * order of the calls is thus the order of the journal. Counting and formatting only read the
 * journal.
 */
#include "platform/channel/SimulatedChannelStatisticsService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace platform {

void SimulatedChannelStatisticsService::Add(Entry entry) {
  engine::Engine* e = engine::Engine::Current();
  // The time is set here for every kind of entry, and is 0 when no engine is running.
  entry.utcMs = e != nullptr ? e->GetClock().UtcNowMilliseconds() : 0;
  journal_.push_back(std::move(entry));
}

void SimulatedChannelStatisticsService::CustomEvent(const std::string& eventId,
                                                    const std::map<std::string, std::string>& attributes) {
  Add({Kind::Custom, eventId, attributes});
}

void SimulatedChannelStatisticsService::LevelStarted(const std::string& level) {
  // Entries are filled by position, so the empty braces hold the places of the event id and the
  // attributes; reordering Entry's fields would break these calls.
  Add({Kind::LevelStarted, {}, {}, level});
}

void SimulatedChannelStatisticsService::LevelFinished(const std::string& level, const std::string& score) {
  Add({Kind::LevelFinished, {}, {}, level, score});
}

void SimulatedChannelStatisticsService::LevelFailed(const std::string& level, const std::string& score) {
  Add({Kind::LevelFailed, {}, {}, level, score});
}

int SimulatedChannelStatisticsService::CountCustomEvents(const std::string& eventId, const std::string& key,
                                                         const std::string& value) const {
  return static_cast<int>(std::count_if(journal_.begin(), journal_.end(), [&](const Entry& e) {
    // Ids, keys and values must match exactly, and an entry counts at most once, as a map holds a
    // key only once.
    if (e.kind != Kind::Custom || e.eventId != eventId) return false;
    const auto found = e.attributes.find(key);
    return found != e.attributes.end() && found->second == value;
  }));
}

std::string SimulatedChannelStatisticsService::FormatEntry(const Entry& entry) {
  switch (entry.kind) {
    case Kind::Custom: {
      std::string line = "custom " + entry.eventId;
      // The map is sorted by key, so the text does not depend on the order in which the caller
      // listed the attributes.
      for (const auto& [key, value] : entry.attributes) line += " " + key + "=" + value;
      return line;
    }
    case Kind::LevelStarted: return "level_started " + entry.level;
    case Kind::LevelFinished: return "level_finished " + entry.level + " score=" + entry.score;
    case Kind::LevelFailed: return "level_failed " + entry.level + " score=" + entry.score;
  }
  // Reached only if `kind` holds a value outside the cases above.
  return {};
}

std::vector<std::string> SimulatedChannelStatisticsService::JournalLines() const {
  std::vector<std::string> lines;
  lines.reserve(journal_.size());
  for (const Entry& entry : journal_) lines.push_back(FormatEntry(entry));
  return lines;
}

}  // namespace platform
