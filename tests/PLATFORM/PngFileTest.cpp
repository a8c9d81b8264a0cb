// PNG round trips and RGB565 widening.
#include <gtest/gtest.h>

#include "PLATFORM/PngFile.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Checks PNG writing and reading through real files, then feeds the reader damaged input. Good
// pictures come from WritePng or WriteRgb565Png; the later tests take those bytes, change a size
// or a chunk, and expect refusal from ReadPng, ReadPngFromMemory or PngChunksFit. Claiming and
// Crc32 forge a header whose checksum still holds, so the refusal has to come from the size.
TEST(PngFile, Rgb565WideningKeepsFullIntensityAndRoundTrips) {
  qvtest::TempDir dir;
  const uint16_t pixels[] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410};
  const std::string path = (dir / "p.png").string();
  ASSERT_TRUE(WriteRgb565Png(path, pixels, 3, 3, 2));
  RgbaImage back;
  ASSERT_TRUE(ReadPng(path, back));
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  // Widening repeats a channel's top bits in its low ones, so full stays 255. 0x8410 holds red 16,
  // green 32 and blue 16: 16 << 3 | 16 >> 2 = 132, and 32 << 2 | 32 >> 4 = 130.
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
  // The signature is valid, so the refusal rests on what follows it. The length 17 is 8 signature
  // bytes, 8 of text and the literal's closing zero.
  qvtest::WriteFile(dir / "bad.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
  EXPECT_FALSE(ReadPng((dir / "bad.png").string(), image));
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    // Without the cast, a negative char would be sign-extended and disturb the upper 24 bits.
    crc ^= static_cast<uint8_t>(c);
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A small PNG whose header claims another size, its checksum mended so that only the size lies.
std::string Claiming(std::string png, uint32_t width, uint32_t height) {
  constexpr size_t kIhdrData = 16;  // signature, chunk length, "IHDR"
  for (int k = 0; k < 4; ++k) {
    // PNG stores numbers high byte first: 3000 is written as 00 00 0B B8.
    png[kIhdrData + k] = static_cast<char>(width >> (24 - 8 * k));
    png[kIhdrData + 4 + k] = static_cast<char>(height >> (24 - 8 * k));
  }
  // A chunk's checksum covers its type and data but not its length: 4 + 13 bytes from offset 12,
  // with the checksum itself at 29.
  const uint32_t crc = Crc32(png.substr(12, 17));
  for (int k = 0; k < 4; ++k) png[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
  return png;
}

TEST(PngFile, SizesTheDataCannotHoldAreRefusedBeforeDecoding) {
  qvtest::TempDir dir;
  const std::string path = (dir / "p.png").string();
  RgbaImage wide;
  wide.width = 3000;
  wide.height = 2;
  wide.pixels.assign(3000 * 2 * 4, 200);
  ASSERT_TRUE(WritePng(path, wide));
  const std::string small = qvtest::ReadFile(path);
  RgbaImage image;
  ASSERT_TRUE(
      ReadPngFromMemory(reinterpret_cast<const uint8_t*>(small.data()), small.size(), image));
  EXPECT_EQ(image.width, 3000) << "a real picture of few bytes is read";
  const auto* data = reinterpret_cast<const uint8_t*>(small.data());
  // The limit counts pixels and is inclusive: 3000 * 2 = 6000 passes, 5999 does not.
  EXPECT_TRUE(ReadPngFromMemory(data, small.size(), image, 6000));
  EXPECT_FALSE(ReadPngFromMemory(data, small.size(), image, 5999)) << "beyond the caller's limit";
  // A gigabyte of pixels claimed by a few dozen bytes of data.
  const std::string lying = Claiming(small, 16384, 16384);
  EXPECT_FALSE(
      ReadPngFromMemory(reinterpret_cast<const uint8_t*>(lying.data()), lying.size(), image));
  qvtest::WriteFile(path, Claiming(small, 16384, 16384));
  EXPECT_FALSE(ReadPng(path, image));
}

// A decoder takes memory by the length a chunk claims: chunks that overrun the file are refused
// before any decoder sees them.
TEST(PngFile, ChunksThatOverrunTheFileAreRefused) {
  qvtest::TempDir dir;
  RgbaImage picture;
  picture.width = 5;
  picture.height = 3;
  picture.pixels.assign(5 * 3 * 4, 90);
  ASSERT_TRUE(WritePng((dir / "p.png").string(), picture));
  const std::string real = qvtest::ReadFile(dir / "p.png");
  // The claimed length is independent of the body, which lets a case lie about it. "CRC!" only
  // fills the checksum's four bytes.
  const auto chunk = [](const std::string& type, uint32_t length, const std::string& body) {
    std::string out;
    for (int k = 0; k < 4; ++k) out += static_cast<char>(length >> (24 - 8 * k));
    return out + type + body + "CRC!";
  };
  const std::string head = real.substr(0, 33);  // the signature and the header chunk
  const std::string end = chunk("IEND", 0, "");
  // An end chunk is 12 bytes, so cutting 14 also tears the chunk before it. Claiming 4 bytes for
  // "abc" shifts the walk by one: the next length is read as 00 00 00 'I', which is 73, with far
  // fewer bytes left.
  const struct {
    const char* what;
    std::string file;
    bool fits;
  } cases[] = {
      {"a picture the writer made", real, true},
      {"bytes after the end chunk", real + "trailing", true},
      {"no end chunk", real.substr(0, real.size() - 12), false},
      {"a chunk cut short", real.substr(0, real.size() - 14), false},
      {"image data claiming 2 GiB", head + chunk("IDAT", 0x80000000u, "abc") + end, false},
      {"image data claiming one byte more than there is", head + chunk("IDAT", 4, "abc") + end,
       false},
      {"an empty first image data chunk", head + chunk("IDAT", 0, "") + end, false},
      {"only the signature", real.substr(0, 8), false},
  };
  for (const auto& c : cases) {
    const auto* data = reinterpret_cast<const uint8_t*>(c.file.data());
    EXPECT_EQ(PngChunksFit(data, c.file.size()), c.fits) << c.what;
    RgbaImage image;
    // Files that do not fit must be refused by the reader too, not only by the check.
    if (!c.fits) {
      EXPECT_FALSE(ReadPngFromMemory(data, c.file.size(), image)) << c.what;
    }
  }
}

}  // namespace
}  // namespace qv
