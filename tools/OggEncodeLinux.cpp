// Ogg Vorbis encoding through libvorbisenc, a page at a time.
#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "OggEncode.h"

namespace qvtool {

namespace {

// Encodes sound computed by a callback into an Ogg Vorbis file held in memory. Samples pass
// through the Vorbis encoder as blocks, come out as packets, and are gathered by the Ogg stream
// into pages, which Append adds to the result, header before body. The three header packets have
// to go in before any audio.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(int channels, int rate, int frames, int serial,
                                     const std::function<float(int channel, int frame)>& sample) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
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
  ogg_stream_init(&os, serial);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing forces the headers out even though their page is not full, so that audio begins on a
  // fresh page, as Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

  constexpr int kChunk = 1024;
  int done = 0;
  bool eos = false;
  while (!eos) {
    // For 2500 frames the turns give 1024, 1024, 452 and then 0.
    const int n = std::min(kChunk, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < n; ++i) buffer[c][i] = sample(c, done + i);
      }
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else {
      // Zero samples tell the encoder that the input has ended; it then marks its last packet,
      // whose page ends the loop.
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
  // Cleared in reverse order of setup, with vi last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace qvtool
