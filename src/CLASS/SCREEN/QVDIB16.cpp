// QVDIB16: surface geometry and the .qvg decoder.
#include "CLASS/SCREEN/QVDIB16.h"

#include <cstring>

#include "CLASS/SYSTEM/LittleEndian.h"

namespace qv {

bool QVDIB16::SetGeometry(int32_t width, int32_t height, uint8_t alphaFlag) {
  pixels_ = nullptr;
  alpha_ = nullptr;
  alphaSize_ = 0;
  cells_.Clear();
  // Sizes past the largest picture (which no image, text or fill of a game reaches) would
  // overflow the byte counts, so they make the surface empty too.
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxImagePixels) {
    width_ = height_ = pitch_ = pitchPixels_ = sizeBytes_ = sizePixels_ = 0;
    hasAlpha_ = 0;
    return false;
  }
  width_ = width;
  height_ = height;
  hasAlpha_ = alphaFlag;
  pitch_ = (2 * width + 3) & ~3;
  pitchPixels_ = pitch_ / 2;
  sizeBytes_ = pitch_ * height;
  sizePixels_ = sizeBytes_ / 2;
  if (alphaFlag == 1) alphaSize_ = width * height;
  return true;
}

bool QVDIB16::QvgSize(const QVMemoryStream& stream, int32_t& width, int32_t& height, bool& alpha) {
  const int64_t size = stream.Size();
  const uint8_t* file = stream.Data();
  if (size < kQvgHeaderBytes || file[0] != kQvgMagic || file[1] > 1) return false;
  width = static_cast<int32_t>(ReadLe32(file + 4));
  height = static_cast<int32_t>(ReadLe32(file + 8));
  alpha = file[1] == 1;
  if (width <= 0 || height <= 0) return false;
  const int64_t planeBytes = int64_t{width} * height;
  return planeBytes <= kMaxImagePixels &&
         size >= kQvgHeaderBytes + kQvgPaletteBytes + planeBytes * (alpha ? 2 : 1);
}

int64_t QVDIB16::BytesFor(int32_t width, int32_t height, bool alpha) {
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxImagePixels) return 0;
  const int64_t pitch = (2 * int64_t{width} + 3) & ~int64_t{3};
  return pitch * height + (alpha ? int64_t{width} * height : 0);
}

bool QVDIB16::LoadFromStream(QVMemoryStream& stream) {
  stream.Seek(0, 0);
  const uint8_t* file = stream.Data();
  if (stream.Size() < kQvgHeaderBytes || file[0] != kQvgMagic) return false;
  const uint8_t type = file[1];
  if (type > 1) return true;
  int32_t width = 0;
  int32_t height = 0;
  bool alpha = false;
  if (!QvgSize(stream, width, height, alpha)) {
    // An announced size of 0 or less empties the surface; a size out of range or planes cut
    // short leave it as it was.
    if (width > 0 && height > 0) return false;
    Create(width, height, type);
    return true;
  }
  const int64_t planeBytes = int64_t{width} * height;
  Create(width, height, type);
  const uint8_t* red = file + kQvgHeaderBytes;
  const uint8_t* green = red + 256;
  const uint8_t* blue = green + 256;
  const uint8_t* index = blue + 256;
  uint16_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = PackRGB565(red[i], green[i], blue[i]);
  for (int32_t y = 0; y < height_; ++y) {
    uint16_t* row = PixelPtr(0, y);
    for (int32_t x = 0; x < width_; ++x) row[x] = palette[*index++];
  }
  if (type == 1 && alphaSize_ > 0) {
    std::memcpy(alpha_, blue + 256 + planeBytes, static_cast<size_t>(alphaSize_));
  }
  return true;
}

}  // namespace qv
