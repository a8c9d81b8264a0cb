// QVDC16: the presentable surface.
#include "CLASS/SCREEN/QVDC16.h"

namespace qv {

void QVDC16::Create(int32_t width, int32_t height, uint8_t /*alphaFlag*/) {
  bits_.reset();
  if (!SetGeometry(width, height, 0)) return;
  bits_ = std::make_unique<uint16_t[]>(static_cast<size_t>(SizePixels()));  // black
  SetPlanes(bits_.get(), nullptr);
}

}  // namespace qv
