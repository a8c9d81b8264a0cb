// Fuzz target: the PNG reader on arbitrary files, with the size check before it decodes. Built
// twice: as "png" over the Linux build's libpng, and as "stb_image" over the stb_image reader of
// the Windows and web builds, which, being a header, is instrumented with our code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PLATFORM/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv::RgbaImage image;
  // A limit that lets real pictures through but keeps claimed sizes within the fuzzer's memory.
  if (!qv::ReadPngFromMemory(data, size, image, int64_t{4096} * 4096)) return 0;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    std::abort();
  }
  return 0;
}
