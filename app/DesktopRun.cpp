// The modes of the desktop front end: the window on the real clock and the off-screen screenshot.
// Built into the desktop module that the executable loads for them (see DesktopFrontEnd.h).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ChannelScreen.h"
#include "app/DebugPanelWindow.h"
#include "app/DesktopFrontEnd.h"
#include "app/GameRun.h"
#include "app/KeyboardScreen.h"
#include "app/ShareScreen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemClock.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/OpenAlAudioBackend.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowInput.h"

namespace orvane_app {

namespace {
// A frame longer than this (a stall, a debugger) counts as this long.
constexpr double kLongestFrame = 0.25;

int WindowMode(const RunOptions& options) {
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(engine::WindowOptions{}, error);
  if (!window) {
    std::fprintf(stderr, "orvane: cannot open the game's window: %s\n", error.c_str());
    return kExitNoWindow;
  }
  engine::EngineOptions eo = EngineOptionsFor(options);
  // Declared in this order so that they go in the reverse one: the renderer before the engine, the
  // engine (which flushes the preferences and keeps the saved profile) before the window.
  engine::Engine engine(eo);
  engine::WindowInput input(*window);
  if (auto audio = engine::OpenAlAudioBackend::Open(engine.AssetsDir() / "audio")) {
    engine::AudioSystem::Current().SetBackend(audio);
  }
  engine::Renderer renderer(engine);
  // What the phone's channel would show (videos, the banner, the payment dialog), over the game.
  ChannelScreen::Open(*window);
  // What the phone's share sheet would show: the shared text, also put on the clipboard.
  ShareScreen::Open();
  // What the phone's on-screen keyboard would show: the line typed through the window's text input.
  KeyboardScreen::Open();
  input.SetKeyFilter(&KeyboardScreen::TakeKey);
  // The testers' debug panel over everything, opened and closed by F12.
  DebugPanelWindow debugPanel(*window);
  StartGame(engine, options);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  while (input.Pump(engine) && !engine.App().quitRequested) {
    const Clock::time_point now = Clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
    last = now;
    engine.Frame(dt);
    debugPanel.Draw();
    window->Swap();
    if (options.secondsGiven && std::chrono::duration<double>(now - start).count() >= options.seconds) break;
  }
  return 0;
}

int ScreenshotMode(const RunOptions& options) {
  std::string error;
  engine::WindowOptions wo;
  wo.hidden = true;
  wo.width = 64;
  wo.height = 64;
  wo.vsync = false;
  std::unique_ptr<engine::Window> window = engine::Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "orvane: cannot draw off-screen: %s\n", error.c_str());
    return kExitNoWindow;
  }
  auto writePng = [&options](engine::Renderer& renderer, engine::OffscreenTarget& target) {
    std::string why;
    const std::vector<std::uint8_t> pixels = target.ReadPixels();
    if (!engine::WritePng(options.screenshotFile, target.Width(), target.Height(), pixels, &why)) {
      std::fprintf(stderr, "orvane: cannot write the screenshot: %s\n", why.c_str());
      return kExitNoScreenshot;
    }
    std::fprintf(stderr, "orvane: wrote %s (%dx%d, %d draw calls)\n", options.screenshotFile.c_str(), target.Width(),
                 target.Height(), renderer.LastStats().drawCalls);
    return 0;
  };
  if (options.autoplayAttempts > 0) {
    // The scripted player's run, drawn only in its last frame.
    std::unique_ptr<engine::OffscreenTarget> target;
    std::unique_ptr<engine::Renderer> renderer;
    AutoplayShot shot;
    bool drawable = true;
    shot.attach = [&](engine::Engine& engine) {
      try {
        target = std::make_unique<engine::OffscreenTarget>(engine::Screen::Width(), engine::Screen::Height());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane: cannot draw off-screen: %s\n", e.what());
        drawable = false;
        return;
      }
      renderer = std::make_unique<engine::Renderer>(engine);
      renderer->SetTarget(target.get());
      renderer->SetEnabled(false);
    };
    shot.beforeLastFrame = [&] {
      if (renderer) renderer->SetEnabled(true);
    };
    shot.write = [&] { return drawable && renderer ? writePng(*renderer, *target) : kExitNoWindow; };
    shot.detach = [&] {
      renderer.reset();
      target.reset();
    };
    return RunAutoplay(options, &shot);
  }

  auto clock = std::make_shared<engine::ScriptedClock>(SimulatedStartUtcMs(options));
  engine::EngineOptions eo = EngineOptionsFor(options);
  eo.clock = clock;
  engine::Engine engine(eo);
  std::unique_ptr<engine::OffscreenTarget> target;
  try {
    target = std::make_unique<engine::OffscreenTarget>(engine::Screen::Width(), engine::Screen::Height());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane: cannot draw off-screen: %s\n", e.what());
    return kExitNoWindow;
  }
  engine::Renderer renderer(engine);
  renderer.SetTarget(target.get());
  renderer.SetEnabled(false);
  StartGame(engine, options);
  RunSimulated(engine, *clock, options, [&renderer] { renderer.SetEnabled(true); });
  if (options.seconds * 60.0 < 0.5) renderer.RenderNow();  // no frame ran: draw the start
  return writePng(renderer, *target);
}

constexpr DesktopFrontEnd kFrontEnd{&WindowMode, &ScreenshotMode};
}  // namespace

}  // namespace orvane_app

extern "C" const orvane_app::DesktopFrontEnd* OrvaneDesktopFrontEnd() { return &orvane_app::kFrontEnd; }
