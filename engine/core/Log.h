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
//
// Which log a line goes to. The game writes to two:
// - This engine log, for what every run records whatever is switched on, and what tests, testers
//   and the support log read: warnings, errors and exceptions (the support log keeps errors and
//   exceptions), the plain lines the game's design prints to the console, and the one line an
//   operation of a part this build does not carry writes in place of acting.
// - A game class's own logger (orvane::VexoLogController, one per class, with the class's base
//   name), for that class's trace of its own work: silent until its process-wide switch is on, and
//   it is off at start. A class with its own logger writes its trace there and still reports its
//   warnings and errors here.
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
