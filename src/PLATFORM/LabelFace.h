// LabelFace: the engine's Japanese Gothic as a backend sees it, for the labels a backend draws
// itself (the drawn menu bar); the engine's text code defines it, so no backend includes a media
// header.
#pragma once

#include <cstdint>

namespace qv {

class LabelFace {
 public:
  LabelFace();
  LabelFace(const LabelFace&) = delete;
  LabelFace& operator=(const LabelFace&) = delete;
  ~LabelFace();

  // Opens the menu's Gothic so that its cell is cellPixels high; false when no font file can be
  // opened, and the face then draws nothing.
  [[nodiscard]] bool Open(int cellPixels);
  // ORs the monochrome glyph into a bitmap of height rows of rowBytes bytes (most significant bit
  // first, width valid pixels per row), pen at the left edge and the cell's top at row 0.
  void Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width, int height) const;

 private:
  struct Face;
  Face* face_;
};

}  // namespace qv
