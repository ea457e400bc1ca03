#include "engine/storage/DiskWriter.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

struct Job {
  std::filesystem::path path;
  std::string content;
  bool durable = true;
  // An append keeps the file's last `keepLines` lines instead of replacing it.
  bool append = false;
  std::size_t keepLines = 0;
  // Its place in the order saves were asked for; a hold holds back only the saves asked for
  // after it began.
  std::uint64_t seq = 0;
};

// What the writer thread knows of an appended file from its last append: its size and lines.
struct KnownLog {
  std::uintmax_t size = 0;
  std::size_t lines = 0;
};

struct Failure {
  std::filesystem::path path;
  std::string reason;
};

// Everything the writer thread shares with the callers. A fork() child leaves its parent's state
// behind (its mutex may be held by a thread the child does not have) and starts a fresh one.
struct State {
  std::mutex mutex;
  std::condition_variable work;  // a save was asked for
  std::condition_variable done;  // a save was written or failed
  std::deque<Job> queue;
  std::optional<Job> running;              // its content is the thread's alone while it writes
  std::thread* thread = nullptr;           // never joined: the writer lives as long as the process
  std::vector<Failure> failures;           // not yet logged
  std::set<std::filesystem::path> failed;  // not yet asked about
  // Appends that failed, written first by the next append of their file.
  std::map<std::filesystem::path, std::string> unappended;
  std::map<std::filesystem::path, KnownLog> knownLogs;  // the writer thread's alone
  std::uint64_t written = 0;
  int holds = 0;    // Holds living
  int waiters = 0;  // callers waiting for saves to be written, through any hold
  std::uint64_t nextSeq = 1;
  // Saves asked for before this place in the order are not held back: they were asked for
  // before the holds began.
  std::uint64_t openBefore = 0;
};

// Whether the writer may write the save at the front of the line now.
bool MayWrite(const State& s) {
  return !s.queue.empty() && (s.holds == 0 || s.waiters > 0 || s.queue.front().seq < s.openBefore);
}

// Puts a save at the back of the line. A save that replaces or joins one that was not held back
// keeps everything in the line free to be written: it carries the replaced one's content, which
// must not wait behind a hold it was asked for before (and the order of the line stays as it is).
void PushBack(State& s, Job job, bool replacedFree) {
  job.seq = s.nextSeq++;
  s.queue.push_back(std::move(job));
  if (replacedFree) s.openBefore = s.nextSeq;
}

State* g_state = nullptr;

std::string ErrorText(int err) {
  char buffer[256];
  return ::strerror_r(err, buffer, sizeof buffer);  // strerror is not safe on a second thread
}

std::optional<std::string> ReadPlain(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// Appends to a log file and cuts it to its last `keepLines` lines. The lines are counted once
// and then kept count of, unless the file's size shows that something else changed it.
bool AppendKeepingLines(const Job& job, KnownLog& known, bool& knownValid, std::string* reason) {
  std::uintmax_t before = 0;
  {
    std::error_code ec;
    before = std::filesystem::exists(job.path, ec) ? std::filesystem::file_size(job.path, ec) : 0;
    if (ec) before = 0;
  }
  {
    std::ofstream out(job.path, std::ios::binary | std::ios::app);
    if (out) out << job.content;
    if (out) out.flush();
    if (!out) {
      knownValid = false;
      *reason = "Cannot append to " + job.path.string() + ": " + ErrorText(errno);
      return false;
    }
  }
  const auto appendedLines = static_cast<std::size_t>(std::count(job.content.begin(), job.content.end(), '\n'));
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(job.path, ec);
  std::optional<std::string> text;
  if (!ec && knownValid && known.size == before && size == before + job.content.size()) {
    known.lines += appendedLines;
  } else {
    // The first append of the run, or the file changed behind the writer: count it once.
    text = ReadPlain(job.path);
    if (!text) {
      knownValid = false;
      *reason = "Cannot read " + job.path.string() + " to count its lines";
      return false;
    }
    known.lines = static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n'));
  }
  known.size = ec ? (text ? text->size() : 0) : size;
  knownValid = true;
  if (known.lines <= job.keepLines) return true;
  if (!text) text = ReadPlain(job.path);
  if (!text) {
    knownValid = false;
    *reason = "Cannot read " + job.path.string() + " to cut it";
    return false;
  }
  // Keep the text after the line break that ends the first (lines - keepLines) lines.
  std::size_t drop = known.lines - job.keepLines;
  std::size_t cut = 0;
  while (drop > 0) {
    cut = text->find('\n', cut) + 1;
    --drop;
  }
  if (!TryWriteFileAtomically(job.path, std::string_view(*text).substr(cut), job.durable, reason)) {
    knownValid = false;
    return false;
  }
  known.lines = job.keepLines;
  known.size = text->size() - cut;
  return true;
}

void Run(State* s) {
  std::unique_lock lock(s->mutex);
  while (true) {
    s->work.wait(lock, [s] { return MayWrite(*s); });
    s->running = std::move(s->queue.front());
    s->queue.pop_front();
    const Job& job = *s->running;
    lock.unlock();
    std::string reason;
    bool ok = false;
    if (job.append) {
      auto known = s->knownLogs.find(job.path);
      bool knownValid = known != s->knownLogs.end();
      KnownLog log = knownValid ? known->second : KnownLog{};
      ok = AppendKeepingLines(job, log, knownValid, &reason);
      if (knownValid) {
        s->knownLogs[job.path] = log;
      } else {
        s->knownLogs.erase(job.path);
      }
    } else {
      ok = TryWriteFileAtomically(job.path, job.content, job.durable, &reason);
    }
    lock.lock();
    if (ok) {
      ++s->written;
      s->failed.erase(job.path);
    } else {
      s->failures.push_back({job.path, std::move(reason)});
      s->failed.insert(job.path);
      // The lines an append could not write are written first by the next one.
      if (job.append) s->unappended[job.path].insert(0, job.content);
    }
    s->running.reset();
    s->done.notify_all();
  }
}

void StartThreadLocked(State* s) {
  if (s->thread == nullptr) s->thread = new std::thread(Run, s);
}

void BeforeFork() {
  if (g_state) g_state->mutex.lock();
}
void AfterForkInParent() {
  if (g_state) g_state->mutex.unlock();
}
void AfterForkInChild() {
  State* old = g_state;
  if (old == nullptr) return;
  // The parent's thread is not in the child; what it was writing is written again.
  auto* fresh = new State;
  fresh->queue = old->queue;
  if (old->running) {
    // An append is never replaced: the line joins appends only behind it.
    const bool replaced = !old->running->append && std::any_of(old->queue.begin(), old->queue.end(), [&](const Job& j) {
      return j.path == old->running->path && !j.append;
    });
    if (!replaced) fresh->queue.push_front(*old->running);
  }
  fresh->failures = old->failures;
  fresh->failed = old->failed;
  fresh->unappended = old->unappended;
  fresh->written = old->written;
  fresh->holds = old->holds;  // the child's objects still hold what they held; nobody waits in it
  fresh->nextSeq = old->nextSeq;
  fresh->openBefore = old->openBefore;
  g_state = fresh;  // the old state, its mutex held, is left behind
  if (MayWrite(*fresh)) StartThreadLocked(fresh);
}

State& S() {
  static const bool init = [] {
    g_state = new State;
    ::pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
    return true;
  }();
  (void)init;
  return *g_state;
}

bool Pending(const State& s, const std::filesystem::path& path) {
  if (s.running && s.running->path == path) return true;
  return std::any_of(s.queue.begin(), s.queue.end(), [&](const Job& j) { return j.path == path; });
}

// The writer's place in an engine: failures logged every frame, and the last saves waited for
// when the engine shuts down.
struct EngineHook {
  bool added = false;
};

void HookInto(Engine& engine) {
  EngineHook& hook = engine.Service<EngineHook>();
  if (hook.added) return;
  hook.added = true;
  engine.AddSystem(FramePhase::AsyncCompletions, [] { DiskWriter::Instance().LogFailures(); });
  engine.Shutdown().Subscribe([] { DiskWriter::Instance().WaitIdleBounded("as the engine shuts down"); });
}

// A caller that waits for saves counts as a waiter for as long as it waits, so the writer writes
// through any hold meanwhile.
class Waiting {
 public:
  explicit Waiting(State& s) : s_(s) {
    ++s_.waiters;
    StartThreadLocked(&s_);
    s_.work.notify_one();
  }
  ~Waiting() { --s_.waiters; }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

 private:
  State& s_;
};

}  // namespace

DiskWriter::Hold::Hold() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // The saves asked for so far are written as they would have been without the hold.
  if (s.holds++ == 0) s.openBefore = s.nextSeq;
}

DiskWriter::Hold& DiskWriter::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    Release();
    held_ = other.held_;
    other.held_ = false;
  }
  return *this;
}

void DiskWriter::Hold::Release() {
  if (!held_) return;
  held_ = false;
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (--s.holds > 0) return;
  s.work.notify_one();
  s.done.notify_all();  // a WaitUnheld waits for the line let go
}

DiskWriter::DiskWriter() = default;

DiskWriter& DiskWriter::Instance() {
  static DiskWriter writer;
  return writer;
}

void DiskWriter::Save(const std::filesystem::path& path, std::string content, bool durable) {
  if (Engine* engine = Engine::Current()) HookInto(*engine);
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = std::find_if(s.queue.begin(), s.queue.end(), [&](const Job& j) { return j.path == path && !j.append; });
  if (it != s.queue.end()) {
    // The newer save takes the replaced one's place at the back of the line.
    Job job = std::move(*it);
    const bool free = job.seq < s.openBefore;
    s.queue.erase(it);
    job.content = std::move(content);
    job.durable = durable;
    PushBack(s, std::move(job), free);
  } else {
    PushBack(s, Job{path, std::move(content), durable}, false);
  }
  StartThreadLocked(&s);
  s.work.notify_one();
}

void DiskWriter::Append(const std::filesystem::path& path, std::string content, std::size_t keepLines, bool durable) {
  if (Engine* engine = Engine::Current()) HookInto(*engine);
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (auto failed = s.unappended.find(path); failed != s.unappended.end()) {
    content.insert(0, failed->second);
    s.unappended.erase(failed);
  }
  auto it = std::find_if(s.queue.begin(), s.queue.end(), [&](const Job& j) { return j.path == path && j.append; });
  if (it != s.queue.end()) {
    // Joined with the append that waits, in order, at the back of the line.
    Job job = std::move(*it);
    const bool free = job.seq < s.openBefore;
    s.queue.erase(it);
    job.content += content;
    job.keepLines = keepLines;
    job.durable = durable;
    PushBack(s, std::move(job), free);
  } else {
    PushBack(s, Job{path, std::move(content), durable, true, keepLines}, false);
  }
  StartThreadLocked(&s);
  s.work.notify_one();
}

void DiskWriter::Settle(const std::filesystem::path& path) {
  State& s = S();
  std::unique_lock lock(s.mutex);
  if (!Pending(s, path)) return;
  Waiting waiting(s);
  s.done.wait(lock, [&] { return !Pending(s, path); });
}

bool DiskWriter::WaitIdle(std::chrono::steady_clock::duration bound) {
  State& s = S();
  std::unique_lock lock(s.mutex);
  Waiting waiting(s);
  return s.done.wait_for(lock, bound, [&] { return s.queue.empty() && !s.running; });
}

bool DiskWriter::WaitUnheld(std::chrono::steady_clock::duration bound) {
  State& s = S();
  std::unique_lock lock(s.mutex);
  return s.done.wait_for(lock, bound, [&] { return !s.running && !MayWrite(s); });
}

void DiskWriter::LogFailures() {
  std::vector<Failure> failures;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.failures.empty()) return;
    failures.swap(s.failures);
  }
  for (const Failure& f : failures) {
    Debug::LogError("Files: the save of " + f.path.string() + " failed (" + f.reason +
                    "); the previous copy stays and the next save writes it again");
  }
}

bool DiskWriter::TakeFailed(const std::filesystem::path& path) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.failed.erase(path) > 0;
}

std::uint64_t DiskWriter::Written() const {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.written;
}

bool DiskWriter::Held() const {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.holds > 0;
}

std::chrono::steady_clock::duration DiskWriter::WaitBound() {
  double seconds = Settings::GetDouble("storage.saveWaitSeconds", 2.0);
  if (!(seconds >= 0.0) || seconds > 3600.0) seconds = 2.0;
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

bool DiskWriter::WaitIdleBounded(const std::string& what) {
  const auto bound = WaitBound();
  const bool idle = WaitIdle(bound);
  LogFailures();
  if (!idle) {
    Debug::LogError("Files: the disk did not take the last saves within " +
                    std::to_string(std::chrono::duration<double>(bound).count()) + " s " + what +
                    "; the game goes on without waiting longer");
  }
  return idle;
}

}  // namespace engine
