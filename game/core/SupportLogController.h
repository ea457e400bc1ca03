#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace orvane {

class TimeController;
class SessionDataController;
class IosSupportController;

ORVANE_ENUM(SupportLogType, std::int32_t, INFO = 0, ERROR = 1);

// The support log: a plain-text diary of notable events that the player can send to support.
// Lines collect in memory and are appended to "support.log" in the data folder when the
// application loses focus, after every scene load and when it quits; the file keeps its last 22000
// lines and is dropped when the disk is nearly full. The append and the cut are the disk writer's
// (engine::DiskWriter::Append), on its thread, so no frame waits for the disk; a quit waits for
// the writer, and every read of the file waits for its appends. The writer keeps count of the
// file's lines, so a save reads the file only when it must be cut, or when its size shows that
// something else changed it.
// Every engine log entry of the error kind is recorded too, its message without the native frames.
// For a support e-mail the whole log, behind a device and player header, is written
// Base64-encoded to "support64.log". Always on; a component of the persistent registry.
class SupportLogController : public engine::Component {
 public:
  static constexpr const char* kLogFileName = "support.log";
  static constexpr const char* kExportFileName = "support64.log";
  static constexpr std::size_t kMaxLines = 22000;
  // At or below this many free megabytes a save drops the whole file first.
  static constexpr long long kLowDiskSpaceMegabytes = 200;

  // Adds one line "<UTC date and time> <INFO|ERROR> [<class>] <message>" to the buffer; nothing
  // touches the disk here. Callers pass their own class: typeid(UserController).
  void Log(std::string_view message, const std::type_info& classType, SupportLogType logType);
  // Raised with every line as it is added (without its line break).
  engine::Event<const std::string&> OnLineLogged;

  // Hands the buffer to the disk writer, which appends it to "support.log" and trims the file.
  // An append that fails is logged by the writer, and its lines are written with the next save.
  void SaveLog();
  // Saves, writes the export "support64.log" and returns its full path.
  std::string GetBase64ProgressData();
  // The support ticket tags of the current player.
  std::string GetTagString() const;

  // What the export's header and the ticket tags tell of the player.
  struct PlayerDetails {
    std::string userId;
    std::string nickname;
    int level = 0;
    bool isPayer = false;
    float totalPaymentAmount = 0.0f;
  };
  // Where those details come from: the profile hands in its own reader when it starts (none, or
  // an answer of none: the header and tags carry no player).
  void SetPlayerDetailsSource(std::function<std::optional<PlayerDetails>()> source) {
    _playerDetailsSource = std::move(source);
  }
  // The full path of "support.log".
  std::string GetProgressDataPath() const;
  // Base64 of the UTF-8 bytes of the text.
  static std::string Base64Encode(std::string_view plainText);

  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  void OnLogMessageReceived(const std::string& condition, const std::string& stackTrace, engine::LogType type);
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  const std::string& ShortName(const std::type_info& type);
  std::string TrackingStatusName() const;

  std::function<std::optional<PlayerDetails>()> _playerDetailsSource;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<IosSupportController> _iosSupportController;
  std::string _cacheString;

  bool _subscribed = false;
  std::unordered_map<std::type_index, std::string> _shortNames;
};

}  // namespace orvane
