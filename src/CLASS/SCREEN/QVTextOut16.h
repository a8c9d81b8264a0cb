// QVTextOut16: the glyph cache that draws Shift-JIS text into RGB565 surfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CLASS/SCREEN/GlyphFace.h"
#include "CLASS/SCREEN/QVDIB16.h"
#include "CLASS/SCREEN/QVSpriteRecord.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Each character is rendered once at four times the size into a 1-bit bitmap and reduced 4 x 4
// into a cell of transparency bytes (0 inked, 255 empty) in 17 levels; drawing blends cells in any
// colour. Coordinates and advances are pixels of the target; the cache holds 1024 cells.
class QVTextOut16 {
 public:
  static constexpr int kCacheCells = 1024;

  QVTextOut16() = default;
  QVTextOut16(const QVTextOut16&) = delete;
  QVTextOut16& operator=(const QVTextOut16&) = delete;

  // Empties the cache and opens the face at size pixels (1 .. 255). False when no font could be
  // opened or the size is out of range: text then measures 0 and draws nothing.
  [[nodiscard]] bool SetFont(const QVString& face, int size, uint8_t bold);

  int TextWidth(const QVString& text);
  int LineHeight() const { return fontSize_; }
  int GlyphCount() const { return glyphCount_; }

  // Onto surfaces without alpha; return the sum of the advances.
  int DrawString(QVDIB16& surface, int x, int y, const QVString& text, uint8_t r, uint8_t g,
                 uint8_t b);
  int DrawStringOutlined(QVDIB16& surface, int x, int y, const QVString& text, uint8_t r, uint8_t g,
                         uint8_t b);

  // One character by its cache key (see CharCode); each returns the advance.
  int DrawChar(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r, uint8_t g, uint8_t b);
  int DrawCharOutlined(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r, uint8_t g,
                       uint8_t b);
  // Into surfaces with an alpha plane (text sprite images).
  int DrawCharAlpha(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r, uint8_t g, uint8_t b);
  int DrawCharShadowAlpha(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r, uint8_t g,
                          uint8_t b);
  int DrawCharOutlinedAlpha(QVDIB16& surface, int x, int y, uint16_t code, uint8_t r, uint8_t g,
                            uint8_t b);

  // Text sprites: only double-byte characters are drawn, "LL" breaks the line, other single
  // bytes are skipped. Measure sets the record's width and height; Render draws into the image
  // in the record's colour and textStyle.
  void MeasureSpriteText(QVSpriteRecord& slot, const QVString& text);
  void RenderSpriteText(const QVSpriteRecord& slot, QVDIB16& image, const QVString& text);

  // The cache key of a double-byte (lead * 256 + trail) or single-byte (sign-extended) character.
  static uint16_t CharCode(uint8_t lead, uint8_t trail, bool doubleByte);
  // Reduces a 1-bit glyph bitmap into a cell; exposed for its coverage levels.
  static void RasteriseGlyph(const uint8_t* bits, int rowBytes, uint8_t* cell, int cellWidth,
                             int cellHeight);

  // A colour as drawn: its channel bytes for blending and its pixel for full ink.
  struct Ink {
    Ink(uint8_t red, uint8_t green, uint8_t blue)
        : r(red), g(green), b(blue), packed(PackRGB565(red, green, blue)) {}
    uint8_t r, g, b;
    uint16_t packed;
  };
  struct EdgeOffset {
    int dx, dy;
  };

 private:
  // Shadows and outlines.
  static const Ink kEdge;
  struct Glyph {
    const uint8_t* cell;
    int advance;
  };
  Glyph FetchGlyph(uint16_t code);
  int Advance4(uint16_t code);
  void DrawGlyph(QVDIB16& surface, const Glyph& glyph, int x, int y, const Ink& colour) const;
  void DrawGlyphAlpha(QVDIB16& surface, const Glyph& glyph, int x, int y, const Ink& colour) const;
  using GlyphDraw = void (QVTextOut16::*)(QVDIB16&, const Glyph&, int, int, const Ink&) const;
  // The edge passes in black, then the glyph in its ink; returns the advance.
  int DrawWithEdges(QVDIB16& surface, int x, int y, uint16_t code, const Ink& ink,
                    std::span<const EdgeOffset> edges, GlyphDraw draw);
  // The cell of one character with its edge passes, in the surface's text cells.
  void RecordCell(QVDIB16& surface, const Glyph& glyph, int x, int y,
                  std::span<const EdgeOffset> edges) const;
  template <typename DrawFn>
  int DrawText(const QVString& text, DrawFn&& draw);

  GlyphFace face_;
  int fontSize_ = 0;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int bitmapRowBytes_ = 0;
  int bitmapHeight_ = 0;
  std::vector<uint8_t> bitmap_;
  std::vector<uint8_t> cache_;
  int glyphCount_ = 0;
  uint16_t codes_[kCacheCells] = {};
  // Advances at four times the size by code, -1 until asked.
  std::vector<int16_t> advances_;
};

}  // namespace qv
