// PictureScaler: the 640x480 picture, widened to XRGB8888, scaled on the processor to any size
// through a filter, for renderers that draw in memory; separable, with each output column's and
// row's two source pixels and weight worked out once per size.
#pragma once

#include <cstdint>
#include <vector>

#include "PLATFORM/PictureFilter.h"

namespace qv {

class PictureScaler {
 public:
  // Sets the output size and filter; the tables are made again only when they change, and then
  // true: the whole output is to be scaled again.
  bool SetUp(int sourceWidth, int sourceHeight, int width, int height, PictureFilter filter);
  // Writes the output rows whose source rows meet rows [firstRow, endRow) of the source (pitch in
  // pixels) into out (pitch in bytes).
  void Scale(const uint32_t* source, int sourcePitch, int firstRow, int endRow, uint8_t* out,
             int outPitch);
  // The same from RGB565 pixels, each source row widened as it is used: the same output as
  // Scale of the widened picture, without a pass over a widened copy.
  void Scale(const uint16_t* source, int sourcePitch, int firstRow, int endRow, uint8_t* out,
             int outPitch);

  // One output column's or row's two source pixels and the weight of the second, 0 ... 255.
  struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;
  };
  // The taps of an output of size pixels from a source of sourceSize through the filter.
  static std::vector<Tap> Taps(int sourceSize, int size, PictureFilter filter);
  // Blend of each pixel of a and b into out, eight at a time where SSE2 is there.
  static void BlendRow(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t weight);
  // The blend of two XRGB8888 pixels, weight 0 ... 255 of b.
  static uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t rb = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8 & 0xFF00FF;
    const uint32_t g = ((a & 0xFF00) * keep + (b & 0xFF00) * weight) >> 8 & 0xFF00;
    return rb | g;
  }

 private:
  // The source row horizontally scaled into row.
  void ScaleRow(const uint32_t* source, uint32_t* row) const;
  // Scale, with rowAt(y, into) scaling source row y into a row of the output's width.
  template <typename RowAt>
  void ScaleRows(const RowAt& rowAt, int firstRow, int endRow, uint8_t* out, int outPitch);

  int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
  PictureFilter filter_ = PictureFilter::Sharp;
  std::vector<Tap> columns_, rows_;
  int wholeColumns_ = 0;  // k when every source column becomes k output columns as they are; else 0
  std::vector<uint32_t> first_, second_;  // scaled source rows, kept while they are used
  int firstRow_ = -1, secondRow_ = -1;    // which
  std::vector<uint32_t> widened_;         // an RGB565 source row widened
};

}  // namespace qv
