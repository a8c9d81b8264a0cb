// LabelFace: the text face a backend draws its own labels with (the drawn menu bar). The
// engine's text code provides one and the program hands it to the backend, so that no backend
// includes a media header.
#pragma once

#include <cstdint>

namespace qv {

class LabelFace {
 public:
  virtual ~LabelFace() = default;

  // Opens the face so that its cell is cellPixels high; false when no font file can be opened,
  // and the face then draws nothing.
  [[nodiscard]] virtual bool Open(int cellPixels) = 0;
  // ORs the monochrome glyph into a bitmap of height rows of rowBytes bytes (most significant bit
  // first, width valid pixels per row), pen at the left edge and the cell's top at row 0.
  virtual void Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width,
                      int height) const = 0;
};

}  // namespace qv
