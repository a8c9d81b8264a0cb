// Golden frames on a build whose glyph rasteriser is not the one the goldens were drawn with:
// outside the frame's text cells every pixel must match, inside them the glyphs may differ, and
// a report shows where they do.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "CLASS/SCREEN/TextCells.h"
#include "PLATFORM/PngFile.h"
#include "support/DemoGame.h"

namespace qvtest {

// The goldens' glyphs are FreeType's.
bool GlyphsAsTheGoldens();

struct CellComparison {
  int64_t cellPixels = 0;  // pixels of the frame inside the cells
  int64_t inside = 0;      // differing pixels inside the cells
  int64_t outside = 0;     // differing pixels outside them
  std::optional<PixelDifference> firstOutside;
};
// Pixel by pixel, over pictures of the same size.
CellComparison CompareAroundCells(const qv::RgbaImage& got, const qv::RgbaImage& want,
                                  const std::vector<qv::CellRect>& cells);
// The frame darkened, its cells tinted blue, differing pixels yellow inside the cells and red
// outside them.
qv::RgbaImage DifferencePicture(const qv::RgbaImage& got, const qv::RgbaImage& want,
                                const std::vector<qv::CellRect>& cells);

// The golden check of a frame with its side file of text cells (TextCellsPathFor). With the
// goldens' glyphs the whole frame must match exactly (MatchesGolden, which QV_UPDATE_GOLDENS
// also serves). With other glyphs the pixels outside the cells must match; the report,
// <golden stem>.glyphs.png and .glyphs.txt, goes into outputDir and its path is printed.
testing::AssertionResult MatchesGoldenAroundText(const std::filesystem::path& actual,
                                                 const std::filesystem::path& golden,
                                                 const std::filesystem::path& outputDir);

}  // namespace qvtest
