// The reading aids' program-wide state: auto-advance and its count at the page waiting now, and
// the backlog of the pages shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// A page as the backlog keeps it: the text with its ruby readings, colours, delays and dots left
// out and its inserted strings put in, "LL" still breaking the lines.
struct BacklogEntry {
  QVString name;  // empty when the page had no speaker
  QVString text;
  QVString voice;  // the page's last voice as the script names it; empty when none
};

struct ReadingState {
  static constexpr size_t kBacklogPages = 256;

  uint8_t autoMode = 0;              // 1 while auto-advance is on
  uint8_t autoCounting = 0;          // 1 once the waiting page is shown whole and its voice is over
  uint32_t autoFrom = 0;             // NowMs when that began
  std::deque<BacklogEntry> backlog;  // oldest first; the page on screen is the newest
  uint64_t pagesShown = 0;           // pages ever put in the backlog: the newest one's number

  // Back to the start-up values: auto-advance off.
  void Reset();
};
extern ReadingState reading;

// How long auto-advance waits after a page of that many characters: the player's settings.
uint32_t AutoAdvanceDelay(int32_t characters);

// The page text up to end as the backlog keeps it.
QVString BacklogText(const QVString& page, int32_t end);
// The same from one position to another; a translated page (singleBytes) keeps its printable
// single bytes and the 0x7F bytes that keep them from reading as codes.
QVString PageTextBetween(const QVString& page, int32_t from, int32_t to, bool singleBytes);

}  // namespace qv
