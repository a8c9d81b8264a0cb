// The check made of a Vorbis stream's comment header before stb_vorbis reads it: stb_vorbis
// trusts the lengths in that header, and lengths larger than the header itself make it write
// past the memory it took for them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// The largest start of a stream the check reads: the pages up to the end of the comment header.
inline constexpr size_t kVorbisHeadBytes = size_t{4} << 20;

enum class CommentCheck {
  Sound,     // the comment header is whole and every length in it fits
  Damaged,   // not Ogg pages, or a length larger than what is left of the header
  NeedMore,  // the header does not end within the bytes given
};

// Checks the first two packets of the Ogg stream starting at data: the identification header,
// then the comment header, whose vendor string, comment count and comments must fit it.
CommentCheck CheckVorbisComments(const uint8_t* data, size_t size);

}  // namespace qv
