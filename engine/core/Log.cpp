/*
 * Sends each log message to stderr, as far as the echo setting allows, and then to the subscribers
 * of one process-wide event. The public methods differ only in the type and text they hand to
 * Write(), which adds a stack trace for errors and exceptions. Exceptions are logged with their
 * demangled type name before their message.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {
namespace {

// The environment is read once, at the first call; later changes come only through the returned
// reference. An unknown value counts as unset.
Debug::Echo& EchoSetting() {
  static Debug::Echo echo = [] {
    const char* env = std::getenv("ORVANE_LOG_ECHO");
    if (env == nullptr) return Debug::Echo::WarningsAndErrors;
    std::string_view v(env);
    if (v == "none") return Debug::Echo::None;
    if (v == "all") return Debug::Echo::All;
    return Debug::Echo::WarningsAndErrors;
  }();
  return echo;
}

std::string Demangle(const char* name) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

std::string CaptureStackTrace(int skipFrames) {
  void* frames[48];
  int count = backtrace(frames, 48);
  // The array and its strings are one malloc block, so a single free releases both. If it is null,
  // the trace stays empty.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::string out;
  for (int i = skipFrames; i < count && symbols; ++i) {
    out += symbols.get()[i];
    out += '\n';
  }
  return out;
}

Event<const std::string&, const std::string&, LogType>& Debug::LogMessageReceived() {
  static Event<const std::string&, const std::string&, LogType> event;
  return event;
}

void Debug::SetConsoleEcho(Echo echo) { EchoSetting() = echo; }

void Debug::Write(LogType type, std::string_view message) {
  std::string text(message);
  std::string stack;
  // Skips the frames of CaptureStackTrace, Write and the public log method, provided none was
  // inlined.
  if (type == LogType::Error || type == LogType::Exception) stack = CaptureStackTrace(3);
  Echo echo = EchoSetting();
  if (echo == Echo::All || (echo == Echo::WarningsAndErrors && type != LogType::Log)) {
    std::fprintf(stderr, "[%s] %s\n", ToString(type).c_str(), text.c_str());
  }
  // A failing log subscriber must not recurse into the log forever.
  static thread_local int depth = 0;
  // Depths 0, 1 and 2 get through, so a subscriber that logs is nested at most three deep per
  // thread. The echo above has already happened, so a message dropped here can still reach stderr.
  if (depth > 2) return;
  ++depth;
  LogMessageReceived().Invoke(text, stack, type);
  --depth;
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(std::string_view message) { Write(LogType::Exception, message); }

void Debug::LogException(const std::exception& error) {
  Write(LogType::Exception, Demangle(typeid(error).name()) + ": " + error.what());
}

// Call only while an exception is being handled: the bare throw below rethrows it to learn its
// type, and with none active it ends the program.
void Debug::LogCurrentException(std::string_view where) {
  std::string prefix = where.empty() ? std::string() : std::string(where) + ": ";
  try {
    throw;
  } catch (const std::exception& e) {
    Write(LogType::Exception, prefix + Demangle(typeid(e).name()) + ": " + e.what());
  } catch (...) {
    Write(LogType::Exception, prefix + "unknown exception");
  }
}

}  // namespace engine

namespace engine {
void LogEventCallbackException() { Debug::LogCurrentException("event subscriber"); }
}  // namespace engine
