// LZSS decoding into a flat buffer beside the window, and a hash-chain encoder for the tools.
#include "CLASS/SYSTEM/Lzss.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Output room that one group of eight items can take: no item writes more than 18 bytes from
// where it starts, over-copy included.
constexpr size_t kGroupRoom = 8 * kLzssMaxMatch;

unsigned ReferenceLength(uint8_t j) { return (j & 0x0Fu) + 3; }

// Walks the items from ip: literal(byte) and reference(i, j) for each whole item, in order; an
// item cut off by the end is dropped. Before each group it asks more(ip) and stops at false.
// Returns where it stopped.
template <typename More, typename Literal, typename Reference>
const uint8_t* ForEachItem(const uint8_t* ip, const uint8_t* end, More more, Literal literal,
                           Reference reference) {
  while (ip < end && more(ip)) {
    unsigned flags = *ip++;
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      if ((flags & 1) != 0) {
        if (ip == end) return ip;
        literal(*ip++);
      } else {
        if (end - ip < 2) return end;
        reference(ip[0], ip[1]);
        ip += 2;
      }
    }
  }
  return ip;
}

}  // namespace

size_t LzssDecodedSize(const uint8_t* in, size_t inSize) {
  size_t total = 0;
  ForEachItem(
      in, in + inSize, [](const uint8_t*) { return true; }, [&](uint8_t) { ++total; },
      [&](uint8_t, uint8_t j) { total += ReferenceLength(j); });
  return total;
}

LzssDecoder::LzssDecoder(const uint8_t* in, size_t inSize, uint8_t* ring)
    : ip_(in), end_(in + inSize), ring_(ring) {
  std::memset(ring, ' ', kLzssStart);
}

bool LzssDecoder::Decode(uint8_t* out, size_t capacity) {
  uint8_t* op = out + written_;
  // Until the rest is known to fit, each group first makes sure of its room.
  auto more = [&](const uint8_t* ip) {
    const size_t written = static_cast<size_t>(op - out);
    if (fits_ || capacity - written >= kGroupRoom) return true;
    needed_ = written + LzssDecodedSize(ip, static_cast<size_t>(end_ - ip)) + kLzssSlack;
    fits_ = needed_ <= capacity;
    return fits_;
  };
  auto literal = [&](uint8_t c) { *op++ = c; };
  auto reference = [&](uint8_t i, uint8_t j) {
    const unsigned offset = i | (j & 0xF0u) << 4;
    const unsigned length = ReferenceLength(j);
    const size_t written = static_cast<size_t>(op - out);
    const size_t r = (kLzssStart + written) & (kLzssWindow - 1);
    // Ring position offset was last written this many bytes ago (4096 when it is r itself).
    const size_t distance = ((r - offset - 1) & (kLzssWindow - 1)) + 1;
    if (distance <= written) {
      const uint8_t* src = op - distance;
      if (distance >= 16) {
        // All 18 bytes: those past length are written again later or fall in the slack.
        std::memcpy(op, src, 16);
        std::memcpy(op + 16, src + 16, 2);
      } else if (distance == 1) {
        std::memset(op, *src, kLzssMaxMatch);
      } else {
        for (unsigned k = 0; k < length; ++k) op[k] = src[k];
      }
    } else {
      // The source starts in the window as it was before this entry.
      for (unsigned k = 0; k < length; ++k) {
        op[k] = written + k >= distance ? out[written + k - distance]
                                        : ring_[(offset + k) & (kLzssWindow - 1)];
      }
    }
    op += length;
  };
  ip_ = ForEachItem(ip_, end_, more, literal, reference);
  written_ = static_cast<size_t>(op - out);
  if (ip_ != end_) return false;

  // The window ends as if every byte had gone through it: it holds the last 4096 bytes.
  const size_t first = written_ > kLzssWindow ? written_ - kLzssWindow : 0;
  const size_t at = (kLzssStart + first) & (kLzssWindow - 1);
  const size_t head = std::min(written_ - first, kLzssWindow - at);
  std::memcpy(ring_ + at, out + first, head);
  std::memcpy(ring_, out + first + head, written_ - first - head);
  return true;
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
