// MenuLabelFace: the label face of a drawn menu bar, the desktop menu's Gothic through a
// GlyphFace.
#pragma once

#include "CLASS/SCREEN/GlyphFace.h"
#include "PLATFORM/LabelFace.h"

namespace qv {

class MenuLabelFace final : public LabelFace {
 public:
  [[nodiscard]] bool Open(int cellPixels) override;
  void Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width,
              int height) const override;

 private:
  GlyphFace glyphs_;
};

}  // namespace qv
