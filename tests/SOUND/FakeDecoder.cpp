// FakeDecoder: five streams that read frames off a FakeSound.
#include "FakeDecoder.h"

#include <algorithm>
#include <map>

namespace qvtest {
namespace {

// Each stream holds its own copy of a sound and the next frame to deliver. Define fills a map of
// sounds by key, opening looks a key up there, and Decode computes samples with FakeSample instead
// of reading data. The functions are handed out as a decoder table, so code under test calls them
// like a real decoder while the test reads the counters. All of this is static state shared
// between tests, so Reset has to run to separate them.
struct Stream {
  bool open = false;
  FakeSound sound;
  int next = 0;
  int rewinds = 0;
  int decodes = 0;
};

std::map<std::string, FakeSound>& Sounds() {
  static std::map<std::string, FakeSound> sounds;
  return sounds;
}
Stream streams[qv::kOggStreams];
int inits = 0;
int exits = 0;

Stream* At(int channel) {
  return channel >= 0 && channel < qv::kOggStreams ? &streams[channel] : nullptr;
}

int Open(int channel, const std::string& key) {
  Stream* s = At(channel);
  if (s == nullptr) return 0;
  // Closed before the lookup, so a failed open does not leave the previous sound playable.
  s->open = false;
  const auto found = Sounds().find(key);
  if (found == Sounds().end()) return 0;
  s->open = true;
  // A copy: a later Define of the same key does not change a stream already open. The counters are
  // kept across opens.
  s->sound = found->second;
  s->next = 0;
  return 1;
}

void Init() { ++inits; }
void Exit() { ++exits; }
int OpenFile(int channel, const char* path) { return Open(channel, path); }
int OpenPak(int channel, const char* archive, const char* entry) {
  return Open(channel, std::string(archive) + "|" + entry);
}
int Rewind(int channel) {
  Stream* s = At(channel);
  if (s == nullptr || !s->open) return 0;
  // Counted before the failure switch, so refused rewinds show up too; they leave the position
  // alone.
  ++s->rewinds;
  if (FakeDecoder::failRewind) return 0;
  s->next = 0;
  return 1;
}
int Channels(int channel) {
  const Stream* s = At(channel);
  return s != nullptr && s->open ? s->sound.channels : 0;
}
int Decode(int channel, int16_t* samples) {
  Stream* s = At(channel);
  if (s == nullptr || !s->open) return -1;
  // The call that returns endCode is counted as well.
  ++s->decodes;
  const FakeSound& sound = s->sound;
  if (s->next >= sound.frames) return sound.endCode;
  const int bound = sound.channels == 1 ? qv::kDecodeMaxMonoSamples : qv::kDecodeMaxStereoFrames;
  // With perCall 100 and 250 frames, the calls return 100, 100 and 50, and the next one endCode.
  const int n = std::min(sound.perCall > 0 ? sound.perCall : bound, sound.frames - s->next);
  for (int i = 0; i < n; ++i) {
    for (int side = 0; side < sound.channels; ++side) {
      *samples++ = FakeSample(sound, s->next + i, side);
    }
  }
  s->next += n;
  return n;
}

}  // namespace

bool FakeDecoder::failRewind = false;

int16_t FakeSample(const FakeSound& sound, int frame, int side) {
  const int base = side == 0 ? sound.left : sound.right;
  // Going through uint16_t wraps the value: 1000 + 1000 * 32 = 33000 becomes -32536.
  return static_cast<int16_t>(static_cast<uint16_t>(base + sound.step * frame));
}

void FakeDecoder::Define(const std::string& path, const FakeSound& sound) {
  Sounds()[path] = sound;
}

void FakeDecoder::Reset() {
  Sounds().clear();
  for (Stream& s : streams) s = Stream();
  inits = exits = 0;
  failRewind = false;
}

const qv::OggDecoder& FakeDecoder::Table() {
  static const qv::OggDecoder table{&Init, &Exit, &OpenFile, &OpenPak, &Rewind, &Channels, &Decode};
  return table;
}

// The channel is not range-checked here, unlike in At.
int FakeDecoder::Rewinds(int channel) { return streams[channel].rewinds; }
int FakeDecoder::Decodes(int channel) { return streams[channel].decodes; }
int FakeDecoder::Inits() { return inits; }
int FakeDecoder::Exits() { return exits; }

}  // namespace qvtest
