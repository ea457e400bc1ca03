/*
 * Filters messages by the global switch and the logger's minimum level, adds the base name, and
 * hands the text to the engine log function matching the message's level.
 */
#include "game/core/VexoLogController.h"

#include "engine/core/Log.h"

namespace orvane {

bool VexoLogController::IsLoggingEnabled = false;

VexoLogController::VexoLogController(VexoLogLevels logLevel, std::string logBase)
    : _currentLogLevel(logLevel), _currentLogBase(std::move(logBase)) {}

bool VexoLogController::CheckLogRequirements(VexoLogLevels logLevel) const {
  // The levels' numeric order matters: a logger at Warning (20) passes Error (30) but not Log
  // (10), and one at None (100) blocks even Exception (40).
  return IsLoggingEnabled && static_cast<std::uint8_t>(logLevel) >= static_cast<std::uint8_t>(_currentLogLevel);
}

std::string VexoLogController::BuildLog(std::string_view log, std::string_view logBase) {
  if (logBase.empty()) return std::string(log);
  std::string out;
  // The 6 covers the added characters: one for "[" and five for "] -> ".
  out.reserve(logBase.size() + log.size() + 6);
  out += '[';
  out += logBase;
  out += "] -> ";
  out += log;
  return out;
}

void VexoLogController::Log(VexoLogLevels logLevel, std::string_view log, std::string_view logBase) const {
  // Checked first, so a filtered message costs no string building.
  if (!CheckLogRequirements(logLevel)) return;
  std::string text = BuildLog(log, logBase);
  switch (logLevel) {
    case VexoLogLevels::Warning: engine::Debug::LogWarning(text); break;
    case VexoLogLevels::Error: engine::Debug::LogError(text); break;
    case VexoLogLevels::Exception: engine::Debug::LogException(text); break;
    default: engine::Debug::Log(text); break;
  }
}

}  // namespace orvane
