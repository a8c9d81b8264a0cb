// Byte tests for walking a page's Shift-JIS text and its two-byte codes.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// A lead byte with nothing after it is passed over as a single byte.
inline bool TwoByteAt(const QVString& s, int32_t p) {
  return IsSjisLeadByte(s.ByteAt(p)) && s.ByteAt(p + 1) != 0;
}

// Whether the two bytes at p are the code's, such as "LL" or "R:".
inline bool CodeAt(const QVString& s, int32_t p, const char (&code)[3]) {
  return s.ByteAt(p) == static_cast<uint8_t>(code[0]) &&
         s.ByteAt(p + 1) == static_cast<uint8_t>(code[1]);
}

}  // namespace qv
