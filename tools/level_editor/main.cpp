// orvane-level-editor: edits single level records of a working level file (see
// LevelEditorCommand.h for the command line).
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_editor/LevelEditorCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return orvane::RunLevelEditor(arguments, std::cout, std::cerr);
}
