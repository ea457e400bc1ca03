/*
 * Turns log calls and engine errors into time-stamped lines, collects them in a buffer and hands
 * that to the disk writer on focus loss, scene load and quit. Start subscribes to the events
 * behind this and OnDestroy undoes it. The export saves first, then reads the log file back and
 * writes it encoded behind a header. Log lines and header share the date helpers, which work on
 * UTC seconds, and the player's details come from a callback that may be unset or answer with
 * nothing.
 */
#include "game/core/SupportLogController.h"

#include <cxxabi.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Base64.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/IosSupportController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "platform/device/DiskSpace.h"

namespace orvane {
namespace {

constexpr const char* kLineBreak = "\n";
constexpr const char* kProductName = "Orvane";
constexpr const char* kZeroAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Pads with one zero, so 7 gives "07"; longer numbers are kept whole.
std::string Two(int value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

std::string Four(int value) {
  std::string s = std::to_string(value);
  return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

// Rounds down to the earlier day, where plain division would round toward zero: -1 gives -((1 +
// 86399) / 86400) = -1, the last day of 1969, and -86401 gives -2.
std::int64_t DaysOf(std::int64_t unixSeconds) {
  return unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
}

// The fixed culture's date and time patterns: general "MM/dd/yyyy HH:mm:ss", long date
// "dddd, dd MMMM yyyy", long time "HH:mm:ss".
std::string LongTime(std::int64_t unixSeconds) {
  // Stays within 0 to 86399 even before 1970 because DaysOf rounds down: -1 becomes -1 + 86400 =
  // 86399, which prints as 23:59:59.
  const std::int64_t intoDay = unixSeconds - DaysOf(unixSeconds) * 86400;
  return Two(static_cast<int>(intoDay / 3600)) + ":" + Two(static_cast<int>(intoDay / 60 % 60)) + ":" +
         Two(static_cast<int>(intoDay % 60));
}

std::string GeneralDateTime(std::int64_t unixSeconds) {
  int year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  engine::CivilFromDays(DaysOf(unixSeconds), year, month, day);
  return Two(static_cast<int>(month)) + "/" + Two(static_cast<int>(day)) + "/" + Four(year) + " " +
         LongTime(unixSeconds);
}

std::string LongDate(std::int64_t unixSeconds) {
  const std::int64_t days = DaysOf(unixSeconds);
  int year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  engine::CivilFromDays(days, year, month, day);
  // Adding 7 keeps the sum positive for days before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
  // Wednesday.
  const auto weekday = static_cast<std::size_t>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return std::string(kDayNames[weekday]) + ", " + Two(static_cast<int>(day)) + " " + kMonthNames[month - 1] + " " +
         Four(year);
}

std::int64_t UtcNowSeconds() { return engine::Engine::Instance().GetClock().UtcNowSeconds(); }

struct DeviceDescription {
  std::string model;
  std::string os;
};

DeviceDescription DescribeDevice() {
  utsname name{};
  // A failed system call still yields both values, so the export's header keeps its model and OS
  // lines.
  if (uname(&name) != 0) return {"Unknown", engine::Application::Platform()};
  return {name.machine, std::string(name.sysname) + " " + name.release};
}

}  // namespace

void SupportLogController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _timeController = registry->TimeController;
    _sessionDataController = registry->SessionDataController;
    _iosSupportController = registry->IosSupportController;
  }
  engine::Debug::LogMessageReceived().Subscribe(this, &SupportLogController::OnLogMessageReceived);
  engine::SceneManager::SceneLoaded().Subscribe(this, &SupportLogController::OnSceneLoaded);
  // A run that ends without losing focus first (a headless one) keeps its last scene's lines too.
  engine::Engine::Instance().ApplicationQuitting().Subscribe(this, &SupportLogController::SaveLog);
  // Lets OnDestroy tell a component that was started from one destroyed before its Start, which
  // has nothing to unsubscribe.
  _subscribed = true;
}

void SupportLogController::OnDestroy() {
  if (!_subscribed) return;
  _subscribed = false;
  engine::Debug::LogMessageReceived().Unsubscribe(this, &SupportLogController::OnLogMessageReceived);
  // The scene and quit events are touched only while an engine is current; the log event above is
  // unsubscribed regardless.
  if (engine::Engine* e = engine::Engine::Current()) {
    engine::SceneManager::SceneLoaded().Unsubscribe(this, &SupportLogController::OnSceneLoaded);
    e->ApplicationQuitting().Unsubscribe(this, &SupportLogController::SaveLog);
  }
}

void SupportLogController::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) SaveLog();
}

void SupportLogController::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) { SaveLog(); }

void SupportLogController::OnLogMessageReceived(const std::string& condition, const std::string& /*stackTrace*/,
                                                engine::LogType type) {
  // Warnings are left out too, so the ones SaveLog raises about its own failures do not put new
  // lines into the buffer it is saving.
  if (type != engine::LogType::Error) return;
  // The message alone: the native frames name the program's files and folders, which a log the
  // player mails to support has no business carrying.
  Log(condition, typeid(SupportLogController), SupportLogType::ERROR);
}

const std::string& SupportLogController::ShortName(const std::type_info& type) {
  // One lookup serves both cases: a known type returns its stored name, a new one gets an empty
  // entry that is filled below. The returned reference stays valid as the map grows, since
  // rehashing does not move the elements of an unordered_map.
  auto [it, inserted] = _shortNames.try_emplace(std::type_index(type));
  if (!inserted) return it->second;
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Template arguments go first because they can contain "::" themselves: "a::Box<b::Item>"
  // becomes "a::Box" and then "Box", whereas the other order would leave "Item>".
  if (auto bracket = name.find('<'); bracket != std::string::npos) name.erase(bracket);
  if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  it->second = name;
  return it->second;
}

void SupportLogController::Log(std::string_view message, const std::type_info& classType, SupportLogType logType) {
  std::string line = GeneralDateTime(UtcNowSeconds());
  line += ' ';
  line += ToString(logType);
  line += " [";
  line += ShortName(classType);
  line += "] ";
  line += message;
  _cacheString += line;
  _cacheString += kLineBreak;
  // Raised after the line is in the buffer, so a listener that triggers a save has this line
  // included.
  VexoActionExtension::SafeInvoke(OnLineLogged, line);
}

std::string SupportLogController::GetProgressDataPath() const {
  return engine::Application::PersistentDataPath().string() + "/" + kLogFileName;
}

void SupportLogController::SaveLog() {
  try {
    const long long freeMegabytes = platform::DiskSpace::Current().FreeMegabytes();
    // An unknown amount of free space keeps the file. The deletion comes before the append, so the
    // lines still in the buffer begin a new file instead of being dropped with the old one.
    if (freeMegabytes != platform::DiskSpace::kUnknown && freeMegabytes <= kLowDiskSpaceMegabytes) {
      engine::PersistentFiles::Delete(kLogFileName);
    }
    // Lines the disk writer could not write are written with the next append.
    const bool failedBefore = engine::DiskWriter::Instance().TakeFailed(engine::PersistentFiles::Path(kLogFileName));
    // Even an empty buffer is handed over after an earlier failure, because the append is what
    // carries the unwritten lines along.
    if (_cacheString.empty() && !failedBefore) return;
    if (!engine::PersistentFiles::AppendInBackground(kLogFileName, std::move(_cacheString), kMaxLines)) {
      engine::Debug::LogWarning("Can't save support log!");
    }
  } catch (...) {
    engine::Debug::LogWarning("Can't save support log!");
    // Leaves before the clear, so lines that were not yet moved out of the buffer stay for the
    // next save.
    return;
  }
  // A moved-from string has an unspecified value; clearing it guarantees that the next line starts
  // from an empty buffer.
  _cacheString.clear();
}

std::string SupportLogController::TrackingStatusName() const {
  // Where the tracking prompt can be asked the system's status counts; otherwise (this game's
  // platform) the status follows from the advertising identifier.
  if (const IosSupportController* tracking = _iosSupportController.Get()) {
    if (tracking->ShouldRequestAuthorizationTracking()) return ToString(tracking->GetCurrentAttStatus());
  }
  // Without a session controller the identifier stays empty, which reads as not determined.
  std::string identifier;
  if (SessionDataController* session = _sessionDataController.Get()) identifier = session->AdvertisingIdentifier;
  if (identifier.empty() || identifier == kZeroAdvertisingIdentifier) return "NotDetermined";
  return "Authorized";
}

std::string SupportLogController::GetBase64ProgressData() {
  // Has to come first, so that lines still in the buffer are part of the log read back below.
  SaveLog();

  const std::int64_t updateMoment =
      engine::Preferences::GetInt("LastUpdateTimestamp", static_cast<int>(UtcNowSeconds()));
  std::string userId;
  std::string nickname;
  int level = 0;
  // Without a player the header keeps all its lines, with an empty id and name and level 0.
  if (const std::optional<PlayerDetails> player = _playerDetailsSource ? _playerDetailsSource() : std::nullopt) {
    userId = player->userId;
    nickname = player->nickname;
    level = player->level;
  }
  const DeviceDescription device = DescribeDevice();
  const std::string values[] = {
      "Model: " + device.model,
      "OS: " + device.os,
      std::string("Game: ") + kProductName,
      "Id: " + userId,
      "Username: " + nickname,
      "Level: " + std::to_string(level),
      "ATT Status: " + TrackingStatusName(),
      "Update Date: " + LongDate(updateMoment),
      "Update Time: " + LongTime(updateMoment),
      "Version: " + engine::Application::Version(),
  };
  std::string text;
  for (const std::string& value : values) {
    text += value;
    text += kLineBreak;
    text += kLineBreak;
  }
  text += "________";
  text += kLineBreak;
  // If no log can be read, the export consists of the header alone.
  if (std::optional<std::string> log = engine::PersistentFiles::ReadAllText(kLogFileName)) text += *log;

  // With the old export removed first, a failed write does not leave an earlier player's or
  // session's text under the returned path.
  engine::PersistentFiles::Delete(kExportFileName);
  if (!engine::PersistentFiles::WriteAllText(kExportFileName, Base64Encode(text))) {
    engine::Debug::LogWarning("Can't write the support log export!");
  }
  return engine::Application::PersistentDataPath().string() + "/" + kExportFileName;
}

// Joins the tags without separators, as each brings its own "#". Without player details only the
// product tag and the closing tag remain.
std::string SupportLogController::GetTagString() const {
  std::string tags = "#" + engine::Settings::GetString("support.productTag", "orvane");
  if (const std::optional<PlayerDetails> player = _playerDetailsSource ? _playerDetailsSource() : std::nullopt) {
    if (player->isPayer) tags += "#g9r3u";
    // Tested apart from the payer flag, and a total of exactly 10 counts.
    if (player->totalPaymentAmount >= 10.0f) tags += "#grgrgr";
    const int level = player->level;
    // The higher band is tested first, so a player gets at most one level tag: 2001 takes the
    // first, 501 to 2000 the second, and 500 or below none.
    if (level > 2000) {
      tags += "#h5erw";
    } else if (level > 500) {
      tags += "#t8ghd";
    }
  }
  tags += "#a2nd3";
  return tags;
}

std::string SupportLogController::Base64Encode(std::string_view plainText) { return engine::Base64Encode(plainText); }

}  // namespace orvane
