// PNG files through stb_image and stb_image_write, in memory.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "PLATFORM/PngFile.h"

namespace qv {

namespace {

// Decodes and encodes PNG data in memory with stb. Reading checks the dimensions from the header
// before the full decode, then copies the pixels into the caller's image. Writing has stb hand its
// output to AppendBytes, which adds each piece to the vector passed as context.
void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* from = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}

}  // namespace

bool ReadPngFromMemory(const uint8_t* data, size_t size, RgbaImage& out, int64_t maxPixels) {
  // stb takes the length as an int, so a size above 2^31 - 1 would not survive the cast below.
  if (size > 0x7FFFFFFF || !PngChunksFit(data, size)) return false;
  int width = 0;
  int height = 0;
  int channels = 0;
  const int length = static_cast<int>(size);
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0 || width <= 0 ||
      height <= 0 ||
      !PngSizeFits(static_cast<uint64_t>(width), static_cast<uint64_t>(height), size, maxPixels)) {
    return false;
  }
  // The 4 asks for RGBA whatever the file holds, which the copy below counts on; channels receives
  // the file's own number.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (pixels == nullptr) return false;
  out.width = width;
  out.height = height;
  out.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // The buffer is stb's own allocation and must go back through stb.
  stbi_image_free(pixels);
  return true;
}

bool EncodePng(const RgbaImage& rgba, std::vector<uint8_t>& bytes) {
  // The callback only appends, so old contents would end up in front of the PNG.
  bytes.clear();
  return stbi_write_png_to_func(&AppendBytes, &bytes, rgba.width, rgba.height, 4,
                                rgba.pixels.data(), rgba.width * 4) != 0 &&
         !bytes.empty();
}

}  // namespace qv
