/*
 * Parses debug options given as text and runs them once their scene is active. Parsing resolves
 * each option to a panel entry and checks its value up front, so a bad request is refused before
 * the game acts on it. The runner then keeps the requests in a queue: a scene change marks a fresh
 * activation, and Update works through the front of the queue two frames later.
 */
#include "game/debug/DebugOptionRunner.h"

#include <fstream>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace orvane {

std::optional<DebugOptionRequest> ParseDebugOptionRequest(std::string_view text, std::string& error) {
  DebugOptionRequest request;
  std::string_view rest = text;
  const std::size_t slash = rest.find('/');
  const std::size_t colon = rest.find(':');
  // Only a colon before the first slash names a scene: "GameplayScene:Pack/Target Pack=3" gives
  // "GameplayScene". With no slash, its position is npos, so any colon counts.
  if (colon != std::string_view::npos && colon < slash) {
    request.scene = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
    if (request.scene.empty()) {
      error = "an empty scene name in \"" + std::string(text) + "\"";
      return std::nullopt;
    }
  }
  std::optional<std::string_view> valueText;
  // Only the first '=' splits. "User/User Level=" therefore has an empty value rather than none,
  // and ParseValue refuses it.
  if (const std::size_t eq = rest.find('='); eq != std::string_view::npos) {
    valueText = rest.substr(eq + 1);
    rest = rest.substr(0, eq);
  }
  // Built on the first call and then reused. The entries it points at belong to the SROptions
  // singleton, so the pointer stored in a request stays valid after this returns.
  static const DebugPanelModel model;
  request.entry = model.Find(rest);
  if (request.entry == nullptr) {
    error = "no debug option \"" + std::string(rest) + "\" (--debug-list lists them)";
    return std::nullopt;
  }
  if (valueText) {
    if (!request.entry->IsField()) {
      error = "\"" + std::string(rest) + "\" is a button and takes no value";
      return std::nullopt;
    }
    request.value = DebugPanelModel::ParseValue(*request.entry, *valueText);
    if (!request.value) {
      error = "\"" + std::string(*valueText) + "\" is no value of \"" + std::string(rest) + "\"";
      return std::nullopt;
    }
  }
  return request;
}

std::optional<std::vector<DebugOptionRequest>> ReadDebugOptionFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the debug options file " + path;
    return std::nullopt;
  }
  std::vector<DebugOptionRequest> requests;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Files with Windows line ends leave a '\r' on each line, which would otherwise become part of
    // the name or value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::optional<DebugOptionRequest> request = ParseDebugOptionRequest(line, error);
    if (!request) {
      error = path + ":" + std::to_string(number) + ": " + error;
      return std::nullopt;
    }
    requests.push_back(*request);
  }
  return requests;
}

DebugOptionRunner* DebugOptionRunner::Create(std::vector<DebugOptionRequest> requests, bool listEntries, Print print) {
  engine::GameObject* go = engine::GameObject::Create("_DebugOptionRunner");
  engine::DontDestroyOnLoad(go);
  auto* runner = go->AddComponent<DebugOptionRunner>();
  // OnEnable uses none of these fields, so it makes no difference whether it has already run by
  // now.
  runner->_requests = std::move(requests);
  runner->_listEntries = listEntries;
  runner->_print = std::move(print);
  return runner;
}

void DebugOptionRunner::OnEnable() {
  _sceneChanges =
      engine::Engine::Current()->ActiveSceneChanged().Subscribe(this, [this](engine::Scene, engine::Scene to) {
        _activeScene = to.name;
        _freshActivation = true;
        _framesSinceActivation = 0;
      });
}

void DebugOptionRunner::OnDisable() {
  // The engine may already be gone at shutdown, and then there is no event left to unsubscribe
  // from.
  if (engine::Engine* e = engine::Engine::Current()) e->ActiveSceneChanged().Unsubscribe(_sceneChanges);
}

void DebugOptionRunner::Update() {
  if (!_freshActivation || _activeScene != engine::SceneManager::GetActiveScene().name) return;
  // The scene's own components start in its first frame; the options run in the frame after.
  if (++_framesSinceActivation < 2) return;
  // A copy, so the loop keeps comparing with the scene it began in even if an entry changes the
  // active scene.
  const std::string scene = _activeScene;
  if (_listEntries && scene == "MenuScene") {
    _listEntries = false;
    for (const DebugEntry* entry : DebugPanelModel().Ordered()) _print(DebugPanelModel::ListLine(*entry));
    engine::Application::Quit();
    _freshActivation = false;
    return;
  }
  // A request is taken off before it runs: one that throws (the forced crash) is not run again,
  // and the next frame goes on with the rest.
  while (!_requests.empty() && _requests.front().scene == scene) {
    // Copied because the erase destroys the original. Only the front is looked at, so a request
    // for another scene holds back those behind it: queued for scenes A, B, A, the last waits
    // until B and then A have become active.
    const DebugOptionRequest request = _requests.front();
    _requests.erase(_requests.begin());
    const DebugEntry& entry = *request.entry;
    std::string why;
    if (entry.IsField()) {
      if (request.value) why = entry.write(*request.value);
      if (why.empty()) {
        // The value is read back from the field after the write, so the line shows what was
        // stored, not what was asked for.
        _print("debug: " + entry.Path() + " = " + DebugPanelModel::ValueText(entry) + " done");
        continue;
      }
    } else {
      why = entry.press();
    }
    _print(why.empty() ? "debug: " + entry.Path() + " done" : "debug: " + entry.Path() + " did nothing: " + why);
  }
  // An exception skips this line, so the flag stays set and the next Update continues with the
  // queue.
  _freshActivation = false;
}

}  // namespace orvane
