// OggMaker: Ogg Vorbis sine tones made at run time with libvorbisenc, for the sound tests.
#pragma once

#include <cstdint>
#include <vector>

namespace qvtest {

struct Tone {
  int rate = 44100;
  int channels = 2;
  int frames = 44100;
  double leftHz = 440;   // the only tone of a mono stream
  double rightHz = 660;  // channel c above 1 sounds rightHz + 400 * (c - 1)
  double amplitude = 0.5;
  int serial = 1234;  // links of a chained file need serial numbers of their own
};

double ChannelHz(const Tone& tone, int channel);

// The whole Ogg file of the tone.
std::vector<uint8_t> MakeOgg(const Tone& tone);

// Zero crossings per second of one channel of interleaved samples (about twice the frequency of
// a sine).
double CrossingsPerSecond(const std::vector<int16_t>& samples, int channels, int channel,
                          int rate = 44100);
// Amplitude (full scale 1) of the sine at hz in one channel, by the Goertzel filter; exact for
// frequencies with a whole number of periods in the samples.
double ToneLevel(const std::vector<int16_t>& samples, int channels, int channel, double hz,
                 int rate = 44100);
// Root mean square of one channel.
double Rms(const std::vector<int16_t>& samples, int channels, int channel);

}  // namespace qvtest
