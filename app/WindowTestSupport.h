#pragma once
// Test support for the desktop front end (window tests only; they need a display, which
// scripts/test gives them with xvfb-run): the game with a hidden window's OpenGL context, frames
// drawn off-screen and read back, and clicks that travel through SDL's event queue as a player's
// do. A menu or popup test starts the game, steps to its screen and shoots it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ChannelScreen.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowInput.h"
#include "game/GameScenes.h"
#include "game/core/GameConstants.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

// Skips the test when there is no display at all, unless ORVANE_REQUIRE_DISPLAY is set (as
// scripts/test sets it under xvfb-run), where a missing display is a failure.
#define ORVANE_NEED_DISPLAY()                                                                    \
  do {                                                                                           \
    if (std::getenv("DISPLAY") == nullptr && std::getenv("ORVANE_REQUIRE_DISPLAY") == nullptr) { \
      GTEST_SKIP() << "no display; scripts/test runs the window tests under xvfb-run";           \
    }                                                                                            \
  } while (false)

// A frame read back: RGBA, rows from the top.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The pixel at an engine screen point (pixels, origin bottom-left).
  engine::Color At(engine::Vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return engine::Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
  }
  // How many distinct colours (4 bits a channel) a grid of one pixel in 8 × 8 shows: a picture of
  // one flat colour counts 1.
  int ColourCount() const {
    std::set<int> colours;
    for (int y = 4; y < height; y += 8) {
      for (int x = 4; x < width; x += 8) {
        const engine::Color c = At({static_cast<float>(x), static_cast<float>(y)});
        colours.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 + static_cast<int>(c.b * 15));
      }
    }
    return static_cast<int>(colours.size());
  }
  // Keeps the picture as <name>.png in $ORVANE_SCREENSHOT_DIR (made when missing), when that is set.
  void Keep(const std::string& name) const {
    if (const char* dir = std::getenv("ORVANE_SCREENSHOT_DIR")) {
      std::error_code ignored;
      std::filesystem::create_directories(dir, ignored);
      engine::WritePng(std::string(dir) + "/" + name + ".png", width, height, rgba);
    }
  }
};

inline float Distance(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The rectangle of the object at `path` ("MenuCanvas/SafeArea/..."), or null when none is active.
inline engine::RectTransform* RectOf(const std::string& path) {
  engine::GameObject* go = engine::GameObject::Find(path);
  return go != nullptr ? go->GetRectTransform() : nullptr;
}

// The game's engine (a headless world: scripted clock, temporary data folder) with a hidden
// window of a phone's shape, whose framebuffer size is the engine's screen, and the renderer
// drawing into an off-screen target of that size when Shoot asks.
class GameWindow {
 public:
  // A window of `width` x `height` points (its framebuffer is the engine's screen).
  explicit GameWindow(testing_support::WorldOptions options = {}, int width = 540, int height = 960) : world_(options) {
    engine::WindowOptions wo;
    wo.hidden = true;
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    window_ = engine::Window::Open(wo, error_);
    if (!window_) return;
    input_ = std::make_unique<engine::WindowInput>(*window_);
    target_ = std::make_unique<engine::OffscreenTarget>(engine::Screen::Width(), engine::Screen::Height());
    renderer_ = std::make_unique<engine::Renderer>(world_.Engine());
    renderer_->SetTarget(target_.get());
    renderer_->SetEnabled(false);
  }
  ~GameWindow() {
    renderer_.reset();
    target_.reset();
  }

  bool Ok() const { return window_ != nullptr; }
  const std::string& Error() const { return error_; }
  testing_support::HeadlessWorld& World() { return world_; }
  engine::Renderer& Renderer() { return *renderer_; }
  orvane_app::ChannelScreen& Channel() { return *channel_; }
  engine::Window& Win() { return *window_; }
  engine::WindowInput& Input() { return *input_; }
  engine::OffscreenTarget& Target() { return *target_; }

  // The real start-up, stepped until the menu is the active scene and its fade-in is over. The
  // channel's screen is opened first, as the desktop front end opens it.
  bool StartGame() {
    channel_ = orvane_app::ChannelScreen::Open(*window_);
    orvane::RegisterGameScenes();
    engine::SceneManager::LoadScene(std::string(orvane::GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
    const bool menu = world_.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "MenuScene"; }, 1200);
    world_.StepSeconds(kFadeSeconds);
    return menu;
  }
  // Longer than the scene-change fade.
  static constexpr double kFadeSeconds = 1.5;

  // Opens `scene` and steps until a `T` of it is there (at most 600 frames), then `settleFrames`
  // more; the `T`, or null.
  template <class T>
  T* OpenSceneWith(const std::string& scene, int settleFrames) {
    engine::SceneManager::LoadScene(scene);
    world_.StepUntil([] { return engine::Engine::Instance().FindObjectOfType<T>() != nullptr; }, 600);
    world_.Step(settleFrames);
    return engine::Engine::Instance().FindObjectOfType<T>();
  }

  // Draws the current state and reads it back.
  Screenshot Shoot() {
    renderer_->RenderNow();
    Screenshot shot;
    shot.width = target_->Width();
    shot.height = target_->Height();
    shot.rgba = target_->ReadPixels();
    return shot;
  }

  // A left click at an engine screen point: the button goes down in one frame and up in a later
  // one, both pushed into SDL's queue in window points and pumped as the game's loop does.
  void Click(engine::Vec2 screenPoint) {
    PushButton(SDL_MOUSEBUTTONDOWN, screenPoint);
    input_->Pump(world_.Engine());
    world_.Step(2);
    PushButton(SDL_MOUSEBUTTONUP, screenPoint);
    input_->Pump(world_.Engine());
    world_.Step(2);
  }

 private:
  void PushButton(Uint32 type, engine::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.which = 0;
    e.button.x = static_cast<int>(std::lround(p.x * window_->PointWidth() / engine::Screen::Width()));
    e.button.y = static_cast<int>(
        std::lround((engine::Screen::Height() - p.y) * window_->PointHeight() / engine::Screen::Height()));
    SDL_PushEvent(&e);
  }

  testing_support::HeadlessWorld world_;
  std::string error_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::WindowInput> input_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::Renderer> renderer_;
  orvane_app::ChannelScreen* channel_ = nullptr;
};

}  // namespace testing_support
