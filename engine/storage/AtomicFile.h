#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file's content atomically: the content goes to a temporary file beside it, is
// flushed, and is renamed over the old file, so a crash leaves the old or the new content, never
// a torn one. The file is the owner's alone (mode 0600) whatever it was before, since what the game
// stores (the profile, the preferences) is the player's. With `durable` the data and the folder
// entry are also synced to the disk. A failure is logged as an error and its reason is given in
// `error` when asked for.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, bool durable = true,
                         std::string* error = nullptr);

// WriteFileAtomically without the log line: the reason of a failure is given in `reason`. Safe on
// any thread.
bool TryWriteFileAtomically(const std::filesystem::path& path, std::string_view content, bool durable,
                            std::string* reason);

// The whole content of a file, once the disk writer's saves of it are written (DiskWriter); empty
// when it cannot be read, or when it holds more than
// `maxBytes` (a warning is logged then, and no more than the bound is ever read).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace engine
