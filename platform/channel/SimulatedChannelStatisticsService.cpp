#include "platform/channel/SimulatedChannelStatisticsService.h"

namespace platform {

void SimulatedChannelStatisticsService::CustomEvent(const std::string& eventId,
                                                    const std::map<std::string, std::string>& attributes) {
  journal_.push_back(Entry{Kind::Custom, eventId, attributes, {}, {}});
}

void SimulatedChannelStatisticsService::LevelStarted(const std::string& level) {
  journal_.push_back(Entry{Kind::LevelStarted, {}, {}, level, {}});
}

void SimulatedChannelStatisticsService::LevelFinished(const std::string& level, const std::string& score) {
  journal_.push_back(Entry{Kind::LevelFinished, {}, {}, level, score});
}

void SimulatedChannelStatisticsService::LevelFailed(const std::string& level, const std::string& score) {
  journal_.push_back(Entry{Kind::LevelFailed, {}, {}, level, score});
}

int SimulatedChannelStatisticsService::CountCustomEvents(const std::string& eventId, const std::string& key,
                                                         const std::string& value) const {
  int count = 0;
  for (const Entry& entry : journal_) {
    if (entry.kind != Kind::Custom || entry.eventId != eventId) continue;
    auto it = entry.attributes.find(key);
    if (it != entry.attributes.end() && it->second == value) ++count;
  }
  return count;
}

std::string SimulatedChannelStatisticsService::FormatEntry(const Entry& entry) {
  switch (entry.kind) {
    case Kind::Custom: {
      std::string line = "custom " + entry.eventId;
      for (const auto& [key, value] : entry.attributes) line += " " + key + "=" + value;
      return line;
    }
    case Kind::LevelStarted:
      return "level_started " + entry.level;
    case Kind::LevelFinished:
      return "level_finished " + entry.level + " score=" + entry.score;
    case Kind::LevelFailed:
      return "level_failed " + entry.level + " score=" + entry.score;
  }
  return {};
}

std::vector<std::string> SimulatedChannelStatisticsService::JournalLines() const {
  std::vector<std::string> lines;
  lines.reserve(journal_.size());
  for (const Entry& entry : journal_) lines.push_back(FormatEntry(entry));
  return lines;
}

}  // namespace platform
