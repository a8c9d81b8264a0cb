// The Unicode character a glyph cache key stands for.
#pragma once

#include <cstdint>

namespace qv {

// code: lead * 256 + trail for a double-byte Shift-JIS character, the byte sign-extended for a
// single-byte one. 0 when the code maps to nothing drawable (unmapped or a control character).
uint32_t GlyphCodePoint(uint16_t code);

}  // namespace qv
