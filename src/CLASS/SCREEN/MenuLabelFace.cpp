// The drawn menu bar's labels in the menu's Gothic.
#include "CLASS/SCREEN/MenuLabelFace.h"

namespace qv {

bool MenuLabelFace::Open(int cellPixels) { return glyphs_.Open("MS UI Gothic", cellPixels, false); }

void MenuLabelFace::Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width,
                           int height) const {
  glyphs_.Render(codePoint, bits, rowBytes, width, height);
}

}  // namespace qv
