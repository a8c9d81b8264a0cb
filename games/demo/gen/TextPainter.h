// TextPainter: draws UTF-8 text onto a canvas with the Japanese Gothic face, anti-aliased.
#pragma once

#include <string>

#include "Canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace qv::demo {

class TextPainter {
 public:
  TextPainter() = default;
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Finds IPAGothic through fontconfig and opens it. False, with a message in error, when the
  // face is not installed or cannot be read.
  [[nodiscard]] bool Open(std::string& error);

  // Advance width in pixels of the text at the pixel size.
  float Width(const std::string& utf8, int pixelSize);
  // Draws the text with its baseline starting at (x, baseline).
  void Draw(Canvas& canvas, const std::string& utf8, float x, float baseline, int pixelSize,
            const Colour& colour);
  // Draws the text centred on cx.
  void DrawCentred(Canvas& canvas, const std::string& utf8, float cx, float baseline, int pixelSize,
                   const Colour& colour);

 private:
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

}  // namespace qv::demo
