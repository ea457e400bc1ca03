#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Orvane";
  // The window's size in screen points; a phone's portrait shape, shrunk to fit the display.
  int width = 450;
  int height = 800;
  bool hidden = false;  // for off-screen drawing: no window is shown
  bool vsync = true;
};

// An SDL2 window with an OpenGL 3.3 core context (through libepoxy), resizable and high-DPI aware.
// Open fails with a clear message, never a crash, when there is no display, no OpenGL context or a
// version below 3.3. The context is current on the calling thread while the window lives; only one
// window exists at a time.
class Window {
 public:
  // The window, or null with `error` saying why not.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The framebuffer's size in pixels (twice the points on a high-DPI screen).
  int DrawableWidth() const;
  int DrawableHeight() const;
  // The window's size in points, which mouse and touch positions are given in.
  int PointWidth() const;
  int PointHeight() const;
  void Swap();
  SDL_Window* Handle() const { return window_; }
  // The OpenGL version of the context, e.g. 45 for 4.5.
  int GlVersion() const { return glVersion_; }
  const std::string& GlRendererName() const { return glRenderer_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int glVersion_ = 0;
  std::string glRenderer_;
};

}  // namespace engine
