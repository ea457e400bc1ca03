#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"

namespace engine {

// The kinds of entry of the engine log.
ORVANE_ENUM(LogType, int, Log, Warning, Error, Exception);

// The engine log. Every entry is raised through LogMessageReceived with its text and, for errors
// and exceptions, the stack trace of the place that logged it; the console echo is optional.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // Logs an exception entry; the text is the exception's type and message. Nothing is thrown.
  static void LogException(const std::exception& error);
  static void LogException(std::string_view message);
  // Logs whatever exception is in flight (call inside a catch block).
  static void LogCurrentException(std::string_view where);

  // condition, stack trace, kind.
  static Event<const std::string&, const std::string&, LogType>& LogMessageReceived();

  // Which entries are echoed to standard error: none, warnings and worse, or all.
  enum class Echo { None, WarningsAndErrors, All };
  static void SetConsoleEcho(Echo echo);


 private:
  static void Write(LogType type, std::string_view message);
};

// Captures the current call stack as text, one frame a line.
std::string CaptureStackTrace(int skipFrames = 1);

}  // namespace engine
