#pragma once
#include <utility>
#include <vector>

namespace platform {

// The answers a simulated service owes, each due a number of frames (at least 1) after its
// request. TakeDue, called once a frame from the service's DeliverCompletions, counts every answer
// down and hands over the due ones in request order; they have left the queue by then, so a
// callback that asks again queues a new answer instead of being answered in the same frame.
template <class Answer>
class DelayedAnswers {
 public:
  void Push(Answer answer, int delayFrames) {
    pending_.push_back({std::move(answer), delayFrames < 1 ? 1 : delayFrames});
  }

  std::vector<Answer> TakeDue() {
    std::vector<Answer> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (--it->framesLeft <= 0) {
        due.push_back(std::move(it->answer));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    return due;
  }

  int PendingCount() const { return static_cast<int>(pending_.size()); }

 private:
  struct Entry {
    Answer answer;
    int framesLeft = 1;
  };
  std::vector<Entry> pending_;
};

}  // namespace platform
