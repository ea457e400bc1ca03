/*
 * Keeps a list of timed items, each a tween or a callback, and plays it by moving one play head
 * across it. Until the sequence starts, the adding calls record start and end times and stretch
 * duration to cover them. Startup then sorts the items by start time, so that MoveTo meets them in
 * time order, forwards or backwards. Render turns an update into a play head position, and
 * OnPassBoundary puts the play head back when a loop restarts.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
double ValidTime(double t) { return std::isfinite(t) && t > 0.0 ? t : 0.0; }
}  // namespace

bool SequenceCore::CanAdd(const char* what) const {
  if (killed) return false;
  if (updated || started) {
    Debug::LogWarning(std::string("Sequence: ") + what + " ignored; the sequence has already started");
    return false;
  }
  return true;
}

bool SequenceCore::Insert(double atTime, const std::shared_ptr<TweenCore>& tween) {
  if (!CanAdd("adding a tween")) return false;
  if (!tween || tween->killed) {
    Debug::LogWarning("Sequence: a missing or dead tween can't be added");
    return false;
  }
  if (tween->nested || tween->updated || tween->started) {
    Debug::LogWarning("Sequence: a tween that is already in a sequence or running can't be added");
    return false;
  }
  // Walks up through the enclosing sequences, so a loop through several levels is caught as well
  // as a direct self-insert.
  for (const TweenCore* p = this; p != nullptr; p = p->parent) {
    if (p == tween.get()) {
      Debug::LogWarning("Sequence: a sequence can't contain itself");
      return false;
    }
  }
  // The item needs a finite end time, which an endless loop count could not give.
  if (tween->loops < 0) {
    Debug::LogWarning("Sequence: a tween without end inside a sequence plays one pass");
    tween->loops = 1;
  }
  const double at = ValidTime(atTime);
  tween->nested = true;
  tween->parent = this;
  Item item;
  item.tween = tween;
  item.start = at;
  item.end = at + tween->FullDuration();
  items_.push_back(std::move(item));
  lastInsertTime_ = at;
  duration = std::max(duration, items_.back().end);
  return true;
}

void SequenceCore::AppendInterval(double seconds) {
  if (!CanAdd("an interval")) return;
  // A Join after an interval starts where the interval starts: 0.25 s added to a 0.5 s timeline
  // leaves the join time at 0.5 and duration at 0.75.
  lastInsertTime_ = duration;
  duration += ValidTime(seconds);
}

void SequenceCore::InsertCallback(double atTime, TweenCallback callback) {
  if (!CanAdd("a callback")) return;
  if (!callback) return;
  Item item;
  item.callback = std::move(callback);
  item.start = item.end = ValidTime(atTime);
  duration = std::max(duration, item.start);
  items_.push_back(std::move(item));
}

void SequenceCore::Startup() {
  // Items play in time order; items placed at the same time keep the order they were added in.
  // Sequences are short and mostly built in order: a stable insertion sort in place allocates
  // nothing (a long one out of order takes the library's stable sort).
  auto earlier = [](const Item& a, const Item& b) { return a.start < b.start; };
  if (std::is_sorted(items_.begin(), items_.end(), earlier)) return;
  constexpr std::size_t kInsertionSortLimit = 64;
  if (items_.size() > kInsertionSortLimit) {
    std::stable_sort(items_.begin(), items_.end(), earlier);
    return;
  }
  for (std::size_t i = 1; i < items_.size(); ++i) {
    Item moving = std::move(items_[i]);
    std::size_t j = i;
    for (; j > 0 && earlier(moving, items_[j - 1]); --j) items_[j] = std::move(items_[j - 1]);
    items_[j] = std::move(moving);
  }
}

void SequenceCore::Kill() {
  killed = true;
  for (Item& item : items_) {
    if (item.tween) item.tween->Kill();
  }
}

void SequenceCore::GotoChild(TweenCore& child, double localTime) {
  if (child.killed) return;
  if (child.TargetLost()) {
    child.Kill();
    return;
  }
  try {
    child.Goto(localTime);
  } catch (...) {
    Debug::LogCurrentException("tween");
    child.Kill();
  }
}

void SequenceCore::Rewind() {
  // Goes from last to first, so when several tweens drive the same value, the earliest one has the
  // final word on where it restarts.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->tween || it->tween->killed || !it->tween->started) continue;
    TweenCore& child = *it->tween;
    if (child.TargetLost()) {
      child.Kill();
      continue;
    }
    try {
      child.Rewind();
    } catch (...) {
      Debug::LogCurrentException("tween");
      child.Kill();
    }
  }
  local_ = 0.0;
  freshPass_ = true;
  position = 0.0;
  complete = false;
}

void SequenceCore::OnPassBoundary(bool restart, bool forward) {
  if (!restart) return;  // a yoyo pass turns round where the last one ended
  if (forward) {
    // Rewind() zeroes position as well, but a change of pass must not lose the sequence's own
    // progress.
    const double keep = position;
    Rewind();
    position = keep;
  } else {
    local_ = duration;
  }
}

void SequenceCore::Render(double passTime, float fraction) {
  if (!curve.empty() || ease != Ease::Linear) passTime = static_cast<double>(EasedFraction(fraction)) * duration;
  MoveTo(passTime);
}

void SequenceCore::MoveTo(double to) {
  const double from = local_;
  const bool fresh = freshPass_;
  freshPass_ = false;
  local_ = to;
  if (to >= from) {
    // A callback may kill this sequence, so killed is tested again before each item.
    for (std::size_t i = 0; i < items_.size() && !killed; ++i) {
      Item& item = items_[i];
      if (item.callback) {
        // A step covers times after `from` up to and including `to`, so a callback on a frame
        // boundary runs once. The first step of a fresh pass includes `from` too, or a callback at
        // 0 would be skipped.
        if ((fresh ? item.start >= from : item.start > from) && item.start <= to)
          Invoke(item.callback, "sequence callback");
        continue;
      }
      // An item that ends inside the step is still driven, with a local time past its end, so that
      // it can finish.
      if (item.start > to || item.end < from) continue;
      GotoChild(*item.tween, to - item.start);
    }
  } else {
    for (std::size_t i = items_.size(); i-- > 0 && !killed;) {
      Item& item = items_[i];
      if (item.callback) {
        // Backwards the step includes `to` but not `from`. After a yoyo turn at the end, a
        // callback placed there has already run and is not run again.
        if (item.start < from && item.start >= to) Invoke(item.callback, "sequence callback");
        continue;
      }
      if (item.start > from || item.end < to) continue;
      GotoChild(*item.tween, to - item.start);
    }
  }
}

}  // namespace engine::detail
