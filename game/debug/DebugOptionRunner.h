#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/debug/DebugPanelModel.h"

namespace orvane {

// One debug option asked for on the command line: "[Scene:]Category/Display name[=value]".
struct DebugOptionRequest {
  std::string scene = "MenuScene";
  const DebugEntry* entry = nullptr;
  std::optional<int> value;  // a field's new value; a field without one is only shown
};

// Reads one request; on a fault (no such entry, a value for a button, a value the field does not
// take) answers nothing and puts a message for the tester in `error`.
std::optional<DebugOptionRequest> ParseDebugOptionRequest(std::string_view text, std::string& error);
// The requests of a file, one a line (blank lines and lines starting with '#' skipped); a
// missing file or any bad line fails the whole file with a message naming the line.
std::optional<std::vector<DebugOptionRequest>> ReadDebugOptionFile(const std::string& path, std::string& error);

// Runs the command line's debug options in the game (a persistent object's component). Each
// request waits until its scene is next active, then, in order, runs at the first frame after that
// scene became active and prints "debug: <entry> done" or why it did nothing. With `listEntries`
// it prints every entry in panel order (with field values) at the first frame of "MenuScene",
// when the profile is loaded, and asks the application to quit.
class DebugOptionRunner : public engine::Component {
 public:
  using Print = std::function<void(const std::string&)>;

  // Creates the runner's object, kept across scene changes.
  static DebugOptionRunner* Create(std::vector<DebugOptionRequest> requests, bool listEntries, Print print);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool Finished() const { return _requests.empty() && !_listEntries; }

 private:
  std::vector<DebugOptionRequest> _requests;
  bool _listEntries = false;
  Print _print;
  std::string _activeScene;
  bool _freshActivation = false;
  int _framesSinceActivation = 0;
  engine::Subscription _sceneChanges;
};

}  // namespace orvane
