// The SIMD paths give the table path's bytes: every multiply pair, every transparency over
// every pixel, and every member on random surfaces with odd, clipped rectangles.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "support/ScreenFixtures.h"
#include "support/TestSupport.h"

namespace {

using qv::BlitPath;
using qv::QVDIBBuf16;

struct Path {
  BlitPath path;
  const char* name;
  const qv::BlitKernels& (*kernels)();
};
const Path kPaths[] = {{BlitPath::Sse2, "SSE2", qv::Sse2Kernels},
                       {BlitPath::Avx2, "AVX2", qv::Avx2Kernels},
                       {BlitPath::Avx512, "AVX512", qv::Avx512Kernels},
                       {BlitPath::Wasm128, "WASM128", qv::Wasm128Kernels}};

class BlitPaths : public testing::TestWithParam<Path> {
 protected:
  static void SetUpTestSuite() { qv::BuildBlendTables(); }
  void SetUp() override {
    if (!qv::BlitPathSupported(GetParam().path)) GTEST_SKIP() << "this CPU lacks the path";
  }
  void TearDown() override { (void)qv::SetBlitPath(saved_); }
  const BlitPath saved_ = qv::ActiveBlitPath();
};

TEST_P(BlitPaths, MultiplyMatchesTheTableForEveryPair) {
  std::vector<uint8_t> a(65536), b(65536), out(65536);
  for (int i = 0; i < 65536; ++i) {
    a[i] = static_cast<uint8_t>(i >> 8);
    b[i] = static_cast<uint8_t>(i);
  }
  GetParam().kernels().mul(a.data(), b.data(), out.data(), 65536);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(out[i], qv::MulTable[a[i]][b[i]]) << i;
}

// Every source pixel under sixteen transparencies, every transparency over 4096 pixels, over
// varied destinations, for each row kernel at levels that cover the ends and the middle.
TEST_P(BlitPaths, RowKernelsMatchForEveryPixelAndTransparency) {
  // An odd length leaves a tail for the narrower paths: 29 pixels are, on AVX-512, one AVX2 step
  // and 13 for the table path.
  constexpr int32_t kRow = 65536 + 29;
  std::vector<uint16_t> s(kRow), d0(kRow), expected, actual;
  std::vector<uint8_t> t(kRow);
  for (int32_t i = 0; i < kRow; ++i) {
    s[i] = static_cast<uint16_t>(i);
    d0[i] = static_cast<uint16_t>(i * 40503u + 12345u);
  }
  const qv::BlitKernels& table = qv::TableKernels();
  const qv::BlitKernels& fast = GetParam().kernels();
  for (int op = 0; op < qv::kBlendOpCount; ++op) {
    const bool levelled = op == 0 || op == 2 || op == 4 || op == 6;
    // The ends and their neighbours, where the SIMD factors take other lanes.
    for (int level :
         levelled ? std::vector<int>{0, 1, 2, 127, 128, 253, 254, 255} : std::vector<int>{0}) {
      for (int k = 0; k < 16; ++k) {
        for (int32_t i = 0; i < kRow; ++i) t[i] = static_cast<uint8_t>(i * 97 + (i >> 8) + 16 * k);
        expected = d0;
        actual = d0;
        table.rows[op](s.data(), t.data(), expected.data(), kRow, static_cast<uint8_t>(level));
        fast.rows[op](s.data(), t.data(), actual.data(), kRow, static_cast<uint8_t>(level));
        if (expected != actual) {
          const auto at = std::mismatch(expected.begin(), expected.end(), actual.begin());
          const auto i = at.first - expected.begin();
          FAIL() << GetParam().name << " op " << op << " level " << level << " t " << int{t[i]}
                 << " s " << s[i] << " d " << d0[i] << ": " << *at.first << " expected, "
                 << *at.second << " got";
        }
      }
    }
  }
}

// The levelled kernels at every level, over rows whose pixels and transparencies vary together.
TEST_P(BlitPaths, LevelledRowKernelsMatchAtEveryLevel) {
  constexpr int32_t kRow = 4096 + 25;
  std::mt19937 rng(29);
  std::vector<uint16_t> s(kRow), d0(kRow);
  std::vector<uint8_t> t(kRow);
  for (int32_t i = 0; i < kRow; ++i) {
    s[i] = static_cast<uint16_t>(rng());
    d0[i] = static_cast<uint16_t>(rng());
    // Runs of opaque and invisible pixels among partial ones, as sprite edges have.
    const int run = (i / 37) % 4;
    t[i] = run == 0 ? 0 : run == 1 ? 255 : static_cast<uint8_t>(rng());
  }
  const qv::BlitKernels& table = qv::TableKernels();
  const qv::BlitKernels& fast = GetParam().kernels();
  for (const qv::BlendOp op : {qv::BlendOp::Blend, qv::BlendOp::AlphaLevel, qv::BlendOp::AddLevel,
                               qv::BlendOp::SubLevel}) {
    for (int level = 0; level < 256; ++level) {
      std::vector<uint16_t> expected = d0, actual = d0;
      const auto l = static_cast<uint8_t>(level);
      table.rows[static_cast<int>(op)](s.data(), t.data(), expected.data(), kRow, l);
      fast.rows[static_cast<int>(op)](s.data(), t.data(), actual.data(), kRow, l);
      ASSERT_EQ(expected, actual) << GetParam().name << " op " << static_cast<int>(op) << " level "
                                  << level;
    }
  }
}

TEST_P(BlitPaths, EffectsMatchForEveryPixel) {
  constexpr int32_t kRow = 65536 + 7;
  std::vector<uint16_t> pixels(kRow), mask(kRow);
  for (int32_t i = 0; i < kRow; ++i) {
    pixels[i] = static_cast<uint16_t>(i);
    mask[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  }
  const qv::BlitKernels& table = qv::TableKernels();
  const qv::BlitKernels& fast = GetParam().kernels();
  for (int type = -1; type <= 5; ++type) {
    std::vector<uint16_t> expected = pixels, actual = pixels;
    table.colourEffect(expected.data(), kRow, type);
    fast.colourEffect(actual.data(), kRow, type);
    ASSERT_EQ(expected, actual) << GetParam().name << " effect " << type;
  }
  struct Tint {
    uint8_t keep, r, g, b, threshold;
  };
  for (const Tint& t : {Tint{255, 0, 0, 0, 0}, Tint{0, 255, 128, 7, 1}, Tint{100, 154, 0, 38, 128},
                        Tint{128, 127, 127, 127, 255}, Tint{1, 254, 3, 100, 200}}) {
    for (const uint16_t* m : {static_cast<const uint16_t*>(nullptr), std::as_const(mask).data()}) {
      std::vector<uint16_t> expected = pixels, actual = pixels;
      table.tint(expected.data(), m, kRow, t.keep, t.r, t.g, t.b, t.threshold);
      fast.tint(actual.data(), m, kRow, t.keep, t.r, t.g, t.b, t.threshold);
      ASSERT_EQ(expected, actual) << GetParam().name << " tint keep " << int{t.keep}
                                  << (m ? " masked" : "");
    }
  }
}

// The path's frame and the table path's, each drawn over a copy of start, are the same.
bool SameFrame(const qv::BlitKernels& fast, qv::CheckerFrame frame,
               const std::vector<uint16_t>& start) {
  std::vector<uint16_t> expected = start, actual = start;
  frame.out = expected.data();
  qv::TableCheckerFrame(frame);
  frame.out = actual.data();
  fast.checkerFrame(frame);
  return expected == actual;
}

// Checkerboard frames of odd sizes, so rows start on both parities and end inside a step: the
// rule's values run through 0 .. 255 along each row, so at every level every weight occurs.
TEST_P(BlitPaths, TransitionFramesMatchAtEveryLevelParityAndWeight) {
  constexpr int32_t kFrameW = 269, kFrameH = 7, kPixels = kFrameW * kFrameH;
  std::mt19937 rng(17);
  std::vector<uint16_t> from(kPixels), to(kPixels), start(kPixels);
  std::vector<uint8_t> rule(kPixels);
  for (int32_t i = 0; i < kPixels; ++i) {
    from[i] = static_cast<uint16_t>(rng());
    to[i] = static_cast<uint16_t>(rng());
    start[i] = static_cast<uint16_t>(rng());
    rule[i] = static_cast<uint8_t>(i % kFrameW);
  }
  const qv::BlitKernels& fast = GetParam().kernels();
  for (const uint8_t* r : {static_cast<const uint8_t*>(nullptr), std::as_const(rule).data()}) {
    for (int level = 0; level < 256; ++level) {
      for (int parity = 0; parity < 2; ++parity) {
        const auto l = static_cast<uint8_t>(level);
        ASSERT_TRUE(SameFrame(
            fast, {from.data(), to.data(), r, nullptr, kFrameW, kFrameH, parity, l}, start))
            << GetParam().name << (r ? " rule" : " fade") << " level " << level << " parity "
            << parity;
      }
    }
  }
}

// Rows of every length up to past two steps of the widest path (64 pixels), so each row ends
// inside a step, just before or after one, or holds only the padded end; both parities, fades
// and wipes, several levels.
TEST_P(BlitPaths, TransitionFramesMatchAtRowLengthsAroundTheStep) {
  constexpr int32_t kFrameH = 3;
  std::mt19937 rng(23);
  const qv::BlitKernels& fast = GetParam().kernels();
  for (int32_t width = 1; width <= 134; ++width) {
    const int32_t pixels = width * kFrameH;
    std::vector<uint16_t> from(pixels), to(pixels), start(pixels);
    std::vector<uint8_t> rule(pixels);
    for (int32_t i = 0; i < pixels; ++i) {
      from[i] = static_cast<uint16_t>(rng());
      to[i] = static_cast<uint16_t>(rng());
      start[i] = static_cast<uint16_t>(rng());
      rule[i] = static_cast<uint8_t>(rng());
    }
    for (const uint8_t* r : {static_cast<const uint8_t*>(nullptr), std::as_const(rule).data()}) {
      for (int level : {0, 1, 100, 200, 254, 255}) {
        for (int parity = 0; parity < 2; ++parity) {
          const auto l = static_cast<uint8_t>(level);
          ASSERT_TRUE(SameFrame(
              fast, {from.data(), to.data(), r, nullptr, width, kFrameH, parity, l}, start))
              << GetParam().name << (r ? " rule" : " fade") << " width " << width << " level "
              << level << " parity " << parity;
        }
      }
    }
  }
}

// Every from value and every to value is blended, at levels across the range.
TEST_P(BlitPaths, TransitionFramesMatchForEveryPixelValue) {
  constexpr int32_t kFrameW = 256, kFrameH = 512, kPixels = kFrameW * kFrameH;
  std::vector<uint16_t> from(kPixels), to(kPixels), start(kPixels, 0x1234);
  std::vector<uint8_t> rule(kPixels);
  for (int32_t i = 0; i < kPixels; ++i) {
    from[i] = static_cast<uint16_t>(i >> 1);
    to[i] = static_cast<uint16_t>((i >> 1) * 40503u + 977u);
    rule[i] = static_cast<uint8_t>(i * 7);
  }
  const qv::BlitKernels& fast = GetParam().kernels();
  for (const uint8_t* r : {static_cast<const uint8_t*>(nullptr), std::as_const(rule).data()}) {
    for (int level : {1, 37, 128, 200, 254}) {
      // Pixels of both parities take each value: from[2k] = from[2k + 1].
      const auto l = static_cast<uint8_t>(level);
      ASSERT_TRUE(
          SameFrame(fast, {from.data(), to.data(), r, nullptr, kFrameW, kFrameH, 0, l}, start))
          << GetParam().name << (r ? " rule" : " fade") << " level " << level;
    }
  }
}

// Column tables of enlargements, copies, reductions and uneven walks, of lengths that end inside
// a group: the path's planned gather picks what the table path picks.
TEST_P(BlitPaths, GatherMatchesForEveryKindOfStep) {
  constexpr int32_t kSource = 8192;
  std::mt19937 rng(31);
  std::vector<uint16_t> s(kSource + qv::kGatherSlack);
  std::vector<uint8_t> a(kSource + qv::kGatherSlack);
  for (uint16_t& p : s) p = static_cast<uint16_t>(rng());
  for (uint8_t& t : a) t = static_cast<uint8_t>(rng());
  struct Walk {
    int64_t start, step;  // 16.16
    int32_t n;
  };
  const Walk walks[] = {{0, 32768, 2048},     {0, 21845, 1999},    {12345, 43690, 1603},
                        {0, 65536, 1001},     {0, 131072, 599},    {70000, 49152, 777},
                        {65535, 65535, 2047}, {3 << 16, 8192, 13}, {0, 32768, 7}};
  const qv::BlitKernels& fast = GetParam().kernels();
  constexpr int kWalks = static_cast<int>(std::size(walks));
  auto plan = std::make_unique<qv::GatherPlan>();
  for (int round = 0; round < kWalks + 4; ++round) {
    if (round < kWalks) {
      const Walk& w = walks[round];
      plan->n = w.n;
      for (int32_t i = 0; i < w.n; ++i)
        plan->columns[i] = static_cast<int32_t>((w.start + i * w.step) >> 16);
    } else {
      // Uneven steps, now within a group's window and now past it.
      plan->n = 2000 + round;
      int32_t column = 0;
      for (int32_t i = 0; i < plan->n; ++i) {
        plan->columns[i] = column;
        column += static_cast<int32_t>(rng() % (round == kWalks ? 2 : 4));
      }
    }
    ASSERT_LT(plan->columns[plan->n - 1], kSource);
    fast.planGather(*plan);
    std::vector<uint16_t> expectedPixels(plan->n), pixels(plan->n);
    std::vector<uint8_t> expectedAlpha(plan->n), alpha(plan->n);
    qv::TableKernels().gather(s.data(), a.data(), *plan, expectedPixels.data(),
                              expectedAlpha.data());
    fast.gather(s.data(), a.data(), *plan, pixels.data(), alpha.data());
    ASSERT_EQ(expectedPixels, pixels) << GetParam().name << " walk " << round;
    ASSERT_EQ(expectedAlpha, alpha) << GetParam().name << " walk " << round;
  }
}

// Draws with every member on the active path.
void DrawEveryMember(const QVDIBBuf16& src, QVDIBBuf16& dst, int dx, int dy, int w, int h, int sx,
                     int sy, uint8_t level, int member) {
  switch (member) {
    case 0: qv::BltBlend(src, dst, dx, dy, w, h, sx, sy, level); break;
    case 1: qv::BltAlpha(src, dst, dx, dy, w, h, sx, sy); break;
    case 2: qv::BltAlphaLevel(src, dst, dx, dy, w, h, sx, sy, level); break;
    case 3: qv::BltAdd(src, dst, dx, dy, w, h, sx, sy); break;
    case 4: qv::BltAddLevel(src, dst, dx, dy, w, h, sx, sy, level); break;
    case 5: qv::BltSub(src, dst, dx, dy, w, h, sx, sy); break;
    case 6: qv::BltSubLevel(src, dst, dx, dy, w, h, sx, sy, level); break;
    case 7: qv::BltZoomAlpha(src, dst, dx, dy, w, h); break;
    case 8: qv::BltZoomAlphaLevel(src, dst, dx, dy, w, h, level); break;
    case 9: qv::BltZoomAdd(src, dst, dx, dy, w, h); break;
    case 10: qv::BltZoomAddLevel(src, dst, dx, dy, w, h, level); break;
    case 11: qv::BltZoomSub(src, dst, dx, dy, w, h); break;
    case 12: qv::BltZoomSubLevel(src, dst, dx, dy, w, h, level); break;
    case 13: qv::BltMaskTint(src, dst, dx, dy, 200, 100, 50, level); break;
    case 14: qv::BltZoom(src, dst, dx, dy, w, h); break;
    default: break;
  }
}
constexpr int kMembers = 15;

TEST_P(BlitPaths, EveryMemberMatchesOnRandomSurfaces) {
  std::mt19937 rng(2024);
  auto range = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 60; ++round) {
    QVDIBBuf16 src, a, b;
    const int sw = range(1, 97), sh = range(1, 41);
    qvtest::RandomSurface(src, sw, sh, round % 5 != 0, rng());
    if (round % 2 == 1 && src.HasAlpha()) {
      // Runs of one transparency, as sprite images have, take the kernels' short cuts.
      for (int32_t i = 0; i < src.AlphaSize(); ++i) {
        const int run = (i / 23) % 3;
        src.Alpha()[i] = run == 0 ? 0 : run == 1 ? 255 : src.Alpha()[i];
      }
    }
    const int dw = range(1, 131), dh = range(1, 50);
    const uint32_t seed = rng();
    const int dx = range(-sw, dw), dy = range(-sh, dh);
    const int w = range(-2, 2 * sw), h = range(-2, 2 * sh);
    const int sx = range(-3, sw), sy = range(-3, sh);
    const auto level = static_cast<uint8_t>(range(0, 255));
    for (int member = 0; member < kMembers; ++member) {
      qvtest::RandomSurface(a, dw, dh, false, seed);
      qvtest::RandomSurface(b, dw, dh, false, seed);
      ASSERT_TRUE(qv::SetBlitPath(BlitPath::Table));
      DrawEveryMember(src, a, dx, dy, w, h, sx, sy, level, member);
      ASSERT_TRUE(qv::SetBlitPath(GetParam().path));
      DrawEveryMember(src, b, dx, dy, w, h, sx, sy, level, member);
      ASSERT_TRUE(std::equal(a.Pixels(), a.Pixels() + a.SizePixels(), b.Pixels()))
          << GetParam().name << " member " << member << " round " << round;
    }
  }
}

// Whole frames enlarged and shrunk, placed partly outside: the sampled rows reach the source's
// last row and column, where the gather must not read past the surface.
TEST_P(BlitPaths, ZoomMatchesAtFrameSizes) {
  struct Case {
    int sw, sh, dx, dy, dw, dh;
  };
  const Case cases[] = {{320, 240, 0, 0, 640, 480},  {200, 150, -37, -5, 640, 480},
                        {640, 480, 11, 7, 300, 200}, {33, 17, -100, 200, 1000, 100},
                        {640, 480, 0, 0, 640, 480},  {7, 480, 630, 0, 17, 480}};
  std::mt19937 rng(8);
  for (const Case& c : cases) {
    QVDIBBuf16 src, a, b;
    qvtest::RandomSurface(src, c.sw, c.sh, true, rng());
    const uint32_t seed = rng();
    for (int member : {7, 8, 10, 12}) {
      qvtest::RandomSurface(a, 640, 480, false, seed);
      qvtest::RandomSurface(b, 640, 480, false, seed);
      ASSERT_TRUE(qv::SetBlitPath(BlitPath::Table));
      DrawEveryMember(src, a, c.dx, c.dy, c.dw, c.dh, 0, 0, 90, member);
      ASSERT_TRUE(qv::SetBlitPath(GetParam().path));
      DrawEveryMember(src, b, c.dx, c.dy, c.dw, c.dh, 0, 0, 90, member);
      ASSERT_TRUE(std::equal(a.Pixels(), a.Pixels() + a.SizePixels(), b.Pixels()))
          << GetParam().name << " " << c.sw << "x" << c.sh << " into " << c.dw << "x" << c.dh
          << " member " << member;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Simd, BlitPaths, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<Path>& info) { return info.param.name; });

TEST(BlitPathChoice, FastestSupportedIsActiveAndTableAlwaysWorks) {
  EXPECT_TRUE(qv::BlitPathSupported(BlitPath::Table));
  const BlitPath active = qv::ActiveBlitPath();
  EXPECT_TRUE(qv::BlitPathSupported(active));
  if (qv::BlitPathSupported(BlitPath::Wasm128)) {
    EXPECT_EQ(active, BlitPath::Wasm128);
  } else if (qv::BlitPathSupported(BlitPath::Avx512)) {
    EXPECT_EQ(active, BlitPath::Avx512);
  } else if (qv::BlitPathSupported(BlitPath::Avx2)) {
    EXPECT_EQ(active, BlitPath::Avx2);
  }
  EXPECT_TRUE(qv::SetBlitPath(BlitPath::Table));
  EXPECT_EQ(qv::ActiveBlitPath(), BlitPath::Table);
  EXPECT_TRUE(qv::SetBlitPath(active));
}

// QV_BLIT_PATH's names choose their path; a name that is none of them, or a path the CPU lacks,
// leaves the fastest and says so.
TEST(BlitPathChoice, NamesChooseTheirPathAndOthersFallBackWithANote) {
  const BlitPath saved = qv::ActiveBlitPath();
  BlitPath fastest = BlitPath::Table;
  for (BlitPath path : qv::kBlitPaths) {
    if (qv::BlitPathSupported(path)) fastest = path;
  }
  std::string note;
  for (BlitPath path : qv::kBlitPaths) {
    qv::ChooseBlitPath(qv::BlitPathName(path), note);
    if (qv::BlitPathSupported(path)) {
      EXPECT_EQ(qv::ActiveBlitPath(), path);
      EXPECT_EQ(note, "");
    } else {
      EXPECT_EQ(qv::ActiveBlitPath(), fastest);
      EXPECT_NE(note.find("lacks"), std::string::npos) << note;
    }
  }
  for (const char* name : {"AVX2", "table", "", "avx512bw", "avx"}) {
    ASSERT_TRUE(qv::SetBlitPath(BlitPath::Table));
    qv::ChooseBlitPath(name, note);
    EXPECT_EQ(qv::ActiveBlitPath(), fastest) << name;
    EXPECT_EQ(note, std::string(name) + " is not " + qvtest::kBlitPathNames + "; the " +
                        qv::BlitPathName(fastest) + " path is used");
  }
  EXPECT_STREQ(qv::BlitPathName(BlitPath::Table), "plain");
  EXPECT_STREQ(qv::BlitPathName(BlitPath::Avx512), "avx512");
  EXPECT_STREQ(qv::BlitPathName(BlitPath::Wasm128), "wasm128");
  ASSERT_TRUE(qv::SetBlitPath(saved));
}

}  // namespace
