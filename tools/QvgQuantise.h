// The palette of a picture of more than 256 colours, for qvtool qvg.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtool {

// A palette and one index per pixel.
struct Indexed {
  uint8_t palette[3][256] = {};  // red, green, blue levels
  std::vector<uint8_t> indexes;
};

// Quantises RGBA pixels (alpha ignored) to at most 256 colours; false with a message in error
// when the host's quantiser cannot.
[[nodiscard]] bool Quantise(std::vector<uint8_t>& rgb, int width, int height, Indexed& out,
                            std::string& error);

}  // namespace qvtool
