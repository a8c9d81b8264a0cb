// The history's points: recorded at each page wait and choice, bounded in number and memory,
// shared backlog entries counted once.
#include "GAME/History.h"

#include "CLASS/SCRIPT/QVScript.h"
#include "GAME/SaveGame.h"
#include "PLATFORM/Trace.h"

namespace qv {

History history;

namespace {

bool SameEntry(const BacklogEntry& a, const BacklogEntry& b) {
  return !a.name.NotEquals(b.name) && !a.text.NotEquals(b.text) && !a.voice.NotEquals(b.voice);
}

int64_t EntryBytes(const BacklogEntry& entry) {
  // The entry, its shared control block and its three texts with their ends.
  return static_cast<int64_t>(sizeof(BacklogEntry) + 2 * sizeof(void*)) + entry.name.Length() +
         entry.text.Length() + entry.voice.Length() + 3;
}

}  // namespace

// Record adds this figure and the drops subtract it, so it has to come out the same both times; a
// point's backlog must not change size once stored.
int64_t History::OwnBytes(const HistoryPoint& point) {
  return static_cast<int64_t>(sizeof(HistoryPoint) + sizeof(QVFlag::GameArea) +
                              point.backlog.size() * sizeof(point.backlog[0]));
}

// Call it while the point is still in the deque: a use count of 1 then means that no other point
// holds the entry. One shared by three points stays counted until the last of them goes.
void History::ForgetEntries(const HistoryPoint& point) {
  for (const auto& entry : point.backlog) {
    if (entry.use_count() == 1) bytes_ -= EntryBytes(*entry);
  }
}

void History::Record(QVScript& script, bool choice) {
  const auto staged = std::make_unique<QVFlag>(VariableStore());
  GatherSnapshot(script, *staged);
  HistoryPoint point;
  point.choice = choice;
  // Just the game area is kept; the full copy of the store is freed on return.
  point.game = std::make_unique<QVFlag::GameArea>(staged->Game());
  point.random = SaveRandomState();
  point.pagesShown = reading.pagesShown;
  const QVGroup4& flow = script.Group4();
  point.timerOn = flow.timerOn;
  point.timerSeconds = flow.timerSeconds;
  point.timeoutTarget = flow.timeoutTarget;
  // The backlog only grows at its end and loses its oldest pages, so the previous point's
  // entries are met in order.
  const std::vector<std::shared_ptr<const BacklogEntry>> none;
  const auto& before = points_.empty() ? none : points_.back().backlog;
  size_t next = 0;
  point.backlog.reserve(reading.backlog.size());
  for (const BacklogEntry& entry : reading.backlog) {
    while (next < before.size() && !SameEntry(*before[next], entry)) ++next;
    // With A B C in the previous point and B C D now, A is skipped, B and C are shared and D is
    // allocated. An entry without a match runs next to the end, so the ones after it are allocated
    // anew too.
    if (next < before.size()) {
      point.backlog.push_back(before[next++]);
    } else {
      point.backlog.push_back(std::make_shared<const BacklogEntry>(entry));
      bytes_ += EntryBytes(entry);
    }
  }
  // Counted once the backlog is filled and before the move below empties the point.
  bytes_ += OwnBytes(point);
  points_.push_back(std::move(point));
  while (points_.size() > 1 && (points_.size() > kMaxPoints || bytes_ > kMaxBytes)) DropOldest();
  atPoint_ = true;
  Trace("history", {{"points", static_cast<int64_t>(points_.size())}, {"bytes", bytes_}});
}

void History::Clear() {
  points_.clear();
  bytes_ = 0;
  atPoint_ = false;
}

void History::DropOldest() {
  ForgetEntries(points_.front());
  bytes_ -= OwnBytes(points_.front());
  points_.pop_front();
}

void History::DropNewest() {
  ForgetEntries(points_.back());
  bytes_ -= OwnBytes(points_.back());
  points_.pop_back();
}

// The decrement in the test makes the newest point the one left out: with 3 points, indexes 1 and
// 0 are looked at, and with none or one the body is not entered.
int64_t History::NewestBefore(bool choice) const {
  for (size_t i = points_.size(); i-- > 1;) {
    if (points_[i - 1].choice == choice) return static_cast<int64_t>(i - 1);
  }
  return -1;
}

int64_t History::PageFirstWaited(uint64_t page) const {
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const HistoryPoint& point = points_[i];
    // Relies on pagesShown not falling from older points to newer ones.
    if (point.pagesShown > page) break;
    if (!point.choice && point.pagesShown == page) {
      return static_cast<int64_t>(i);
    }
  }
  return -1;
}

// Dropping one by one through DropNewest keeps bytes_ in step with the entries still shared.
void History::KeepTo(size_t index) {
  while (points_.size() > index + 1) DropNewest();
  atPoint_ = true;
}

}  // namespace qv
