// The CP932 (Windows Shift-JIS) mapping tables, generated into Cp932Table.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// Two-byte codes: lead 0x81-0x9F or 0xE0-0xFC, trail 0x40-0xFC.
inline constexpr int kCp932LeadCount = 60;
inline constexpr int kCp932TrailCount = 189;
inline constexpr int kCp932FirstTrail = 0x40;

struct Cp932Pair {
  uint16_t unicode;
  uint16_t code;  // a single byte, or lead << 8 | trail
};

// Unicode of each single byte; U+FFFD for lead bytes and unmapped bytes.
extern const uint16_t kCp932Single[256];
// Unicode of each two-byte code, row by lead byte (in lead order), column trail - 0x40;
// U+FFFD where unmapped.
extern const uint16_t kCp932Double[kCp932LeadCount * kCp932TrailCount];
// Unicode to code, sorted by Unicode, the encoder's preferred code where several decode alike.
extern const Cp932Pair kCp932Reverse[];
extern const size_t kCp932ReverseCount;

}  // namespace qv
