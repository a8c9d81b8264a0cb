// The samples of a captured 16-bit WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

// The interleaved samples of the "data" chunk of a 16-bit WAV file's bytes; empty when the bytes
// are not a RIFF WAVE file or have no data chunk.
std::vector<int16_t> WavSamples(const std::string& bytes);

}  // namespace qvtest
