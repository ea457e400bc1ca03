/*
 * Reads and writes the screen fields of the engine's application state and keeps no copy here, so
 * a new size shows in the next read. SetResolution ignores its third argument and just sets the
 * size.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

int Screen::Width() { return Engine::Instance().App().screenWidth; }
int Screen::Height() { return Engine::Instance().App().screenHeight; }
void Screen::SetSize(int width, int height) {
  Engine::Instance().App().screenWidth = width;
  Engine::Instance().App().screenHeight = height;
}
float Screen::Dpi() { return Engine::Instance().App().dpi; }
int Screen::SleepTimeout() { return Engine::Instance().App().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { Engine::Instance().App().sleepTimeout = value; }
void Screen::SetResolution(int width, int height, bool) { SetSize(width, height); }

}  // namespace engine
