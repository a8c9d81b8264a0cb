// The comment header check made before stb_vorbis reads a stream: lengths that overrun the
// header are refused, real streams and headers over several pages pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CLASS/SOUND/VorbisComments.h"
#include "CLASS/SYSTEM/LittleEndian.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using Bytes = std::string;

// Returns the four bytes as a string of their own, so that a header can be put together in one
// expression with +.
Bytes Le32(uint32_t v) {
  Bytes out;
  AppendLe32(out, v);
  return out;
}

// One Ogg page holding the packets, the last of which goes on in the next page when open.
Bytes Page(const std::vector<Bytes>& packets, bool open = false) {
  Bytes lacing, body;
  for (size_t p = 0; p < packets.size(); ++p) {
    size_t left = packets[p].size();
    // A packet's length is the sum of its lacing values, and a value below 255 ends it: 600 bytes
    // give 255, 255, 90, and exactly 255 bytes give 255, 0.
    while (left >= 255) {
      lacing += static_cast<char>(255);
      left -= 255;
    }
    // Leaving out the closing value carries the packet into the next page. An open packet must
    // therefore be a multiple of 255 bytes long, or its remainder would be in the body but not in
    // the lacing.
    if (!(open && p + 1 == packets.size())) lacing += static_cast<char>(left);
    body += packets[p];
  }
  // The 22 bytes between the capture pattern and the segment count stay zero, checksum included,
  // so the cases expected to be Sound need a checker that ignores them.
  Bytes header = "OggS" + Bytes(22, '\0');
  // The segment count is a single byte, so one page holds at most 255 lacing values.
  return header + static_cast<char>(lacing.size()) + lacing + body;
}

const Bytes kIdentification = "\x01vorbis" + Bytes(23, '\0');

// A comment header with the vendor string and comments, each length as given unless overridden.
Bytes Comments(const Bytes& vendor, const std::vector<Bytes>& comments, int64_t vendorLength = -1,
               int64_t count = -1) {
  // The overrides are 64-bit so that -1 can mean the true length while 0xFFFFFFFF still passes as
  // a value.
  Bytes out = "\x03vorbis" +
              Le32(static_cast<uint32_t>(vendorLength < 0 ? vendor.size() : vendorLength)) +
              vendor + Le32(static_cast<uint32_t>(count < 0 ? comments.size() : count));
  for (const Bytes& c : comments) out += Le32(static_cast<uint32_t>(c.size())) + c;
  // The framing byte that closes a Vorbis comment header.
  return out + "\x01";
}

CommentCheck Check(const Bytes& bytes) {
  return CheckVorbisComments(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(VorbisComments, LengthsThatOverrunTheHeaderAreRefused) {
  // One of the demo's own sounds, kept among the Ogg fuzzers' seeds.
  const Bytes real =
      qvtest::ReadFile(std::string(QV_SOURCE_DIR) + "/fuzz/seeds/stb_vorbis/click.ogg");
  ASSERT_GT(real.size(), 1000u);
  const Bytes sound = Comments("vendor", {"TITLE=a", "ARTIST=b"});
  // Sixteen bytes end right after the count of 1, leaving no room for that comment's length; the
  // "x" lies outside the page.
  const Bytes tooLong = Page({kIdentification}) + Page({Comments("v", {"a"}).substr(0, 16)}) + "x";
  // Built by hand because Comments() writes each comment's true size; this one claims 1000 bytes
  // and has 3.
  const Bytes longComment = "\x03vorbis" + Le32(1) + "v" + Le32(1) + Le32(1000) + "abc";
  // 920 bytes in all, cut below into 510, 255 and 155.
  const Bytes overPages = Comments(Bytes(600, 'v'), {Bytes(300, 'c')});
  // NeedMore is expected where the bytes stop inside a page, Damaged where a complete packet
  // contradicts its own lengths. A vendor length of 7, for instance, is one more than the 6 bytes
  // left.
  const struct {
    const char* what;
    Bytes stream;
    CommentCheck expected;
  } cases[] = {
      {"a stream made by oggenc", real, CommentCheck::Sound},
      {"its first 40 bytes", real.substr(0, 40), CommentCheck::NeedMore},
      {"two pages", Page({kIdentification}) + Page({sound}), CommentCheck::Sound},
      {"no comments at all", Page({kIdentification}) + Page({Comments("", {})}),
       CommentCheck::Sound},
      {"the header over three pages",
       Page({kIdentification}) + Page({overPages.substr(0, 510)}, true) +
           Page({overPages.substr(510, 255)}, true) + Page({overPages.substr(765)}),
       CommentCheck::Sound},
      {"the header cut inside its page", Page({kIdentification}) + Page({sound}).substr(0, 50),
       CommentCheck::NeedMore},
      {"not Ogg", "RIFF" + Bytes(60, '\0'), CommentCheck::Damaged},
      {"a vendor string of 4 GiB", Page({kIdentification}) + Page({Comments("v", {}, 0xFFFFFFFF)}),
       CommentCheck::Damaged},
      {"a vendor string longer than the header",
       Page({kIdentification}) + Page({Comments("v", {}, 7)}), CommentCheck::Damaged},
      {"more comments than the header has room for",
       Page({kIdentification}) + Page({Comments("v", {"a"}, -1, 0x20000001)}),
       CommentCheck::Damaged},
      {"a comment longer than the header", Page({kIdentification}) + Page({longComment}),
       CommentCheck::Damaged},
      {"a header too short for its count", tooLong, CommentCheck::Damaged},
      {"another packet where the comments go",
       Page({kIdentification}) + Page({"\x05vorbis" + Bytes(20, '\0')}), CommentCheck::Damaged},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.stream), c.expected) << c.what;
}

}  // namespace
}  // namespace qv
