// QVTextOut16: glyph fetching, the 4 x 4 reduction, cell blending and the text layouts.
#include "CLASS/SCREEN/QVTextOut16.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

namespace {

// The character a cache key draws; 0 for unmapped codes and control characters.
uint32_t GlyphCodePoint(uint16_t code) {
  // Single-byte keys from 0x80 up are sign-extended, so 0xB1 arrives as 0xFFB1 and is cut back to
  // 0xB1. Shift-JIS lead bytes end at 0xFC, so no double-byte key falls in this range.
  const uint32_t cp = SjisCharToUnicode(code >= 0xFF00 ? code & 0xFF : code);
  return (cp == kReplacementChar || cp < 0x20 || cp == 0x7F) ? 0 : cp;
}

// The edge passes, in drawing order.
constexpr QVTextOut16::EdgeOffset kOutline[8] = {{1, 0},  {-1, 0}, {1, -1}, {-1, -1},
                                                 {0, -1}, {1, 1},  {-1, 1}, {0, 1}};
constexpr QVTextOut16::EdgeOffset kShadow[1] = {{2, 2}};

// Keeps o of the destination and blends 255 - o of the ink's own channel bytes.
inline uint16_t MixColour(uint16_t d, const QVTextOut16::Ink& c, uint8_t o) {
  const auto k = static_cast<uint8_t>(255 - o);
  return PackRGB565(static_cast<uint8_t>(Mul(o, Red8(d)) + Mul(k, c.r)),
                    static_cast<uint8_t>(Mul(o, Green8(d)) + Mul(k, c.g)),
                    static_cast<uint8_t>(Mul(o, Blue8(d)) + Mul(k, c.b)));
}

// The character at p: its code and byte count. A lead byte needs a trail byte before the end.
struct Char {
  uint16_t code;
  int bytes;
  bool doubleByte;
};
Char CharAt(const QVString& text, int32_t p) {
  const uint8_t b = text.ByteAt(p);
  const uint8_t trail = text.ByteAt(p + 1);
  // A lead byte followed by a zero byte counts as a single-byte character, so the walk does not
  // skip over a terminator.
  if (IsSjisLeadByte(b) && trail != 0) return {QVTextOut16::CharCode(b, trail, true), 2, true};
  return {QVTextOut16::CharCode(b, 0, false), 1, false};
}

// Walks a text sprite: draw(code) for each double-byte character, lineBreak() at "LL".
template <typename DrawFn, typename BreakFn>
void WalkSpriteText(const QVString& text, DrawFn&& draw, BreakFn&& lineBreak) {
  for (int32_t p = 0; p <= text.Length() && text.ByteAt(p) != 0;) {
    const Char c = CharAt(text, p);
    if (c.doubleByte) {
      draw(c.code);
      // The break is tested only on single bytes, because 0x4C, the code of L, is also a valid
      // Shift-JIS trail byte. "LLL" breaks once and skips the third L.
      p += 2;
    } else if (text.ByteAt(p) == 'L' && text.ByteAt(p + 1) == 'L') {
      lineBreak();
      p += 2;
    } else {
      p += 1;
    }
  }
}

// The glyph rectangle (advance by fontSize, never wider than a cell) clipped to the surface.
struct GlyphClip {
  // x0, y0 is the first surface pixel, w, h the size left, and cx, cy the matching offset inside
  // the cell.
  int x0, y0, w, h, cx, cy;
};
bool ClipGlyph(const QVDIB16& s, int x, int y, int w, int h, GlyphClip& c) {
  // 64-bit sums keep extreme coordinates from overflowing. An x of -3 with width 10 gives x0 0, cx
  // 3 and width 7.
  int64_t x0 = x, y0 = y, cx = 0, cy = 0, cw = w, ch = h;
  if (x0 < 0) {
    cw += x0;
    cx = -x0;
    x0 = 0;
  }
  if (y0 < 0) {
    ch += y0;
    cy = -y0;
    y0 = 0;
  }
  cw = std::min<int64_t>(cw, s.GetWidth() - x0);
  ch = std::min<int64_t>(ch, s.GetHeight() - y0);
  if (cw <= 0 || ch <= 0) return false;
  c = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(cw),
       static_cast<int>(ch), static_cast<int>(cx), static_cast<int>(cy)};
  return true;
}

}  // namespace

const QVTextOut16::Ink QVTextOut16::kEdge(0, 0, 0);

uint16_t QVTextOut16::CharCode(uint8_t lead, uint8_t trail, bool doubleByte) {
  // Sign extension keeps high single bytes apart from double-byte keys: 0x41 stays 0x0041, 0xB1
  // becomes 0xFFB1, and the pair 0x82 0xA0 becomes 0x82A0.
  return doubleByte ? static_cast<uint16_t>(lead << 8 | trail)
                    : static_cast<uint16_t>(static_cast<int8_t>(lead));
}

bool QVTextOut16::SetFont(const QVString& face, int size, uint8_t bold) {
  glyphCount_ = 0;
  // Size 0 switches text off until a valid size is set; Advance4 and DrawWithEdges test it before
  // they touch the buffers.
  fontSize_ = 0;
  cellWidth_ = cellHeight_ = 0;
  face_.Close();
  if (size < 1 || size > 255) return false;
  // One bit per pixel, 8 * size pixels wide, with rows padded to 4 bytes: size 10 needs 10 bytes
  // and gets 12.
  bitmapRowBytes_ = ((8 * size + 7) / 8 + 3) & ~3;
  bitmapHeight_ = 4 * size;
  bitmap_.assign(static_cast<size_t>(bitmapRowBytes_) * bitmapHeight_, 0);
  cellHeight_ = size;
  // Twice the size, rounded up to a multiple of 4: size 15 gives 32.
  cellWidth_ = (2 * size + 3) & ~3;
  cache_.assign(static_cast<size_t>(kCacheCells) * cellWidth_ * cellHeight_, 0);
  advances_.assign(65536, -1);
  fontSize_ = size;
  return face_.Open(face, 4 * size, bold == 1);
}

void QVTextOut16::RasteriseGlyph(const uint8_t* bits, int rowBytes, uint8_t* cell, int cellWidth,
                                 int cellHeight) {
  for (int i = 0; i < cellHeight; ++i) {
    for (int j = 0; j < cellWidth; ++j) {
      int n = 0;
      for (int r = 0; r < 4; ++r) {
        const uint8_t* row = bits + static_cast<ptrdiff_t>(4 * i + r) * rowBytes;
        // Four bits of one byte: column 4j starts at bit 7 - (4j mod 8).
        const int byte = (4 * j) >> 3;
        // Cells sized by SetFont stay inside the row; for other callers, columns beyond it count
        // as empty.
        if (byte >= rowBytes) continue;
        // Even cell columns use the high four bits and odd ones the low four: column 3 starts at
        // pixel 12, which is the low half of byte 1.
        const int shift = ((4 * j) & 7) == 0 ? 4 : 0;
        n += std::popcount(static_cast<unsigned>((row[byte] >> shift) & 0x0F));
      }
      // Each inked pixel of the 16 takes away 16: 8 give 127 and 15 give 15. All 16 would give -1,
      // so full ink is set to 0 separately.
      cell[i * cellWidth + j] = n == 16 ? 0 : static_cast<uint8_t>(255 - 16 * n);
    }
  }
}

int QVTextOut16::Advance4(uint16_t code) {
  if (fontSize_ == 0) return 0;
  int16_t& a = advances_[code];
  // The clamp makes the value fit 16 bits and keeps a negative advance from being stored as -1,
  // which would mean not yet asked.
  if (a < 0) a = static_cast<int16_t>(std::clamp(face_.Advance(GlyphCodePoint(code)), 0, 32767));
  return a;
}

QVTextOut16::Glyph QVTextOut16::FetchGlyph(uint16_t code) {
  const int cellBytes = cellWidth_ * cellHeight_;
  const int advance = Advance4(code) >> 2;
  for (int i = 0; i < glyphCount_; ++i) {
    if (codes_[i] == code) return {cache_.data() + static_cast<ptrdiff_t>(i) * cellBytes, advance};
  }
  // Once all 1024 cells are taken, each new character overwrites the last one and the others stay.
  // A returned cell pointer must therefore be used before the next fetch.
  const int slot = std::min(glyphCount_, kCacheCells - 1);
  // The bitmap is shared by all characters, so bits of the previous glyph must go first.
  std::fill(bitmap_.begin(), bitmap_.end(), 0);
  face_.Render(GlyphCodePoint(code), bitmap_.data(), bitmapRowBytes_, 8 * fontSize_, bitmapHeight_);
  uint8_t* cell = cache_.data() + static_cast<ptrdiff_t>(slot) * cellBytes;
  RasteriseGlyph(bitmap_.data(), bitmapRowBytes_, cell, cellWidth_, cellHeight_);
  codes_[slot] = code;
  if (glyphCount_ < kCacheCells) ++glyphCount_;
  return {cell, advance};
}

void QVTextOut16::DrawGlyph(QVDIB16& surface, const Glyph& glyph, int x, int y,
                            const Ink& colour) const {
  GlyphClip c;
  // An advance can be wider than a cell, and reading past the cell's width would pick up bytes of
  // its next row.
  if (!ClipGlyph(surface, x, y, std::min(glyph.advance, cellWidth_), fontSize_, c)) return;
  for (int i = 0; i < c.h; ++i) {
    const uint8_t* cell = glyph.cell + (c.cy + i) * cellWidth_ + c.cx;
    uint16_t* d = surface.PixelPtr(c.x0, c.y0 + i);
    for (int j = 0; j < c.w; ++j) {
      const uint8_t o = cell[j];
      if (o == 0) {
        d[j] = colour.packed;
      } else if (o != 255) {
        d[j] = MixColour(d[j], colour, o);
      }
    }
  }
}

void QVTextOut16::DrawGlyphAlpha(QVDIB16& surface, const Glyph& glyph, int x, int y,
                                 const Ink& colour) const {
  if (!surface.HasAlpha()) return DrawGlyph(surface, glyph, x, y, colour);
  GlyphClip c;
  if (!ClipGlyph(surface, x, y, std::min(glyph.advance, cellWidth_), fontSize_, c)) return;
  for (int i = 0; i < c.h; ++i) {
    const uint8_t* cell = glyph.cell + (c.cy + i) * cellWidth_ + c.cx;
    uint16_t* d = surface.PixelPtr(c.x0, c.y0 + i);
    uint8_t* a = surface.AlphaPtr(c.x0, c.y0 + i);
    for (int j = 0; j < c.w; ++j) {
      const uint8_t o = cell[j];
      const uint8_t t = a[j];
      if (o == 255) continue;
      // Nothing has been drawn here yet, so the ink goes in unmixed and the cell byte becomes the
      // transparency; blending would pull in the colour of an empty pixel.
      if (t == 255) {
        d[j] = colour.packed;
        a[j] = o;
      } else if (t == 0) {
        d[j] = o == 0 ? colour.packed : MixColour(d[j], colour, o);
      } else {
        // Transparencies multiply, so coverage only grows: two half-transparent layers leave about
        // a quarter. A fully opaque pixel, handled above, keeps its alpha and only mixes colour.
        a[j] = Mul(t, o);
        d[j] = MixColour(d[j], colour, o);
      }
    }
  }
}

int QVTextOut16::DrawWithEdges(QVDIB16& surface, int x, int y, uint16_t code, const Ink& ink,
                               std::span<const EdgeOffset> edges, GlyphDraw draw) {
  if (fontSize_ == 0) return 0;
  const Glyph glyph = FetchGlyph(code);
  // The edges go first so that the ink covers them. All passes share one fetched cell, with no
  // other fetch in between.
  for (const EdgeOffset& e : edges) (this->*draw)(surface, glyph, x + e.dx, y + e.dy, kEdge);
  (this->*draw)(surface, glyph, x, y, ink);
  if (RecordingTextCells()) RecordCell(surface, glyph, x, y, edges);
  return glyph.advance;
}

void QVTextOut16::RecordCell(QVDIB16& surface, const Glyph& glyph, int x, int y,
                             std::span<const EdgeOffset> edges) const {
  // Starting at 0 keeps the glyph's own rectangle in the union. The outline adds one pixel on each
  // side and the shadow two to the right and below, so 20 x 24 becomes 22 x 26 either way.
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const EdgeOffset& e : edges) {
    left = std::min(left, e.dx);
    top = std::min(top, e.dy);
    right = std::max(right, e.dx);
    bottom = std::max(bottom, e.dy);
  }
  GlyphClip c;
  const int w = std::min(glyph.advance, cellWidth_);
  // A glyph without width draws nothing, but the edges would still widen its rectangle into a
  // cell.
  if (w <= 0) return;
  if (ClipGlyph(surface, x + left, y + top, w + right - left, fontSize_ + bottom - top, c)) {
    surface.Cells().Add({c.x0, c.y0, c.w, c.h});
  }
}

int QVTextOut16::DrawChar(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r, uint8_t g,
                          uint8_t b) {
  return DrawWithEdges(surface, x, y, code, Ink(r, g, b), {}, &QVTextOut16::DrawGlyph);
}

int QVTextOut16::DrawCharOutlined(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r,
                                  uint8_t g, uint8_t b) {
  return DrawWithEdges(surface, x, y, code, Ink(r, g, b), kOutline, &QVTextOut16::DrawGlyph);
}

int QVTextOut16::DrawCharAlpha(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r, uint8_t g,
                               uint8_t b) {
  return DrawWithEdges(surface, x, y, code, Ink(r, g, b), {}, &QVTextOut16::DrawGlyphAlpha);
}

int QVTextOut16::DrawCharShadowAlpha(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r,
                                     uint8_t g, uint8_t b) {
  return DrawWithEdges(surface, x, y, code, Ink(r, g, b), kShadow, &QVTextOut16::DrawGlyphAlpha);
}

int QVTextOut16::DrawCharOutlinedAlpha(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r,
                                       uint8_t g, uint8_t b) {
  return DrawWithEdges(surface, x, y, code, Ink(r, g, b), kOutline, &QVTextOut16::DrawGlyphAlpha);
}

template <typename DrawFn>
int QVTextOut16::DrawText(const QVString& text, DrawFn&& draw) {
  int total = 0;
  for (int32_t p = 0; p < text.Length();) {
    const Char c = CharAt(text, p);
    // The callback gets the sum so far as its offset and returns the advance to add, so measuring
    // and drawing share one walk.
    total += draw(total, c.code);
    p += c.bytes;
  }
  return total;
}

int QVTextOut16::TextWidth(const QVString& text) {
  // Sums the advances at four times the size and divides once, while drawing drops the fraction of
  // each character: two advances of 43 measure 86 / 4 = 21 but draw as 10 + 10 = 20.
  return DrawText(text, [&](int, uint16_t code) { return Advance4(code); }) >> 2;
}

int QVTextOut16::DrawString(QVDIB16& surface, int x, int y, const QVString& text, uint8_t r,
                            uint8_t g, uint8_t b) {
  return DrawText(
      text, [&](int done, uint16_t code) { return DrawChar(surface, x + done, y, code, r, g, b); });
}

int QVTextOut16::DrawStringOutlined(QVDIB16& surface, int x, int y, const QVString& text, uint8_t r,
                                    uint8_t g, uint8_t b) {
  return DrawText(text, [&](int done, uint16_t code) {
    return DrawCharOutlined(surface, x + done, y, code, r, g, b);
  });
}

// Shortens each advance separately, as drawing does, so the size fits what RenderSpriteText draws.
// At size 24, lines of three and two characters advancing 24 give 72 + 2 by 48 + 2. Empty text
// still gets the height of one line.
void QVTextOut16::MeasureSpriteText(QVSpriteRecord& slot, const QVString& text) {
  int line = 0, widest = 0, height = LineHeight();
  WalkSpriteText(
      text, [&](uint16_t code) { line += Advance4(code) >> 2; },
      [&] {
        height += LineHeight();
        widest = std::max(widest, line);
        line = 0;
      });
  // The last line has no break after it, so it is compared here.
  widest = std::max(widest, line);
  // The two extra pixels hold the shadow's offset, or one pixel of outline on each side.
  slot.width = widest + 2;
  slot.height = height + 2;
}

void QVTextOut16::RenderSpriteText(const QVSpriteRecord& slot, QVDIB16& image,
                                   const QVString& text) {
  // Outlined text starts one pixel in, leaving room for the edge passes to the left and above.
  const int start = slot.textStyle == 2 ? 1 : 0;
  int x = start, y = start;
  WalkSpriteText(
      text,
      [&](uint16_t code) {
        switch (slot.textStyle) {
          case 0: x += DrawCharAlpha(image, x, y, code, slot.red, slot.green, slot.blue); break;
          case 1:
            x += DrawCharShadowAlpha(image, x, y, code, slot.red, slot.green, slot.blue);
            break;
          case 2:
            x += DrawCharOutlinedAlpha(image, x, y, code, slot.red, slot.green, slot.blue);
            break;
          default: break;
        }
      },
      [&] {
        x = start;
        y += LineHeight();
      });
}

}  // namespace qv
