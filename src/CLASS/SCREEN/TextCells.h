// TextCells: the rectangles of a surface whose pixels text drawing put there, carried along by
// the blits, so that a frame knows which of its pixels rest on the host's glyph rasteriser.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct CellRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const CellRect&) const = default;
};

// The record is off unless switched on; while off nothing is recorded or carried, so every
// surface's cells stay empty and drawing is exactly as without the record.
void RecordTextCells(bool on);
bool RecordingTextCells();

// Rectangles in the surface's pixels, never empty ones. The record errs on the side of more:
// a picture drawn over a cell leaves the cell, and only a copy that replaces a cell's every pixel
// (or a fill) removes it.
class TextCells {
 public:
  const std::vector<CellRect>& Rects() const { return rects_; }
  void Clear() { rects_.clear(); }
  // Adds a rectangle already clipped to the surface, unless a recorded one holds it.
  void Add(const CellRect& r);
  // After the w x h rectangle at (sx, sy) of the source's pixels went to (dx, dy): the source's
  // cells cut to it arrive, moved; with replaced, cells wholly inside the destination rectangle
  // go first. from may be this record.
  void CarryCopy(const TextCells& from, int sx, int sy, int w, int h, int dx, int dy,
                 bool replaced);
  // After the whole srcWidth x srcHeight source was stretched onto the rectangle `to` (already
  // clipped to the destination as clipped): each cell grows outward to whole destination pixels,
  // by one more for the sampler's rounding.
  void CarryZoom(const TextCells& from, int srcWidth, int srcHeight, const CellRect& to,
                 const CellRect& clipped, bool replaced);
  // Every cell of another record (a frame made of two pictures).
  void AddAll(const TextCells& other);

 private:
  void RemoveInside(const CellRect& r);
  std::vector<CellRect> rects_;
};

// The side file of a picture: "x y w h" a line, one line per cell.
std::string TextCellsPathFor(const std::string& picturePath);
[[nodiscard]] bool WriteTextCellsFile(const std::string& path, const std::vector<CellRect>& cells);
[[nodiscard]] bool ReadTextCellsFile(const std::string& path, std::vector<CellRect>& cells);

}  // namespace qv
