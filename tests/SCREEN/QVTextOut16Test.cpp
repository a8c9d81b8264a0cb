// The glyph cache: coverage levels, keys, widths, caching, blending rules and text sprites.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "support/ScreenFixtures.h"
#include "support/TestSupport.h"

namespace {

using qv::QVDIBBuf16;
using qv::QVSpriteRecord;
using qv::QVTextOut16;

// "ＭＳ ゴシック" in Shift-JIS.
const char* const kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
const char* const kA = "\x82\xA0";      // あ
const char* const kKan = "\x8A\xBF";    // 漢
const char* const kBlock = "\x81\xA1";  // ■

// Most tests here share one font of size 20, where a double-byte character is 20 pixels wide and a
// single-byte one 10. The assertion in SetUp ends a test early if that font cannot be opened,
// since the measurements would mean nothing.
class TextOut : public testing::Test {
 protected:
  static void SetUpTestSuite() { qv::BuildBlendTables(); }
  void SetUp() override { ASSERT_TRUE(text.SetFont(kGothic, 20, 1)); }
  QVTextOut16 text;
};

uint16_t Code(const char* c) {
  // The casts matter where char is signed: 0x82 would otherwise arrive as a negative number.
  return QVTextOut16::CharCode(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), true);
}

TEST(RasteriseGlyph, SeventeenCoverageLevels) {
  // One 8 x 4 bitmap row group makes two cells; the left block gets n bits, the right none.
  for (int n = 0; n <= 16; ++n) {
    uint8_t bits[4 * 4] = {};  // 4 rows of 4 bytes
    // Bit k goes to row k / 4 and column k % 4, counted from the high bit. Bit 6, for example,
    // sets 0x20 in the second row.
    for (int k = 0; k < n; ++k) bits[(k / 4) * 4] |= static_cast<uint8_t>(0x80 >> (k % 4));
    uint8_t cell[2];
    QVTextOut16::RasteriseGlyph(bits, 4, cell, 2, 1);
    // Each of the 16 bits takes 16 off the transparency: 4 bits leave 191 and 15 leave 15. Sixteen
    // would give -1, so a full block is pinned to 0.
    EXPECT_EQ(cell[0], n == 16 ? 0 : 255 - 16 * n) << n;
    EXPECT_EQ(cell[1], 255);
  }
  // The low nibble belongs to the second cell.
  uint8_t bits[16] = {0x0F, 0, 0, 0, 0x0F, 0, 0, 0, 0x0F, 0, 0, 0, 0x07, 0, 0, 0};
  uint8_t cell[2];
  QVTextOut16::RasteriseGlyph(bits, 4, cell, 2, 1);
  EXPECT_EQ(cell[0], 255);
  // The rows hold 4 + 4 + 4 + 3 = 15 bits, hence 255 - 240 = 15.
  EXPECT_EQ(cell[1], 15);
}

TEST(CharCode, SingleBytesAreSignExtended) {
  EXPECT_EQ(QVTextOut16::CharCode(0x41, 0, false), 0x0041);
  // As a signed byte 0xB1 is -79, which is 0xFFB1 in 16 bits; 0x41 is positive and stays as it is.
  EXPECT_EQ(QVTextOut16::CharCode(0xB1, 0, false), 0xFFB1);
  EXPECT_EQ(QVTextOut16::CharCode(0x82, 0xA0, true), 0x82A0);
}

TEST_F(TextOut, WidthsFollowTheFixedPitch) {
  struct Case {
    const char* text;
    int width;
  };
  // The literal after 0xA0 is split in two because a hex escape takes in following hex digits, and
  // A is one of them.
  const Case cases[] = {
      {kA, 20},
      {"A", 10},
      {"\xB1", 10},
      {"", 0},
      {"\x82\xA0"
       "A",
       30},
      {"AB\x8A\xBF", 40},
  };
  for (const Case& c : cases) EXPECT_EQ(text.TextWidth(c.text), c.width) << c.text;
  EXPECT_EQ(text.LineHeight(), 20);
  QVTextOut16 small;
  ASSERT_TRUE(small.SetFont(kGothic, 9, 1));
  EXPECT_EQ(small.TextWidth(kA), 9);
  // Nine pixels at four times the size make a half-width advance of 18, which does not divide
  // evenly.
  EXPECT_EQ(small.TextWidth("A"), 4);   // 18 / 4, rounded down
  // 18 + 18 = 36, and 36 / 4 = 9; adding two rounded widths would give 8.
  EXPECT_EQ(small.TextWidth("AA"), 9);  // the advances are summed at four times the size first
}

// GlyphCount shows whether a character came from the cache: it rises for a new code and stays put
// for one drawn before.
TEST_F(TextOut, EachCharacterIsRasterisedOnce) {
  QVDIBBuf16 s;
  s.Create(100, 30, 0);
  EXPECT_EQ(text.DrawString(s, 0, 0, kA, 255, 255, 255), 20);
  EXPECT_EQ(text.GlyphCount(), 1);
  EXPECT_EQ(text.DrawString(s, 20, 0, kA, 255, 0, 0), 20);
  EXPECT_EQ(text.GlyphCount(), 1) << "the colour is not part of the key";
  EXPECT_EQ(text.DrawString(s, 0, 0,
                            "\x82\xA0"
                            "A",
                            255, 255, 255),
            30);
  EXPECT_EQ(text.GlyphCount(), 2);
  // The same face at the same size still empties the cache, so SetFont makes no exception for an
  // unchanged font.
  ASSERT_TRUE(text.SetFont(kGothic, 20, 1));
  EXPECT_EQ(text.GlyphCount(), 0) << "a new font empties the cache";
}

TEST_F(TextOut, AFullCacheReplacesTheLastCell) {
  ASSERT_TRUE(text.SetFont(kGothic, 4, 0));  // small cells keep this quick
  QVDIBBuf16 s;
  s.Create(8, 8, 0);
  // 1024 kanji from 0x889F on, stepping over trail bytes that are not valid.
  int drawn = 0;
  uint16_t last = 0;
  for (int lead = 0x88; drawn < QVTextOut16::kCacheCells; ++lead) {
    // Leaving out 0x7F, a lead byte has 188 trail bytes. The run starts at 0x8840, and 1024 codes
    // end 84 into the sixth lead byte, at 0x8D94.
    for (int trail = 0x40; trail <= 0xFC && drawn < QVTextOut16::kCacheCells; ++trail) {
      if (trail == 0x7F) continue;
      // Builds the key as CharCode does for a double-byte character, lead byte on top.
      last = static_cast<uint16_t>(lead << 8 | trail);
      text.DrawChar(s, 0, 0, last, 255, 255, 255);
      ++drawn;
    }
  }
  EXPECT_EQ(text.GlyphCount(), 1024);
  // 0x82A0 lies outside the run above, so it needs a cell when none is free, and the count must
  // stay at 1024.
  text.DrawChar(s, 0, 0, Code(kA), 255, 255, 255);
  EXPECT_EQ(text.GlyphCount(), 1024);
  // The first glyph is still cached; the one that was in cell 1023 has to be drawn again.
  text.DrawChar(s, 0, 0, 0x889F, 255, 255, 255);
  text.DrawChar(s, 0, 0, last, 255, 255, 255);
  EXPECT_EQ(text.GlyphCount(), 1024);
}

// The cell of a character as DrawCharAlpha leaves it in a fresh, fully transparent image.
std::vector<uint8_t> CellOf(QVTextOut16& text, uint16_t code, QVDIBBuf16& image) {
  // The image is one character cell in size and starts fully transparent, so after one draw its
  // transparency is the glyph's own coverage. That lets the tests read a cell without reaching
  // into the cache.
  image.Create(text.LineHeight(), text.LineHeight(), 1);
  text.DrawCharAlpha(image, 0, 0, code, 10, 20, 30);
  return std::vector<uint8_t>(image.Alpha(), image.Alpha() + image.AlphaSize());
}

TEST_F(TextOut, BlendingRules) {
  QVDIBBuf16 image;
  const std::vector<uint8_t> cell = CellOf(text, Code(kKan), image);
  int inked = 0, partial = 0;
  for (uint8_t o : cell) {
    inked += o == 0;
    partial += o != 0 && o != 255;
  }
  // The glyph must have both full and partial pixels, or some of the rules below would go
  // untested.
  ASSERT_GT(inked, 0);
  ASSERT_GT(partial, 0);
  const uint16_t first = qv::PackRGB565(10, 20, 30);
  const uint16_t second = qv::PackRGB565(200, 100, 250);
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != 255) {
      // On a fully transparent destination there is nothing to mix with, so even a faint edge
      // pixel takes the plain colour.
      EXPECT_EQ(image.Pixels()[i], first);
    }
  }

  // Over itself: opaque pixels take the colour, partial ones multiply their transparencies.
  text.DrawCharAlpha(image, 0, 0, Code(kKan), 200, 100, 250);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The image is 20 pixels wide with one transparency byte per pixel, so row y begins at y *
      // 20.
      const uint8_t o = cell[y * 20 + x];
      const uint16_t p = *image.PixelPtr(x, y);
      const uint8_t t = *image.AlphaPtr(x, y);
      if (o == 255) {
        EXPECT_EQ(t, 255);
      } else if (o == 0) {
        EXPECT_EQ(p, second);
        EXPECT_EQ(t, 0);
      } else {
        // A pixel left half transparent by the first draw lets through half of that half after the
        // second: 127 comes down to about 63.
        EXPECT_EQ(t, qv::Mul(o, o));
        // The new colour's share; the old pixel keeps the share o.
        const auto k = static_cast<uint8_t>(255 - o);
        // The destination's channels widened, the colour's bytes as given.
        EXPECT_EQ(p, qv::PackRGB565(qv::Mul(o, qv::Red8(first)) + qv::Mul(k, 200),
                                    qv::Mul(o, qv::Green8(first)) + qv::Mul(k, 100),
                                    qv::Mul(o, qv::Blue8(first)) + qv::Mul(k, 250)));
      }
    }
  }

  // Onto an opaque surface the plain and the alpha drawing agree.
  QVDIBBuf16 plain, opaque;
  qvtest::RandomSurface(plain, 30, 25, false, 5);
  qvtest::RandomSurface(opaque, 30, 25, true, 5);
  // Transparency 0 means opaque, which makes this surface equivalent to one without a transparency
  // plane. Both began with the same seed.
  std::fill_n(opaque.Alpha(), opaque.AlphaSize(), 0);
  text.DrawChar(plain, 3, 4, Code(kKan), 1, 2, 3);
  text.DrawCharAlpha(opaque, 3, 4, Code(kKan), 1, 2, 3);
  EXPECT_TRUE(std::equal(plain.Pixels(), plain.Pixels() + plain.SizePixels(), opaque.Pixels()));
  // Multiplying by 0 gives 0, so drawing text must not open holes in an opaque surface.
  EXPECT_TRUE(std::all_of(opaque.Alpha(), opaque.Alpha() + opaque.AlphaSize(),
                          [](uint8_t a) { return a == 0; }));
}

TEST_F(TextOut, DrawingIsClippedOnAllSides) {
  QVDIBBuf16 whole, part;
  // The reference drawing. At (10, 10) the outlined cell covers 9 to 30 and fits whole, so a
  // clipped drawing can be compared with a window onto it.
  whole.Create(40, 40, 0);
  text.DrawStringOutlined(whole, 10, 10, kBlock, 255, 255, 255);
  // At (-9, -9) the lower right part of the glyph shows. At (25, -3) the outlined cell starts at
  // column 24, past the 20-pixel surface, and nothing may be written.
  for (auto [x, y] : {std::pair{-9, -9}, {25, -3}, {-15, 30}, {30, 30}, {-30, 0}, {0, 100}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    part.Create(20, 20, 0);
    text.DrawStringOutlined(part, x, y, kBlock, 255, 255, 255);
    for (int py = 0; py < 20; ++py) {
      for (int px = 0; px < 20; ++px) {
        // Shifts a pixel of the small surface to the same spot of the glyph in the reference: with
        // x = -9, column 0 looks at column 19.
        const int wx = px - x + 10, wy = py - y + 10;
        const bool inside = wx >= 0 && wy >= 0 && wx < 40 && wy < 40;
        ASSERT_EQ(*part.PixelPtr(px, py), inside ? *whole.PixelPtr(wx, wy) : 0) << px << "," << py;
      }
    }
  }
}

TEST_F(TextOut, OutlineDrawsEdgeBeforeTheGlyph) {
  QVDIBBuf16 s;
  // Green differs from both the black edge and the white glyph, so untouched background is counted
  // as neither.
  qvtest::MakeSurface(s, 30, 30, [](int, int) { return qv::PackRGB565(0, 255, 0); });
  text.DrawStringOutlined(s, 5, 5, kBlock, 255, 255, 255);
  int black = 0, white = 0;
  for (int i = 0; i < s.SizePixels(); ++i) {
    black += s.Pixels()[i] == 0;
    white += s.Pixels()[i] == 0xFFFF;
  }
  EXPECT_GT(black, 0);
  // Were the edge passes drawn last, their shifted copies would paint over most of the white
  // block.
  EXPECT_GT(white, 0);
}

struct SpriteCase {
  const char* what;
  std::string text;
  int style;
  int width, height;
};

TEST_F(TextOut, SpriteTextMeasures) {
  // The size is 20 times the longest line plus 2, by 20 times the number of lines plus 2; the 2
  // leaves room for edges. Three LL pairs make four lines, 4 * 20 + 2 = 82. A single L breaks no
  // line, and neither single bytes nor a lead byte without its partner take up any width.
  const SpriteCase cases[] = {
      {"two lines", std::string(kA) + kKan + "LL" + kA, 0, 42, 42},
      {"widest line counts", std::string(kA) + "LL" + kA + kKan + kA, 2, 62, 42},
      {"single bytes skipped", "abcL", 0, 2, 22},
      {"empty", "", 1, 2, 22},
      {"three breaks", "LLLLLL", 0, 2, 82},
      {"lone lead byte at the end", std::string(kA) + "\x82", 0, 22, 22},
  };
  for (const SpriteCase& c : cases) {
    QVSpriteRecord slot{};
    text.MeasureSpriteText(slot, c.text.c_str());
    EXPECT_EQ(slot.width, c.width) << c.what;
    EXPECT_EQ(slot.height, c.height) << c.what;
  }
}

// Renders a text sprite as the sprite set does: measure, a transparent image, render.
void RenderSprite(QVTextOut16& text, const std::string& s, int style, QVDIBBuf16& image) {
  QVSpriteRecord slot{};
  slot.textStyle = style;
  slot.red = 255;
  slot.green = 200;
  slot.blue = 100;
  // Has to run before Create, since it writes the size that the image is made with.
  text.MeasureSpriteText(slot, s.c_str());
  image.Create(slot.width, slot.height, 1);
  text.RenderSpriteText(slot, image, s.c_str());
}

TEST_F(TextOut, SpriteTextLinesStartAtTheStartColumn) {
  for (int style : {0, 1, 2}) {
    SCOPED_TRACE(style);
    QVDIBBuf16 both, alone;
    RenderSprite(text, std::string(kA) + kKan + "LL" + kA, style, both);
    RenderSprite(text, kA, style, alone);
    // The second line's character is the lone character moved down one line.
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 22; ++x) {
        // The second line lies 20 rows down, the line height. The 22 rows and columns take in the
        // two extra pixels for edges.
        ASSERT_EQ(*both.AlphaPtr(x, y + 20), *alone.AlphaPtr(x, y)) << x << "," << y;
        // The colour behind a fully transparent pixel never shows, so a difference there is no
        // failure.
        if (*alone.AlphaPtr(x, y) != 255) {
          ASSERT_EQ(*both.PixelPtr(x, y + 20), *alone.PixelPtr(x, y));
        }
      }
    }
  }
}

TEST_F(TextOut, SpriteStylesPlaceTheirEdges) {
  QVDIBBuf16 plain, shadow, outline;
  RenderSprite(text, kBlock, 0, plain);
  RenderSprite(text, kBlock, 1, shadow);
  RenderSprite(text, kBlock, 2, outline);
  // Taken from inside the solid block and checked as fully opaque on the next line, so it is the
  // pure text colour in 16 bits.
  const uint16_t colour = *plain.PixelPtr(10, 8);
  ASSERT_EQ(*plain.AlphaPtr(10, 8), 0);
  // Where the main glyph (drawn at offset (ox, oy)) is fully inked the pixel has the colour;
  // where it does not reach, only the black edge can show.
  auto check = [&](const QVDIBBuf16& styled, int ox, int oy) {
    int edge = 0;
    for (int y = 0; y < styled.GetHeight(); ++y) {
      for (int x = 0; x < styled.GetWidth(); ++x) {
        // Moves back by the main glyph's offset to find the matching pixel of the plain sprite;
        // beyond its borders the glyph counts as absent.
        const int gx = x - ox, gy = y - oy;
        const bool inGlyph = gx >= 0 && gy >= 0 && gx < plain.GetWidth() && gy < plain.GetHeight();
        const uint8_t o = inGlyph ? *plain.AlphaPtr(gx, gy) : 255;
        if (o == 0) {
          // This holds only if the main glyph is drawn after its edges.
          EXPECT_EQ(*styled.PixelPtr(x, y), colour) << x << "," << y;
        } else if (o == 255 && *styled.AlphaPtr(x, y) != 255) {
          EXPECT_EQ(*styled.PixelPtr(x, y), 0) << x << "," << y;
          ++edge;
        }
      }
    }
    EXPECT_GT(edge, 30);
  };
  check(shadow, 0, 0);
  // The outlined glyph sits one pixel in from the corner to leave room for the edge at the left
  // and top; the shadowed one needs no such room.
  check(outline, 1, 1);
  QVDIBBuf16 nothing;
  RenderSprite(text, kBlock, 3, nothing);
  EXPECT_TRUE(std::all_of(nothing.Alpha(), nothing.Alpha() + nothing.AlphaSize(), [](uint8_t a) {
    return a == 255;
  })) << "an unknown style draws nothing";
}

TEST(TextOutFont, WithoutAFontNothingIsDrawn) {
  // A plain TEST does not run the fixture's setup, so the tables are built here.
  qv::BuildBlendTables();
  QVDIBBuf16 s;
  s.Create(30, 30, 0);
  QVTextOut16 unset;
  EXPECT_EQ(unset.DrawString(s, 0, 0, kA, 255, 255, 255), 0);
  EXPECT_EQ(unset.TextWidth(kA), 0);
  QVTextOut16 bad;
  // A refused size leaves the object without a font, and drawing then returns a width of 0 like
  // the object that was never set.
  EXPECT_FALSE(bad.SetFont(kGothic, 0, 1));
  EXPECT_FALSE(bad.SetFont(kGothic, 100000, 1));
  EXPECT_EQ(bad.DrawString(s, 0, 0, kA, 255, 255, 255), 0);
  qv::SetFontFile("/nonexistent/font.ttf");
  QVTextOut16 missing;
  // A font file that cannot be opened makes SetFont fail; it does not fall back to looking the
  // face up by name.
  EXPECT_FALSE(missing.SetFont(kGothic, 20, 1));
  // The setting belongs to the program and not to one object, so it is put back for the tests that
  // follow.
  qv::SetFontFile("");
  EXPECT_TRUE(
      std::all_of(s.Pixels(), s.Pixels() + s.SizePixels(), [](uint16_t p) { return p == 0; }));
}

TEST(TextOutFont, FontFileOverridesTheLookup) {
  // The proportional IPA face ships beside the fixed-pitch one.
  const char* proportional = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
  qv::SetFontFile(proportional);
  QVTextOut16 text;
  // The result is kept and asserted later, so the font file setting is put back even when this
  // face cannot be opened.
  const bool opened = text.SetFont(kGothic, 20, 1);
  const int width = text.TextWidth("iiii");
  qv::SetFontFile("");
  ASSERT_TRUE(opened);
  // At the fixed pitch, four single-byte letters would measure 4 * 10 = 40.
  EXPECT_LT(width, 40) << "narrow letters of a proportional face";
  ASSERT_TRUE(text.SetFont(kGothic, 20, 1));
  EXPECT_EQ(text.TextWidth("iiii"), 40) << "back to the fixed pitch";
}

}  // namespace
