// Golden frames compared around their text cells, and the report of the glyphs that differ.
#include "support/GlyphGolden.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "CLASS/SCREEN/GlyphFace.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace qvtest {

namespace {

// Compares a frame with a golden that may have been drawn by another glyph rasteriser, tolerating
// differences only inside text cells. MatchesGoldenAroundText is the entry: when the build's glyph
// source has this name it hands over to the exact MatchesGolden, otherwise it reads both pictures
// and the cell list, counts with CompareAroundCells and writes a report with DifferencePicture,
// even for a frame that passes. Counting and drawing both index the CellMask flags and the two
// pictures by the same position, so the pictures must be of equal size before either is called.
constexpr const char* kGoldenGlyphs = "FreeType";

// One byte a pixel: 1 inside a cell.
std::vector<uint8_t> CellMask(int width, int height, const std::vector<qv::CellRect>& cells) {
  std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
  for (const qv::CellRect& c : cells) {
    // Cells may reach over the frame's edge and are clipped to it: x -5 with width 20 covers
    // columns 0 to 14.
    const int left = std::max(c.x, 0), right = std::min(c.x + c.w, width);
    const int top = std::max(c.y, 0), bottom = std::min(c.y + c.h, height);
    for (int y = top; y < bottom; ++y) {
      std::fill(mask.begin() + static_cast<ptrdiff_t>(y) * width + left,
                mask.begin() + static_cast<ptrdiff_t>(y) * width + std::max(left, right), 1);
    }
  }
  return mask;
}

// Compares red, green and blue only; the fourth byte, alpha, does not count.
bool SamePixel(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 3) == 0; }

}  // namespace

bool GlyphsAsTheGoldens() { return std::strcmp(qv::GlyphSource(), kGoldenGlyphs) == 0; }

CellComparison CompareAroundCells(const qv::RgbaImage& got, const qv::RgbaImage& want,
                                  const std::vector<qv::CellRect>& cells) {
  CellComparison result;
  const std::vector<uint8_t> mask = CellMask(got.width, got.height, cells);
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const size_t at = static_cast<size_t>(y) * got.width + x;
      const uint8_t* g = &got.pixels[at * 4];
      const uint8_t* w = &want.pixels[at * 4];
      // The mask holds 0 or 1, so a pixel covered by overlapping cells is counted once.
      result.cellPixels += mask[at];
      if (SamePixel(g, w)) continue;
      if (mask[at] != 0) {
        ++result.inside;
        continue;
      }
      ++result.outside;
      // Set at the first outside pixel in reading order, so it has a value exactly when outside is
      // above 0. The failure message in MatchesGoldenAroundText relies on that when it
      // dereferences it.
      if (!result.firstOutside) {
        result.firstOutside = PixelDifference{x, y, {g[0], g[1], g[2]}, {w[0], w[1], w[2]}};
      }
    }
  }
  return result;
}

qv::RgbaImage DifferencePicture(const qv::RgbaImage& got, const qv::RgbaImage& want,
                                const std::vector<qv::CellRect>& cells) {
  qv::RgbaImage out = got;
  const std::vector<uint8_t> mask = CellMask(got.width, got.height, cells);
  for (size_t at = 0; at < mask.size(); ++at) {
    uint8_t* p = &out.pixels[at * 4];
    // Compares the untouched inputs, not out, whose pixels are overwritten as the loop goes.
    const bool differs = !SamePixel(&got.pixels[at * 4], &want.pixels[at * 4]);
    // A quarter of the brightness is at most 63, so the blue tint reaches at most 63 + 96 = 159
    // and cannot overflow the byte. It also leaves full yellow and red easy to see.
    const uint8_t shown[3] = {static_cast<uint8_t>(p[0] / 4), static_cast<uint8_t>(p[1] / 4),
                              static_cast<uint8_t>(p[2] / 4 + (mask[at] != 0 ? 96 : 0))};
    const uint8_t inside[3] = {255, 255, 0};
    const uint8_t outside[3] = {255, 0, 0};
    std::memcpy(p, differs ? (mask[at] != 0 ? inside : outside) : shown, 3);
    p[3] = 255;
  }
  return out;
}

testing::AssertionResult MatchesGoldenAroundText(const std::filesystem::path& actual,
                                                 const std::filesystem::path& golden,
                                                 const std::filesystem::path& outputDir) {
  if (GlyphsAsTheGoldens()) return MatchesGolden(actual, golden, outputDir);
  // Goldens must keep one glyph source, so a build with another one refuses the update instead of
  // comparing.
  if (UpdatingGoldens()) {
    return testing::AssertionFailure()
           << "the goldens are drawn with " << kGoldenGlyphs << "'s glyphs; " << qv::GlyphSource()
           << "'s do not replace them";
  }
  qv::RgbaImage got, want;
  std::vector<qv::CellRect> cells;
  const std::string cellsFile = qv::TextCellsPathFor(qv::Utf8(actual));
  if (!qv::ReadPng(actual.string(), got))
    return testing::AssertionFailure() << "no picture " << actual;
  if (!qv::ReadPng(golden.string(), want))
    return testing::AssertionFailure() << "no golden " << golden;
  if (!qv::ReadTextCellsFile(cellsFile, cells)) {
    return testing::AssertionFailure() << "no text cells " << cellsFile;
  }
  // CompareAroundCells walks got's dimensions and indexes want with them, so a smaller golden
  // would be read past its end.
  if (got.width != want.width || got.height != want.height) {
    return testing::AssertionFailure()
           << golden.filename().string() << ": size " << got.width << "x" << got.height
           << ", golden " << want.width << "x" << want.height;
  }
  const CellComparison c = CompareAroundCells(got, want, cells);
  std::error_code ec;
  // The error is not looked at here: without the folder the copies and writes below fail, and the
  // check after them reports it.
  std::filesystem::create_directories(outputDir, ec);
  const std::string stem = golden.stem().string();
  const std::filesystem::path picture = outputDir / (stem + ".glyphs.png");
  const std::filesystem::path summary = outputDir / (stem + ".glyphs.txt");
  const std::filesystem::path kept = outputDir / (stem + ".actual.png");
  const std::filesystem::path keptCells = qv::Utf8Path(qv::TextCellsPathFor(qv::Utf8(kept)));
  const auto overwrite = std::filesystem::copy_options::overwrite_existing;
  // The frame is kept together with its cell file, whose name is derived from the kept picture's,
  // so the copied pair still belongs together. The second copy runs only if the first succeeded.
  const bool copied = std::filesystem::copy_file(actual, kept, overwrite, ec) &&
                      std::filesystem::copy_file(qv::Utf8Path(cellsFile), keptCells, overwrite, ec);
  std::ofstream text(summary);
  text << "glyphs: " << qv::GlyphSource() << " (the golden's: " << kGoldenGlyphs << ")\n"
       << "frame: " << kept.string() << ", its text cells " << keptCells.string() << "\n"
       << "golden: " << golden.string() << "\n"
       << "text cells: " << cells.size() << " rectangles, " << c.cellPixels << " pixels\n"
       << "differing pixels inside the text cells: " << c.inside << "\n"
       << "differing pixels outside them: " << c.outside;
  if (c.firstOutside) text << ", " << Describe(*c.firstOutside);
  text << "\n"
       << "picture: " << picture.string()
       << " (yellow: differs inside a cell, red: outside; cells tinted blue)\n";
  // Closing flushes the text, so a late write error shows in the stream state tested below.
  text.close();
  const bool pictured = qv::WritePng(picture.string(), DifferencePicture(got, want, cells));
  std::cout << golden.filename().string() << ": " << c.inside
            << " pixels differ inside the text cells, " << c.outside << " outside; report in "
            << summary.string() << "\n";
  // An incomplete report fails the check even when all pixels outside the cells match, and it is
  // tested first because the later message refers to that report.
  if (!copied || !pictured || !text) {
    return testing::AssertionFailure() << "cannot write the report " << summary;
  }
  if (c.outside != 0) {
    return testing::AssertionFailure() << golden.filename().string() << ": " << c.outside
                                       << " pixels differ outside the text cells, the "
                                       << Describe(*c.firstOutside) << "; report in " << summary;
  }
  return testing::AssertionSuccess();
}

}  // namespace qvtest
