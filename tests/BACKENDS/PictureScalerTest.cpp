// The picture's scaling on the processor: the taps of each filter, whole steps as exact squares,
// the sharp filter's crisp insides, and a partial scale the same as a whole one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BACKENDS/common/PictureScaler.h"
#include "BACKENDS/common/PixelWidening.h"

namespace qv {
namespace {

using Tap = PictureScaler::Tap;

TEST(PictureScaler, TapsOfEachFilter) {
  // An output pixel's centre falls at (index + 0.5) * sourceSize / size in the source. For Smooth
  // 2x, index 1 gives 0.75, a quarter past the centre of pixel 0, hence weight 64 of 256 for pixel
  // 1. Index 0 falls before the first centre and is held at pixel 0. For Sharp 2.5x, index 2 gives
  // exactly 1.0, the border of two squares, hence 128; its neighbours lie inside a square and take
  // one pixel.
  const struct {
    const char* name;
    int sourceSize, size;
    PictureFilter filter;
    int index;
    Tap expected;
  } cases[] = {
      {"1x takes each pixel", 4, 4, PictureFilter::Smooth, 2, {2, 2, 0}},
      {"nearest 2x", 4, 8, PictureFilter::Nearest, 5, {2, 2, 0}},
      {"nearest 1.5x", 4, 6, PictureFilter::Nearest, 4, {3, 3, 0}},
      {"smooth 2x at the edge", 4, 8, PictureFilter::Smooth, 0, {0, 0, 0}},
      {"smooth 2x, a quarter on", 4, 8, PictureFilter::Smooth, 1, {0, 1, 64}},
      {"smooth 2x, three quarters on", 4, 8, PictureFilter::Smooth, 2, {0, 1, 192}},
      {"smooth 2x at the far edge", 4, 8, PictureFilter::Smooth, 7, {3, 3, 0}},
      {"sharp 2.5x inside a square", 4, 10, PictureFilter::Sharp, 1, {0, 0, 0}},
      {"sharp 2.5x on an edge", 4, 10, PictureFilter::Sharp, 2, {0, 1, 128}},
      {"sharp 2.5x, the next square", 4, 10, PictureFilter::Sharp, 3, {1, 1, 0}},
      {"sharp at a whole step", 4, 12, PictureFilter::Sharp, 5, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    const std::vector<Tap> taps = PictureScaler::Taps(c.sourceSize, c.size, c.filter);
    // There is one tap for each output pixel, so the index below is an output position.
    ASSERT_EQ(taps.size(), static_cast<size_t>(c.size)) << c.name;
    const Tap& t = taps[static_cast<size_t>(c.index)];
    EXPECT_EQ(t.first, c.expected.first) << c.name;
    EXPECT_EQ(t.second, c.expected.second) << c.name;
    EXPECT_EQ(t.weight, c.expected.weight) << c.name;
  }
}

TEST(PictureScaler, BlendsEachChannel) {
  EXPECT_EQ(PictureScaler::Blend(0x000000, 0xFFFFFF, 0), 0x000000u);
  EXPECT_EQ(PictureScaler::Blend(0x102030, 0x102030, 200), 0x102030u);
  // Weights are in 256ths and the result is cut, not rounded: 255 * 128 / 256 = 127.5 becomes 0x7F
  // in all three channels.
  EXPECT_EQ(PictureScaler::Blend(0x00FF00, 0xFF00FF, 128), 0x7F7F7Fu);
  // At 255 the first colour still counts for 1/256, but 255 / 256 is cut to 0.
  EXPECT_EQ(PictureScaler::Blend(0xFFFFFF, 0x000000, 255), 0x000000u);
}

TEST(PictureScaler, ARowBlendsAsEachPixelDoes) {
  // 37 is no multiple of 4 or 8, so a loop that takes several pixels at once is left with a rest
  // to handle too.
  std::vector<uint32_t> a(37);
  std::vector<uint32_t> b(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<uint32_t>(i * 2654435761u);
    b[i] = static_cast<uint32_t>(~(i * 40503u) * 97u);
  }
  for (const uint32_t weight : {0u, 1u, 64u, 128u, 200u, 255u}) {
    // One element more than the row, holding a marker that shows a write past the end.
    std::vector<uint32_t> out(a.size() + 1, 0xDEADBEEF);
    PictureScaler::BlendRow(a.data(), b.data(), out.data(), static_cast<int>(a.size()), weight);
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(out[i], PictureScaler::Blend(a[i], b[i], weight)) << weight << " at " << i;
    }
    EXPECT_EQ(out.back(), 0xDEADBEEF);
  }
}

// An output picture with its rows packed, w pixels each. at() doesn't check its arguments.
struct Scaled {
  int w, h;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

// Width and height differ, so mixing up the two axes shows in the results.
constexpr int kSw = 7;
constexpr int kSh = 5;

std::vector<uint32_t> Source() {
  std::vector<uint32_t> source(kSw * kSh);
  // The factor is odd, so the low 24 bits differ for all 35 pixels and a pixel taken from the
  // wrong place can't pass unnoticed.
  for (size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  return source;
}

Scaled ScaleAll(PictureScaler& scaler, const std::vector<uint32_t>& source, int w, int h,
                PictureFilter filter) {
  // The fill has a top byte that Source() never produces, so an output pixel left unwritten
  // differs from any right result.
  Scaled out{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xAB000000)};
  (void)scaler.SetUp(kSw, kSh, w, h, filter);
  // The source's stride is in pixels, the output's in bytes. The scaler belongs to the caller,
  // which can go on to scale part of the picture with the same set-up.
  scaler.Scale(source.data(), kSw, 0, kSh, reinterpret_cast<uint8_t*>(out.pixels.data()), w * 4);
  return out;
}

TEST(PictureScaler, WholeStepsAreExactSquares) {
  const std::vector<uint32_t> source = Source();
  // Smooth is left out because it blends neighbours even at whole steps.
  for (const PictureFilter filter : {PictureFilter::Nearest, PictureFilter::Sharp}) {
    for (const int k : {1, 2, 3, 4, 5}) {
      PictureScaler scaler;
      const Scaled out = ScaleAll(scaler, source, kSw * k, kSh * k, filter);
      for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
          // Each source pixel covers k by k outputs, so whole division leads back to it: at k = 3,
          // column 7 comes from source column 2.
          ASSERT_EQ(out.at(x, y), source[static_cast<size_t>(y / k) * kSw + x / k])
              << NameOf(filter) << " " << k << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(PictureScaler, SharpKeepsEachSquaresInsideAndBlendsOnlyItsEdges) {
  const std::vector<uint32_t> source = Source();
  PictureScaler scaler;
  // Whole division makes this 17 x 12, which is about 2.43 times the width and 2.4 times the
  // height.
  const Scaled out = ScaleAll(scaler, source, kSw * 5 / 2, kSh * 5 / 2, PictureFilter::Sharp);
  const std::vector<Tap> columns = PictureScaler::Taps(kSw, out.w, PictureFilter::Sharp);
  const std::vector<Tap> rows = PictureScaler::Taps(kSh, out.h, PictureFilter::Sharp);
  int crisp = 0;
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      const Tap& c = columns[static_cast<size_t>(x)];
      const Tap& r = rows[static_cast<size_t>(y)];
      // Neighbours only: an edge blends the two squares it lies between.
      ASSERT_LE(c.second - c.first, 1);
      // A pixel is crisp only if neither its column nor its row blends; it must then be the source
      // pixel unchanged.
      if (c.weight != 0 || r.weight != 0) continue;
      EXPECT_EQ(out.at(x, y), source[static_cast<size_t>(r.first) * kSw + c.first]);
      ++crisp;
    }
  }
  // At about 2.4x a quarter of the output lies inside a square both ways, at least.
  EXPECT_GE(crisp * 4, out.w * out.h);
}

TEST(PictureScaler, APartialScaleWritesWhatAWholeOneWould) {
  // Rows run from firstRow up to but not including endRow. The cases take in the first and last
  // source rows, where there is a neighbour on one side only.
  const struct {
    int w, h;
    PictureFilter filter;
    int firstRow, endRow;
  } cases[] = {{14, 10, PictureFilter::Sharp, 2, 3},
               {17, 12, PictureFilter::Sharp, 0, 1},
               {17, 12, PictureFilter::Smooth, 4, 5},
               {17, 12, PictureFilter::Smooth, 1, 4},
               {9, 6, PictureFilter::Nearest, 3, 5}};
  for (const auto& c : cases) {
    std::vector<uint32_t> source = Source();
    PictureScaler scaler;
    Scaled out = ScaleAll(scaler, source, c.w, c.h, c.filter);
    for (int y = c.firstRow; y < c.endRow; ++y) {
      // Flipping these bits changes every pixel of the rows and keeps the top byte 0.
      for (int x = 0; x < kSw; ++x) source[static_cast<size_t>(y) * kSw + x] ^= 0x5A5A5A;
    }
    // The pointer is still to the whole source, not to the first changed row. Output rows that
    // blend a changed row with an unchanged one must be written too: with Smooth at 12 rows,
    // output row 1 lies at 1.5 * 5 / 12 - 0.5 = 0.125, so it changes with source row 1 though it
    // is mostly row 0.
    scaler.Scale(source.data(), kSw, c.firstRow, c.endRow,
                 reinterpret_cast<uint8_t*>(out.pixels.data()), c.w * 4);
    // A second scaler gives the reference, so nothing kept from the first two calls can affect it.
    PictureScaler fresh;
    const Scaled whole = ScaleAll(fresh, source, c.w, c.h, c.filter);
    EXPECT_EQ(out.pixels, whole.pixels) << NameOf(c.filter) << " " << c.w << "x" << c.h;
  }
}

// Rows widened as they are used, whole or in part: the output of the widened picture's scaling.
TEST(PictureScaler, ScalingRgb565WritesWhatScalingItsWideningDoes) {
  const struct {
    int w, h;
    PictureFilter filter;
    int firstRow, endRow;
  } cases[] = {{7, 5, PictureFilter::Sharp, 0, kSh},   {14, 10, PictureFilter::Nearest, 0, kSh},
               {28, 20, PictureFilter::Sharp, 1, 3},   {17, 12, PictureFilter::Sharp, 0, kSh},
               {17, 12, PictureFilter::Smooth, 2, 4},  {9, 6, PictureFilter::Nearest, 3, 5},
               {40, 23, PictureFilter::Smooth, 0, kSh}};
  std::vector<uint16_t> narrow(kSw * kSh);
  for (size_t i = 0; i < narrow.size(); ++i) narrow[i] = static_cast<uint16_t>(i * 40503u);
  std::vector<uint32_t> wide(narrow.size());
  // The rows are packed, so the whole picture can be widened as one long row.
  WidenRow(narrow.data(), wide.data(), static_cast<int>(narrow.size()));
  for (const auto& c : cases) {
    PictureScaler plain;
    PictureScaler direct;
    (void)plain.SetUp(kSw, kSh, c.w, c.h, c.filter);
    (void)direct.SetUp(kSw, kSh, c.w, c.h, c.filter);
    std::vector<uint32_t> expected(static_cast<size_t>(c.w) * c.h, 0xAB000000);
    // Both outputs start with the same fill. In the partial cases the comparison therefore also
    // shows that both calls leave the same pixels alone.
    std::vector<uint32_t> got(expected);
    plain.Scale(wide.data(), kSw, c.firstRow, c.endRow, reinterpret_cast<uint8_t*>(expected.data()),
                c.w * 4);
    // The 16-bit pointer selects the scaling that widens as it goes; the other arguments match the
    // call above.
    direct.Scale(narrow.data(), kSw, c.firstRow, c.endRow, reinterpret_cast<uint8_t*>(got.data()),
                 c.w * 4);
    EXPECT_EQ(got, expected) << NameOf(c.filter) << " " << c.w << "x" << c.h << " rows "
                             << c.firstRow << "-" << c.endRow;
  }
}

}  // namespace
}  // namespace qv
