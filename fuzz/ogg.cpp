// Fuzzes the Ogg decoder on damaged streams, each opened, decoded to its end within a bound,
// rewound and decoded again.
//
// The streams are near real ones: the input picks a made tone (channels, rate, length, a cut)
// and then overwrites bytes of it, so damage reaches deep into the pages and packets.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CLASS/SOUND/OggDecoder.h"
#include "SOUND/OggMaker.h"

namespace {

// A name of its own for the process; the file is removed as soon as the stream has it open, so
// nothing is left behind however the run ends.
const std::string& StreamPath() {
  static const std::string path = [] {
    std::string tmpl = "/tmp/qvfuzz-ogg-XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) std::abort();
    close(fd);
    return tmpl;
  }();
  return path;
}

const std::vector<uint8_t>& Base(int channels, int rate, int frames) {
  static std::map<int, std::vector<uint8_t>> made;
  const int key = (channels * 100000 + rate) * 8 + frames / 2000;
  auto found = made.find(key);
  if (found == made.end()) {
    qvtest::Tone tone;
    tone.channels = channels;
    tone.rate = rate;
    tone.frames = frames;
    found = made.emplace(key, qvtest::MakeOgg(tone)).first;
  }
  return found->second;
}

// Decodes until the end or a bound of calls; returns the frames.
int DecodeSome(int channel) {
  static int16_t buffer[qv::kDecodeMaxMonoSamples];
  int frames = 0;
  for (int call = 0; call < 400; ++call) {
    const int n = qv::Decode(channel, buffer);
    if (n < 0) break;
    if (n >
        (qv::GetChannels(channel) == 1 ? qv::kDecodeMaxMonoSamples : qv::kDecodeMaxStereoFrames)) {
      std::abort();  // past the per-call bound
    }
    frames += n;
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const int kRates[] = {44100, 22050, 8000, 48000};
  const int channels = 1 + data[0] % 3;
  const int rate = kRates[data[1] % 4];
  const int frames = 500 + 2000 * (data[2] % 8);
  std::vector<uint8_t> bytes = Base(channels, rate, frames);
  const size_t keep = bytes.size() - bytes.size() * (data[3] % 4) / 8;  // up to 3/8 cut off
  bytes.resize(keep);
  for (size_t i = 4; i + 2 < size; i += 3) {
    bytes[(data[i] | size_t{data[i + 1]} << 8) % bytes.size()] = data[i + 2];
  }

  const std::string& path = StreamPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);

  static bool initialised = false;
  if (!initialised) qv::InitOgg();
  initialised = true;
  const int channel = data[0] % qv::kOggStreams;
  const int opened = qv::OpenOggFile(channel, path.c_str());
  std::remove(path.c_str());
  if (opened == 0) return 0;
  DecodeSome(channel);
  if (qv::Rewind(channel) != 0) DecodeSome(channel);
  return 0;
}
