// Walking a page's Shift-JIS text as the window does: two-byte characters, control codes with
// their arguments, and single bytes.
#pragma once

#include <cstdint>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// A lead byte with nothing after it is passed over as a single byte.
inline bool TwoByteAt(const QVString& s, int32_t p) {
  return IsSjisLeadByte(s.ByteAt(p)) && s.ByteAt(p + 1) != 0;
}

// Calls visit(p, row) for each piece from `from` up to `to` or the text's end: row is the code
// that starts at p, or nullptr for a character (two bytes when TwoByteAt(s, p), else one).
template <typename Visit>
void WalkPage(const QVString& s, int32_t from, int32_t to, Visit&& visit) {
  for (int32_t p = from; p < to && s.ByteAt(p) != 0;) {
    const bool twoBytes = TwoByteAt(s, p);
    const ControlCodeRow* row = twoBytes ? nullptr : ControlCodeAt(s, p);
    visit(p, row);
    p += twoBytes ? 2 : (row != nullptr ? row->Length() : 1);
  }
}

}  // namespace qv
