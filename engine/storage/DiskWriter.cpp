#include "engine/storage/DiskWriter.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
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
  std::uint64_t written = 0;
  int holds = 0;    // Holds living
  int waiters = 0;  // callers waiting for saves to be written, through any hold
};

State* g_state = nullptr;

void Run(State* s) {
  std::unique_lock lock(s->mutex);
  while (true) {
    s->work.wait(lock, [s] { return !s->queue.empty() && (s->holds == 0 || s->waiters > 0); });
    s->running = std::move(s->queue.front());
    s->queue.pop_front();
    const Job& job = *s->running;
    lock.unlock();
    std::string reason;
    const bool ok = TryWriteFileAtomically(job.path, job.content, job.durable, &reason);
    lock.lock();
    if (ok) {
      ++s->written;
      s->failed.erase(job.path);
    } else {
      s->failures.push_back({job.path, std::move(reason)});
      s->failed.insert(job.path);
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
    const bool replaced =
        std::any_of(old->queue.begin(), old->queue.end(), [&](const Job& j) { return j.path == old->running->path; });
    if (!replaced) fresh->queue.push_front(*old->running);
  }
  fresh->failures = old->failures;
  fresh->failed = old->failed;
  fresh->written = old->written;
  fresh->holds = old->holds;  // the child's objects still hold what they held; nobody waits in it
  g_state = fresh;            // the old state, its mutex held, is left behind
  if (!fresh->queue.empty() && fresh->holds == 0) StartThreadLocked(fresh);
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
  ++s.holds;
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
  auto it = std::find_if(s.queue.begin(), s.queue.end(), [&](const Job& j) { return j.path == path; });
  if (it != s.queue.end()) {
    // The newer save takes the replaced one's place at the back of the line.
    Job job = std::move(*it);
    s.queue.erase(it);
    job.content = std::move(content);
    job.durable = durable;
    s.queue.push_back(std::move(job));
  } else {
    s.queue.push_back(Job{path, std::move(content), durable});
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

void DiskWriter::WaitUnheld() {
  State& s = S();
  std::unique_lock lock(s.mutex);
  s.done.wait(lock, [&] { return !s.running && (s.queue.empty() || (s.holds > 0 && s.waiters == 0)); });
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
