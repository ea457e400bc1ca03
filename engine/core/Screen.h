#pragma once

namespace engine {

// The screen as the game sees it (a phone's portrait screen when headless).
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
  static float Dpi();
  static int SleepTimeout();  // -1: never sleep
  static void SetSleepTimeout(int value);
  static void SetResolution(int width, int height, bool fullScreen);
  static constexpr int kNeverSleep = -1;
};

}  // namespace engine
