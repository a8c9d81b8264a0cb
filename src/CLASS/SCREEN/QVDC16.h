// QVDC16: the screen surface, whose pixels the platform presents.
#pragma once

#include <cstdint>
#include <memory>

#include "CLASS/SCREEN/QVDIB16.h"

namespace qv {

// Never has an alpha plane. Every Create replaces the pixel memory, so whoever hands the
// pixels to the presenter hands them again after a Create.
class QVDC16 : public QVDIB16 {
 public:
  void Create(int32_t width, int32_t height, uint8_t alphaFlag) override;

 private:
  std::unique_ptr<uint16_t[]> bits_;
};

}  // namespace qv
