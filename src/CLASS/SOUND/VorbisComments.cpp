// Reading the first Ogg pages far enough to check the comment header's lengths.
#include "CLASS/SOUND/VorbisComments.h"

#include <cstring>
#include <vector>

#include "CLASS/SYSTEM/LittleEndian.h"

namespace qv {

namespace {

constexpr size_t kPageHeaderBytes = 27;  // "OggS" to the segment count
constexpr uint8_t kCommentPacket = 3;

// The comment header: type 3, "vorbis", the vendor string, then the comments, each a 32-bit
// little-endian length before its bytes.
bool CommentsFit(const std::vector<uint8_t>& packet) {
  const size_t size = packet.size();
  if (size < 7 || packet[0] != kCommentPacket || std::memcmp(&packet[1], "vorbis", 6) != 0) {
    return false;
  }
  size_t at = 7;
  const auto take = [&](uint32_t& value) {
    if (size - at < 4) return false;
    value = ReadLe32(&packet[at]);
    at += 4;
    return true;
  };
  uint32_t vendor = 0;
  if (!take(vendor) || vendor > size - at) return false;
  at += vendor;
  uint32_t count = 0;
  if (!take(count) || count > (size - at) / 4) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    if (!take(length) || length > size - at) return false;
    at += length;
  }
  return true;
}

}  // namespace

CommentCheck CheckVorbisComments(const uint8_t* data, size_t size) {
  std::vector<uint8_t> packet;
  int packets = 0;  // packets ended so far
  size_t page = 0;
  while (true) {
    if (size - page < kPageHeaderBytes) return CommentCheck::NeedMore;
    if (std::memcmp(data + page, "OggS", 4) != 0) return CommentCheck::Damaged;
    const size_t segments = data[page + 26];
    if (size - page - kPageHeaderBytes < segments) return CommentCheck::NeedMore;
    size_t body = page + kPageHeaderBytes + segments;
    for (size_t s = 0; s < segments; ++s) {
      const size_t lacing = data[page + kPageHeaderBytes + s];
      if (size - body < lacing) return CommentCheck::NeedMore;
      if (packets == 1) packet.insert(packet.end(), data + body, data + body + lacing);
      body += lacing;
      if (lacing < 255 && ++packets == 2) {
        return CommentsFit(packet) ? CommentCheck::Sound : CommentCheck::Damaged;
      }
    }
    page = body;
  }
}

}  // namespace qv
