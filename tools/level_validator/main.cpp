// orvane-level-validator: plays the shipped levels on the shipped board with the scripted player
// and reports the curve (see LevelValidator.h for the command line).
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_validator/LevelValidator.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return orvane::RunLevelValidator(arguments, std::cout, std::cerr);
}
