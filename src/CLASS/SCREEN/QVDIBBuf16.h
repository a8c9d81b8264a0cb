// QVDIBBuf16: a surface on plain heap blocks that grow but never shrink.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "CLASS/SCREEN/QVDIB16.h"

namespace qv {

// Every buffer, sprite image and user-interface image. Re-creating at a size it has held before
// allocates nothing; the alpha block survives a Create without alpha for a later one with it.
class QVDIBBuf16 : public QVDIB16 {
 public:
  void Create(int32_t width, int32_t height, uint8_t alphaFlag) override;

  // Bytes allocated in each block.
  int32_t PixelCapacity() const { return pixelCapacity_; }
  int32_t AlphaCapacity() const { return alphaCapacity_; }

  // Pixel blocks start on a cache line, so that the vector loads of the SIMD kernels split as few
  // lines as the rows' pitch allows (none for frame-wide rows).
  static constexpr std::align_val_t kPixelAlignment{64};

 private:
  struct PixelFree {
    void operator()(uint16_t* p) const { ::operator delete[](p, kPixelAlignment); }
  };
  std::unique_ptr<uint16_t[], PixelFree> pixelBlock_;
  std::unique_ptr<uint8_t[]> alphaBlock_;
  int32_t pixelCapacity_ = 0;
  int32_t alphaCapacity_ = 0;
};

}  // namespace qv
