#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EnumTable.h"

namespace orvane {

ORVANE_ENUM(VexoLogLevels, std::uint8_t, Log = 10, Warning = 20, Error = 30, Exception = 40, None = 100);

// The per-class debug logger: a minimum level and a base name put in front of every line
// ("[Base] -> message"). One process-wide switch turns all of it on or off; it is off at start.
class VexoLogController {
 public:
  static bool IsLoggingEnabled;

  VexoLogController(VexoLogLevels logLevel, std::string logBase);

  void SetLogBase(std::string logBase) { _currentLogBase = std::move(logBase); }
  void SetLogLevel(VexoLogLevels logLevel) { _currentLogLevel = logLevel; }

  // Logs at the logger's own level.
  void Log(std::string_view log) const { Log(_currentLogLevel, log, _currentLogBase); }
  void Log(VexoLogLevels logLevel, std::string_view log) const { Log(logLevel, log, _currentLogBase); }
  void Log(VexoLogLevels logLevel, std::string_view log, std::string_view logBase) const;

  bool CheckLogRequirements(VexoLogLevels logLevel) const;
  static std::string BuildLog(std::string_view log, std::string_view logBase);

  VexoLogLevels CurrentLogLevel() const { return _currentLogLevel; }
  const std::string& CurrentLogBase() const { return _currentLogBase; }

 private:
  VexoLogLevels _currentLogLevel;
  std::string _currentLogBase;
};

}  // namespace orvane
