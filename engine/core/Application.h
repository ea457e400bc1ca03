#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Screen.h"

namespace engine {

// Application-wide settings and state of the current engine.
class Application {
 public:
  static const std::string& Version();
  static void SetVersion(std::string version);
  static std::string Platform();  // "Linux"
  static bool IsFocused();
  static bool IsPaused();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool RunInBackground();
  static void SetRunInBackground(bool run);
  static const std::filesystem::path& PersistentDataPath();
  static const std::filesystem::path& AssetsPath();
  // The seed the host fixed for a reproducible run (EngineOptions::randomSeed), if any; code that
  // would seed the random generator from the clock uses it instead.
  static std::optional<std::uint32_t> FixedRandomSeed();
  static void Quit();
  static bool IsQuitRequested();
  // The per-frame time budget for asynchronous texture and mesh uploads, in milliseconds.
  static int AsyncUploadTimeSlice();
  static void SetAsyncUploadTimeSlice(int milliseconds);
  // Frees assets nothing refers to; completes in the next frame.
  static AsyncOperationPtr UnloadUnusedAssets();
};

}  // namespace engine
