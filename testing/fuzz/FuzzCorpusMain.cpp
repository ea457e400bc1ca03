// The driver of a fuzz target in ordinary builds: feeds every file named on the command line (a
// folder stands for the files in it, in name order) to LLVMFuzzerTestOneInput once, as libFuzzer
// would, so CTest replays a target's seed corpus under the sanitizers without clang. A fault is the
// sanitizer's report or an abort; the driver itself fails only when it finds no input to run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz driver: cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy the size of the input, so that a read past its end is caught as libFuzzer would.
  std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  std::size_t run = 0;
  for (const auto& file : files) {
    if (RunFile(file)) ++run;
  }
  std::printf("fuzz driver: %zu inputs run\n", run);
  return run > 0 ? 0 : 1;
}
