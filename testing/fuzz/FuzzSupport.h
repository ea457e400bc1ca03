#pragma once
// Shared by the fuzz targets: the input as text, a quiet log, and the check that turns a broken
// promise of a parser into a crash that the fuzzer (or the corpus driver) reports.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz_support {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

// Parsers log what they refuse; the fuzzer runs millions of inputs, so the log stays silent.
inline void QuietLog() {
  static const bool once = [] {
    engine::Debug::SetConsoleEcho(engine::Debug::Echo::None);
    return true;
  }();
  (void)once;
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz_support

// A property every input must keep; a broken one aborts with its text.
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzz_support::Fail(#condition, __FILE__, __LINE__))
