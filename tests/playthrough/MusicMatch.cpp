// Telling which of a game's songs sounds in a stretch of captured sound.
#include "MusicMatch.h"

#include <cmath>
#include <string>

#include "CLASS/SOUND/OggDecoder.h"

namespace qvtest {

namespace {

constexpr uint64_t kRate = 44100;
constexpr uint32_t kBufferMs = 250;

// Multiplying before dividing keeps the fraction of a second: 250 ms gives 250 * 44100 / 1000 =
// 11025 frames.
uint64_t FrameAt(uint64_t ms) { return ms * kRate / 1000; }

}  // namespace

Mono MonoOf(const std::vector<int16_t>& stereo) {
  Mono mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) {
    // Dividing the sum by 65536 takes the mean and scales by 32768 in one step, so -32768 on both
    // sides gives -1.
    mono[i] = (static_cast<float>(stereo[2 * i]) + stereo[2 * i + 1]) / 65536.0f;
  }
  return mono;
}

double Presence(const Mono& capture, const Mono& song, uint32_t startMs, uint32_t fromMs,
                uint32_t ms) {
  const uint64_t from = FrameAt(fromMs);
  const uint64_t n = FrameAt(ms);
  // The device takes the first samples at the next buffer boundary and plays them one buffer on.
  const uint64_t begins = FrameAt((startMs + kBufferMs - 1) / kBufferMs * kBufferMs + kBufferMs);
  // A song started at 7700 ms is rounded up to 7750 and begins at 8000. The checks also guard what
  // follows: the subtraction is unsigned and would wrap before the beginning, and a song of at
  // least n > 0 samples is never empty in the modulo.
  if (n == 0 || song.size() < n || from < begins || from + n > capture.size()) return 0;
  const uint64_t into = (from - begins) % song.size();
  double cs = 0, ss = 0;
  for (uint64_t i = 0; i < n; ++i) {
    const double s = song[(into + i) % song.size()];
    cs += capture[from + i] * s;
    ss += s * s;
  }
  return ss > 0 ? cs / ss : 0;
}

const Mono& Songs::Song(int n) {
  const auto found = songs_.find(n);
  if (found != songs_.end()) return found->second;
  // The empty entry goes in before decoding, so a song that cannot be opened is not tried again.
  // Map references stay valid as later songs are added.
  Mono& song = songs_[n];
  const std::string archive = (folder_ / "Bgm.pak").string();
  const std::string entry = std::to_string(n) + ".ogg";
  qv::InitOgg();
  if (qv::OpenOggPakFile(0, archive.c_str(), entry.c_str()) != 0) {
    const bool stereo = qv::GetChannels(0) == 2;
    std::vector<int16_t> samples;
    std::vector<int16_t> block(qv::kDecodeMaxMonoSamples);
    // Only a negative result ends the loop. The count is per channel, and a mono sample is written
    // twice because MonoOf expects pairs.
    for (int got; (got = qv::Decode(0, block.data())) >= 0;) {
      for (int i = 0; i < got; ++i) {
        samples.push_back(block[stereo ? 2 * i : i]);
        samples.push_back(block[stereo ? 2 * i + 1 : i]);
      }
    }
    song = MonoOf(samples);
  }
  qv::ExitOgg();
  return song;
}

}  // namespace qvtest
