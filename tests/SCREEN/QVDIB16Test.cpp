// Surfaces: the RGB565 conversions, geometry, block reuse and the .qvg decoder.
#include <gtest/gtest.h>

#include "CLASS/SCREEN/QVDC16.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "support/ScreenFixtures.h"

namespace {

using qv::QVDC16;
using qv::QVDIBBuf16;
using qv::QVMemoryStream;
using qvtest::MakeQvg;
using qvtest::PutBytes;

// Checks 16-bit surfaces from single pixels up to whole decoded images. The colour tests fix how
// channels are packed and widened, and the Create tests fix row padding and the reuse of memory
// blocks. The loading tests build image files in memory with MakeQvg, put them into a stream and
// decode them. IndexAt, AlphaAt and PaletteColour serve both to build a file and to predict its
// pixels. A load that fails or is ignored must leave the surface as it was.
TEST(Rgb565, WorkedValues) {
  EXPECT_EQ(qv::PackRGB565(255, 255, 255), 0xFFFF);
  // These are the smallest values that survive packing: one step of red is 0x0800, of green 0x0020
  // and of blue 0x0001, together 0x0821.
  EXPECT_EQ(qv::PackRGB565(8, 4, 8), 0x0821);
  EXPECT_EQ(qv::PackRGB565(7, 3, 7), 0x0000);  // truncation, no rounding
  EXPECT_EQ(qv::Red8(0xF800), 255);
  EXPECT_EQ(qv::Green8(0x07E0), 255);
  EXPECT_EQ(qv::Blue8(0x001F), 255);
  EXPECT_EQ(qv::Green8(0x0020), 4);
  EXPECT_EQ(qv::Red8(0x0800), 8);
  // The five-bit value 16 widens to 132 and not to 16 * 8 = 128, because the widened range has to
  // reach 255 at 31.
  EXPECT_EQ(qv::Blue8(0x0010), 132);
}

TEST(Rgb565, UnpackThenPackIsStableForEveryPixel) {
  // The counter is wider than a pixel on purpose: a uint16_t would wrap from 0xFFFF to 0 and the
  // loop would not end.
  for (uint32_t p = 0; p <= 0xFFFF; ++p) {
    const auto px = static_cast<uint16_t>(p);
    ASSERT_EQ(qv::PackRGB565(qv::Red8(px), qv::Green8(px), qv::Blue8(px)), px) << p;
  }
}

struct Geometry {
  int w, h, alphaFlag;
  int pitch, pitchPixels, sizeBytes, sizePixels, alphaSize;
};

TEST(QVDIBBuf16, CreateSetsGeometryAndClears) {
  // Rows are padded to a multiple of four bytes: 3 pixels take 6 bytes, so the pitch is 8 bytes or
  // 4 pixels, and two rows take 16 bytes. The alpha plane has no padding, hence 3 * 2 = 6. A width
  // or height of zero or less gives an empty surface with every size 0.
  const Geometry cases[] = {
      {3, 2, 1, 8, 4, 16, 8, 6},  {4, 2, 0, 8, 4, 16, 8, 0},
      {1, 1, 1, 4, 2, 4, 2, 1},   {640, 480, 0, 1280, 640, 614400, 307200, 0},
      {0, 480, 0, 0, 0, 0, 0, 0}, {-5, 10, 1, 0, 0, 0, 0, 0},
      {10, -1, 1, 0, 0, 0, 0, 0},
  };
  for (const Geometry& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " alpha " << c.alphaFlag);
    QVDIBBuf16 s;
    s.Create(c.w, c.h, static_cast<uint8_t>(c.alphaFlag));
    // A pitch of 0 marks the rows of the table that expect an empty surface, whose width and
    // height both read 0 even when one of them was valid.
    const bool empty = c.pitch == 0;
    EXPECT_EQ(s.GetWidth(), empty ? 0 : c.w);
    EXPECT_EQ(s.GetHeight(), empty ? 0 : c.h);
    EXPECT_EQ(s.Pitch(), c.pitch);
    EXPECT_EQ(s.PitchPixels(), c.pitchPixels);
    EXPECT_EQ(s.SizeBytes(), c.sizeBytes);
    EXPECT_EQ(s.SizePixels(), c.sizePixels);
    EXPECT_EQ(s.AlphaSize(), c.alphaSize);
    EXPECT_EQ(s.HasAlpha(), c.alphaSize > 0);
    EXPECT_EQ(s.Alpha() == nullptr, c.alphaSize == 0);
    // The loop runs over SizePixels, so the padding at the end of each row is checked for black as
    // well.
    for (int i = 0; i < s.SizePixels(); ++i) ASSERT_EQ(s.Pixels()[i], 0);
    for (int i = 0; i < s.AlphaSize(); ++i) ASSERT_EQ(s.Alpha()[i], 255);
  }
}

TEST(QVDIBBuf16, SmallerCreateReusesBlocksAndClearsThem) {
  QVDIBBuf16 s;
  s.Create(20, 10, 1);
  const uint16_t* pixels = s.Pixels();
  const uint8_t* alpha = s.Alpha();
  // Both blocks are filled with other values first, so that the checks below can tell a cleared
  // block from one that was merely kept.
  std::fill_n(s.Pixels(), s.SizePixels(), 0x1234);
  std::fill_n(s.Alpha(), s.AlphaSize(), 7);

  s.Create(5, 3, 1);
  EXPECT_EQ(s.Pixels(), pixels);
  EXPECT_EQ(s.Alpha(), alpha);
  // Capacities are in bytes and stay at the largest size so far: 20 * 2 * 10 = 400 for the pixels
  // and 20 * 10 = 200 for alpha.
  EXPECT_EQ(s.PixelCapacity(), 400);
  EXPECT_EQ(s.AlphaCapacity(), 200);
  for (int i = 0; i < s.SizePixels(); ++i) ASSERT_EQ(s.Pixels()[i], 0);
  for (int i = 0; i < s.AlphaSize(); ++i) ASSERT_EQ(s.Alpha()[i], 255);

  // Without alpha the block stays allocated for a later image that has one.
  s.Create(5, 3, 0);
  EXPECT_EQ(s.Alpha(), nullptr);
  EXPECT_EQ(s.AlphaCapacity(), 200);
  s.Create(20, 10, 1);
  EXPECT_EQ(s.Alpha(), alpha);
}

TEST(QVDC16, NeverHasAlpha) {
  QVDC16 screen;
  // The alpha flag of 1 is passed on purpose: this surface type ignores it and still gets its
  // pixels.
  screen.Create(640, 480, 1);
  EXPECT_FALSE(screen.HasAlpha());
  EXPECT_EQ(screen.Alpha(), nullptr);
  EXPECT_EQ(screen.SizeBytes(), 614400);
  EXPECT_EQ(*screen.PixelPtr(639, 479), 0);
}

// Gives each pixel of these small images an index of its own, such as 3 * 16 + 1 = 49 at (3, 1),
// so swapped axes or a shifted row would show up.
uint8_t IndexAt(int x, int y) { return static_cast<uint8_t>(x * 16 + y); }
uint8_t AlphaAt(int x, int y) { return static_cast<uint8_t>(x * 40 + y * 3); }
// The three channels run differently along the palette, so an exchange of red, green and blue
// changes the colour: index 49 gives (49, 206, 24).
uint16_t PaletteColour(uint8_t i) {
  return qv::PackRGB565(i, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2));
}

TEST(LoadFromStream, DecodesOpaqueAndAlphaImages) {
  QVMemoryStream stream;
  for (uint8_t type : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(type));
    PutBytes(stream, MakeQvg(type, 5, 3, IndexAt, AlphaAt));
    stream.Seek(100, 0);  // decoding starts from the beginning wherever the stream stands
    QVDIBBuf16 s;
    ASSERT_TRUE(s.LoadFromStream(stream));
    ASSERT_EQ(s.GetWidth(), 5);
    ASSERT_EQ(s.GetHeight(), 3);
    EXPECT_EQ(s.HasAlpha(), type == 1);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(*s.PixelPtr(x, y), PaletteColour(IndexAt(x, y))) << x << "," << y;
        if (type == 1) {
          EXPECT_EQ(*s.AlphaPtr(x, y), AlphaAt(x, y));
        }
      }
      // Five pixels take 10 bytes and the pitch is 12, so column 5 is the one padding pixel of the
      // row.
      EXPECT_EQ(*s.PixelPtr(5, y), 0) << "row padding stays black";
    }
  }
}

TEST(LoadFromStream, AlphaImageIntoScreenSurfaceKeepsOnlyPixels) {
  QVMemoryStream stream;
  PutBytes(stream, MakeQvg(1, 4, 2, IndexAt, AlphaAt));
  QVDC16 screen;
  // The load succeeds although the surface cannot hold the alpha plane of a type 1 image; its
  // colours arrive as usual.
  ASSERT_TRUE(screen.LoadFromStream(stream));
  EXPECT_FALSE(screen.HasAlpha());
  EXPECT_EQ(*screen.PixelPtr(3, 1), PaletteColour(IndexAt(3, 1)));
}

TEST(LoadFromStream, EmptyImageSucceedsAndEmptiesTheSurface) {
  for (auto [w, h] : {std::pair{0, 480}, {640, 0}, {-3, 5}}) {
    QVMemoryStream stream;
    std::vector<uint8_t> file = MakeQvg(0, 0, 0, IndexAt);
    file[4] = static_cast<uint8_t>(w);
    file[5] = file[6] = file[7] = w < 0 ? 0xFF : 0;
    file[8] = static_cast<uint8_t>(h);
    file[9] = static_cast<uint8_t>(h >> 8);
    PutBytes(stream, file);
    QVDIBBuf16 s;
    // The surface starts at 8 by 8, so a size of 0 afterwards proves that the load emptied it.
    s.Create(8, 8, 0);
    ASSERT_TRUE(s.LoadFromStream(stream));
    EXPECT_EQ(s.GetWidth(), 0);
    EXPECT_EQ(s.GetHeight(), 0);
  }
}

// A rejected or ignored file leaves the previous picture exactly as it was.
TEST(LoadFromStream, RejectedFilesLeaveTheSurfaceUntouched) {
  const std::vector<uint8_t> good = MakeQvg(1, 6, 4, IndexAt, AlphaAt);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool result;
  };
  std::vector<Case> cases;
  // Changes a copy of the good file, so that each case built this way has just the one difference
  // it names.
  auto with = [&](auto change) {
    std::vector<uint8_t> f = good;
    change(f);
    return f;
  };
  cases.push_back({"wrong magic", with([](auto& f) { f[0] = 'N'; }), false});
  // An unknown type is ignored rather than refused: the load returns true, yet the surface must
  // stay as it was. Callers cannot take true as proof of a new picture.
  cases.push_back({"unknown type", with([](auto& f) { f[1] = 2; }), true});
  // The header is 12 bytes long, so 11 bytes stop one short of it.
  cases.push_back({"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 11), false});
  cases.push_back({"palette cut", std::vector<uint8_t>(good.begin(), good.begin() + 700), false});
  cases.push_back(
      {"index plane cut", std::vector<uint8_t>(good.begin(), good.begin() + 800), false});
  cases.push_back({"alpha plane cut", std::vector<uint8_t>(good.begin(), good.end() - 1), false});
  // Both sides become 0x7FFFFFFF, whose product does not fit in 32 bits, so a size check made in
  // int could be fooled.
  cases.push_back({"width times height overflows", with([](auto& f) {
                     f[4] = f[5] = f[6] = 0xFF;
                     f[7] = 0x7F;
                     f[8] = f[9] = f[10] = 0xFF;
                     f[11] = 0x7F;
                   }),
                   false});
  cases.push_back({"more than 8192 by 8192", with([](auto& f) {
                     f[4] = 0x01;
                     f[5] = 0x20;  // 8193
                     f[6] = f[7] = 0;
                     f[8] = 0x00;
                     f[9] = 0x20;  // 8192
                     f[10] = f[11] = 0;
                   }),
                   false});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVMemoryStream stream;
    PutBytes(stream, c.file);
    QVDIBBuf16 s;
    // The surface gets a mark in the pixels and one in the alpha plane. A decoder that called
    // Create before it had checked the whole file, down to the last alpha byte, would wipe both.
    s.Create(3, 3, 1);
    *s.PixelPtr(1, 1) = 0xABCD;
    *s.AlphaPtr(2, 2) = 9;
    const bool result = s.LoadFromStream(stream);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(s.GetWidth(), 3);
    EXPECT_EQ(*s.PixelPtr(1, 1), 0xABCD);
    EXPECT_EQ(*s.AlphaPtr(2, 2), 9);
  }
}

TEST(LoadFromStream, OpaqueImageNeedsNoAlphaPlane) {
  std::vector<uint8_t> file = MakeQvg(0, 6, 4, IndexAt);
  QVMemoryStream stream;
  PutBytes(stream, file);
  QVDIBBuf16 s;
  EXPECT_TRUE(s.LoadFromStream(stream));
  EXPECT_EQ(s.GetWidth(), 6);
}

TEST(LoadFromStream, AnEmptyStreamIsRejected) {
  QVMemoryStream stream;
  QVDIBBuf16 s;
  EXPECT_FALSE(s.LoadFromStream(stream));
}

}  // namespace
