// The samples of a captured 16-bit WAV file.
#include "support/WavSamples.h"

#include <algorithm>
#include <cstring>

namespace qvtest {

std::vector<int16_t> WavSamples(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return {};
  }
  // Starts past the 12-byte RIFF header; at + 8 keeps a chunk's id and size field inside the
  // bytes.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      // A size larger than what is left is cut to the bytes present, and halving drops an odd last
      // byte.
      const size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
      std::vector<int16_t> samples(n);
      std::memcpy(samples.data(), bytes.data() + at + 8, n * 2);
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

}  // namespace qvtest
