/*
 * Draws an ImGui window of debug options over the game's frame and decides which SDL events go on
 * to the game. The constructor needs a current OpenGL context and puts its own filter in front of
 * SDL's present one; events then pass through Take, which toggles the panel, feeds ImGui while it
 * is open and asks the earlier filter last. Draw rebuilds the panel on each call while it is open
 * and runs a chosen option on the spot. Both work on open_ and the last pointer position.
 */
#include "app/DebugPanelWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/Log.h"
#include "engine/render/Window.h"
#include "game/debug/DebugPanelModel.h"
#include "game/profile/PairMatchPacks.h"

namespace orvane_app {

// The filter that was in place before ours; ours hands it every event we do not keep.
struct DebugPanelWindow::Chained {
  // Null when SDL had no filter before; Take then lets through what the panel does not keep.
  SDL_EventFilter filter = nullptr;
  void* userdata = nullptr;
};

namespace {

int FilterDebugPanelEvent(void* userdata, SDL_Event* event) {
  auto* panel = static_cast<DebugPanelWindow*>(userdata);
  // SDL drops an event when its filter returns 0 and queues it on 1, the reverse of Take's true
  // for "kept".
  return panel->Take(*event) ? 0 : 1;
}

// Runs an option's action; what it raises is logged as an unhandled error, and the game goes on.
void Act(const std::function<std::string()>& action) {
  // An exception leaving here would unwind Draw between Begin and End, or PushID and PopID, and
  // leave ImGui's frame unbalanced.
  try {
    const std::string why = action();
    if (!why.empty()) engine::Debug::LogWarning("Debug option did nothing: " + why);
  } catch (...) {
    engine::Debug::LogCurrentException("debug panel");
  }
}

}  // namespace

DebugPanelWindow::DebugPanelWindow(engine::Window& window) : window_(window), chained_(std::make_unique<Chained>()) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window.Handle(), SDL_GL_GetCurrentContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // The old filter has to be read before ours replaces it, or there would be nothing to chain to
  // or restore.
  SDL_GetEventFilter(&chained_->filter, &chained_->userdata);
  SDL_SetEventFilter(&FilterDebugPanelEvent, this);
}

DebugPanelWindow::~DebugPanelWindow() {
  SDL_EventFilter filter = nullptr;
  void* userdata = nullptr;
  // Restore the earlier filter only if ours is still the installed one; a filter set later stays
  // in place.
  if (SDL_GetEventFilter(&filter, &userdata) && filter == &FilterDebugPanelEvent && userdata == this) {
    SDL_SetEventFilter(chained_->filter, chained_->userdata);
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DebugPanelWindow::Take(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) {
    // Holding F12 sends repeated key-downs: only the first toggles, but the repeats are kept from
    // the game as well.
    if (event.key.repeat == 0) open_ = !open_;
    return true;
  }
  if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_F12) return true;
  // The pointer is followed even while the panel is closed, so the first Draw after opening
  // already knows where it is.
  if (event.type == SDL_MOUSEMOTION) {
    mouseX_ = static_cast<float>(event.motion.x);
    mouseY_ = static_cast<float>(event.motion.y);
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    mouseX_ = static_cast<float>(event.button.x);
    mouseY_ = static_cast<float>(event.button.y);
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
    mouseX_ = mouseY_ = -1.0f;
  }
  bool kept = false;
  if (open_) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEWHEEL || event.type == SDL_MOUSEMOTION;
    const bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // ImGui works out these flags in NewFrame, so they reflect the last drawn frame; a click
    // beside the panel still goes on to the game.
    kept = (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
  }
  if (kept) return true;
  // A 0 from the earlier filter means it dropped the event, which is reported here as kept.
  return chained_->filter != nullptr && chained_->filter(chained_->userdata, const_cast<SDL_Event*>(&event)) == 0;
}

void DebugPanelWindow::Draw() {
  if (!open_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The SDL back end reads the pointer only while the window has the keyboard focus; without it
  // (another window in front, a display without a window manager) the events say where it is.
  if (!ImGui::IsMousePosValid() && mouseX_ >= 0.0f) ImGui::GetIO().MousePos = ImVec2(mouseX_, mouseY_);
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  // A 720 by 1280 point window gives a panel of 700 by 1024. With no ini file this applies once
  // per context, and later resizing by the tester holds.
  ImGui::SetNextWindowSize(
      ImVec2(static_cast<float>(window_.PointWidth()) - 20.0f, static_cast<float>(window_.PointHeight()) * 0.8f),
      ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Debug Options (F12)", &open_)) {
    static const orvane::DebugPanelModel model;
    for (const orvane::DebugPanelModel::Group& group : model.Groups()) {
      if (!ImGui::CollapsingHeader(group.category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      for (const orvane::DebugEntry* entry : group.entries) {
        // The entry's address is the ID, so two options with the same display name stay separate
        // widgets.
        ImGui::PushID(entry);
        const char* name = entry->displayName.c_str();
        switch (entry->kind) {
          case orvane::DebugEntry::Kind::Button:
            if (ImGui::Button(name)) Act(entry->press);
            break;
          case orvane::DebugEntry::Kind::IntegerField: {
            int value = entry->read();
            // Typed digits count only on Enter: typing 250 does not write 2 and 25 on the way.
            if (ImGui::InputInt(name, &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) {
              Act([entry, value] { return entry->write(value); });
            }
            break;
          }
          case orvane::DebugEntry::Kind::YesNoField: {
            bool value = entry->read() != 0;
            if (ImGui::Checkbox(name, &value)) Act([entry, value] { return entry->write(value ? 1 : 0); });
            break;
          }
          case orvane::DebugEntry::Kind::PackField: {
            const int current = entry->read();
            const std::string shown = orvane::DebugPanelModel::ValueText(*entry);
            if (ImGui::BeginCombo(name, shown.c_str())) {
              for (const auto& [pack, packName] : engine::kEnumMembers<orvane::PairMatchPacks>) {
                const std::string label(packName);
                const bool selected = static_cast<int>(pack) == current;
                if (ImGui::Selectable(label.c_str(), selected)) {
                  Act([entry, pack] { return entry->write(static_cast<int>(pack)); });
                }
                if (selected) ImGui::SetItemDefaultFocus();
              }
              ImGui::EndCombo();
            }
            break;
          }
        }
        ImGui::PopID();
      }
    }
  }
  // End is due even when Begin returns false for a collapsed panel.
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace orvane_app
