#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/DiskWriter.h"

namespace engine {
namespace {
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, bool durable,
                         std::string* error) {
  std::string reason;
  if (TryWriteFileAtomically(path, content, durable, &reason)) return true;
  Debug::LogError(reason);
  if (error) *error = reason;
  return false;
}

bool TryWriteFileAtomically(const std::filesystem::path& path, std::string_view content, bool durable,
                            std::string* reason) {
  auto fail = [&](const std::string& what, int err) {
    char buffer[256];
    // strerror is not safe on a second thread; strerror_r is.
    const char* text = ::strerror_r(err, buffer, sizeof buffer);
    if (reason) *reason = what + " " + path.string() + ": " + text;
    return false;
  };
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  // One writer per file: a fixed temporary name, so a write killed half-way leaves no litter
  // beyond this one file, which the next write replaces.
  std::string tmpName = path.filename().string();
  tmpName.insert(tmpName.begin(), '.');
  tmpName.append(".tmp");
  const std::string tmp = (dir / tmpName).string();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
  if (fd < 0) return fail("Cannot write", errno);
  // A temporary file left by an earlier run keeps its old mode through open(); the content is
  // only written once the file is the owner's alone.
  bool ok = ::fchmod(fd, kOwnerOnly) == 0;
  if (ok) ok = WriteAll(fd, content);
  if (ok && durable) ok = ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail("Cannot write", err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail("Cannot replace", err);
  }
  if (durable) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  DiskWriter::Instance().Settle(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  auto tooLarge = [&]() -> std::optional<std::string> {
    Debug::LogWarning("Files: " + path.string() + " holds more than " + std::to_string(maxBytes) +
                      " bytes, more than it may; it is not read");
    return std::nullopt;
  };
  std::string text;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec) {
    if (size > maxBytes) return tooLarge();
    text.reserve(static_cast<std::size_t>(size));
  }
  // Read in pieces with the bound checked as it goes: a file may grow, or not be a regular file.
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > maxBytes - text.size()) return tooLarge();
    text.append(buffer, got);
  }
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace engine
