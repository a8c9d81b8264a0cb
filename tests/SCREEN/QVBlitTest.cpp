// The blit family: worked values, clipping, zoom sampling, fallbacks without alpha, effects.
#include <gtest/gtest.h>

#include <random>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "support/ScreenFixtures.h"

namespace {

using qv::PackRGB565;
using qv::QVDIBBuf16;
using qvtest::MakeSurface;
using qvtest::RandomSurface;

// Checks the blit functions by drawing on small in-memory surfaces and comparing exact RGB565
// values. Per-pixel arithmetic is pinned first with worked numbers. Clipping is then compared with
// a slow reference copy, and zooms are read back as lists of source columns. The tests share no
// surfaces, only the lookup tables that the fixture builds, so each can run alone or in any order.
class Blit : public testing::Test {
 protected:
  // Runs once before the first test of the suite. The tables have to be filled by then, because
  // the tests index them directly and also through Mul.
  static void SetUpTestSuite() { qv::BuildBlendTables(); }
};

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;

// Packing drops low bits, so a grey is seldom exact: 100 is stored as 12 of 31 in red and blue but
// 25 of 63 in green. Expected values built on a stored grey must start from its widened channels.
uint16_t Grey(uint8_t v) { return PackRGB565(v, v, v); }

// Row 0 wipes out a channel and row 255 keeps it exactly, which lets full and zero opacity come
// out without rounding loss. The products below round down: 254 * 254 / 255 is just over 253.
TEST_F(Blit, TablesHoldTheirDefinitions) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(qv::MulTable[0][i], 0);
    EXPECT_EQ(qv::MulTable[255][i], i);
  }
  EXPECT_EQ(qv::Mul(127, 255), 127);
  EXPECT_EQ(qv::Mul(128, 128), 64);  // 16384 / 255 = 64.25
  EXPECT_EQ(qv::Mul(254, 254), 253);
  // The index is signed. The range tested, -255 to 510, runs from 0 - 255 to 255 + 255, the
  // extremes of subtracting or adding two channels.
  EXPECT_EQ(qv::ClampTable[-255], 0);
  EXPECT_EQ(qv::ClampTable[-1], 0);
  EXPECT_EQ(qv::ClampTable[77], 77);
  EXPECT_EQ(qv::ClampTable[256], 255);
  EXPECT_EQ(qv::ClampTable[510], 255);
}

// One source pixel s with transparency t over one destination pixel d.
struct PixelCase {
  const char* member;
  uint16_t s;
  uint8_t t;
  uint16_t d;
  // Works as a transparency for the whole sprite: 0 draws at full strength and 255 leaves the
  // destination as it was. Rows for members that take no level hold 0 here.
  uint8_t level;
  uint16_t expected;
};

// The name in the case must match one of these strings exactly, since an unmatched name draws
// nothing and leaves d in place. A new member needs its own line here before cases can use it.
void DrawOne(const PixelCase& c, QVDIBBuf16& src, QVDIBBuf16& dst) {
  const std::string m = c.member;
  if (m == "Alpha") qv::BltAlpha(src, dst, 0, 0, 1, 1, 0, 0);
  if (m == "AlphaLevel") qv::BltAlphaLevel(src, dst, 0, 0, 1, 1, 0, 0, c.level);
  if (m == "Blend") qv::BltBlend(src, dst, 0, 0, 1, 1, 0, 0, c.level);
  if (m == "Add") qv::BltAdd(src, dst, 0, 0, 1, 1, 0, 0);
  if (m == "AddLevel") qv::BltAddLevel(src, dst, 0, 0, 1, 1, 0, 0, c.level);
  if (m == "Sub") qv::BltSub(src, dst, 0, 0, 1, 1, 0, 0);
  if (m == "SubLevel") qv::BltSubLevel(src, dst, 0, 0, 1, 1, 0, 0, c.level);
  if (m == "ZoomAlphaLevel") qv::BltZoomAlphaLevel(src, dst, 0, 0, 1, 1, c.level);
  if (m == "ZoomSub") qv::BltZoomSub(src, dst, 0, 0, 1, 1);
}

TEST_F(Blit, PerPixelFormulas) {
  const uint16_t mid = PackRGB565(200, 100, 40);
  // Opacity is 255 minus the transparency, and a level multiplies in the same way. For white at t
  // 0 and level 128, o = mul(255, 127) = 127, which packs to 0x7BEF. Subtraction darkens by 255
  // minus the scaled source, so white at t 0 takes nothing away and black takes everything. A
  // source pixel at t 255 is left out altogether: put through that formula it would darken by 255
  // and give black, yet Grey(100) is expected to survive.
  const PixelCase cases[] = {
      {"AlphaLevel", kWhite, 0, kBlack, 128, 0x7BEF},  // mul(127, 255) = 127 per channel
      {"AlphaLevel", kWhite, 255, kBlack, 0, kBlack},
      {"AlphaLevel", kWhite, 0, kBlack, 0, kWhite},
      {"AlphaLevel", kWhite, 128, kBlack, 128, Grey(63)},  // o = mul(127, 127) = 63
      {"ZoomAlphaLevel", kWhite, 0, kBlack, 128, 0x7BEF},
      {"Alpha", mid, 0, kWhite, 0, mid},
      {"Alpha", mid, 255, 0x1234, 0, 0x1234},
      {"Alpha", kWhite, 100, kBlack, 0, Grey(155)},
      {"Blend", kWhite, 0, kBlack, 0, kWhite},
      {"Blend", kWhite, 0, kBlack, 255, kBlack},
      {"Blend", kWhite, 0, kBlack, 100, Grey(155)},
      {"Add", kWhite, 0, mid, 0, kWhite},
      {"Add", kBlack, 0, mid, 0, mid},
      {"Add", kWhite, 255, mid, 0, mid},
      // Grey(100) widens to (99, 101, 99).
      {"Add", Grey(100), 0, Grey(100), 0, PackRGB565(198, 202, 198)},
      {"Add", kWhite, 128, Grey(100), 0, PackRGB565(226, 228, 226)},  // + mul(127, 255)
      {"AddLevel", kWhite, 0, mid, 255, mid},
      {"AddLevel", kWhite, 0, mid, 0, kWhite},
      {"AddLevel", kWhite, 0, kBlack, 128, Grey(127)},
      {"Sub", kWhite, 0, mid, 0, mid},
      {"Sub", kBlack, 0, mid, 0, kBlack},
      // Grey(200) widens to (206, 203, 206); darkened by 255 - mul(127, 255) = 128.
      {"Sub", kWhite, 128, Grey(200), 0, PackRGB565(78, 75, 78)},
      {"Sub", kWhite, 128, Grey(100), 0, kBlack},  // clamped at 0
      {"Sub", kWhite, 255, Grey(100), 0, Grey(100)},
      {"ZoomSub", kWhite, 128, Grey(200), 0, PackRGB565(78, 75, 78)},
      {"SubLevel", kBlack, 0, kWhite, 255, kWhite},
      {"SubLevel", kBlack, 0, kWhite, 0, kBlack},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.member << " s " << c.s << " t " << int{c.t} << " d " << c.d
                                    << " L " << int{c.level});
    // Fresh surfaces for each case keep one result from becoming the next case's destination.
    QVDIBBuf16 src, dst;
    MakeSurface(
        src, 1, 1, [&](int, int) { return c.s; }, [&](int, int) { return c.t; });
    MakeSurface(dst, 1, 1, [&](int, int) { return c.d; });
    DrawOne(c, src, dst);
    EXPECT_EQ(*dst.PixelPtr(0, 0), c.expected);
  }
}

TEST_F(Blit, AlphaWithOpaqueOrInvisibleCopiesOrKeepsExactly) {
  QVDIBBuf16 src, dst;
  RandomSurface(src, 64, 16, true, 1);
  RandomSurface(dst, 64, 16, false, 2);
  const QVDIBBuf16& before = dst;
  // The copy has to be taken before the blit overwrites dst. It spans SizePixels, row padding
  // included, so the lookup below steps by the pitch and not by the width.
  std::vector<uint16_t> old(before.Pixels(), before.Pixels() + before.SizePixels());
  qv::BltAlpha(src, dst, 0, 0, 64, 16, 0, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Only the two end values are checked, where the result must be bit-exact. Values between
      // them blend, with rounding, and are covered by the formula cases.
      const uint8_t t = *src.AlphaPtr(x, y);
      if (t == 0) {
        EXPECT_EQ(*dst.PixelPtr(x, y), *src.PixelPtr(x, y));
      } else if (t == 255) {
        EXPECT_EQ(*dst.PixelPtr(x, y), old[y * dst.PitchPixels() + x]);
      }
    }
  }
}

// The picture a naive per-pixel copy with bounds tests gives, to check the clipping against.
std::vector<uint16_t> NaiveCopy(const QVDIBBuf16& src, const QVDIBBuf16& dst, int dx, int dy, int w,
                                int h, int sx, int sy) {
  // Starts from the destination as it stands, so this must be called before the blit under test.
  // Pixels outside the overlap, padding included, keep their old values and so expose stray
  // writes.
  std::vector<uint16_t> out(dst.Pixels(), dst.Pixels() + dst.SizePixels());
  // The 64-bit counters make the subtractions and sums below 64-bit too; with dx at INT32_MIN, x -
  // dx would overflow an int.
  for (int64_t y = 0; y < dst.GetHeight(); ++y) {
    for (int64_t x = 0; x < dst.GetWidth(); ++x) {
      const int64_t i = x - dx, j = y - dy, u = sx + i, v = sy + j;
      if (i < 0 || j < 0 || i >= w || j >= h) continue;
      // A negative source start skips leading columns instead of shifting the picture: with dx 3
      // and sx -5, columns 3 to 7 stay untouched and column 8 shows source column 0.
      if (u < 0 || v < 0 || u >= src.GetWidth() || v >= src.GetHeight()) continue;
      out[y * dst.PitchPixels() + x] = *src.PixelPtr(static_cast<int>(u), static_cast<int>(v));
    }
  }
  return out;
}

TEST_F(Blit, ClippingDrawsExactlyTheOverlap) {
  QVDIBBuf16 src, dst;
  // The source carries an alpha plane because the blends at the end of the loop would otherwise
  // take their fallback paths.
  RandomSurface(src, 100, 30, true, 3);
  struct Rect {
    int dx, dy, w, h, sx, sy;
  };
  const Rect worked[] = {
      {-10, 0, 100, 30, 0, 0},  // source columns 10..99 at 0..89
      {600, 0, 640, 30, 0, 0},  // 40 columns at the right edge
      {5, -7, 100, 30, 0, 0},
      {0, 0, 0, 30, 0, 0},
      {0, 0, 100, -3, 0, 0},
      {700, 0, 100, 30, 0, 0},
      {-200, 0, 100, 30, 0, 0},
      {0, 500, 100, 30, 0, 0},
      {-5, -5, 2000, 2000, 0, 0},
      {3, 3, 100, 30, 50, 10},  // source runs out on the right
      {3, 3, 20, 20, -5, -5},
      {0, 0, 10, 10, 200, 0},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0},
      {INT32_MAX, 0, INT32_MAX, 10, 0, 0},
      {0, 0, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX},
  };
  std::vector<Rect> rects(std::begin(worked), std::end(worked));
  // The fixed seed repeats the same rectangles on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  // The ranges overshoot on purpose. Sizes can be zero or negative, and after the divisions below
  // the source start spans -30 to 140 against a width of 100, and -7 to 35 against a height of 30.
  std::uniform_int_distribution<int> pos(-150, 700), size(-10, 700);
  for (int i = 0; i < 200; ++i) {
    rects.push_back(
        {pos(rng), pos(rng) / 2, size(rng), size(rng) / 4, pos(rng) / 5, pos(rng) / 20});
  }
  for (const Rect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.dx << "," << r.dy << " " << r.w << "x" << r.h << " from "
                                    << r.sx << "," << r.sy);
    // Redrawn for each rectangle, since the blends at the end of the previous round have changed
    // it.
    RandomSurface(dst, 640, 48, false, 4);
    const std::vector<uint16_t> expected = NaiveCopy(src, dst, r.dx, r.dy, r.w, r.h, r.sx, r.sy);
    qv::BltCopy(src, dst, r.dx, r.dy, r.w, r.h, r.sx, r.sy);
    ASSERT_EQ(std::vector<uint16_t>(dst.Pixels(), dst.Pixels() + dst.SizePixels()), expected);
    // The blends walk the same rectangles; under the sanitizers any stray access fails here.
    qv::BltAlphaLevel(src, dst, r.dx, r.dy, r.w, r.h, r.sx, r.sy, 9);
    qv::BltSubLevel(src, dst, r.dx, r.dy, r.w, r.h, r.sx, r.sy, 9);
    // The zoom takes no source start, as it stretches the whole source over the rectangle.
    // Negative and huge sizes reach it here as well.
    qv::BltZoomAddLevel(src, dst, r.dx, r.dy, r.w, r.h, 9);
  }
}

TEST_F(Blit, CopyTakesTheAlphaPlaneOnlyWhenBothHaveOne) {
  QVDIBBuf16 src, withAlpha, withoutAlpha;
  MakeSurface(
      src, 2, 1, [](int x, int) { return static_cast<uint16_t>(x + 1); },
      [](int x, int) { return static_cast<uint8_t>(10 * x + 5); });
  withAlpha.Create(3, 1, 1);
  withoutAlpha.Create(3, 1, 0);
  qv::BltCopy(src, withAlpha, 1, 0, 2, 1, 0, 0);
  qv::BltCopy(src, withoutAlpha, 1, 0, 2, 1, 0, 0);
  // Column 0 lies outside the copy and still has the 255 that Create gave it, meaning invisible.
  // Columns 1 and 2 take the source's 5 and 15.
  EXPECT_EQ(*withAlpha.AlphaPtr(0, 0), 255);
  EXPECT_EQ(*withAlpha.AlphaPtr(1, 0), 5);
  EXPECT_EQ(*withAlpha.AlphaPtr(2, 0), 15);
  EXPECT_EQ(*withoutAlpha.PixelPtr(2, 0), 2);
}

TEST_F(Blit, MembersWithoutSourceAlpha) {
  QVDIBBuf16 src, dst, expected;
  // Each source pixel has its own value, 0x8000 to 0x8003, so a single check tells which one was
  // sampled.
  MakeSurface(src, 2, 2, [](int x, int y) { return static_cast<uint16_t>(0x8000 + x + 2 * y); });
  auto reset = [&] { MakeSurface(dst, 4, 4, [](int, int) { return Grey(60); }); };

  reset();
  // The additive and subtractive members can run in a row without a reset, because none of them
  // may change anything when the source has no alpha plane.
  qv::BltAdd(src, dst, 0, 0, 2, 2, 0, 0);
  qv::BltAddLevel(src, dst, 0, 0, 2, 2, 0, 0, 5);
  qv::BltSub(src, dst, 0, 0, 2, 2, 0, 0);
  qv::BltSubLevel(src, dst, 0, 0, 2, 2, 0, 0, 5);
  for (int i = 0; i < dst.SizePixels(); ++i)
    EXPECT_EQ(dst.Pixels()[i], Grey(60)) << "draws nothing";

  reset();
  qv::BltAlpha(src, dst, 1, 1, 2, 2, 0, 0);
  // Drawn at (1, 1), so destination (2, 2) shows source (1, 1), which is 0x8000 + 1 + 2.
  EXPECT_EQ(*dst.PixelPtr(2, 2), 0x8003) << "as a copy";

  reset();
  MakeSurface(expected, 4, 4, [](int, int) { return Grey(60); });
  qv::BltAlphaLevel(src, dst, 0, 0, 2, 2, 0, 0, 77);
  // Blend needs no alpha plane, so it supplies the expected picture for the same level.
  qv::BltBlend(src, expected, 0, 0, 2, 2, 0, 0, 77);
  EXPECT_TRUE(std::equal(dst.Pixels(), dst.Pixels() + 16, expected.Pixels())) << "as a blend";

  using ZoomFn = void (*)(const qv::QVDIB16&, qv::QVDIB16&, int, int, int, int);
  const ZoomFn plain[] = {qv::BltZoomAlpha, qv::BltZoomAdd, qv::BltZoomSub};
  // Unlike their unzoomed forms, the additive and subtractive zooms do draw without alpha, and
  // they overwrite the destination.
  for (ZoomFn fn : plain) {
    reset();
    fn(src, dst, 0, 0, 4, 4);
    EXPECT_EQ(*dst.PixelPtr(3, 3), 0x8003) << "as a plain zoom";
  }
  using ZoomLevelFn = void (*)(const qv::QVDIB16&, qv::QVDIB16&, int, int, int, int, uint8_t);
  const ZoomLevelFn levelled[] = {qv::BltZoomAlphaLevel, qv::BltZoomAddLevel, qv::BltZoomSubLevel};
  for (ZoomLevelFn fn : levelled) {
    reset();
    fn(src, dst, 0, 0, 4, 4, 200);
    EXPECT_EQ(*dst.PixelPtr(0, 1), 0x8000) << "as a plain zoom, level ignored";
  }
}

// Columns (or rows) of the source that each destination column shows, -1 where none.
std::vector<int> ZoomColumns(int srcW, int dx, int dw, int dstW) {
  QVDIBBuf16 src, dst;
  // Stores column + 1 so that 0, the value of a freshly created destination, can stand for an
  // undrawn pixel. Subtracting 1 on the way out turns that into -1.
  MakeSurface(src, srcW, 1, [](int x, int) { return static_cast<uint16_t>(x + 1); });
  dst.Create(dstW, 1, 0);
  qv::BltZoom(src, dst, dx, 0, dw, 1);
  std::vector<int> out;
  for (int x = 0; x < dstW; ++x) out.push_back(*dst.PixelPtr(x, 0) - 1);
  return out;
}

TEST_F(Blit, ZoomSampling) {
  struct Case {
    int srcW, dx, dw, dstW;
    std::vector<int> columns;
  };
  // The step is srcW / dw in 16.16 fixed point, and positions are cut down, not rounded. For 4
  // into 8 at -3 the step is 0.5 and three columns are clipped, so sampling starts at 1.5 and
  // reads 1.5, 2, 2.5, 3, 3.5, giving 1, 2, 2, 3, 3. The stretched picture ends at column 5, hence
  // the -1.
  const Case cases[] = {
      {2, 0, 4, 4, {0, 0, 1, 1}},
      {2, 0, 1, 2, {0, -1}},
      {4, 0, 2, 2, {0, 2}},
      {3, 0, 2, 2, {0, 1}},                // step 1.5
      {4, -3, 8, 6, {1, 2, 2, 3, 3, -1}},  // start at trunc(3 * 0.5 * 65536)
      {3, 0, 7, 7, {0, 0, 0, 1, 1, 2, 2}},
      {5, 2, 3, 6, {-1, -1, 0, 1, 3, -1}},
      {3, 1, 0, 4, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.srcW << " into " << c.dw << " at " << c.dx);
    EXPECT_EQ(ZoomColumns(c.srcW, c.dx, c.dw, c.dstW), c.columns);
  }
}

TEST_F(Blit, ZoomOfTwoByTwo) {
  QVDIBBuf16 src, dst;
  MakeSurface(src, 2, 2, [](int x, int y) { return static_cast<uint16_t>(1 + x + 2 * y); });
  dst.Create(4, 4, 0);
  qv::BltZoom(src, dst, 0, 0, 4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(*dst.PixelPtr(x, y), 1 + x / 2 + 2 * (y / 2));
  }
  // Creating the surface again clears the first zoom, so the zeros below prove that a 1 x 1 zoom
  // writes a single pixel.
  dst.Create(4, 4, 0);
  qv::BltZoom(src, dst, 1, 1, 1, 1);
  EXPECT_EQ(*dst.PixelPtr(1, 1), 1);
  EXPECT_EQ(*dst.PixelPtr(2, 1), 0);
  EXPECT_EQ(*dst.PixelPtr(1, 2), 0);
}

TEST_F(Blit, ZoomAlphaSamplesTransparencyWithThePixel) {
  QVDIBBuf16 src, dst;
  // Both columns are white and differ only in transparency, so the result depends on which
  // column's alpha was sampled: destination 1 falls in the invisible column, destination 2 in the
  // opaque one.
  MakeSurface(
      src, 2, 1, [](int, int) { return kWhite; },
      [](int x, int) { return static_cast<uint8_t>(x == 0 ? 255 : 0); });
  MakeSurface(dst, 4, 1, [](int, int) { return kBlack; });
  qv::BltZoomAlpha(src, dst, 0, 0, 4, 1);
  EXPECT_EQ(*dst.PixelPtr(1, 0), kBlack);
  EXPECT_EQ(*dst.PixelPtr(2, 0), kWhite);
}

TEST_F(Blit, FillCoversRowPadding) {
  QVDIBBuf16 s;
  s.Create(3, 2, 0);
  qv::FillColour(s, 8, 4, 8);
  // Runs over SizePixels and not 3 * 2, which takes in any padding at the row ends. The colour 8,
  // 4, 8 puts a 1 in each packed field.
  for (int i = 0; i < s.SizePixels(); ++i) EXPECT_EQ(s.Pixels()[i], 0x0821);
}

TEST_F(Blit, ColourEffects) {
  struct Case {
    int type;
    uint16_t in, out;
  };
  // Type 0 sums a quarter of red, half of green and an eighth of blue, each cut down: white gives
  // 63 + 127 + 31 = 221, or 0xDEFB. Type 3 is the inverse of that grey, 255 - 221 = 34. Types
  // outside 0 to 3, negative ones too, leave the pixels alone.
  const Case cases[] = {
      {0, kWhite, 0xDEFB},
      {1, kWhite, 0xDE16},
      {2, kBlack, kWhite},
      {2, kWhite, kBlack},
      {3, kWhite, Grey(34)},
      {3, kBlack, kWhite},
      {0, PackRGB565(200, 100, 40), Grey(50 + 50 + 5)},  // Red8 200, Green8 101, Blue8 41
      {4, 0x1234, 0x1234},
      {255, 0x1234, 0x1234},
      {-1, 0x1234, 0x1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " on " << c.in);
    QVDIBBuf16 s;
    MakeSurface(s, 4, 1, [&](int, int) { return c.in; });
    qv::ApplyColourEffect(s, c.type);
    for (int i = 0; i < s.SizePixels(); ++i) EXPECT_EQ(s.Pixels()[i], c.out) << i;
  }
}

TEST_F(Blit, Tint) {
  QVDIBBuf16 s, original;
  RandomSurface(s, 9, 5, false, 11);
  // The same size and seed give the same pixels, so this serves as a copy of s from before the
  // tint.
  RandomSurface(original, 9, 5, false, 11);
  // The last argument weighs the original picture, not the tint: 255 changes nothing and 0
  // replaces every pixel with the colour.
  qv::ApplyTint(s, 10, 20, 30, 255);
  EXPECT_TRUE(std::equal(s.Pixels(), s.Pixels() + s.SizePixels(), original.Pixels()));
  qv::ApplyTint(s, 255, 0, 128, 0);
  for (int i = 0; i < s.SizePixels(); ++i) EXPECT_EQ(s.Pixels()[i], PackRGB565(255, 0, 128));
  MakeSurface(s, 1, 1, [](int, int) { return kWhite; });
  qv::ApplyTint(s, 0, 0, 0, 128);
  EXPECT_EQ(*s.PixelPtr(0, 0), Grey(128));
}

TEST_F(Blit, MaskTint) {
  QVDIBBuf16 mask, dst;
  // Red levels 0, 132, 255 (5-bit fields 0, 16, 31).
  MakeSurface(mask, 3, 1, [](int x, int) {
    return static_cast<uint16_t>((x == 0 ? 0 : x == 1 ? 16 : 31) << 11);
  });
  // White keeps mul(100, 255) = 100 per channel and gains mul(155, colour), so the tint 128, 0, 64
  // gives (177, 100, 138).
  const uint16_t tinted = PackRGB565(qv::Mul(100, 255) + qv::Mul(155, 128), qv::Mul(100, 255),
                                     qv::Mul(100, 255) + qv::Mul(155, 64));
  struct Case {
    uint8_t threshold;
    std::vector<bool> tint;
  };
  // A pixel is tinted where the mask's red is strictly below the threshold. Threshold 0 therefore
  // tints nothing, 133 takes in 132, and full red stays out even at 255.
  const Case cases[] = {{0, {false, false, false}},
                        {1, {true, false, false}},
                        {133, {true, true, false}},
                        {255, {true, true, false}}};
  for (const Case& c : cases) {
    MakeSurface(dst, 5, 2, [](int, int) { return kWhite; });
    qv::BltMaskTint(mask, dst, 1, 1, 128, 0, 64, c.threshold);
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(*dst.PixelPtr(x + 1, 1), c.tint[x] ? tinted : kWhite)
          << int{c.threshold} << " " << x;
    }
    // The mask is one row high and placed at row 1, so row 0 must keep its white.
    EXPECT_EQ(*dst.PixelPtr(1, 0), kWhite);
  }
  MakeSurface(dst, 2, 2, [](int, int) { return kWhite; });
  qv::BltMaskTint(mask, dst, -2, 0, 128, 0, 64, 255);  // only the mask's last column remains
  // Clipping has to advance the mask as well. Its last column has red 255 and is not tinted,
  // whereas starting again at column 0, with red 0, would tint this pixel.
  EXPECT_EQ(*dst.PixelPtr(0, 0), kWhite);
}

}  // namespace
