// FakeDecoder: a decoder table over made-up sounds whose every sample is known, and a record of
// the calls the channels make.
#pragma once

#include <cstdint>
#include <string>

#include "CLASS/SOUND/OggDecoder.h"

namespace qvtest {

// Frame i of a sound holds left + step * i and right + step * i, kept to 16 bits by wrapping.
struct FakeSound {
  int channels = 2;
  int frames = 0;
  int left = 1000;
  int right = -1000;
  int step = 0;
  int perCall = 0;  // frames one Decode delivers; 0 for the most the bound allows
  int endCode = -1;
};

int16_t FakeSample(const FakeSound& sound, int frame, int side);

class FakeDecoder {
 public:
  // A sound that OpenOggFile finds under path, and OpenOggPakFile as "archive|entry".
  static void Define(const std::string& path, const FakeSound& sound);
  // Forgets every sound and count.
  static void Reset();
  static const qv::OggDecoder& Table();
  static int Rewinds(int channel);
  static int Decodes(int channel);
  static int Inits();
  static int Exits();
  static bool failRewind;
};

}  // namespace qvtest
