// The byte test for walking a page's Shift-JIS text: where a two-byte character stands.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// A lead byte with nothing after it is passed over as a single byte.
inline bool TwoByteAt(const QVString& s, int32_t p) {
  return IsSjisLeadByte(s.ByteAt(p)) && s.ByteAt(p + 1) != 0;
}

}  // namespace qv
