// The backlog (scene Backlog): the pages read, newest at the bottom, over the darkened picture;
// closing it puts back the very picture and the wait it was opened from.
#pragma once

#include <cstdint>
#include <vector>

#include "CLASS/SCREEN/QVDIBBuf16.h"

namespace qv {

class QVGame;

class BacklogScene {
 public:
  // Nothing when no page was read yet.
  void Open(QVGame& game);
  void Tick(QVGame& game);
  void Close();

 private:
  // An entry's rectangle on screen.
  struct EntryRect {
    int32_t left, top, right, bottom;
    int32_t entry;  // index in the backlog
    int64_t point;  // the history's point of the page's first wait, -1 when it has none
  };
  void Draw(QVGame& game);
  // The 戻る mark right of an entry's first line.
  static EntryRect MarkRect(const EntryRect& entry);
  // Asks whether to go back to the entry's page and goes there on OK.
  void OfferJump(QVGame& game, const EntryRect& entry);

  // The picture it was opened over, which entry is at its bottom (0 the newest), when it opened,
  // and each shown entry's rectangle.
  QVDIBBuf16 under_;
  int32_t scroll_ = 0;
  uint32_t openedAt_ = 0;
  int32_t dragFromY_ = -1;  // where a drag of the backlog began, -1 when none
  int32_t dragFromScroll_ = 0;
  bool dragged_ = false;  // the drag moved the view, so its release is no click
  std::vector<EntryRect> rects_;
};

}  // namespace qv
