// OggMaker: sine tones through qvtool's encoder, at its fixed quality and the tone's serial
// number, so each run makes the same bytes.
#include "OggMaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "OggEncode.h"

namespace qvtest {

double ChannelHz(const Tone& tone, int channel) {
  // With the default tone channel 1 gives 660 Hz, channel 2 gives 1060 Hz and channel 3 gives 1460
  // Hz.
  return channel == 0 ? tone.leftHz : tone.rightHz + 400 * (channel - 1);
}

std::vector<uint8_t> MakeOgg(const Tone& tone) {
  return qvtool::EncodeOggVorbis(
      tone.channels, tone.rate, tone.frames, tone.serial, [&tone](int channel, int frame) {
        // Time is computed from the frame number instead of being summed up, so rounding errors do
        // not grow over a long tone.
        const double t = static_cast<double>(frame) / tone.rate;
        return static_cast<float>(tone.amplitude *
                                  std::sin(2 * std::numbers::pi * ChannelHz(tone, channel) * t));
      });
}

double CrossingsPerSecond(const std::vector<int16_t>& samples, int channels, int channel,
                          int rate) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  // Fewer than two frames hold no pair to compare, and returning here also avoids a division by
  // zero.
  if (frames < 2) return 0;
  int crossings = 0;
  for (size_t i = 1; i < frames; ++i) {
    const int a = samples[(i - 1) * channels + channel];
    const int b = samples[i * channels + channel];
    // Zero counts as positive, so silence has no crossings and a wave that touches zero from above
    // is not counted.
    if ((a < 0) != (b < 0)) ++crossings;
  }
  return crossings * static_cast<double>(rate) / static_cast<double>(frames);
}

double ToneLevel(const std::vector<int16_t>& samples, int channels, int channel, double hz,
                 int rate) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  if (frames == 0) return 0;
  const double coeff = 2 * std::cos(2 * std::numbers::pi * hz / rate);
  double s1 = 0;
  double s2 = 0;
  for (size_t i = 0; i < frames; ++i) {
    // Runs a two-term resonator tuned to hz over the samples, scaled to full scale 1.
    const double s0 = samples[i * channels + channel] / 32768.0 + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // The final state gives the squared magnitude of that frequency. A sine of amplitude A over N
  // frames has magnitude A * N / 2, hence the factor 2 / N below.
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames);
}

double Rms(const std::vector<int16_t>& samples, int channels, int channel) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  if (frames == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) {
    // The result stays in 16-bit sample units, unlike ToneLevel; squaring as double cannot
    // overflow.
    const double v = samples[i * channels + channel];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(frames));
}

}  // namespace qvtest
