// Fuzzes the Ogg decoder on damaged streams, each opened, decoded to its end within a bound,
// rewound and decoded again.
//
// The streams are near real ones: the input picks a made tone (channels, rate, length, a cut)
// and then overwrites bytes of it, so damage reaches deep into the pages and packets.
#include <cstdint>
#include <map>
#include <vector>

#include "CLASS/SOUND/OggDecoder.h"
#include "DecodeStream.h"
#include "SOUND/OggMaker.h"

namespace {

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

  qvfuzz::OpenAndDecode(data[0] % qv::kOggStreams, bytes);
  return 0;
}
