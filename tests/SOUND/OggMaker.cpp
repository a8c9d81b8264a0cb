// OggMaker: encodes with libvorbisenc at a fixed quality and serial number, so each run makes
// the same bytes.
#include "OggMaker.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvtest {
namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

double ChannelHz(const Tone& tone, int channel) {
  return channel == 0 ? tone.leftHz : tone.rightHz + 400 * (channel - 1);
}

std::vector<uint8_t> MakeOgg(const Tone& tone) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, tone.channels, tone.rate, 0.5f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, tone.serial);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

  constexpr int kChunk = 1024;
  int done = 0;
  bool eos = false;
  while (!eos) {
    const int n = std::min(kChunk, tone.frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int c = 0; c < tone.channels; ++c) {
        const double hz = ChannelHz(tone, c);
        for (int i = 0; i < n; ++i) {
          const double t = static_cast<double>(done + i) / tone.rate;
          buffer[c][i] =
              static_cast<float>(tone.amplitude * std::sin(2 * std::numbers::pi * hz * t));
        }
      }
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page) != 0) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

double CrossingsPerSecond(const std::vector<int16_t>& samples, int channels, int channel,
                          int rate) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  if (frames < 2) return 0;
  int crossings = 0;
  for (size_t i = 1; i < frames; ++i) {
    const int a = samples[(i - 1) * channels + channel];
    const int b = samples[i * channels + channel];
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
    const double s0 = samples[i * channels + channel] / 32768.0 + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames);
}

double Rms(const std::vector<int16_t>& samples, int channels, int channel) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  if (frames == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double v = samples[i * channels + channel];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(frames));
}

}  // namespace qvtest
