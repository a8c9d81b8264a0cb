// TextCells: keeping, moving and stretching the rectangles, and their side file.
#include "CLASS/SCREEN/TextCells.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/SafeFile.h"

namespace qv {

namespace {

// Keeps a list of rectangles per surface in step with its blits, and stores such lists as text.
// One switch shared by every record gates all additions and carries. Copies and zooms clip or
// scale the source's rectangles and pass each to Add, which drops empty ones and keeps any
// rectangle from lying inside another. Clear and the file functions ignore the switch.
bool recording = false;

// Shared edges count as inside, so a rectangle holds its own equal.
bool Holds(const CellRect& outer, const CellRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The overlap of two rectangles given by their edges; empty (w or h 0) when they do not meet.
CellRect Intersect(int64_t left, int64_t top, int64_t right, int64_t bottom, const CellRect& r) {
  left = std::max<int64_t>(left, r.x);
  top = std::max<int64_t>(top, r.y);
  right = std::min<int64_t>(right, int64_t{r.x} + r.w);
  bottom = std::min<int64_t>(bottom, int64_t{r.y} + r.h);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

// a * b / c rounded down or up; a and b are not negative, c is positive.
int64_t ScaleDown(int64_t a, int64_t b, int64_t c) { return a * b / c; }
int64_t ScaleUp(int64_t a, int64_t b, int64_t c) { return (a * b + c - 1) / c; }

}  // namespace

// Switching off keeps the cells already recorded; they just stop changing through adds and
// carries.
void RecordTextCells(bool on) { recording = on; }
bool RecordingTextCells() { return recording; }

void TextCells::Add(const CellRect& r) {
  if (!recording || r.w <= 0 || r.h <= 0) return;
  for (const CellRect& old : rects_) {
    if (Holds(old, r)) return;
  }
  // Nothing recorded holds r at this point, so dropping what r holds leaves no nested pair.
  RemoveInside(r);
  rects_.push_back(r);
}

void TextCells::RemoveInside(const CellRect& r) {
  std::erase_if(rects_, [&](const CellRect& old) { return Holds(r, old); });
}

void TextCells::CarryCopy(const TextCells& from, int sx, int sy, int w, int h, int dx, int dy,
                          bool replaced) {
  if (!recording || w <= 0 || h <= 0) return;
  // Copied first, because the removal and the adds below change the list being walked when from is
  // this record.
  const std::vector<CellRect> source = from.rects_;  // from may be this record
  if (replaced) RemoveInside({dx, dy, w, h});
  for (const CellRect& c : source) {
    const CellRect cut = Intersect(sx, sy, int64_t{sx} + w, int64_t{sy} + h, c);
    // A cell that misses the copied area comes back with no width, and Add drops it.
    Add({cut.x - sx + dx, cut.y - sy + dy, cut.w, cut.h});
  }
}

void TextCells::CarryZoom(const TextCells& from, int srcWidth, int srcHeight, const CellRect& to,
                          const CellRect& clipped, bool replaced) {
  if (!recording || srcWidth <= 0 || srcHeight <= 0 || to.w <= 0 || to.h <= 0) return;
  const std::vector<CellRect> source = from.rects_;
  if (replaced) RemoveInside(clipped);
  for (const CellRect& c : source) {
    // Edges round outward, then widen by one: a cell at x 5, 10 wide, from a 100-wide source onto
    // 50 pixels at x 10 runs from 10 + 2 - 1 = 11 to 10 + 8 + 1 = 19.
    const int64_t left = to.x + ScaleDown(c.x, to.w, srcWidth) - 1;
    const int64_t top = to.y + ScaleDown(c.y, to.h, srcHeight) - 1;
    const int64_t right = to.x + ScaleUp(int64_t{c.x} + c.w, to.w, srcWidth) + 1;
    const int64_t bottom = to.y + ScaleUp(int64_t{c.y} + c.h, to.h, srcHeight) + 1;
    Add(Intersect(left, top, right, bottom, clipped));
  }
}

void TextCells::AddAll(const TextCells& other) {
  // Adding to the list while walking it would invalidate the loop.
  if (&other == this) return;
  for (const CellRect& c : other.rects_) Add(c);
}

std::string TextCellsPathFor(const std::string& picturePath) {
  const size_t dot = picturePath.rfind('.');
  const size_t separator = picturePath.find_last_of("/\\");
  // A dot that starts the file name or belongs to a folder is no extension: "a.d/b" becomes
  // "a.d/b.cells.txt".
  const bool hasExtension = dot != std::string::npos && dot != 0 &&
                            (separator == std::string::npos || dot > separator + 1);
  return (hasExtension ? picturePath.substr(0, dot) : picturePath) + ".cells.txt";
}

bool WriteTextCellsFile(const std::string& path, const std::vector<CellRect>& cells) {
  std::string text;
  for (const CellRect& c : cells) {
    text += std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.w) + " " +
            std::to_string(c.h) + "\n";
  }
  return WriteHostFileSafely(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool ReadTextCellsFile(const std::string& path, std::vector<CellRect>& cells) {
  std::FILE* file = OpenResolvedPath(path, "rb");
  if (file == nullptr) return false;
  cells.clear();
  CellRect c;
  int fields = 0;
  while ((fields = std::fscanf(file, "%d %d %d %d", &c.x, &c.y, &c.w, &c.h)) == 4) {
    cells.push_back(c);
  }
  // A half line or stray text gives a count other than EOF, so it returns false, with the
  // rectangles read before it left in cells.
  const bool whole = fields == EOF && std::feof(file) != 0;
  std::fclose(file);
  return whole;
}

}  // namespace qv
