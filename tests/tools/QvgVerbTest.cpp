// qvtool qvg: encoded pictures load in the engine as they were drawn; decoding shows the engine's
// view; bad input fails clearly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "PLATFORM/PngFile.h"
#include "support/ScreenFixtures.h"
#include "support/TestSupport.h"

namespace {

using qvtest::RunProcess;

// Encodes PNG pictures with qvtool qvg, loads the results through the engine's QVDIBBuf16 and
// compares them pixel by pixel with the source. Picture builds the source from a colour function
// and an alpha function, WritePng saves it, Qvg runs the tool and Load hands the file's bytes to
// the engine. Pictures with few colours must come through exactly, apart from the rounding to 16
// bits, while those with many only need a small mean error. Decoding is checked against the
// engine's pixels, and broken files and arguments against exit codes and messages.
class QvgVerb : public testing::Test {
 protected:
  std::string P(const std::string& name) const { return (dir / name).string(); }
  qvtest::ProcessResult Qvg(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"qvg"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(QVTOOL_PATH, all);
  }
  // A picture whose pixel (x, y) is colour(x, y) with alpha alphaOf(x, y).
  static qv::RgbaImage Picture(int w, int h, uint32_t (*colour)(int, int),
                               uint8_t (*alphaOf)(int, int)) {
    qv::RgbaImage png;
    png.width = w;
    png.height = h;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t c = colour(x, y);
        // Pixels are appended row by row as red, green, blue, alpha, so pixel (x, y) starts at (y
        // * width + x) * 4; the tests index with that formula. A colour is 0xRRGGBB.
        png.pixels.insert(png.pixels.end(),
                          {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                           static_cast<uint8_t>(c), alphaOf(x, y)});
      }
    }
    return png;
  }
  bool Load(const std::string& path, qv::QVDIBBuf16& image) const {
    const std::string bytes = qvtest::ReadFile(path);
    qv::QVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return image.LoadFromStream(stream);
  }
  qvtest::TempDir dir;
};

// At most 5 * 7 = 35 different colours. Pixel (6, 8) has x % 5 = 1 and y % 7 = 1, which gives
// 0x332481.
uint32_t FewColours(int x, int y) { return (x % 5) * 0x330000 + (y % 7) * 0x002400 + 0x81; }
// Meant for sizes up to 64 by 64: at 63 the red is 252, and at (63, 63) the blue is also 252, so
// no channel spills into the next. All 4096 pixels differ, as red and green alone give x and y.
uint32_t Gradient(int x, int y) { return (x * 4) << 16 | (y * 4) << 8 | ((x + y) * 2); }
uint8_t Opaque(int, int) { return 255; }
// Column 0 is fully transparent and column 30 has alpha 240. From column 32 on the value would
// wrap round to 0.
uint8_t Fading(int x, int) { return static_cast<uint8_t>(x * 8); }

TEST_F(QvgVerb, FewColoursAreKeptExactly) {
  for (auto alphaOf : {Opaque, Fading}) {
    const qv::RgbaImage png = Picture(31, 17, FewColours, alphaOf);
    ASSERT_TRUE(qv::WritePng(P("in.png"), png));
    const auto r = Qvg({"encode", P("in.png"), P("out.qvg")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string file = qvtest::ReadFile(P("out.qvg"));
    EXPECT_EQ(file[1], alphaOf == Fading ? 1 : 0) << "an alpha plane only when transparent";
    // The size is 780 plus one byte a pixel, or two with alpha: 780 + 527 = 1307 or 780 + 1054 =
    // 1834. Rows of 31 pixels are therefore not padded.
    EXPECT_EQ(file.size(), 780u + 31 * 17 * (alphaOf == Fading ? 2 : 1));
    qv::QVDIBBuf16 image;
    ASSERT_TRUE(Load(P("out.qvg"), image));
    ASSERT_EQ(image.GetWidth(), 31);
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 31; ++x) {
        const uint8_t* c = &png.pixels[(y * 31 + x) * 4];
        // An invisible pixel's colour is not kept.
        const uint16_t colour = c[3] == 0 ? 0 : qv::PackRGB565(c[0], c[1], c[2]);
        ASSERT_EQ(*image.PixelPtr(x, y), colour) << x << "," << y;
        if (alphaOf == Fading) {
          // The engine's alpha runs the other way: 0 is opaque. Column 30, with 240 in the PNG,
          // must read 15 here.
          ASSERT_EQ(*image.AlphaPtr(x, y), 255 - c[3]);
        }
      }
    }

    // Decoding shows what the engine shows.
    ASSERT_EQ(Qvg({"decode", P("out.qvg"), P("back.png")}).exitCode, 0);
    qv::RgbaImage back;
    ASSERT_TRUE(qv::ReadPng(P("back.png"), back));
    for (int i = 0; i < 31 * 17; ++i) {
      // A row in the engine's buffer may be longer than the picture is wide, so the flat index is
      // split: i = 32 is row 1, column 1.
      const uint16_t p = image.Pixels()[(i / 31) * image.PitchPixels() + i % 31];
      // Compared with the engine's pixel and not the source, because the low bits lost in RGB565
      // cannot come back.
      ASSERT_EQ(back.pixels[4 * i], qv::Red8(p));
      ASSERT_EQ(back.pixels[4 * i + 1], qv::Green8(p));
      ASSERT_EQ(back.pixels[4 * i + 2], qv::Blue8(p));
      ASSERT_EQ(back.pixels[4 * i + 3], alphaOf == Fading ? png.pixels[4 * i + 3] : 255);
    }
  }
}

TEST_F(QvgVerb, ManyColoursAreQuantisedClosely) {
  const qv::RgbaImage png = Picture(64, 64, Gradient, Opaque);
  ASSERT_TRUE(qv::WritePng(P("in.png"), png));
  ASSERT_EQ(Qvg({"encode", P("in.png"), P("out.qvg")}).exitCode, 0);
  qv::QVDIBBuf16 image;
  ASSERT_TRUE(Load(P("out.qvg"), image));
  ASSERT_FALSE(image.HasAlpha());
  long error = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint8_t* c = &png.pixels[(y * 64 + x) * 4];
      const uint16_t p = *image.PixelPtr(x, y);
      error += std::abs(c[0] - qv::Red8(p)) + std::abs(c[1] - qv::Green8(p)) +
               std::abs(c[2] - qv::Blue8(p));
    }
  }
  // The division is between integers, so the sum over 12288 channel values may be at most 98303.
  EXPECT_LT(error / (64 * 64 * 3), 8) << "mean error per channel";
}

TEST_F(QvgVerb, BadInputFailsWithAMessage) {
  qvtest::WriteFile(P("text.png"), std::string("not a picture"));
  std::vector<uint8_t> qvg = qvtest::MakeQvg(0, 4, 4, [](int, int) { return 3; });
  // Only the last byte is dropped. This copy is written before the magic is spoilt below, so each
  // file has one fault.
  qvtest::WriteFile(P("cut.qvg"), std::vector<uint8_t>(qvg.begin(), qvg.end() - 1));
  qvg[0] = 'X';
  qvtest::WriteFile(P("magic.qvg"), qvg);
  // A width of zero with an otherwise normal height.
  std::vector<uint8_t> empty = qvtest::MakeQvg(0, 0, 4, [](int, int) { return 3; });
  qvtest::WriteFile(P("empty.qvg"), empty);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // Exit code 1 stands for a file that cannot be used, 2 for a command line that cannot be
  // understood.
  const Case cases[] = {
      {{"encode", P("text.png"), P("o.qvg")}, 1, "not a PNG"},
      {{"encode", P("missing.png"), P("o.qvg")}, 1, "missing.png: No such file or directory"},
      {{"decode", P("magic.qvg"), P("o.png")}, 1, "not a .qvg"},
      {{"decode", P("cut.qvg"), P("o.png")}, 1, "cut short"},
      {{"decode", P("empty.qvg"), P("o.png")}, 1, "empty image"},
      {{"decode", P("missing.qvg"), P("o.png")}, 1, "missing.qvg"},
      {{"encode", P("text.png")}, 2, "wrong arguments"},
      {{"convert", "a", "b"}, 2, "unknown command"},
      {{}, 2, "missing command"},
  };
  for (const Case& c : cases) {
    const auto r = Qvg(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A file that is there but is no PNG is not called unreadable.
  EXPECT_EQ(Qvg({"encode", P("text.png"), P("o.qvg")}).err.find("cannot read"), std::string::npos);
  const auto help = Qvg({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("qvtool qvg encode IN.png OUT.qvg"), std::string::npos);
}

}  // namespace
