// What the Ogg fuzz targets share: a private file per process for the stream, and decoding an
// opened stream to its end within a bound of calls, rewound and decoded again.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CLASS/SOUND/OggDecoder.h"

namespace qvfuzz {

// Writes the bytes to the process's own file and returns its path; the caller removes the file
// as soon as a stream has it open, so nothing is left behind however the run ends.
inline const std::string& WriteStreamFile(const std::vector<uint8_t>& bytes) {
  static const std::string path = [] {
    std::string tmpl = "/tmp/qvfuzz-ogg-XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) std::abort();
    close(fd);
    return tmpl;
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
  return path;
}

// Decodes until the end or a bound of calls, aborting on a call that writes past its bound.
inline void DecodeSome(int channel) {
  static int16_t buffer[qv::kDecodeMaxMonoSamples];
  for (int call = 0; call < 400; ++call) {
    const int n = qv::Decode(channel, buffer);
    if (n < 0) break;
    if (n >
        (qv::GetChannels(channel) == 1 ? qv::kDecodeMaxMonoSamples : qv::kDecodeMaxStereoFrames)) {
      std::abort();
    }
  }
}

// Opens the stream in the file as the channel and decodes it twice; false when it did not open.
inline bool OpenAndDecode(int channel, const std::vector<uint8_t>& bytes) {
  static bool initialised = false;
  if (!initialised) qv::InitOgg();
  initialised = true;
  const std::string& path = WriteStreamFile(bytes);
  const int opened = qv::OpenOggFile(channel, path.c_str());
  std::remove(path.c_str());
  if (opened == 0) return false;
  DecodeSome(channel);
  if (qv::Rewind(channel) != 0) DecodeSome(channel);
  return true;
}

}  // namespace qvfuzz
