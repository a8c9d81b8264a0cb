// PNG files through libpng's simplified interface, read from and written to memory.
#include <png.h>

#include <cstring>

#include "PLATFORM/PngFile.h"

namespace qv {

// Decodes a PNG held in memory into 8-bit RGBA and encodes such an image back, both through
// libpng's png_image control structure. Reading goes from the header to the size check and only
// then to the pixel buffer, so a refused picture costs no large allocation. The caller's image is
// written only after the decode has succeeded.
bool ReadPngFromMemory(const uint8_t* data, size_t size, RgbaImage& out, int64_t maxPixels) {
  if (!PngChunksFit(data, size)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) return false;
  image.format = PNG_FORMAT_RGBA;
  if (!PngSizeFits(image.width, image.height, size, maxPixels)) {
    // The begin call left libpng's reading state allocated; leaving without the finish call means
    // releasing it here.
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(pixels);
  return true;
}

bool EncodePng(const RgbaImage& rgba, std::vector<uint8_t>& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(rgba.width);
  image.height = static_cast<png_uint_32>(rgba.height);
  image.format = PNG_FORMAT_RGBA;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  // A null buffer makes libpng store the needed byte count in size. The row stride of 0 means rows
  // without padding, so rgba.pixels must hold width * height * 4 bytes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.pixels.data(), 0, nullptr) == 0) {
    return false;
  }
  bytes.resize(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.pixels.data(), 0, nullptr) ==
      0) {
    return false;
  }
  bytes.resize(size);
  return true;
}

}  // namespace qv
