// Glyph keys to Unicode through the CP932 converter of the C library.
#include "CLASS/SCREEN/GlyphCodePoint.h"

#include <iconv.h>

namespace qv {

// Feeds a glyph key to iconv as one or two CP932 bytes and returns the code point, or 0 unless
// exactly one character comes out.
uint32_t GlyphCodePoint(uint16_t code) {
  static const iconv_t converter = iconv_open("UTF-32LE", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2];
  size_t inLeft = 0;
  // 0x82A0 goes in as the bytes 82 A0, while a sign-extended single byte such as 0xFFB1 lies above
  // the range and goes in as B1.
  if (code >= 0x8100 && code < 0xFF00) {
    in[0] = static_cast<char>(code >> 8);
    in[1] = static_cast<char>(code & 0xFF);
    inLeft = 2;
  } else {
    in[0] = static_cast<char>(code & 0xFF);
    inLeft = 1;
  }
  unsigned char out[8];
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
      inLeft != 0 || outLeft != sizeof out - 4) {
    return 0;
  }
  const uint32_t cp =
      out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
  return (cp < 0x20 || cp == 0x7F) ? 0 : cp;
}

}  // namespace qv
