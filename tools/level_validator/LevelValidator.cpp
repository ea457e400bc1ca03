/*
 * Plays levels in a simulated game with two scripted players and reports how each attempt ended.
 * RunLevelValidator reads the arguments, calls Validate once for each player and level, collects
 * the reports and hands them to WriteReport for the tables. The levels that fail validation are
 * worked out once, when the validator is built, and are then reported without being played. Each
 * level played gets a game of its own and random seeds made from the seed and the level number, so
 * the seeds do not depend on which levels ran before.
 */
#include "tools/level_validator/LevelValidator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/AtomicFile.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/profile/UserController.h"
#include "testing/ShippedGame.h"

namespace orvane {

namespace {

using testing_support::LevelCoursePlayer;
using testing_support::ScriptedPlayer;

// The bands of levels the curve is summed up in: [first, last].
constexpr int kOpenEnd = 1 << 30;
// Both ends belong to the band. Bands must neither overlap nor leave gaps: a level in two bands
// would be counted twice, one in a gap would be absent from the careful player's table.
constexpr std::pair<int, int> kBands[] = {{1, 2},     {3, 10},    {11, 25},   {26, 50},   {51, 100},
                                          {101, 150}, {151, 200}, {201, 250}, {251, 300}, {301, kOpenEnd}};

// The buffer holds 255 characters and the end mark; snprintf cuts off longer text. The arguments
// go through C varargs, so strings have to be passed as c_str() and types must match the format.
template <class... Args>
std::string Line(const char* format, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// At most nine characters are taken, sign included, so the value stays within 999999999 and cannot
// overflow an int. A lone "-", a plus sign or a space is refused.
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

// Reads numbers and ranges parted by commas: "1-20,50" gives 21 ids. Order and repeats are kept,
// so a level named twice is played twice. One bad part refuses the whole list, and so does an
// empty text.
std::optional<std::vector<int>> ParseLevelList(const std::string& list) {
  std::vector<int> ids;
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, ',');) {
    // The search starts at the second character, so a leading minus is a sign: "-3" is one number
    // and "-3-2" runs from -3 to 2.
    const std::size_t dash = part.find('-', 1);
    if (dash == std::string::npos) {
      const auto id = ParseInt(part);
      if (!id) return std::nullopt;
      ids.push_back(*id);
      continue;
    }
    const auto first = ParseInt(part.substr(0, dash));
    const auto last = ParseInt(part.substr(dash + 1));
    // The nine-character limit of ParseInt keeps this difference within an int. The cap of 100000
    // stops a mistyped range from filling memory.
    if (!first || !last || *last < *first || *last - *first > 100000) return std::nullopt;
    for (int id = *first; id <= *last; ++id) ids.push_back(id);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

namespace {

std::optional<std::string> ShippedLevelFile() {
  return engine::ReadWholeFile(engine::DefaultAssetsDir() / "Levels" / "Levels.json");
}

const char* Name(LevelValidator::Player player) {
  return player == LevelValidator::Player::Careful ? "careful" : "casual";
}

}  // namespace

// The shipped file is checked once here, and each Validate call then only looks its level up in
// the map.
LevelValidator::LevelValidator(int seed) : _seed(seed), _refused(RefusedShippedLevels()) {}

// An unreadable file gives an empty map, the same answer as a file in which nothing is refused.
std::map<int, std::string> LevelValidator::RefusedShippedLevels() {
  const auto text = ShippedLevelFile();
  return text ? RefusedLevels(*text) : std::map<int, std::string>{};
}

// Walks the raw JSON record by record, so one bad record does not hide the others and each can be
// given its own reason. Text that is not a level file gives an empty map.
std::map<int, std::string> LevelValidator::RefusedLevels(std::string_view text) {
  std::map<int, std::string> refused;
  const auto json = engine::ParseJson(text);
  if (!json || !json->is_object()) return refused;
  const engine::Json* levels = engine::JsonMembers(*json).Find("levels");
  if (levels == nullptr || !levels->is_array()) return refused;
  for (std::size_t i = 0; i < levels->size(); ++i) {
    LevelDTO level;
    try {
      engine::ReadJsonValue((*levels)[i], level);
    } catch (const std::exception&) {
      continue;  // no level number to report it under; the loader logs it
    }
    if (std::string why = LevelData::Validate(level); !why.empty() && level.levelId >= 1) {
      // emplace keeps the first entry, so when an id is refused twice the reason of the earlier
      // record is reported.
      refused.emplace(level.levelId, std::move(why));
    }
  }
  return refused;
}

// Joins the levels that parse with the refused ones, so a refused level is still listed and
// reported as a failure instead of dropping out unseen.
std::vector<int> LevelValidator::ShippedLevelIds() {
  std::vector<int> ids;
  const auto text = ShippedLevelFile();
  if (!text) return ids;
  if (const auto levels = LevelData::Parse(*text)) {
    for (const LevelDTO& level : levels->levels) {
      if (level.levelId >= 1) ids.push_back(level.levelId);
    }
  }
  for (const auto& [id, why] : RefusedShippedLevels()) ids.push_back(id);
  // unique removes only equal neighbours, so the sort must come first. It merges an id that both
  // sources hold.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Gives the tier a player on an unbroken winning streak brings to the level. With UFO Rush opening
// at level 10, level 10 and those below get no raise and level 11 gets one. The cast relies on the
// tiers being numbered upwards from 0 without gaps.
CrownRushTiers LevelValidator::StreakTier(int levelId, int ufoRushMinLevel) {
  // The first win that raises the tier is that of the level UFO Rush opens at; each later win
  // raises it once more, up to the third tier.
  const int raises = std::clamp(levelId - ufoRushMinLevel, 0, static_cast<int>(CrownRushTiers::Tier3));
  return static_cast<CrownRushTiers>(raises);
}

// The order of the checks matters: the attempt holds real data only once `prepared` is set, and
// the fail type means something only for a finished attempt that was lost. An empty text means
// there is no failure.
std::string LevelValidator::LevelReport::Failure() const {
  if (!refused.empty()) return EmptyBoard() ? "empty board (" + refused + ")" : "refused (" + refused + ")";
  if (!prepared) return "not prepared: no record, or the game did not start";
  if (!attempt.finished) return "did not end";
  if (EndedBeforeFirstTap()) return attempt.won ? "won before the first tap" : "over before the first tap";
  if (!attempt.won) return "lost " + std::string(ToString(attempt.failType));
  return {};
}

// Fills a report step by step and returns it early when something is missing. `prepared` is still
// false then, which Failure and WriteReport read as "never played".
LevelValidator::LevelReport LevelValidator::Validate(int levelId, Player player) const {
  using testing_support::LevelCoursePlayer;
  LevelReport report;
  report.levelId = levelId;
  report.player = player;
  if (auto it = _refused.find(levelId); it != _refused.end()) {
    report.refused = it->second;
    return report;
  }
  testing_support::WorldOptions options;
  options.fixedDeltaTime = BoardPhysicsSettings::kFixedDeltaTime;
  options.seed = _seed;
  testing_support::ShippedGame game(options);
  if (!game.Start()) return report;
  // Progress, tier and boosts are put into the profile before the course is played, so the attempt
  // starts with them.
  game.SetProgressTo(levelId);
  ControllerManager* registry = ControllerManager::Instance();
  UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  const ConfigController* config = registry != nullptr ? registry->ConfigController.Get() : nullptr;
  if (user == nullptr || config == nullptr) return report;
  report.ufoTier = StreakTier(levelId, config->UfoRushMinLevel);
  report.boosts = player == Player::Careful;
  user->SetCrownRushTier(report.ufoTier);
  // The casual player's empty choice is set outright rather than left to whatever the profile
  // holds.
  user->SetLastSelectedPreLevelPowerUps(report.boosts
                                            ? std::vector<PowerUpTypes>{PowerUpTypes::Magnet, PowerUpTypes::ExtraTime}
                                            : std::vector<PowerUpTypes>{});
  // Gives each pair of seed and level its own number: seed 1 and level 5 make 7924, seed 2 and
  // level 5 make 15843. Two neighbouring seeds meet only for levels 7919 apart. The scripted
  // player below gets the same number.
  engine::Random::InitState(_seed * 7919 + levelId);

  LevelCoursePlayer::Script script;
  const bool careful = player == Player::Careful;
  script.play.style = careful ? ScriptedPlayer::Style::Careful : ScriptedPlayer::Style::Casual;
  script.play.secondsPerTap = careful ? kCarefulSecondsPerTap : kCasualSecondsPerTap;
  script.play.seed = static_cast<std::uint32_t>(_seed * 7919 + levelId);
  // The careful player may use what the game has in stock at this point; the casual player gets
  // none.
  script.play.hintStock = careful ? game.PowerUpStock(PowerUpTypes::Hint) : 0;
  script.play.shuffleStock = careful ? game.PowerUpStock(PowerUpTypes::Shuffle) : 0;
  script.afterWin = LevelCoursePlayer::LevelEndChoice::Home;
  script.afterLoss = LevelCoursePlayer::LevelEndChoice::Home;
  LevelCoursePlayer course(game.World(), script);
  const auto attempt = course.PlayAttempt();
  if (!attempt) return report;
  report.attempt = *attempt;
  // Set only now that an attempt exists, because WriteReport reads the attempt of every prepared
  // report.
  report.prepared = true;
  // The level's data is taken from the running game and not from the file, so the report describes
  // the record the game holds.
  if (const LevelController* levels = engine::Engine::Instance().FindObjectOfType<LevelController>();
      levels != nullptr && levels->CurrentLevel) {
    const LevelDTO& level = *levels->CurrentLevel;
    report.tutorial = level.isTutorialLevel;
    report.rows = level.rowCount;
    report.columns = level.columnCount;
    report.pairCount = level.pairCount;
    report.categoryPrimary = level.pairMatchCategoryPrimary;
    report.categorySecondary = level.pairMatchCategorySecondary;
    report.levelTime = level.levelTime;
    // Integer division rounds the board down to a multiple of three: 4 x 5 is 20 cells and gives
    // 18 items, 1 x 2 gives none. A tutorial lists its items one by one, so they are counted.
    report.items = level.isTutorialLevel ? static_cast<int>(level.tutorialItems.size())
                                         : level.rowCount * level.columnCount / 3 * 3;
  }
  return report;
}

// Prints one line per report, then a summary for each player. Headings and formats are aligned by
// hand, so a change of width in one needs the same change in the other.
void LevelValidator::WriteReport(const std::vector<LevelReport>& reports, std::ostream& out) {
  out << "level player   grid pairs items ufo boosts left kinds categories  time   used used%  fill  taps hints "
         "shuffles  result\n";
  for (const LevelReport& r : reports) {
    if (!r.prepared) {
      // The text returned by Failure lives until the end of this whole statement, so the pointer
      // is good while Line formats it.
      out << Line("%5d %-7s  %s\n", r.levelId, Name(r.player), r.Failure().c_str());
      continue;
    }
    const LevelCoursePlayer::Attempt& a = r.attempt;
    const std::string grid = r.tutorial ? "tutorial" : std::to_string(r.rows) + "x" + std::to_string(r.columns);
    const std::string categories = std::to_string(r.categoryPrimary) + "/" + std::to_string(r.categorySecondary);
    const std::string limit = r.tutorial ? "-" : std::to_string(r.levelTime);
    // Tutorials and levels without a time limit show a dash, which also keeps the division from a
    // zero limit. 90 seconds of 360 print as 25%.
    const std::string used = r.tutorial || r.levelTime <= 0 ? "-" : Line("%.0f%%", 100.0 * a.seconds / r.levelTime);
    const std::string result = r.Cleared() ? "cleared" : r.Failure();
    out << Line("%5d %-7s %6s %5d %5d %3d %6s %4d %5d %10s %5s %6.1f %5s %5d %5d %5d %8d  %s\n", r.levelId,
                Name(r.player), grid.c_str(), r.pairCount, r.items, static_cast<int>(r.ufoTier),
                r.boosts ? "both" : "none", a.itemsAtStart, a.kindsAtStart, categories.c_str(), limit.c_str(),
                a.seconds, used.c_str(), a.highestRowFill, a.taps, a.hintsUsed, a.shufflesUsed, result.c_str());
  }

  out << "\ncareful player, per band\n";
  out << "band      levels cleared  kinds  fill mean/max  used% mean/max  hints shuffles\n";
  for (const auto& [first, last] : kBands) {
    int count = 0, cleared = 0, maxFill = 0, hints = 0, shuffles = 0, timed = 0;
    double kinds = 0, fill = 0, used = 0, maxUsed = 0;
    for (const LevelReport& r : reports) {
      if (r.player != Player::Careful || r.levelId < first || r.levelId > last) continue;
      ++count;
      cleared += r.Cleared() ? 1 : 0;
      if (!r.prepared) continue;
      kinds += r.attempt.kindsAtStart;
      fill += r.attempt.highestRowFill;
      maxFill = std::max(maxFill, r.attempt.highestRowFill);
      hints += r.attempt.hintsUsed;
      shuffles += r.attempt.shufflesUsed;
      // Timed levels are counted apart from the rest, so that tutorials do not pull the mean share
      // of time down.
      if (!r.tutorial && r.levelTime > 0) {
        const double share = 100.0 * r.attempt.seconds / r.levelTime;
        used += share;
        maxUsed = std::max(maxUsed, share);
        ++timed;
      }
    }
    // Skips bands in which no level was played by the careful player, and keeps the means below
    // from dividing by zero.
    if (count == 0) continue;
    const std::string band =
        last >= kOpenEnd ? std::to_string(first) + "+" : std::to_string(first) + "-" + std::to_string(last);
    out << Line("%-9s %6d %7d %6.1f %7.1f/%-5d %8.0f/%-5.0f %6d %8d\n", band.c_str(), count, cleared, kinds / count,
                fill / count, maxFill, timed ? used / timed : 0.0, maxUsed, hints, shuffles);
  }

  out << "\ncasual player, per band of " << kCasualBandLevels << " levels\n";
  out << "band      levels passed  pass%  row full  time over  used% mean\n";
  std::map<int, std::vector<const LevelReport*>> bands;
  for (const LevelReport& r : reports) {
    // Subtracting 1 makes a band end on a full multiple: with a width of 50, level 50 falls in
    // band 0 and level 51 in band 1. Ids below 1 are put in the first band. The map keeps the
    // bands in rising order, and its pointers stay good because `reports` does not change here.
    if (r.player == Player::Casual) bands[(std::max(r.levelId, 1) - 1) / kCasualBandLevels].push_back(&r);
  }
  for (const auto& [index, members] : bands) {
    int passed = 0, rowFull = 0, timeOver = 0, timed = 0;
    double used = 0;
    for (const LevelReport* r : members) {
      passed += r->Cleared() ? 1 : 0;
      // Only finished, lost attempts have a reason to count. An attempt that never ended or never
      // began is missing from both columns, so they may add up to less than the levels not passed.
      if (r->prepared && r->attempt.finished && !r->attempt.won) {
        rowFull += r->attempt.failType == FailTypes::MaxTile ? 1 : 0;
        timeOver += r->attempt.failType == FailTypes::TimeOver ? 1 : 0;
      }
      if (r->prepared && !r->tutorial && r->levelTime > 0) {
        used += 100.0 * r->attempt.seconds / r->levelTime;
        ++timed;
      }
    }
    // Never 0, since a band comes into being only when a report is put in it.
    const int count = static_cast<int>(members.size());
    const std::string band =
        std::to_string(index * kCasualBandLevels + 1) + "-" + std::to_string((index + 1) * kCasualBandLevels);
    out << Line("%-9s %6d %6d %5.0f%% %9d %10d %10.0f%%\n", band.c_str(), count, passed, 100.0 * passed / count,
                rowFull, timeOver, timed ? used / timed : 0.0);
  }
}

// Reads all arguments before playing anything, so a bad one costs no run. A repeated option takes
// its last value, and --help ends the call at once.
int RunLevelValidator(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::optional<std::vector<int>> levels;
  int seed = 1;
  std::string reportFile;
  std::vector<LevelValidator::Player> players = {LevelValidator::Player::Careful, LevelValidator::Player::Casual};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // An option that stands last without its value matches no branch below and is answered as an
    // unknown argument.
    const bool hasValue = i + 1 < arguments.size();
    if (a == "--help") {
      out << "orvane-level-validator [--levels LIST] [--seed N] [--player careful|casual|both] [--report FILE]\n"
             "Plays every shipped level (or the LIST: numbers and ranges, \"1-20,50\") through the level course\n"
             "with the careful player (the UFO tier of a winning streak, both boosts) and the casual player\n"
             "(what it sees, no power-ups), and reports each level and the curve per band.\n"
             "Exit 0 when the careful player cleared every level and no level ended before a first tap,\n"
             "1 otherwise, 2 for a bad command line.\n";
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
    } else if (a == "--player" && hasValue) {
      const std::string& which = arguments[++i];
      if (which == "careful") {
        players = {LevelValidator::Player::Careful};
      } else if (which == "casual") {
        players = {LevelValidator::Player::Casual};
      } else if (which != "both") {
        err << "orvane-level-validator: bad player \"" << which << "\" (careful, casual or both)\n";
        return 2;
      }
    } else if (a == "--report" && hasValue) {
      reportFile = arguments[++i];
    } else {
      err << "orvane-level-validator: unknown argument \"" << a << "\" (see --help)\n";
      return 2;
    }
  }
  // Left out, --levels means every shipped level, refused ones included. The file is read for this
  // only after the arguments have passed.
  if (!levels) levels = LevelValidator::ShippedLevelIds();
  if (levels->empty()) {
    err << "orvane-level-validator: no shipped levels\n";
    return 1;
  }

  engine::Debug::SetConsoleEcho(engine::Debug::Echo::None);
  const LevelValidator validator(seed);
  std::vector<LevelValidator::LevelReport> reports;
  int failed = 0;
  for (LevelValidator::Player player : players) {
    for (int levelId : *levels) {
      reports.push_back(validator.Validate(levelId, player));
      const LevelValidator::LevelReport& r = reports.back();
      // The casual player may lose; no player may find a level over before it tapped.
      const bool fault =
          player == LevelValidator::Player::Careful ? !r.Cleared() : !r.refused.empty() || r.EndedBeforeFirstTap();
      // The two players are judged differently: a lost level is a fault for the careful player but
      // expected of the casual one. `failed` counts plays, so a refused level adds one for each
      // player.
      if (fault) {
        ++failed;
        err << "level " << levelId << " (" << Name(player) << " player): " << r.Failure() << "\n";
      }
    }
  }
  LevelValidator::WriteReport(reports, out);
  if (!reportFile.empty()) {
    std::ofstream file(reportFile);
    LevelValidator::WriteReport(reports, file);
    // A stream that could not be opened stays in its failed state and ignores the writes, so this
    // one check after them covers opening as well.
    if (!file) {
      err << "orvane-level-validator: cannot write " << reportFile << "\n";
      return 1;
    }
  }
  out << (failed == 0 ? "every level cleared\n" : std::to_string(failed) + " level(s) failed\n");
  return failed == 0 ? 0 : 1;
}

}  // namespace orvane
