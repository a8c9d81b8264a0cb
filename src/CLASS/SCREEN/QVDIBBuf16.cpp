// QVDIBBuf16: reshaping with block reuse.
#include "CLASS/SCREEN/QVDIBBuf16.h"

#include <cstring>

namespace qv {

// Shapes a surface over two heap blocks that are replaced only when too small. SetGeometry fixes
// the sizes first, the blocks are then grown and cleared, and SetPlanes publishes their addresses
// last.
void QVDIBBuf16::Create(int32_t width, int32_t height, uint8_t alphaFlag) {
  if (!SetGeometry(width, height, alphaFlag)) return;
  if (pixelCapacity_ < SizeBytes()) {
    // The old block goes before the new one is requested, so both are never held at once.
    pixelBlock_.reset();
    pixelBlock_.reset(static_cast<uint16_t*>(
        ::operator new[](static_cast<size_t>(SizeBytes()), kPixelAlignment)));
    pixelCapacity_ = SizeBytes();
  }
  std::memset(pixelBlock_.get(), 0, static_cast<size_t>(SizeBytes()));
  uint8_t* alpha = nullptr;
  if (alphaFlag == 1) {
    if (alphaCapacity_ < AlphaSize()) {
      alphaBlock_.reset();
      // Left uninitialised (set just below); emscripten's libc++ lacks make_unique_for_overwrite.
      alphaBlock_.reset(new uint8_t[static_cast<size_t>(AlphaSize())]);
      alphaCapacity_ = AlphaSize();
    }
    alpha = alphaBlock_.get();
    std::memset(alpha, 255, static_cast<size_t>(AlphaSize()));
  }
  SetPlanes(pixelBlock_.get(), alpha);
}

}  // namespace qv
