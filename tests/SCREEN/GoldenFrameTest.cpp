// A whole frame composed from sprites of every mode, text and effects, against a PNG golden, and
// the comparison around the text cells that a build with other glyphs passes.
#include <gtest/gtest.h>

#include <filesystem>

#include "CLASS/SCREEN/QVScreen.h"
#include "PLATFORM/PngFile.h"
#include "support/GlyphGolden.h"
#include "support/ScreenFixtures.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

namespace {

using qv::QVMemoryStream;

// "漢字のテスト" and "ルビ" in Shift-JIS.
const char* const kText = "\x8A\xBF\x8E\x9A\x82\xCC\x83\x65\x83\x58\x83\x67";
const char* const kRuby = "\x83\x8B\x83\x72";

// A 64 x 64 ball: opaque core, partial rim, invisible corners.
std::vector<uint8_t> Ball() {
  return qvtest::MakeQvg(
      1, 64, 64, [](int x, int y) { return static_cast<uint8_t>(x * 4 + y); },
      [](int x, int y) {
        const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        return static_cast<uint8_t>(d2 < 400 ? 0 : (d2 < 1024 ? (d2 - 400) * 255 / 624 : 255));
      });
}

void ComposeFrame() {
  QVMemoryStream stream;
  qvtest::PutBytes(stream, qvtest::MakeQvg(0, 640, 480, [](int x, int y) {
                     return static_cast<uint8_t>(x / 3 + y / 2);
                   }));
  qv::LoadBackground("bg", stream);
  const std::vector<uint8_t> ball = Ball();
  struct Layer {
    int slot, x, y, level, mode, zoom;
  };
  const Layer layers[] = {
      {1, 40, 60, 0, 0, 0},     {2, 120, 60, 100, 0, 0}, {3, 200, 40, 0, 1, 0},
      {4, 280, 40, 60, 1, 0},   {5, 360, 40, 0, 2, 0},   {6, 440, 40, 90, 2, 0},
      {7, 20, 150, 0, 0, 1},    {8, 180, 150, 70, 1, 1}, {9, 340, 150, 0, 2, 1},
      {10, 500, 150, 30, 0, 1},
  };
  for (const Layer& l : layers) {
    qvtest::PutBytes(stream, ball);
    qv::LoadSprite(l.slot, "ball", stream);
    qv::SetSpriteLevel(l.slot, l.level);
    if (l.mode == 1) qv::SetSpriteAdditive(l.slot);
    if (l.mode == 2) qv::SetSpriteSubtractive(l.slot);
    if (l.zoom) qv::ZoomSprite(l.slot, 128, 96);
    qv::SetSpritePosition(l.slot, l.x, l.y);
  }
  qv::SetSpriteEffect(1, 1);
  qv::SetSpriteEffect(2, 0);
  qv::SetSpriteTint(3, 0, 128, 255, 120);
  qv::SetFillSprite(11, 120, 40, 200, 40, 40);
  qv::SetSpriteEffect(11, 2);
  qv::SetSpritePosition(11, 500, 60);
  for (int style = 0; style < 3; ++style) {
    qv::SetTextSprite(12 + style, (std::string(kText) + "LL" + kRuby).c_str(), style, 255, 240, 80);
    qv::SetSpritePosition(12 + style, 20 + 200 * style, 270);
  }
  qv::CopySprite(14, 15);
  qv::ZoomSprite(15, 260, 60);
  qv::SetSpritePosition(15, 360, 330);
  qv::ComposeSprites();
  qv::ShowComposition();

  qvtest::PutBytes(stream, qvtest::MakeQvg(
                               1, 640, 100, [](int, int y) { return static_cast<uint8_t>(y); },
                               [](int, int) { return 96; }));
  qv::LoadWindowImage(stream);
  // The window picture sits at y = 320; this one is 100 rows high, so its top is blank below.
  qv::DrawWindowImage();
  qv::mainText().DrawString(qv::screenSurface(), 30, 340, kText, 255, 255, 255);
  qv::mainText().DrawStringOutlined(qv::screenSurface(), 30, 370, "Outlined ABC", 255, 200, 200);
  qv::smallText().DrawString(qv::screenSurface(), 30, 332, kRuby, 200, 255, 200);
  qvtest::PutBytes(stream, qvtest::MakeQvg(0, 40, 40, [](int x, int y) {
                     return static_cast<uint8_t>((x + y) * 3);
                   }));
  qv::LoadCountdownImage(stream);
  qv::DrawCountdown(120);
}

// The text cells are recorded as the frame is drawn, which leaves its pixels as they are.
TEST(GoldenFrame, ComposedFrameMatchesTheGolden) {
  qvtest::TestHost host;
  qv::RecordTextCells(true);
  qv::InitScreen();
  ComposeFrame();
  const qv::QVDC16& s = qv::screenSurface();
  const qvtest::TempDir dir;
  const std::string actual = (dir / "frame.png").string();
  ASSERT_TRUE(qv::WriteRgb565Png(actual, s.Pixels(), s.PitchPixels(), 640, 480));
  ASSERT_TRUE(qv::WriteTextCellsFile(qv::TextCellsPathFor(actual), s.Cells().Rects()));
  qv::ExitScreen();
  qv::RecordTextCells(false);
  EXPECT_TRUE(qvtest::MatchesGoldenAroundText(
      actual, std::string(QV_SOURCE_DIR) + "/tests/SCREEN/golden/frame.png",
      qvtest::TestOutputFolder()));
}

// Where the glyphs are not the goldens', a frame passes with differences inside its text cells
// only; the report's picture shows each difference by where it lies.
TEST(GoldenFrame, OtherGlyphsMayDifferInsideTheTextCellsOnly) {
  qv::RgbaImage want{8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)};
  const std::vector<qv::CellRect> cells = {{1, 1, 3, 2}, {6, 0, 5, 9}};
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed;
    int64_t inside, outside;
  };
  const Case cases[] = {
      {"the same", {}, 0, 0},
      {"inside both cells", {{1, 1}, {3, 2}, {7, 3}}, 3, 0},
      {"beside a cell", {{4, 1}, {2, 2}}, 1, 1},
      {"outside only", {{0, 0}, {5, 3}}, 0, 2},
  };
  for (const Case& c : cases) {
    qv::RgbaImage got = want;
    for (const auto& [x, y] : c.changed) got.pixels[(y * 8 + x) * 4 + 1] = 7;
    const qvtest::CellComparison r = qvtest::CompareAroundCells(got, want, cells);
    EXPECT_EQ(r.cellPixels, 6 + 8) << c.what;
    EXPECT_EQ(r.inside, c.inside) << c.what;
    EXPECT_EQ(r.outside, c.outside) << c.what;
    EXPECT_EQ(r.firstOutside.has_value(), c.outside != 0) << c.what;
    const qv::RgbaImage shown = qvtest::DifferencePicture(got, want, cells);
    for (const auto& [x, y] : c.changed) {
      const uint8_t* p = &shown.pixels[(y * 8 + x) * 4];
      const bool inCell = (x >= 1 && x < 4 && y >= 1 && y < 3) || x >= 6;
      EXPECT_EQ(p[1], inCell ? 255 : 0) << c.what << " (" << x << ", " << y << ")";
      EXPECT_EQ(p[0], 255) << c.what;
    }
  }
  qv::RgbaImage got = want;
  got.pixels[(3 * 8 + 5) * 4] = 0;
  const qvtest::CellComparison r = qvtest::CompareAroundCells(got, want, cells);
  ASSERT_TRUE(r.firstOutside.has_value());
  EXPECT_EQ(r.firstOutside->x, 5);
  EXPECT_EQ(r.firstOutside->y, 3);
}

}  // namespace
