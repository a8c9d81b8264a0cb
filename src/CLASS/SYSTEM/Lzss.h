// The archives' LZSS: 4096-byte window starting as spaces at 4078, matches of 3 to 18 bytes.
//
// A flag byte precedes each group of eight items, bit 0 first: 1 a literal byte, 0 a reference
// of two bytes i, j: window offset i | (j & 0xF0) << 4, length (j & 0x0F) + 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace qv {

class QVMemoryStream;

inline constexpr int kLzssWindow = 4096;
inline constexpr int kLzssMaxMatch = 18;
inline constexpr int kLzssStart = kLzssWindow - kLzssMaxMatch;  // 4078

// Decodes from the file's position until storedSize compressed bytes are used or the file ends,
// appending through out.Write. ring is the stream's 4096-byte window; only its first 4078 bytes
// are reset.
void LzssDecode(std::FILE* file, uint32_t storedSize, uint8_t* ring, QVMemoryStream& out);

// Compresses data so that LzssDecode gives it back exactly.
std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size);

}  // namespace qv
