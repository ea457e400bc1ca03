#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Whole-file saves written on a thread of their own, so no frame waits for the disk. Each save is
// the atomic replace of WriteFileAtomically (a kill leaves the old or the new content, never a
// torn one), with its syncs when durable.
//
// Order: saves are written in the order they were last asked for. A save of a file that waits
// and has not started yet is replaced by a newer one of the same file, which then goes to the end
// of the line; so when a save is written, every save asked for before it (of any file) has been
// written, or replaced by a newer one that has. A caller that writes A then B in every save can
// rely on A on disk being never older than B.
//
// A failed save keeps the previous copy. The writer thread never logs: the failure is kept until
// the main thread logs it (LogFailures, one line each) and the owner asks whether its file's last
// save failed (TakeFailed), so that its next save writes again.
//
// Reads, deletes and plain writes of a file through the engine wait for that file's saves first
// (Settle). The writer survives fork(): a child starts a writer of its own with the saves that
// were waiting or under way.
//
// Holding: while a Hold lives, saves asked for wait in line and are not started, so the saves of
// a burst that spans many frames (a level's end and its result popups) replace one another and
// each file is written once when the last hold ends. Saves asked for before the first living hold
// began are not held back: they are written as without it, and a newer save that replaces one of
// them (it carries that one's content) is not held back either, nor is anything in line before it.
// A wait for the disk (Settle, WaitIdle) goes through any hold: the writer writes the line in its
// order while someone waits, so the points where the game must not go on before a change is on
// disk keep their guarantee.
class DiskWriter {
 public:
  // Holds the saves back from its making until it is destroyed or Released. Movable; main thread
  // or any thread.
  class Hold {
   public:
    Hold();
    ~Hold() { Release(); }
    Hold(Hold&& other) noexcept : held_(other.held_) { other.held_ = false; }
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // Ends this hold now (again: nothing); the writer goes on once no other hold lives.
    void Release();

   private:
    bool held_ = true;
  };

  static DiskWriter& Instance();

  // Asks for a save; on the main thread of an engine, that engine also logs the writer's failures
  // every frame and waits for the writer (WaitIdleBounded) when it shuts down.
  void Save(const std::filesystem::path& path, std::string content, bool durable);
  // Appends `content` to a log file on the writer's thread, then cuts the file to its last
  // `keepLines` lines (the cut is an atomic replace, synced when durable). Appends of one file
  // that wait are joined in order; a save of the file does not replace them. An append that
  // failed is reported as a failed save and its text is written first by the next append.
  void Append(const std::filesystem::path& path, std::string content, std::size_t keepLines, bool durable);
  // Waits until no save of `path` waits or is under way.
  void Settle(const std::filesystem::path& path);
  // Waits until every save asked for so far is written, at most `bound`; false when the bound
  // passed first.
  bool WaitIdle(std::chrono::steady_clock::duration bound = std::chrono::hours(24));
  // Waits until every save not held back is written, at most `bound`: with a hold living, the
  // saves waiting behind it stay where they are. False when the bound passed first.
  bool WaitUnheld(std::chrono::steady_clock::duration bound = std::chrono::hours(24));
  // Logs each failure since the last call as one error line. Main thread only.
  void LogFailures();
  // Whether the last save of `path` failed since the last call for it.
  bool TakeFailed(const std::filesystem::path& path);
  // Saves written since the process started (a replaced save counts once, as the one written).
  std::uint64_t Written() const;
  // Whether a hold lives.
  bool Held() const;

  // The bound on a wait for the disk where the game must not go on before a save is written (a
  // quit, a purchase): the setting "storage.saveWaitSeconds", 2 s by default.
  static std::chrono::steady_clock::duration WaitBound();
  // WaitIdle within WaitBound, then LogFailures; a bound that passed is logged too. `what` names
  // the wait in that line ("at quit"). Main thread only.
  bool WaitIdleBounded(const std::string& what);

 private:
  DiskWriter();
};

}  // namespace engine
