/*
 * Reads, writes, appends to and deletes files addressed by a name relative to the engine's data
 * folder. Each of these operations checks the name before it touches the path built from it. The
 * direct ones go through Checked, which also waits for the writer's pending saves of that file,
 * while the two background ones skip the wait and hand their content to DiskWriter. The line-based
 * calls are built on the whole-text ones, and one process-wide flag is passed along to say whether
 * writes sync to the disk.
 */
#include "engine/storage/PersistentFiles.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskWriter.h"

namespace engine {
namespace {
bool& Durable() {
  static bool durable = true;
  return durable;
}

// Also waits for the disk writer's saves of the file, so an operation sees the last save.
bool Checked(const std::string& name, std::string* error = nullptr) {
  if (IsSafeRelativeName(name)) {
    DiskWriter::Instance().Settle(PersistentFiles::Path(name));
    return true;
  }
  const std::string reason = "PersistentFiles: refused the file name \"" + name + "\"";
  Debug::LogError(reason);
  if (error) *error = reason;
  return false;
}
}  // namespace

void PersistentFiles::SetDurableWrites(bool durable) { Durable() = durable; }
bool PersistentFiles::DurableWrites() { return Durable(); }

// Joins without checking, so the operations here test the name first: an absolute name would
// replace the data folder in this join.
std::filesystem::path PersistentFiles::Path(const std::string& name) { return Engine::Instance().DataDir() / name; }

bool PersistentFiles::Exists(const std::string& name) {
  if (!Checked(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(Path(name), ec);
}

std::optional<std::string> PersistentFiles::ReadAllText(const std::string& name, std::size_t maxBytes) {
  if (!Checked(name)) return std::nullopt;
  return ReadWholeFile(Path(name), maxBytes);
}

bool PersistentFiles::WriteAllText(const std::string& name, const std::string& content, std::string* error) {
  if (!Checked(name, error)) return false;
  std::error_code ec;
  std::filesystem::create_directories(Path(name).parent_path(), ec);
  return WriteFileAtomically(Path(name), content, Durable(), error);
}

bool PersistentFiles::SaveInBackground(const std::string& name, std::string content) {
  // Tests the name directly because Checked would block the caller until the writer has settled
  // the file. Only a refused name goes on to Checked, which logs it and returns false.
  if (!IsSafeRelativeName(name)) return Checked(name);
  std::error_code ec;
  std::filesystem::create_directories(Path(name).parent_path(), ec);
  DiskWriter::Instance().Save(Path(name), std::move(content), Durable());
  return true;
}

bool PersistentFiles::AppendInBackground(const std::string& name, std::string content, std::size_t keepLines) {
  if (!IsSafeRelativeName(name)) return Checked(name);
  std::error_code ec;
  std::filesystem::create_directories(Path(name).parent_path(), ec);
  DiskWriter::Instance().Append(Path(name), std::move(content), keepLines, Durable());
  return true;
}

bool PersistentFiles::AppendAllText(const std::string& name, const std::string& content) {
  if (!Checked(name)) return false;
  std::ofstream out(Path(name), std::ios::binary | std::ios::app);
  if (!out) {
    Debug::LogError("PersistentFiles: cannot append to " + name);
    return false;
  }
  out << content;
  // Pushes the buffered text out now, so that a failed write shows in the stream state returned
  // below.
  out.flush();
  return static_cast<bool>(out);
}

std::optional<std::vector<std::string>> PersistentFiles::ReadAllLines(const std::string& name) {
  auto text = ReadAllText(name);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(*text);
  // A final newline adds no extra line, but empty lines in between are kept: "a\n\nb\n" gives "a",
  // "" and "b".
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool PersistentFiles::WriteAllLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) {
    text += l;
    text += '\n';
  }
  return WriteAllText(name, text);
}

bool PersistentFiles::Delete(const std::string& name, std::string* error) {
  if (!Checked(name, error)) return false;
  std::error_code ec;
  // A missing file returns false without setting ec, which is how callers tell it from a failed
  // delete.
  const bool removed = std::filesystem::remove(Path(name), ec);
  if (ec && error) *error = "Cannot delete " + Path(name).string() + ": " + ec.message();
  return removed;
}

long long PersistentFiles::FreeSpaceMegabytes() {
  std::error_code ec;
  auto info = std::filesystem::space(Engine::Instance().DataDir(), ec);
  if (ec) return -1;
  // Whole units of 1024 * 1024 bytes, rounded down.
  return static_cast<long long>(info.available / (1024 * 1024));
}

}  // namespace engine
