// LZSS decoding straight into a stream, and a hash-chain encoder for the tools.
#include "CLASS/SYSTEM/Lzss.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

void LzssDecode(std::FILE* file, uint32_t storedSize, uint8_t* ring, QVMemoryStream& out) {
  std::memset(ring, ' ', kLzssStart);
  unsigned r = kLzssStart;
  uint32_t consumed = 0;
  // The next compressed byte, or -1 when the entry or the file has ended.
  auto next = [&]() -> int {
    if (consumed >= storedSize) return -1;
    const int c = std::getc(file);
    if (c != EOF) ++consumed;
    return c == EOF ? -1 : c;
  };
  auto emit = [&](uint8_t c) {
    out.Write(&c, 1);
    ring[r] = c;
    r = (r + 1) & (kLzssWindow - 1);
  };
  unsigned flags = 0;
  for (;;) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      const int c = next();
      if (c < 0) break;
      flags = static_cast<unsigned>(c) | 0xFF00;
    }
    if ((flags & 1) != 0) {
      const int c = next();
      if (c < 0) break;
      emit(static_cast<uint8_t>(c));
    } else {
      const int i = next();
      if (i < 0) break;
      const int j = next();
      if (j < 0) break;
      const unsigned offset = static_cast<unsigned>(i) | (static_cast<unsigned>(j) & 0xF0) << 4;
      const unsigned length = (static_cast<unsigned>(j) & 0x0F) + 2;
      for (unsigned k = 0; k <= length; ++k) emit(ring[(offset + k) & (kLzssWindow - 1)]);
    }
  }
}

namespace {

constexpr int kMinMatch = 3;
constexpr int kHashBits = 14;
constexpr int kMaxChain = 256;

unsigned Hash3(const uint8_t* p) {
  return ((unsigned{p[0]} << 10) ^ (unsigned{p[1]} << 5) ^ p[2]) & ((1u << kHashBits) - 1);
}

}  // namespace

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size) {
  // The decoder's window starts as 4078 spaces before the data; matches may reach into them.
  std::vector<uint8_t> text(kLzssStart, ' ');
  text.insert(text.end(), data, data + size);
  const size_t end = text.size();
  std::vector<int64_t> head(size_t{1} << kHashBits, -1);
  std::vector<int64_t> prev(end, -1);
  auto insert = [&](size_t q) {
    if (q + kMinMatch > end) return;
    const unsigned h = Hash3(&text[q]);
    prev[q] = head[h];
    head[h] = static_cast<int64_t>(q);
  };
  for (size_t q = 0; q < kLzssStart; ++q) insert(q);

  std::vector<uint8_t> out;
  out.reserve(size + size / 8 + 2);
  size_t flagAt = 0;
  int items = 8;
  auto beginItem = [&](bool literal) {
    if (items == 8) {
      flagAt = out.size();
      out.push_back(0);
      items = 0;
    }
    if (literal) out[flagAt] = static_cast<uint8_t>(out[flagAt] | 1u << items);
    ++items;
  };

  size_t q = kLzssStart;
  while (q < end) {
    const size_t limit = std::min<size_t>(kLzssMaxMatch, end - q);
    size_t bestLength = 0;
    size_t bestFrom = 0;
    if (limit >= kMinMatch) {
      int chain = 0;
      // A source at most 4095 bytes back still holds its byte when the copy reads it.
      for (int64_t s = head[Hash3(&text[q])];
           s >= 0 && q - static_cast<size_t>(s) < kLzssWindow && chain < kMaxChain;
           s = prev[static_cast<size_t>(s)], ++chain) {
        const auto from = static_cast<size_t>(s);
        size_t n = 0;
        while (n < limit && text[from + n] == text[q + n]) ++n;
        if (n > bestLength) {
          bestLength = n;
          bestFrom = from;
          if (n == limit) break;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      beginItem(false);
      const unsigned offset = static_cast<unsigned>(bestFrom) & (kLzssWindow - 1);
      out.push_back(static_cast<uint8_t>(offset & 0xFF));
      out.push_back(static_cast<uint8_t>((offset >> 4 & 0xF0) | (bestLength - kMinMatch)));
    } else {
      bestLength = 1;
      beginItem(true);
      out.push_back(text[q]);
    }
    for (size_t k = 0; k < bestLength; ++k) insert(q + k);
    q += bestLength;
  }
  return out;
}

}  // namespace qv
