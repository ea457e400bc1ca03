#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

namespace {
constexpr int kMinimumGlVersion = 33;

// The GL driver keeps some memory until the process ends, and SDL unloads the driver's modules
// when the window closes. A leak report written after that cannot name the module that holds the
// memory, so no suppression can match it. Under the address sanitizer every module loaded by the
// time a context exists stays loaded until exit.
void KeepLoadedModulesForTheLeakReport() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Touches arrive as touches and the mouse as the mouse; neither pretends to be the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  int width = options.width;
  int height = options.height;
  SDL_Rect usable;
  if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // Keep the shape; leave room for the desktop's panels.
    const float fit = std::min(1.0f, 0.9f * static_cast<float>(usable.h) / static_cast<float>(height));
    width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  for (int samples : {options.hidden ? 0 : 4, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (w->window_ != nullptr) {
      w->context_ = SDL_GL_CreateContext(w->window_);
      if (w->context_ != nullptr) break;
      SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
    }
  }
  if (w->window_ == nullptr || w->context_ == nullptr) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  KeepLoadedModulesForTheLeakReport();
  w->glVersion_ = epoxy_gl_version();
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glRenderer_ = renderer != nullptr ? renderer : "unknown";
  if (w->glVersion_ < kMinimumGlVersion) {
    error = "OpenGL " + std::to_string(w->glVersion_ / 10) + "." + std::to_string(w->glVersion_ % 10) + " on " +
            w->glRenderer_ + " is below the 3.3 the game needs";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return w;
}

Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int Window::PointWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::PointHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
