// PNG round trips and RGB565 widening.
#include <gtest/gtest.h>

#include "PLATFORM/PngFile.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

TEST(PngFile, Rgb565WideningKeepsFullIntensityAndRoundTrips) {
  qvtest::TempDir dir;
  const uint16_t pixels[] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410};
  const std::string path = (dir / "p.png").string();
  ASSERT_TRUE(WriteRgb565Png(path, pixels, 3, 3, 2));
  RgbaImage back;
  ASSERT_TRUE(ReadPng(path, back));
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  const uint8_t expected[][3] = {{255, 255, 255}, {0, 0, 0},   {255, 0, 0},
                                 {0, 255, 0},     {0, 0, 255}, {132, 130, 132}};
  for (int i = 0; i < 6; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(back.pixels[i * 4 + c], expected[i][c]) << i << "," << c;
    EXPECT_EQ(back.pixels[i * 4 + 3], 255);
  }
}

TEST(PngFile, MissingOrBrokenFilesAreRefused) {
  qvtest::TempDir dir;
  RgbaImage image;
  EXPECT_FALSE(ReadPng((dir / "none.png").string(), image));
  qvtest::WriteFile(dir / "bad.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
  EXPECT_FALSE(ReadPng((dir / "bad.png").string(), image));
}

}  // namespace
}  // namespace qv
