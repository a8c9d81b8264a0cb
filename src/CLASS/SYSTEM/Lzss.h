// The archives' LZSS: 4096-byte window starting as spaces at 4078, matches of 3 to 18 bytes.
//
// A flag byte precedes each group of eight items, bit 0 first: 1 a literal byte, 0 a reference
// of two bytes i, j: window offset i | (j & 0xF0) << 4, length (j & 0x0F) + 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

inline constexpr size_t kLzssWindow = 4096;
inline constexpr size_t kLzssMaxMatch = 18;
inline constexpr size_t kLzssStart = kLzssWindow - kLzssMaxMatch;  // 4078
// Bytes past the decoded end that LzssDecoder may scribble on: a reference copies 18 bytes
// whatever its length.
inline constexpr size_t kLzssSlack = 15;

// Exact number of bytes that these compressed bytes decode to; an item cut off by the end of
// the input gives nothing.
size_t LzssDecodedSize(const uint8_t* in, size_t inSize);

// Decodes one entry in place into a buffer that the caller grows when asked.
//
// ring is the 4096-byte window that persists between entries: its first 4078 bytes start as
// spaces, the rest keep what the previous entry left there, and once the entry is decoded it
// holds what a byte-by-byte decoder would leave in it. While decoding the ring is only read: a
// reference whose source lies in this entry's output copies from out. The input and the ring
// are borrowed.
class LzssDecoder {
 public:
  LzssDecoder(const uint8_t* in, size_t inSize, uint8_t* ring);

  // Goes on decoding into out, which holds the Written() bytes decoded so far and capacity
  // bytes in all. True when the entry is done; false when out must first grow to Needed()
  // bytes (Written() bytes kept), which then holds the whole rest.
  [[nodiscard]] bool Decode(uint8_t* out, size_t capacity);
  size_t Written() const { return written_; }
  size_t Needed() const { return needed_; }

 private:
  const uint8_t* ip_;
  const uint8_t* end_;
  uint8_t* ring_;
  size_t written_ = 0;
  size_t needed_ = 0;
  bool fits_ = false;
};

// Compresses data so that LzssDecoder gives it back exactly.
std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size);

}  // namespace qv
