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

// False when the file is missing or not a PNG.
[[nodiscard]] bool ReadPng(const std::string& path, RgbaImage& out);
[[nodiscard]] bool WritePng(const std::string& path, const RgbaImage& image);
// Writes an RGB565 picture (pitch in pixels) as an opaque PNG, each channel widened by bit
// replication so that full intensity stays 255.
[[nodiscard]] bool WriteRgb565Png(const std::string& path, const uint16_t* pixels, int pitch,
                                  int width, int height);

}  // namespace qv
