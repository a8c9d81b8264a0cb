// The history of the points the reader can go back to: at every page wait and every choice, what
// a quick save there would hold, with the random generator and the backlog as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "RUNTIME/Random.h"

namespace qv {

class QVScript;

struct HistoryPoint {
  bool choice = false;                     // a choice, else a page wait
  std::unique_ptr<QVFlag::GameArea> game;  // the per-game area a quick save would write
  RandomState random{};
  // The backlog, its entries shared with the neighbouring points that hold the same ones.
  std::vector<std::shared_ptr<const BacklogEntry>> backlog;
  uint64_t pagesShown = 0;
  // A timed choice's limit, which a save does not keep: going back offers its full time again.
  uint8_t timerOn = 0;
  int32_t timerSeconds = 0;
  int32_t timeoutTarget = 0;
};

class History {
 public:
  static constexpr size_t kMaxPoints = 1000;
  static constexpr int64_t kMaxBytes = int64_t{32} << 20;

  // Keeps the running game's state as the newest point, dropping the oldest ones beyond the
  // bounds, and traces the history's size.
  void Record(QVScript& script, bool choice);
  // No points; what a load, a new game and the title begin with.
  void Clear();
  // Whether the game stands at the newest point: recorded there or gone back to it, and not
  // run on since.
  bool AtPoint() const { return atPoint_; }
  void LeavePoint() { atPoint_ = false; }

  size_t Points() const { return points_.size(); }
  // The memory the points hold, each shared backlog entry counted once.
  int64_t Bytes() const { return bytes_; }
  const HistoryPoint& At(size_t index) const { return points_[index]; }

  // The point a step back goes to, -1 when there is none: the newest page wait before the newest
  // point, or the newest choice before it.
  int64_t PreviousPage() const { return NewestBefore(false); }
  int64_t PreviousChoice() const { return NewestBefore(true); }
  // The page wait at which that page (its number in reading.pagesShown) first waited, when it is
  // older than the newest point; -1 otherwise.
  int64_t PageFirstWaited(uint64_t page) const;
  // Drops the points newer than index, which becomes the newest, the game standing at it.
  void KeepTo(size_t index);

 private:
  int64_t NewestBefore(bool choice) const;
  void DropOldest();
  void DropNewest();
  // What a point holds besides the entries it shares.
  static int64_t OwnBytes(const HistoryPoint& point);
  // Subtracts the entries that only this point holds.
  void ForgetEntries(const HistoryPoint& point);

  std::deque<HistoryPoint> points_;  // oldest first
  int64_t bytes_ = 0;
  bool atPoint_ = false;
};

extern History history;

}  // namespace qv
