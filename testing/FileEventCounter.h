#pragma once
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Counts how often the files of one folder receive new content (renamed into place by an atomic
// whole-file write, or closed after writing by an append or a direct write) and how often they
// are read (closed after an open for reading). Temporary files count under their own names. Uses
// inotify; events are collected when a count is asked for.
class FileEventCounter {
 public:
  explicit FileEventCounter(const std::filesystem::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) {
      watch_ = ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
  }
  ~FileEventCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileEventCounter(const FileEventCounter&) = delete;
  FileEventCounter& operator=(const FileEventCounter&) = delete;

  // False when the folder cannot be watched.
  bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
  // Writes of `name` since the counter started or was last reset.
  int Writes(const std::string& name) {
    Collect();
    return Count(writes_, name);
  }
  // Reads of `name` since the counter started or was last reset.
  int Reads(const std::string& name) {
    Collect();
    return Count(reads_, name);
  }
  void Reset() {
    Collect();
    writes_.clear();
    reads_.clear();
  }

 private:
  void Collect() {
    if (fd_ < 0) return;
    alignas(inotify_event) char buffer[16384];
    while (true) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) ++(event->mask & IN_CLOSE_NOWRITE ? reads_ : writes_)[event->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  static int Count(const std::map<std::string, int>& counts, const std::string& name) {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
  }

  int fd_ = -1;
  int watch_ = -1;
  std::map<std::string, int> writes_;
  std::map<std::string, int> reads_;
};

}  // namespace testing_support
