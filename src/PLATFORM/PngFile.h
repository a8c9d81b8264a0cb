// Reading and writing PNG files as 8-bit RGBA or RGB565 pictures (screenshots, goldens, tools).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom, R G B A
};

// The largest picture the readers decode, in pixels: 16384 x 16384.
inline constexpr int64_t kMaxPngPixels = int64_t{16384} * 16384;

// False when the file is missing or not a PNG, or when its header claims more than maxPixels
// pixels or more rows than its compressed data could hold; the size is checked before the
// picture's memory is taken.
[[nodiscard]] bool ReadPng(const std::string& path, RgbaImage& out,
                           int64_t maxPixels = kMaxPngPixels);
// The same for a PNG held in memory.
[[nodiscard]] bool ReadPngFromMemory(const uint8_t* data, size_t size, RgbaImage& out,
                                     int64_t maxPixels = kMaxPngPixels);
// The check the readers make of a header's size before they decode (a header of zero width or
// height fails it too).
[[nodiscard]] bool PngSizeFits(uint64_t width, uint64_t height, size_t fileSize, int64_t maxPixels);
// The check the readers make of a file's chunks before they decode: each chunk's length fits
// in what follows it (a decoder takes memory by the length a chunk claims), and the first image
// data chunk is not empty (one decoder copies it into memory it has not taken yet).
[[nodiscard]] bool PngChunksFit(const uint8_t* data, size_t size);
// False when the picture's pixels do not fill its size, or when the file cannot be written. The
// file is replaced whole (a temporary file renamed into place, a link at path replaced rather
// than followed), so that it is never left torn; errno tells why a write failed.
[[nodiscard]] bool WritePng(const std::string& path, const RgbaImage& image);
// Each host's half of WritePng: the PNG file's bytes for a picture whose pixels fill its size.
[[nodiscard]] bool EncodePng(const RgbaImage& image, std::vector<uint8_t>& bytes);
// Writes an RGB565 picture (pitch in pixels) as an opaque PNG, each channel widened by bit
// replication so that full intensity stays 255.
[[nodiscard]] bool WriteRgb565Png(const std::string& path, const uint16_t* pixels, int pitch,
                                  int width, int height);

}  // namespace qv
