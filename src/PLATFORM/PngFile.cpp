// What both hosts' PNG readers and writers share: reading the file whole, the size checks before
// decoding and before writing, and RGB565 pictures widened to RGBA for the writer.
#include "PLATFORM/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/SafeFile.h"

namespace qv {

namespace {

// Deflate expands at most about 1032-fold, and every row holds a filter byte and at least one
// byte of pixels per eight columns: a file too small for that cannot hold the picture it claims.
constexpr uint64_t kMaxDeflateRatio = 1032;

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* file = OpenResolvedPath(path, "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

bool ReadPng(const std::string& path, RgbaImage& out, int64_t maxPixels) {
  std::vector<uint8_t> bytes;
  return ReadWhole(path, bytes) && !bytes.empty() &&
         ReadPngFromMemory(bytes.data(), bytes.size(), out, maxPixels);
}

bool PngSizeFits(uint64_t width, uint64_t height, size_t fileSize, int64_t maxPixels) {
  if (width == 0 || height == 0 || width * height > static_cast<uint64_t>(maxPixels)) return false;
  const uint64_t leastRaw = height * (1 + (width + 7) / 8);
  return leastRaw <= uint64_t{fileSize} * kMaxDeflateRatio;
}

bool PngChunksFit(const uint8_t* data, size_t size) {
  constexpr size_t kSignature = 8;
  constexpr size_t kChunkFrame = 12;  // length, type, checksum
  size_t at = kSignature;
  bool imageDataSeen = false;
  while (at < size) {
    if (size - at < kChunkFrame) return false;
    const size_t length = size_t{data[at]} << 24 | size_t{data[at + 1]} << 16 |
                          size_t{data[at + 2]} << 8 | size_t{data[at + 3]};
    if (length > size - at - kChunkFrame) return false;
    if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
      if (!imageDataSeen && length == 0) return false;
      imageDataSeen = true;
    }
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += kChunkFrame + length;
  }
  return false;
}

bool WritePng(const std::string& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() !=
          static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    errno = EINVAL;
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, bytes)) {
    errno = ENOMEM;
    return false;
  }
  return WriteHostFileSafely(path, bytes.data(), bytes.size());
}

bool WriteRgb565Png(const std::string& path, const uint16_t* pixels, int pitch, int width,
                    int height) {
  RgbaImage rgba;
  rgba.width = width;
  rgba.height = height;
  rgba.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* out = rgba.pixels.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint16_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(pitch) + x];
      const uint8_t r = static_cast<uint8_t>((p >> 11) & 0x1F);
      const uint8_t g = static_cast<uint8_t>((p >> 5) & 0x3F);
      const uint8_t b = static_cast<uint8_t>(p & 0x1F);
      *out++ = static_cast<uint8_t>((r << 3) | (r >> 2));
      *out++ = static_cast<uint8_t>((g << 2) | (g >> 4));
      *out++ = static_cast<uint8_t>((b << 3) | (b >> 2));
      *out++ = 255;
    }
  }
  return WritePng(path, rgba);
}

}  // namespace qv
