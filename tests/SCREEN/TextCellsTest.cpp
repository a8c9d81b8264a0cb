// The record of text cells: what text drawing records, how blits and frames carry it, that it
// changes no pixel, and its side file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVEffect16.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "CLASS/SCREEN/TextCells.h"
#include "support/ProgramState.h"
#include "support/ScreenFixtures.h"
#include "support/TestSupport.h"

namespace {

using qv::CellRect;
using qv::QVDIBBuf16;
using Cells = std::vector<CellRect>;

// "ＭＳ ゴシック", "漢あ" and "A" in Shift-JIS.
const char* const kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
const char* const kTwo = "\x8A\xBF\x82\xA0";

// Recording is a switch for the whole program. It is turned on for each test and off again
// afterwards, so that other tests do not record.
class TextCellsTest : public testing::Test {
 protected:
  void SetUp() override {
    qv::BuildBlendTables();
    qv::RecordTextCells(true);
  }
  void TearDown() override { qv::RecordTextCells(false); }
};

bool Inside(const Cells& cells, int x, int y) {
  for (const CellRect& c : cells) {
    // The right and bottom edges do not belong to a cell: {10, 5, 10, 20} covers columns 10 to 19.
    if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) return true;
  }
  return false;
}

// Draws each case twice, with recording on and off. The first drawing must leave the expected
// cells, the second none, and the pixels of both must agree.
TEST_F(TextCellsTest, EachCharacterLeavesItsCellWithItsEdgePasses) {
  qv::QVTextOut16 text;
  ASSERT_TRUE(text.SetFont(kGothic, 20, 1));
  using Draw = std::function<void(QVDIBBuf16&)>;
  // Edge passes widen a cell: an outline turns {10, 5, 20, 20} into {9, 4, 22, 22}, and a shadow
  // adds two pixels at the right and bottom. Cells are cut to the 60 x 40 surface, so text at (-5,
  // 30) keeps 15 of its first 20 columns and 10 rows.
  const struct {
    const char* what;
    bool alpha;
    Draw draw;
    Cells cells;
  } cases[] = {
      {"plain",
       false,
       [&](QVDIBBuf16& s) { text.DrawString(s, 10, 5, kTwo, 255, 255, 255); },
       {{10, 5, 20, 20}, {30, 5, 20, 20}}},
      {"half width",
       false,
       [&](QVDIBBuf16& s) { text.DrawString(s, 10, 5, "A", 255, 255, 255); },
       {{10, 5, 10, 20}}},
      {"outlined",
       false,
       [&](QVDIBBuf16& s) { text.DrawStringOutlined(s, 10, 5, kTwo, 255, 255, 255); },
       {{9, 4, 22, 22}, {29, 4, 22, 22}}},
      {"cut at the left and bottom",
       false,
       [&](QVDIBBuf16& s) { text.DrawString(s, -5, 30, kTwo, 255, 255, 255); },
       {{0, 30, 15, 10}, {15, 30, 20, 10}}},
      {"outside",
       false,
       [&](QVDIBBuf16& s) { text.DrawString(s, 100, 5, kTwo, 255, 255, 255); },
       {}},
      {"the same place twice",
       false,
       [&](QVDIBBuf16& s) {
         // The outlined cell takes the place of the smaller plain one, and the last plain draw
         // falls inside it. Text redrawn in place therefore does not make the list grow.
         text.DrawString(s, 10, 5, kTwo, 255, 255, 255);
         text.DrawStringOutlined(s, 10, 5, kTwo, 0, 0, 0);
         text.DrawString(s, 10, 5, kTwo, 255, 255, 255);
       },
       {{9, 4, 22, 22}, {29, 4, 22, 22}}},
      {"shadow",
       true,
       [&](QVDIBBuf16& s) { text.DrawCharShadowAlpha(s, 0, 0, 0x8ABF, 255, 255, 255); },
       {{0, 0, 22, 22}}},
      {"outlined sprite",
       true,
       [&](QVDIBBuf16& s) { text.DrawCharOutlinedAlpha(s, 1, 1, 0x8ABF, 255, 255, 255); },
       {{0, 0, 22, 22}}},
  };
  for (const auto& c : cases) {
    QVDIBBuf16 on, off;
    on.Create(60, 40, c.alpha ? 1 : 0);
    off.Create(60, 40, c.alpha ? 1 : 0);
    c.draw(on);
    EXPECT_EQ(on.Cells().Rects(), c.cells) << c.what;
    qv::RecordTextCells(false);
    c.draw(off);
    // Turned on again at once, because the next case expects its first drawing to be recorded.
    qv::RecordTextCells(true);
    EXPECT_TRUE(off.Cells().Rects().empty()) << c.what << ": recorded while off";
    EXPECT_EQ(0, std::memcmp(on.Pixels(), off.Pixels(), static_cast<size_t>(on.SizeBytes())))
        << c.what << ": the record changed the picture";
    if (c.alpha) {
      // Transparency takes one byte per pixel, hence 60 * 40.
      EXPECT_EQ(0, std::memcmp(on.Alpha(), off.Alpha(), 60 * 40)) << c.what;
    }
  }
}

// Two sources that differ only inside their cells, pixels and transparency, drawn onto the same
// destination: wherever the results differ, the destination's cells must say so.
TEST_F(TextCellsTest, WhatABlitDrawsFromACellLandsInACell) {
  constexpr int kSrcW = 64, kSrcH = 48, kDstW = 96, kDstH = 80;
  // One cell near the corner, one in the middle, and one as tall as the picture along its right
  // edge, where rounding in a zoom could lose a column.
  const Cells srcCells = {{5, 5, 10, 12}, {30, 20, 20, 20}, {60, 0, 4, 48}};
  using Blit = std::function<void(const QVDIBBuf16&, QVDIBBuf16&)>;
  const struct {
    const char* what;
    Blit blit;
  } cases[] = {
      {"Copy", [](auto& s, auto& d) { qv::BltCopy(s, d, 7, 3, kSrcW, kSrcH, 0, 0); }},
      {"Copy cut on every side",
       [](auto& s, auto& d) { qv::BltCopy(s, d, -10, 40, 200, 200, 3, 4); }},
      {"Blend", [](auto& s, auto& d) { qv::BltBlend(s, d, 20, 10, kSrcW, kSrcH, 0, 0, 90); }},
      {"Alpha", [](auto& s, auto& d) { qv::BltAlpha(s, d, 20, 10, kSrcW, kSrcH, 0, 0); }},
      {"AlphaLevel",
       [](auto& s, auto& d) { qv::BltAlphaLevel(s, d, 20, 10, kSrcW, kSrcH, 0, 0, 60); }},
      {"Add", [](auto& s, auto& d) { qv::BltAdd(s, d, -3, -2, kSrcW, kSrcH, 0, 0); }},
      {"AddLevel", [](auto& s, auto& d) { qv::BltAddLevel(s, d, 1, 1, 40, 40, 20, 5, 30); }},
      {"Sub", [](auto& s, auto& d) { qv::BltSub(s, d, 0, 0, kSrcW, kSrcH, 0, 0); }},
      {"SubLevel", [](auto& s, auto& d) { qv::BltSubLevel(s, d, 9, 9, kSrcW, kSrcH, 0, 0, 200); }},
      {"Zoom up", [](auto& s, auto& d) { qv::BltZoom(s, d, -3, -2, 150, 110); }},
      {"Zoom down", [](auto& s, auto& d) { qv::BltZoom(s, d, 5, 5, 23, 17); }},
      {"ZoomAlpha", [](auto& s, auto& d) { qv::BltZoomAlpha(s, d, 2, 3, 91, 67); }},
      {"ZoomAlphaLevel", [](auto& s, auto& d) { qv::BltZoomAlphaLevel(s, d, -7, 0, 77, 61, 99); }},
      {"ZoomAdd", [](auto& s, auto& d) { qv::BltZoomAdd(s, d, 0, 0, 33, 29); }},
      {"ZoomAddLevel", [](auto& s, auto& d) { qv::BltZoomAddLevel(s, d, 4, 4, 128, 96, 10); }},
      {"ZoomSub", [](auto& s, auto& d) { qv::BltZoomSub(s, d, 10, -20, 70, 130); }},
      {"ZoomSubLevel", [](auto& s, auto& d) { qv::BltZoomSubLevel(s, d, 0, 0, 96, 80, 128); }},
  };
  for (const auto& c : cases) {
    QVDIBBuf16 src[2], dst[2];
    std::mt19937 rng(5);
    // The same seed makes the two sources equal; the loop below then changes the second one inside
    // the cells alone.
    qvtest::RandomSurface(src[0], kSrcW, kSrcH, true, 11);
    qvtest::RandomSurface(src[1], kSrcW, kSrcH, true, 11);
    for (const CellRect& cell : srcCells) {
      for (int y = cell.y; y < cell.y + cell.h; ++y) {
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
          *src[1].PixelPtr(x, y) = static_cast<uint16_t>(rng());
          *src[1].AlphaPtr(x, y) = static_cast<uint8_t>(rng());
        }
      }
    }
    for (int k = 0; k < 2; ++k) {
      // Cells are entered by hand because no text is drawn here; the random pixels stand in for
      // it.
      for (const CellRect& cell : srcCells) src[k].Cells().Add(cell);
      qvtest::RandomSurface(dst[k], kDstW, kDstH, false, 3);
      // Gives both destinations a cell of their own, so the comparison below also covers what a
      // blit does with cells already there.
      dst[k].Cells().Add({80, 70, 5, 5});
      c.blit(src[k], dst[k]);
    }
    const Cells& got = dst[0].Cells().Rects();
    // The carried cells depend on where the picture lands, not on its pixels or transparency, so
    // both destinations must list the same ones.
    EXPECT_EQ(got, dst[1].Cells().Rects()) << c.what;
    int differing = 0;
    for (int y = 0; y < kDstH; ++y) {
      for (int x = 0; x < kDstW; ++x) {
        // Equal pixels say nothing about where they came from, so they are passed over.
        if (*dst[0].PixelPtr(x, y) == *dst[1].PixelPtr(x, y)) continue;
        ++differing;
        EXPECT_TRUE(Inside(got, x, y)) << c.what << ": (" << x << ", " << y << ") is in no cell";
      }
    }
    // Without this, a blit that drew nothing would pass.
    EXPECT_GT(differing, 0) << c.what << ": the cells were not drawn";
  }
}

TEST_F(TextCellsTest, CellsMoveAndStretchWithTheirPixels) {
  QVDIBBuf16 src, dst;
  // The source stays fully transparent, so the expected cells follow from the rectangles of the
  // blit alone and not from what can be seen.
  src.Create(64, 48, 1);
  src.Cells().Add({5, 5, 10, 12});
  // Moving adds the offset: 5 + 7 = 12 and 5 + 3 = 8. Copying from (10, 10) leaves columns 10 to
  // 14 of the cell, now at 0 to 4. Zooming rounds outwards and adds a pixel on each side: at half
  // size and x = 10, columns 5 to 15 become 12 to 18 and then 11 to 19, a width of 8.
  const struct {
    const char* what;
    std::function<void()> blit;
    Cells cells;
  } cases[] = {
      {"moved", [&] { qv::BltAlpha(src, dst, 7, 3, 64, 48, 0, 0); }, {{12, 8, 10, 12}}},
      {"cut to the copied part", [&] { qv::BltCopy(src, dst, 0, 0, 8, 8, 0, 0); }, {{5, 5, 3, 3}}},
      {"from inside the source",
       [&] { qv::BltCopy(src, dst, 0, 0, 20, 20, 10, 10); },
       {{0, 0, 5, 7}}},
      {"twice as large, one more pixel round it",
       [&] { qv::BltZoomAlpha(src, dst, 0, 0, 128, 96); },
       {{9, 9, 22, 26}}},
      {"half as large", [&] { qv::BltZoom(src, dst, 10, 0, 32, 24); }, {{11, 1, 8, 9}}},
      {"not reached", [&] { qv::BltCopy(src, dst, 0, 0, 5, 48, 0, 0); }, {}},
  };
  for (const auto& c : cases) {
    // Creating the surface anew empties its cells, so the cases do not add up.
    dst.Create(200, 200, 0);
    c.blit();
    EXPECT_EQ(dst.Cells().Rects(), c.cells) << c.what;
  }
}

TEST_F(TextCellsTest, OnlyWhatReplacesEveryPixelOfACellRemovesIt) {
  // Neither source holds cells, so what is counted below can only be the destination's own.
  QVDIBBuf16 plain, seeThrough, dst;
  plain.Create(40, 40, 0);
  seeThrough.Create(40, 40, 1);
  // The cell covers 10 to 29 both ways. A copy 25 wide leaves its last five columns in place, so
  // the cell has to stay. A picture without a transparency plane replaces pixels even through
  // BltAlpha, while a blend keeps the cell whatever its level, and a colour effect only recolours
  // the text.
  const struct {
    const char* what;
    std::function<void()> draw;
    bool kept;
  } cases[] = {
      {"a copy over it", [&] { qv::BltCopy(plain, dst, 0, 0, 40, 40, 0, 0); }, false},
      {"a copy over part of it", [&] { qv::BltCopy(plain, dst, 0, 0, 25, 40, 0, 0); }, true},
      {"an opaque picture drawn over it", [&] { qv::BltAlpha(plain, dst, 0, 0, 40, 40, 0, 0); },
       false},
      {"a picture with transparency over it",
       [&] { qv::BltAlpha(seeThrough, dst, 0, 0, 40, 40, 0, 0); }, true},
      {"a blend over it", [&] { qv::BltBlend(plain, dst, 0, 0, 40, 40, 0, 0, 0); }, true},
      {"a stretched copy over it", [&] { qv::BltZoom(plain, dst, 0, 0, 50, 50); }, false},
      {"a fill", [&] { qv::FillColour(dst, 1, 2, 3); }, false},
      {"a colour effect", [&] { qv::ApplyColourEffect(dst, 0); }, true},
      {"a new size", [&] { dst.Create(60, 60, 0); }, false},
  };
  for (const auto& c : cases) {
    dst.Create(60, 60, 0);
    dst.Cells().Add({10, 10, 20, 20});
    c.draw();
    EXPECT_EQ(dst.Cells().Rects().size(), c.kept ? 1u : 0u) << c.what;
  }
}

// A frame between two pictures shows text of both, and of the frame before it; the end levels
// are one picture alone.
TEST_F(TextCellsTest, TransitionFramesHoldTheCellsOfTheirPictures) {
  qvtest::ResetProgramState();
  qv::QVEffect16 effect;
  QVDIBBuf16 from, to, out;
  // One cell in each picture and one in the output, standing for the previous frame. They lie far
  // apart, so none can be merged with another.
  const CellRect a{1, 1, 5, 5}, b{100, 100, 5, 5}, c{300, 300, 5, 5};
  using Frame =
      void (qv::QVEffect16::*)(const qv::QVDIB16&, const qv::QVDIB16&, qv::QVDIB16&, uint8_t);
  for (Frame frame : {&qv::QVEffect16::CrossFadeFrame, &qv::QVEffect16::RuleFrame}) {
    // In between, the list is compared in order: the cell already in the output comes first, then
    // those of the two pictures. At 0 and 255 the frame is a plain copy of one picture, and the
    // old cell goes as well.
    for (const auto& [level, cells] :
         {std::pair<int, Cells>{0, {a}}, {128, {c, a, b}}, {255, {b}}}) {
      // Creating the surfaces again clears the cells of the previous round.
      for (QVDIBBuf16* s : {&from, &to, &out}) s->Create(640, 480, 0);
      from.Cells().Add(a);
      to.Cells().Add(b);
      out.Cells().Add(c);
      (effect.*frame)(from, to, out, static_cast<uint8_t>(level));
      EXPECT_EQ(out.Cells().Rects(), cells) << "level " << level;
    }
  }
  // The source comes first: the cell that was in the target is replaced by the source's, not
  // joined by it.
  qv::QVEffect16::CopyFrame(to, from);
  EXPECT_EQ(from.Cells().Rects(), Cells{b});
}

TEST_F(TextCellsTest, TheSideFileSitsBesideThePictureAndReadsBack) {
  // The new ending replaces an extension only when the dot belongs to the file name itself. A dot
  // in a folder name does not count, with either kind of slash, and neither does a dot that starts
  // the name.
  const struct {
    const char* picture;
    const char* cells;
  } names[] = {
      {"shots/frame.png", "shots/frame.cells.txt"},
      {"frame", "frame.cells.txt"},
      {"old.shots/frame", "old.shots/frame.cells.txt"},
      {"C:\\old.shots\\frame.png", "C:\\old.shots\\frame.cells.txt"},
      {".png", ".png.cells.txt"},
  };
  for (const auto& n : names) EXPECT_EQ(qv::TextCellsPathFor(n.picture), n.cells) << n.picture;

  qvtest::TempDir dir;
  const std::string path = (dir / "frame.cells.txt").string();
  // A negative position is included, so the reader has to accept a sign.
  const Cells cells = {{0, 0, 1, 1}, {620, 460, 20, 20}, {-1, 3, 640, 2}};
  ASSERT_TRUE(qv::WriteTextCellsFile(path, cells));
  // One cell a line, as x, y, width and height, with a line break after the last one too.
  EXPECT_EQ(qvtest::ReadFile(path), "0 0 1 1\n620 460 20 20\n-1 3 640 2\n");
  Cells back;
  ASSERT_TRUE(qv::ReadTextCellsFile(path, back));
  EXPECT_EQ(back, cells);
  ASSERT_TRUE(qv::WriteTextCellsFile(path, {}));
  ASSERT_TRUE(qv::ReadTextCellsFile(path, back));
  // The list still held three cells before this read, so reading replaces its contents and does
  // not append. An empty file is a valid record of no text.
  EXPECT_TRUE(back.empty());
  // Too few numbers, a word in place of a number, and no number at all are each refused.
  for (const char* bad : {"1 2 3\n", "1 2 3 x\n", "cells\n"}) {
    qvtest::WriteFile(path, bad);
    EXPECT_FALSE(qv::ReadTextCellsFile(path, back)) << bad;
  }
  // A missing file is a failure, which keeps it apart from a picture known to hold no text.
  EXPECT_FALSE(qv::ReadTextCellsFile((dir / "none.cells.txt").string(), back));
  // Writing does not create the folders of the path.
  EXPECT_FALSE(qv::WriteTextCellsFile((dir / "no/such/folder.cells.txt").string(), cells));
}

}  // namespace
