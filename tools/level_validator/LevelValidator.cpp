#include "tools/level_validator/LevelValidator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/AtomicFile.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelData.h"
#include "testing/ShippedGame.h"

namespace orvane {

namespace {

using testing_support::ScriptedPlayer;

// The bands of levels the curve is summed up in: [first, last].
constexpr int kOpenEnd = 1 << 30;
constexpr std::pair<int, int> kBands[] = {{1, 2},     {3, 10},    {11, 25},   {26, 50},   {51, 100},
                                          {101, 150}, {151, 200}, {201, 250}, {251, 300}, {301, kOpenEnd}};

template <class... Args>
std::string Line(const char* format, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

std::optional<int> ParseInt(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) ++i;
  if (i == text.size()) return std::nullopt;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<std::vector<int>> ParseLevelList(const std::string& list) {
  std::vector<int> ids;
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, ',');) {
    const std::size_t dash = part.find('-', 1);
    if (dash == std::string::npos) {
      const auto id = ParseInt(part);
      if (!id) return std::nullopt;
      ids.push_back(*id);
      continue;
    }
    const auto first = ParseInt(part.substr(0, dash));
    const auto last = ParseInt(part.substr(dash + 1));
    if (!first || !last || *last < *first || *last - *first > 100000) return std::nullopt;
    for (int id = *first; id <= *last; ++id) ids.push_back(id);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

std::vector<int> LevelValidator::ShippedLevelIds() {
  std::vector<int> ids;
  const auto text = engine::ReadWholeFile(engine::DefaultAssetsDir() / "Levels" / "Levels.json");
  if (!text) return ids;
  const auto levels = LevelData::Parse(*text);
  if (!levels) return ids;
  for (const LevelDTO& level : levels->levels) {
    if (level.levelId >= 1) ids.push_back(level.levelId);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

LevelValidator::LevelReport LevelValidator::Validate(int levelId) const {
  LevelReport report;
  report.levelId = levelId;
  testing_support::WorldOptions options;
  options.fixedDeltaTime = BoardPhysicsSettings::kFixedDeltaTime;
  options.seed = _seed;
  testing_support::ShippedGame game(options);
  if (!game.Start()) return report;
  game.SetProgressTo(levelId);
  engine::Random::InitState(_seed * 7919 + levelId);
  if (!game.OpenGameplayScene() || !game.StartLevel(levelId)) return report;
  const LevelDTO& level = *game.Levels()->CurrentLevel;
  report.prepared = true;
  report.tutorial = level.isTutorialLevel;
  report.rows = level.rowCount;
  report.columns = level.columnCount;
  report.pairCount = level.pairCount;
  report.categoryPrimary = level.pairMatchCategoryPrimary;
  report.categorySecondary = level.pairMatchCategorySecondary;
  report.levelTime = level.levelTime;
  const auto items = game.LevelGenerator()->GetInstantiatedPairMatchItemList();
  report.items = static_cast<int>(items.size());
  std::set<PairMatchItemTypes> kinds;
  for (const PairMatchItem* item : items) kinds.insert(item->PairMatchItemType);
  report.kinds = static_cast<int>(kinds.size());
  for (PairMatchItemTypes kind : kinds) {
    const PairMatchItemConfig* config = PairMatchItemCatalog::Current().Find(kind);
    const int category = config != nullptr ? static_cast<int>(config->PairMatchCategory) : -1;
    if (category > 0 && (category == level.pairMatchCategoryPrimary || category == level.pairMatchCategorySecondary)) {
      ++report.categoryKinds;
    }
  }

  ScriptedPlayer::Options play;
  play.secondsPerTap = kSecondsPerTap;
  play.timeLimitSeconds = level.isTutorialLevel ? 0.0 : level.levelTime;
  play.hintStock = game.PowerUpStock(PowerUpTypes::Hint);
  play.shuffleStock = game.PowerUpStock(PowerUpTypes::Shuffle);
  ScriptedPlayer player(game.World(), *game.Board(), play);
  report.play = player.Play();
  return report;
}

void LevelValidator::WriteReport(const std::vector<LevelReport>& reports, std::ostream& out) {
  out << "level  grid  pairs items kinds categories (kinds)  time   used used%  fill hints shuffles  result\n";
  for (const LevelReport& r : reports) {
    if (!r.prepared) {
      out << Line("%5d  no record, or the game did not start\n", r.levelId);
      continue;
    }
    const ScriptedPlayer::Result& p = r.play;
    const std::string grid = std::to_string(r.rows) + "x" + std::to_string(r.columns);
    const std::string categories = std::to_string(r.categoryPrimary) + "/" + std::to_string(r.categorySecondary);
    const std::string limit = r.tutorial ? "-" : std::to_string(r.levelTime);
    const std::string used = r.tutorial ? "-" : Line("%.0f%%", 100.0 * p.secondsUsed / r.levelTime);
    out << Line("%5d %5s %6d %5d %5d %10s (%5d) %5s %6.1f %5s %5d %5d %8d  ", r.levelId, grid.c_str(), r.pairCount,
                r.items, r.kinds, categories.c_str(), r.categoryKinds, limit.c_str(), p.secondsUsed, used.c_str(),
                p.highestRowFill, p.hintsUsed, p.shufflesUsed)
        << ScriptedPlayer::ToString(p.outcome) << "\n";
  }
  out << "\nband      levels cleared  kinds  fill mean/max  used% mean/max  hints shuffles\n";
  for (const auto& [first, last] : kBands) {
    int count = 0, cleared = 0, maxFill = 0, hints = 0, shuffles = 0, timed = 0;
    double kinds = 0, fill = 0, used = 0, maxUsed = 0;
    for (const LevelReport& r : reports) {
      if (r.levelId < first || r.levelId > last || !r.prepared) continue;
      ++count;
      cleared += r.Cleared() ? 1 : 0;
      kinds += r.kinds;
      fill += r.play.highestRowFill;
      maxFill = std::max(maxFill, r.play.highestRowFill);
      hints += r.play.hintsUsed;
      shuffles += r.play.shufflesUsed;
      if (!r.tutorial && r.levelTime > 0) {
        const double share = 100.0 * r.play.secondsUsed / r.levelTime;
        used += share;
        maxUsed = std::max(maxUsed, share);
        ++timed;
      }
    }
    if (count == 0) continue;
    const std::string band =
        last >= kOpenEnd ? std::to_string(first) + "+" : std::to_string(first) + "-" + std::to_string(last);
    out << Line("%-9s %6d %7d %6.1f %7.1f/%-5d %8.0f/%-5.0f %6d %8d\n", band.c_str(), count, cleared, kinds / count,
                fill / count, maxFill, timed ? used / timed : 0.0, maxUsed, hints, shuffles);
  }
}

int RunLevelValidator(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::optional<std::vector<int>> levels;
  int seed = 1;
  std::string reportFile;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (a == "--help") {
      out << "orvane-level-validator [--levels LIST] [--seed N] [--report FILE]\n"
             "Plays every shipped level (or the LIST: numbers and ranges, \"1-20,50\") on the shipped board\n"
             "with the scripted player and reports the time used and the row's highest fill per level.\n"
             "Exit 0 when every level was cleared in time, 1 when one was not, 2 for a bad command line.\n";
      return 0;
    } else if (a == "--levels" && hasValue) {
      levels = ParseLevelList(arguments[++i]);
      if (!levels) {
        err << "orvane-level-validator: bad level list \"" << arguments[i] << "\"\n";
        return 2;
      }
    } else if (a == "--seed" && hasValue) {
      const auto value = ParseInt(arguments[++i]);
      if (!value) {
        err << "orvane-level-validator: bad seed \"" << arguments[i] << "\"\n";
        return 2;
      }
      seed = *value;
    } else if (a == "--report" && hasValue) {
      reportFile = arguments[++i];
    } else {
      err << "orvane-level-validator: unknown argument \"" << a << "\" (see --help)\n";
      return 2;
    }
  }
  if (!levels) levels = LevelValidator::ShippedLevelIds();
  if (levels->empty()) {
    err << "orvane-level-validator: no shipped levels\n";
    return 1;
  }

  engine::Debug::SetConsoleEcho(engine::Debug::Echo::None);
  const LevelValidator validator(seed);
  std::vector<LevelValidator::LevelReport> reports;
  int failed = 0;
  for (int levelId : *levels) {
    reports.push_back(validator.Validate(levelId));
    if (!reports.back().Cleared()) {
      ++failed;
      err << "level " << levelId << ": "
          << (reports.back().prepared ? ScriptedPlayer::ToString(reports.back().play.outcome) : "not prepared") << "\n";
    }
  }
  LevelValidator::WriteReport(reports, out);
  if (!reportFile.empty()) {
    std::ofstream file(reportFile);
    LevelValidator::WriteReport(reports, file);
    if (!file) {
      err << "orvane-level-validator: cannot write " << reportFile << "\n";
      return 1;
    }
  }
  out << (failed == 0 ? "every level cleared\n" : std::to_string(failed) + " level(s) not cleared\n");
  return failed == 0 ? 0 : 1;
}

}  // namespace orvane
