#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Files in the persistent data folder, by name relative to it. Names that would leave the folder
// are refused. Whole-file writes are atomic. Every operation on a file first waits for the disk
// writer's saves of that file, so what was saved in the background is what is read. Operations that can fail give the
// reason in `error` when asked for.
class PersistentFiles {
 public:
  static std::filesystem::path Path(const std::string& name);
  static bool Exists(const std::string& name);
  // The file's text; empty when it cannot be read or holds more than `maxBytes` (logged).
  static std::optional<std::string> ReadAllText(const std::string& name,
                                                std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
  static bool WriteAllText(const std::string& name, const std::string& content, std::string* error = nullptr);
  // The same write on the disk writer's thread (DiskWriter): false only for a refused name; a
  // failure on the disk is logged later and shows in DiskWriter::TakeFailed.
  static bool SaveInBackground(const std::string& name, std::string content);
  static bool AppendAllText(const std::string& name, const std::string& content);
  // Appends on the disk writer's thread and keeps the file's last `keepLines` lines
  // (DiskWriter::Append): false only for a refused name.
  static bool AppendInBackground(const std::string& name, std::string content, std::size_t keepLines);
  static std::optional<std::vector<std::string>> ReadAllLines(const std::string& name);
  static bool WriteAllLines(const std::string& name, const std::vector<std::string>& lines);
  // True when the file was there and is gone; false with an empty `error` when there was none.
  static bool Delete(const std::string& name, std::string* error = nullptr);
  // Free space of the data folder's disk in megabytes; -1 when unknown.
  static long long FreeSpaceMegabytes();
  // Whether whole-file writes also sync to the disk (on by default).
  static void SetDurableWrites(bool durable);
  static bool DurableWrites();
};

}  // namespace engine
