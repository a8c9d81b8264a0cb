// Writing a PNG over a link or in a process that dies part-way leaves every file whole or absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PLATFORM/PngFile.h"
#include "support/DyingWrite.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Checks that WritePng puts a finished picture at its path or leaves the path as it was, with a
// symbolic link there and with the writing process killed. Noise supplies the pictures: its seed
// is fixed, so runs repeat, and its bytes hardly compress, so the large picture's file is long
// enough to be cut in the middle. Each test reads the result back through ReadPng and compares
// pixels.
RgbaImage Noise(int width, int height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  uint32_t seed = 12345;
  for (uint8_t& p : image.pixels) {
    seed = seed * 1103515245u + 12345u;
    p = static_cast<uint8_t>(seed >> 24);
  }
  return image;
}

TEST(PngFileWrite, ALinkInThePlaceIsReplacedAndItsTargetLeftAlone) {
  const RgbaImage image = Noise(40, 30);
  for (const bool dangling : {false, true}) {
    qvtest::TempDir dir;
    // Without this file the link dangles, and a write that followed it would create "outside";
    // with it, such a write would overwrite the text.
    if (!dangling) qvtest::WriteFile(dir / "outside", std::string("outside"));
    std::filesystem::create_symlink(dir / "outside", dir / "qsave.png");
    ASSERT_TRUE(WritePng((dir / "qsave.png").string(), image)) << dangling;
    EXPECT_EQ(std::filesystem::exists(dir / "outside"), !dangling);
    if (!dangling) {
      EXPECT_EQ(qvtest::ReadFile(dir / "outside"), "outside");
    }
    // ReadPng alone could not tell, since opening a path follows links: the picture must be at the
    // path itself.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "qsave.png"));
    RgbaImage back;
    ASSERT_TRUE(ReadPng((dir / "qsave.png").string(), back));
    EXPECT_EQ(back.pixels, image.pixels);
  }
}

TEST(PngFileWrite, AProcessKilledPartWayLeavesTheOldPictureOrNone) {
  const RgbaImage before = Noise(16, 16);
  // The raw pixels are 320 * 240 * 4 = 307200 bytes, well past the 40000 byte cut. Both pictures
  // start with the same bytes, but their sizes differ, so comparing pixels tells old from new.
  const RgbaImage after = Noise(320, 240);  // some hundred kilobytes of noise
  const struct {
    const char* what;
    bool oldPicture;
    size_t killedAfter;
  } cases[] = {
      {"nothing there, killed before the first byte", false, 0},
      {"nothing there, killed in the middle", false, 40000},
      {"an old picture, killed before the first byte", true, 0},
      {"an old picture, killed in the middle", true, 40000},
  };
  for (const auto& c : cases) {
    qvtest::TempDir dir;
    const std::string path = (dir / "shot.png").string();
    if (c.oldPicture) {
      ASSERT_TRUE(WritePng(path, before)) << c.what;
    }
    ASSERT_TRUE(qvtest::DiesWhileWriting([&] { (void)WritePng(path, after); }, c.killedAfter))
        << c.what;
    RgbaImage back;
    if (c.oldPicture) {
      ASSERT_TRUE(ReadPng(path, back)) << c.what;
      EXPECT_EQ(back.pixels, before.pixels) << c.what;
    } else {
      // With no old picture, not even a partial file may appear under the final name.
      EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // The torn temporary file is replaced by the next write, which succeeds.
    ASSERT_TRUE(WritePng(path, after)) << c.what;
    ASSERT_TRUE(ReadPng(path, back)) << c.what;
    EXPECT_EQ(back.pixels, after.pixels) << c.what;
  }
}

}  // namespace
}  // namespace qv
