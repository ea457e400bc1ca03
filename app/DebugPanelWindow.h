#pragma once
#include <memory>

union SDL_Event;

namespace engine {
class Window;
}

namespace orvane_app {

// The testers' debug panel in the desktop window, drawn with Dear ImGui over the game: F12 opens
// and closes it. It shows the game's debug options (orvane::DebugPanelModel) grouped by category
// in collapsible headers: buttons, integer fields, the yes/no check box and a list of every pack.
// Fields are read every frame the panel is drawn and act as soon as the tester changes them.
//
// Events come through an SDL event filter chained in front of the one already set (the channel's
// screen): F12 never reaches the game, and while the panel is open the clicks and keys it takes
// stay with it. An error a pressed option raises (the forced crash) is logged as an exception
// entry and the game goes on. Only the desktop front end and its window tests create it; a
// headless run never loads ImGui.
class DebugPanelWindow {
 public:
  explicit DebugPanelWindow(engine::Window& window);
  ~DebugPanelWindow();
  DebugPanelWindow(const DebugPanelWindow&) = delete;
  DebugPanelWindow& operator=(const DebugPanelWindow&) = delete;

  bool IsOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  // Draws the panel, when open, into the framebuffer bound now (after the game's frame).
  void Draw();
  // Takes one event: true when the panel keeps it from the game.
  bool Take(const SDL_Event& event);

 private:
  engine::Window& window_;
  bool open_ = false;
  // Where the last mouse event put the pointer (window points); x < 0 when it is not over the window.
  float mouseX_ = -1.0f;
  float mouseY_ = -1.0f;
  struct Chained;
  std::unique_ptr<Chained> chained_;
};

}  // namespace orvane_app
