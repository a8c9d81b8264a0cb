// The backends' label face: a GlyphFace opened at the menu's Gothic.
#include "PLATFORM/LabelFace.h"

#include "CLASS/SCREEN/GlyphFace.h"

namespace qv {

struct LabelFace::Face {
  GlyphFace glyphs;
};

LabelFace::LabelFace() : face_(new Face) {}

LabelFace::~LabelFace() { delete face_; }

bool LabelFace::Open(int cellPixels) {
  return face_->glyphs.Open("MS UI Gothic", cellPixels, false);
}

void LabelFace::Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width,
                       int height) const {
  face_->glyphs.Render(codePoint, bits, rowBytes, width, height);
}

}  // namespace qv
