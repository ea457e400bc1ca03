#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

// The shared state of an asynchronous task with a result: pending until completed, faulted or
// cancelled. Completed on the main thread by whoever runs the work.
template <class T>
class AsyncTask {
 public:
  enum class Status { Pending, Completed, Faulted, Cancelled };
  Status GetStatus() const { return status_; }
  bool IsCompleted() const { return status_ != Status::Pending; }
  bool IsFaulted() const { return status_ == Status::Faulted; }
  bool IsCancelled() const { return status_ == Status::Cancelled; }
  const std::optional<T>& Result() const { return result_; }
  std::exception_ptr Error() const { return error_; }

  void SetResult(T value) {
    if (IsCompleted()) return;
    result_ = std::move(value);
    status_ = Status::Completed;
  }
  void SetError(std::exception_ptr e) {
    if (IsCompleted()) return;
    error_ = std::move(e);
    status_ = Status::Faulted;
  }
  void Cancel() {
    if (!IsCompleted()) status_ = Status::Cancelled;
  }

 private:
  Status status_ = Status::Pending;
  std::optional<T> result_;
  std::exception_ptr error_;
};

template <class T>
using AsyncTaskPtr = std::shared_ptr<AsyncTask<T>>;

}  // namespace engine
