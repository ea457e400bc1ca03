#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace orvane {

// Exit codes of orvane-level-editor.
enum LevelEditorExit : int {
  kLevelEditorDone = 0,
  kLevelEditorBadCommandLine = 2,
  kLevelEditorNoLevel = 3,       // no level to load, or a field of a save not above 0
  kLevelEditorFileUnusable = 4,  // the level file is missing, empty, unreadable or not a level file
  kLevelEditorRefused = 5,       // the game would leave a record of the result out
  kLevelEditorWriteFailed = 6,
};

// The command line of orvane-level-editor (arguments after the program name): the actions run in
// order on one LevelCreator and stop at the first that fails, whose exit code is returned. The
// records shown go to `out`, messages to `err`.
int RunLevelEditor(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace orvane
