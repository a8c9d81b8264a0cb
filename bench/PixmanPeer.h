// pixman's OVER of a premultiplied a8r8g8b8 picture onto an r5g6b5 one: the blends' peer.
#pragma once

#include <pixman.h>

#include <cstdint>

namespace qvbench {

// Wraps two pixel arrays of the caller as pixman images, without copying, and blends the first
// onto the second in place, so both arrays must outlive the object.
class PixmanOver {
 public:
  // Strides are in bytes and pixman wants multiples of 4, so width must be even for the 16-bit
  // picture.
  PixmanOver(uint32_t* argb, uint16_t* rgb565, int width, int height)
      : width_(width),
        height_(height),
        src_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, argb, width * 4)),
        dst_(pixman_image_create_bits(PIXMAN_r5g6b5, width, height,
                                      reinterpret_cast<uint32_t*>(rgb565), width * 2)) {}
  ~PixmanOver() {
    pixman_image_unref(src_);
    pixman_image_unref(dst_);
  }
  PixmanOver(const PixmanOver&) = delete;
  PixmanOver& operator=(const PixmanOver&) = delete;

  void Draw() {
    pixman_image_composite32(PIXMAN_OP_OVER, src_, nullptr, dst_, 0, 0, 0, 0, 0, 0, width_,
                             height_);
  }

 private:
  int width_, height_;
  pixman_image_t* src_;
  pixman_image_t* dst_;
};

}  // namespace qvbench
